// The one buffered output stream to the printer device: a raw descriptor and
// a static 64 KiB buffer, written out when full and at the end of the job.
#pragma once

#include <cstddef>

constexpr size_t PRINTER_BUFFER_SIZE = 64 * 1024;

// Takes an open descriptor for the job; the stream owns it until printer_close.
void printer_attach(int fd);
// True between printer_attach and printer_close.
bool printer_is_open();
void printer_put(char ch);
void printer_write(const char* bytes, size_t length);
// printf-style formatting (the C library's, with a full-width int) onto the stream.
void printer_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Writes out what the buffer holds and closes the device. A failed write ends
// the program with "Error writing to device\n".
void printer_close();
// Test reset: no stream open, buffer empty.
void printer_reset();
