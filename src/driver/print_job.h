// The print job: the device and copies questions, opening the printer stream
// on the device with the printer reset, and the pause after the job.
#pragma once

// A device answer may be a path of up to 4095 bytes.
constexpr int DEVICE_NAME_SIZE = 4096;

// The device of the current report; "LPT1" each time ask_device runs.
extern char device_name[DEVICE_NAME_SIZE];
// True when device_name was typed (or kept as the default): upper case code
// page 437, not a path as written.
extern bool device_typed;

// The job's name where the device names jobs (a print server); set before open_printer.
constexpr int JOB_TITLE_SIZE = 96;
extern char job_title[JOB_TITLE_SIZE];

// Test reset: no device named, no job title.
void print_job_reset();

// Asks "Enter device to send printout: " and fills device_name.
void ask_device();
// Asks "Enter number of copies to print: " until 1 to 999; returns the count.
int ask_copies();
// Opens the printer stream on device_name and sends the printer reset; a
// device that cannot be opened ends the program with "Error writing to device\n",
// or as the signal that interrupted the open.
void open_printer();
// Shows the pause line on screen row 22 and waits for a key; ESC ends the program.
void wait_key_or_abort();
