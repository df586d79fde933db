// The system side of the output devices, under output_device_open
// (output_device_answers.cc): output_device.cc on POSIX,
// output_device_windows.cc on Windows. Each gives a descriptor or -1.
#pragma once

// The device that discards: NUL.
int output_device_nul();
// LPTn (PRN is LPT1), its job named job_title where the device names jobs.
int output_device_printer_port(int number, const char* job_title);
// COMn (AUX is COM1), every byte sent as it is.
int output_device_serial_port(int number);
// Any other answer, as UTF-8: a typed one (folded to upper case by its field)
// or a word used as written.
int output_device_path(const char* path, bool typed, const char* job_title);
