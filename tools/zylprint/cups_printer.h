// A CUPS destination (cups:, cups:NAME) or an IPP printer (ipp://, ipps://)
// through libcups' destination API: found, asked what it takes, and given one
// job of one document.
#pragma once

#include <cups/cups.h>

#include <cstddef>
#include <string>

#include "zylprint/document_format.h"
#include "zylprint/printer_address.h"

struct CupsPrinter {
  PrinterAddress address;
  int connect_ms;     // how long a connection may take to be made
  double io_seconds;  // how long a request may make no progress
  http_t* http = nullptr;
  cups_dest_t* dest = nullptr;
  cups_dinfo_t* info = nullptr;
  int job_id = 0;
  bool document_open = false;  // a document is being sent on http
};

// Connects to the server or printer, finds the destination (a queue name
// without regard to case) and asks for what it takes. False with *error set
// when it does not exist, does not answer, or takes no jobs.
bool cups_printer_open(CupsPrinter* printer, DestinationTraits* traits, std::string* error);
// Connects afresh, as a printer may have closed a connection left idle while
// the job was held.
bool cups_printer_reconnect(CupsPrinter* printer, std::string* error);
// Creates the job, titled, in one copy (the pages carry the copies).
bool cups_job_create(CupsPrinter* printer, const std::string& title, std::string* error);
// Starts the job's only document in the given format.
bool cups_document_start(CupsPrinter* printer, const char* mime, const std::string& title,
                         std::string* error);
// Sends bytes of the document.
bool cups_document_write(CupsPrinter* printer, const char* bytes, size_t length,
                         std::string* error);
// Ends the document; the job then prints.
bool cups_document_finish(CupsPrinter* printer, std::string* error);
// Cancels a created job: on a new connection when a document was being sent,
// so that what was sent of it is dropped with the request.
void cups_job_cancel(CupsPrinter* printer);
// Releases the connection and the destination.
void cups_printer_close(CupsPrinter* printer);
