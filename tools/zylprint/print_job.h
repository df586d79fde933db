// One job for a printer address: opened once the destination is found and
// answers, fed the job's PCL, then committed (it prints) or cancelled
// (nothing prints). CUPS queues hold a streamed document until it is
// finished; IPP and socket printers print what they receive, so their job is
// held in a temporary file and sent at the commit. A destination that takes
// no PCL gets the job rendered as PDF as it arrives, a page at a time.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "render/render_job.h"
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
  std::unique_ptr<RenderJob> render;  // PDF: the virtual printer the PCL goes through
  std::string send_error;             // why the last write of a document failed
  bool dropped = false;               // cancelled: nothing more is sent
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
