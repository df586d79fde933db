// A RAW job on a Windows printer through the spooler. There is one at a time,
// as the printer stream has one device; it has a descriptor of its own (open
// on NUL) so that the printer stream holds it as any other device.
#pragma once

#include <cstddef>

// Starts a job named `document` on the named printer (nullptr: the default
// printer); gives the job's descriptor, or -1 when the printer cannot be opened.
int printer_job_open(const wchar_t* printer, const wchar_t* document);
// True when fd is the descriptor of the job in progress.
bool printer_job_owns(int fd);
// Sends bytes to the job in one WritePrinter, through the fault seam: *count
// of them went (at least one). False when the spooler refused them, which also
// marks the job as failed.
bool printer_job_write(const char* bytes, size_t length, size_t* count);
// Ends the job: committed, the spooler prints it once no write failed and
// EndDocPrinter took it (true then); otherwise it is deleted (false). The
// descriptor is closed either way.
bool printer_job_close(bool commit);
