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
  char text[11];  // a sign and the 10 digits of a 32-bit magnitude, built from the end
  char* end = text + sizeof text;
  char* start = end;
  unsigned magnitude = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
  do {
    *--start = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude > 0);
  bool negative = value < 0;
  int padding = width - static_cast<int>(end - start) - (negative ? 1 : 0);
  if (negative && pad == '0') printer_put('-');  // zeros go between the sign and the digits
  for (; padding > 0; padding--) printer_put(pad);
  if (negative && pad != '0') *--start = '-';
  printer_write(start, static_cast<size_t>(end - start));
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
