// The printer stream: bytes gather in a static buffer that goes to the device
// in one write when it is full and at the end of the job.
#include "reports/printer_stream.h"

#include <cstring>

#include "console/ending.h"
#include "platform/device_write.h"
#include "platform/process_end.h"

char printer_buffer[PRINTER_BUFFER_SIZE];
size_t printer_used = 0;

namespace {

int printer_fd = -1;

// "00" to "99", so that a number's digits come two a division.
constexpr char DIGIT_PAIRS[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Sends the buffer to the device. A signal's interruption is checked (it may
// end the program, and the exit hook then flushes what is still unwritten);
// any other failure ends the program with nothing left to flush.
void printer_flush() {
  while (printer_used > 0) {
    size_t written = 0;
    DeviceWriteStatus status = device_write_all(printer_fd, printer_buffer, printer_used, &written);
    printer_used -= written;
    if (written > 0 && printer_used > 0)
      memmove(printer_buffer, printer_buffer + written, printer_used);
    if (status == DEVICE_WRITE_FAILED) {
      printer_used = 0;
      device_close(printer_fd);
      printer_fd = -1;
      fatal_error("Error writing to device\n");
    }
    if (status == DEVICE_WRITE_INTERRUPTED) check_interrupt();
  }
}

// Exit hook: an ending that is not a write failure still delivers what the
// buffer holds, as far as the device takes it without holding up the ending.
void printer_exit_flush() {
  if (printer_fd < 0) return;
  if (printer_used > 0) device_write_ending(printer_fd, printer_buffer, printer_used);
  device_close(printer_fd);
  printer_fd = -1;
  printer_used = 0;
}

// The number of decimal digits of n, 1 for 0; the short ones found at once.
int decimal_digits(unsigned n) {
  if (n < 10) return 1;
  if (n < 100) return 2;
  if (n < 1000) return 3;
  int digits = 4;
  for (unsigned limit = 10000; digits < 10 && n >= limit; limit *= 10) digits++;
  return digits;
}

constexpr int MAX_DIGITS = 10;

// Writes the `digits` digits of n so that they end just before `end`, two a division.
inline void put_digits(char* end, unsigned n, int digits) {
  for (; digits >= 2; digits -= 2, n /= 100) {
    end -= 2;
    memcpy(end, DIGIT_PAIRS + 2 * (n % 100), 2);
  }
  if (digits == 1) end[-1] = static_cast<char>('0' + n);
}

// Adds a number with its sign and padding: blanks then the sign, or the sign
// then zeros. Out of line, so that the usual number costs no more than its digits.
[[gnu::noinline]] void put_number_padded(int value, int width, char pad) {
  bool negative = value < 0;
  unsigned magnitude = negative ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
  int digits = decimal_digits(magnitude);
  if (negative && pad == '0') printer_put('-');
  for (int padding = width - digits - (negative ? 1 : 0); padding > 0; padding--) printer_put(pad);
  if (negative && pad != '0') printer_put('-');
  char text[MAX_DIGITS];
  put_digits(text + digits, magnitude, digits);
  printer_write(text, static_cast<size_t>(digits));
}

}  // namespace

void printer_attach(int fd) {
  exit_hook_register(printer_exit_flush);
  printer_fd = fd;
  printer_used = 0;
}

bool printer_is_open() {
  return printer_fd >= 0;
}

void printer_fill(const char* bytes, size_t length) {
  while (length > 0) {
    size_t room = PRINTER_BUFFER_SIZE - printer_used;
    size_t part = length < room ? length : room;
    memcpy(printer_buffer + printer_used, bytes, part);
    printer_used += part;
    bytes += part;
    length -= part;
    if (printer_used == PRINTER_BUFFER_SIZE) printer_flush();
  }
}

void printer_put_text(const char* text, size_t limit) {
  printer_write(text, strnlen(text, limit));
}

void printer_put_number(int value, int width, char pad) {
  // The usual number, with no sign or padding and room in the buffer, goes
  // straight in; everything else takes the longer way.
  auto magnitude = static_cast<unsigned>(value);
  int digits = decimal_digits(magnitude);
  if (value < 0 || width > digits || PRINTER_BUFFER_SIZE - printer_used <= MAX_DIGITS) {
    put_number_padded(value, width, pad);
    return;
  }
  put_digits(printer_buffer + printer_used + digits, magnitude, digits);
  printer_used += static_cast<size_t>(digits);
}

void printer_close() {
  printer_flush();
  DeviceWriteStatus status = device_finish(printer_fd);
  printer_fd = -1;
  if (status == DEVICE_WRITE_INTERRUPTED) check_interrupt();
  if (status != DEVICE_WRITE_DONE) fatal_error("Error writing to device\n");
}

void printer_reset() {
  if (printer_fd >= 0) device_close(printer_fd);
  printer_fd = -1;
  printer_used = 0;
}
