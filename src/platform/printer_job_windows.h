// A RAW job on a Windows printer through the spooler. There is one at a time,
// as the printer stream has one device. Its descriptor is a temporary file
// that gathers the job's bytes, written as any file is; the spooler gets them
// only when the job is committed.
#pragma once

// Opens the named printer (nullptr: the default printer) for a job named
// `document`; gives the job's descriptor, or -1 when the printer cannot be opened.
int printer_job_open(const wchar_t* printer, const wchar_t* document);
// True when fd is the descriptor of the job in progress.
bool printer_job_owns(int fd);
// Ends the job and closes its descriptor. Committed, its bytes go to the
// spooler as one document (true when the spooler took them all); otherwise,
// or when the spooler refuses them, nothing is printed (false).
bool printer_job_close(bool commit);
