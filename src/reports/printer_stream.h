// The one buffered output stream to the printer device: a raw descriptor and
// a static 64 KiB buffer, written out when full and at the end of the job.
#pragma once

#include <cstddef>
#include <cstring>

constexpr size_t PRINTER_BUFFER_SIZE = 64 * 1024;

// Takes an open descriptor for the job; the stream owns it until printer_close.
void printer_attach(int fd);
// True between printer_attach and printer_close.
bool printer_is_open();

// The buffer and how much of it holds bytes. They are here for the inline
// adds below, which make a short add a copy into the buffer; nothing else
// touches them.
extern char printer_buffer[PRINTER_BUFFER_SIZE];
extern size_t printer_used;
// Adds bytes that reach the buffer's end, writing it out each time it is full.
void printer_fill(const char* bytes, size_t length);

// Adds the bytes to the stream, writing the buffer out each time it fills.
inline void printer_write(const char* bytes, size_t length) {
  if (length < PRINTER_BUFFER_SIZE - printer_used) {  // the usual case: it fits, with room left
    memcpy(printer_buffer + printer_used, bytes, length);
    printer_used += length;
  } else {
    printer_fill(bytes, length);
  }
}
// Adds one byte to the stream.
inline void printer_put(char ch) {
  printer_write(&ch, 1);
}
// Adds the text up to its NUL.
inline void printer_put_string(const char* text) {
  printer_write(text, strlen(text));
}
// Adds the text up to its NUL but at most `limit` bytes, as "%.*s" would.
void printer_put_text(const char* text, size_t limit);
// Adds value in decimal, right-aligned in at least `width` characters: blanks
// before the sign, or with pad '0' zeros between the sign and the digits, as
// "%*d" and "%0*d" would.
void printer_put_number(int value, int width = 0, char pad = ' ');
// Writes out what the buffer holds and ends the job on the device (a helper
// program is told the job is whole and waited for). A failed write, or a
// helper that did not take the job, ends the program with "Error writing to device\n".
void printer_close();
// Test reset: no stream open, buffer empty.
void printer_reset();
