// The one buffered output stream to the printer device: a raw descriptor and
// a static 64 KiB buffer, written out when full and at the end of the job.
#pragma once

#include <cstddef>

constexpr size_t PRINTER_BUFFER_SIZE = 64 * 1024;
// The longest text one printer_printf writes; a longer one is cut.
constexpr int PRINTER_FORMAT_MAX = 511;

// Takes an open descriptor for the job; the stream owns it until printer_close.
void printer_attach(int fd);
// True between printer_attach and printer_close.
bool printer_is_open();
// Adds one byte to the stream.
void printer_put(char ch);
// Adds the bytes to the stream, writing the buffer out each time it fills.
void printer_write(const char* bytes, size_t length);
// printf-style formatting (the C library's, with a full-width int) onto the stream.
void printer_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Writes out what the buffer holds and closes the device. A failed write ends
// the program with "Error writing to device\n".
void printer_close();
// Test reset: no stream open, buffer empty.
void printer_reset();
