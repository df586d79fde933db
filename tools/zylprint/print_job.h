// One job for a printer address: opened once the destination is found and
// answers, fed the job's PCL, then committed (it prints) or cancelled
// (nothing prints). CUPS queues hold a streamed document until it is
// finished; IPP and socket printers print what they receive, so their job is
// held in a temporary file and sent at the commit.
#pragma once

#include <cstddef>
#include <string>

#include "zylprint/cups_printer.h"
#include "zylprint/document_format.h"
#include "zylprint/printer_address.h"

struct PrintDeadlines {
  int connect_ms;  // for a connection to be made
  int stall_ms;    // for a printer or server that takes no byte
};

struct PrintJob {
  PrinterAddress address;
  std::string title;
  PrintDeadlines deadlines;
  DocumentFormat format = {};
  CupsPrinter cups = {};
  int socket_fd = -1;  // socket
  int held_fd = -1;    // ipp, ipps, socket: the job until the commit
};

// Finds the destination, checks that it answers and takes jobs, and chooses
// the document format; for CUPS queues the job is created and its document
// begun. False with *error set when the job cannot be printed.
bool print_job_open(PrintJob* job, std::string* error);
// Adds PCL bytes to the job.
bool print_job_write(PrintJob* job, const char* bytes, size_t length, std::string* error);
// The job is whole: finishes or sends it. False with *error set (and the job
// cancelled) when it did not reach the destination.
bool print_job_commit(PrintJob* job, std::string* error);
// The job is cut short: a CUPS job is cancelled, a held job dropped unsent.
void print_job_cancel(PrintJob* job);
