// CUPS destinations and IPP printers: the server (CUPS_SERVER, client.conf)
// for cups: addresses, the printer itself for ipp:// and ipps://.
#include "zylprint/cups_printer.h"

#include <sys/socket.h>

namespace {

// The text of libcups' last error.
std::string last_error() {
  // The text is copied into a string at once, since libcups replaces it with the outcome of its
  // next request.
  return cupsLastErrorString();
}

// Opens printer->http: to the print server for cups:, to the printer for ipp.
bool printer_connect(CupsPrinter* printer, std::string* error) {
  // For ipp: and ipps: this reads printer->dest, so cups_printer_open must have made the
  // destination first; for cups: the order is reversed, as the queue is looked up over this
  // connection.
  if (printer->address.scheme == AddressScheme::CUPS) {
    printer->http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                 printer->connect_ms, nullptr);
  } else {
    // cupsConnectDest insists on a buffer for the resource path; requests take theirs from
    // printer_uri instead.
    char resource[1024];
    printer->http = cupsConnectDest(printer->dest, CUPS_DEST_FLAGS_DEVICE, printer->connect_ms,
                                    nullptr, resource, sizeof resource, nullptr, nullptr);
  }
  if (printer->http == nullptr) {
    *error = "cannot connect: " + last_error();
    return false;
  }
  // With no callback to extend the wait, a request that stalls for io_seconds fails: a stall_ms of
  // 120000 arrives here as 120.0.
  httpSetTimeout(printer->http, printer->io_seconds, nullptr, nullptr);
  return true;
}

// The destination's printer URI and the resource part of it.
bool printer_uri(const CupsPrinter& printer, std::string* uri, std::string* resource) {
  const char* value =
      cupsGetOption("printer-uri-supported", printer.dest->num_options, printer.dest->options);
  if (value == nullptr) return false;
  char scheme[32], user[256], host[256], path[1024];
  int port;
  // Statuses below OK are errors; those above it are only warnings, and the URI is still used. A
  // URI ending in /printers/laser gives the resource /printers/laser.
  if (httpSeparateURI(HTTP_URI_CODING_ALL, value, scheme, sizeof scheme, user, sizeof user, host,
                      sizeof host, &port, path, sizeof path) < HTTP_URI_STATUS_OK)
    return false;
  *uri = value;
  *resource = path;
  return true;
}

// Asks the destination for its model, its formats and whether it takes jobs.
bool printer_ask(CupsPrinter* printer, DestinationTraits* traits, std::string* error) {
  std::string uri, resource;
  if (!printer_uri(*printer, &uri, &resource)) {
    *error = "the destination has no printer URI";
    return false;
  }
  static const char* const wanted[] = {"document-format-supported", "printer-is-accepting-jobs",
                                       "printer-make-and-model"};
  ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.c_str());
  ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                sizeof wanted / sizeof wanted[0], nullptr, wanted);
  // cupsDoRequest frees the request whatever the outcome, so only the response is left to delete
  // here.
  ipp_t* response = cupsDoRequest(printer->http, request, resource.c_str());
  if (response == nullptr || cupsLastError() > IPP_STATUS_OK_CONFLICTING) {
    *error = last_error();
    ippDelete(response);
    return false;
  }
  // document_format_choose looks at raw_port first and would ignore the formats gathered below if
  // it were set.
  traits->raw_port = false;
  if (ipp_attribute_t* model = ippFindAttribute(response, "printer-make-and-model", IPP_TAG_TEXT))
    traits->make_and_model = ippGetString(model, 0, nullptr);
  if (ipp_attribute_t* formats =
          ippFindAttribute(response, "document-format-supported", IPP_TAG_MIMETYPE))
    for (int i = 0; i < ippGetCount(formats); i++)
      traits->formats.push_back(ippGetString(formats, i, nullptr));
  ipp_attribute_t* accepting =
      ippFindAttribute(response, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN);
  // A destination that leaves the attribute out counts as accepting; only an explicit false turns
  // the job away.
  bool takes_jobs = accepting == nullptr || ippGetBoolean(accepting, 0);
  ippDelete(response);
  if (!takes_jobs) *error = "the destination is not accepting jobs";
  return takes_jobs;
}

}  // namespace

// On failure, whatever was already opened stays in printer, and the caller releases it with
// cups_printer_close, as print_job_open does through print_job_close.
bool cups_printer_open(CupsPrinter* printer, DestinationTraits* traits, std::string* error) {
  if (printer->address.scheme == AddressScheme::CUPS) {
    if (!printer_connect(printer, error)) return false;
    const std::string& queue = printer->address.queue;
    // The server finds a queue without regard to case and names it as it is spelt.
    printer->dest =
        cupsGetNamedDest(printer->http, queue.empty() ? nullptr : queue.c_str(), nullptr);
  } else {
    // A destination made from a URI names only its device; as its printer URI
    // too, every request goes to the printer itself, never through a
    // temporary queue on the local server.
    printer->dest = cupsGetDestWithURI(nullptr, printer->address.uri.c_str());
    if (printer->dest != nullptr) {
      // cupsAddOption may move the option array, so both the new count and the pointer are stored
      // back. printer_uri later reads this option.
      printer->dest->num_options =
          cupsAddOption("printer-uri-supported", printer->address.uri.c_str(),
                        printer->dest->num_options, &printer->dest->options);
      if (!printer_connect(printer, error)) return false;
    }
  }
  if (printer->dest == nullptr) {
    *error = last_error();
    return false;
  }
  if (!printer_ask(printer, traits, error)) return false;
  // Job creation, document start and document finish all need this info, so it is fetched once
  // here and kept across reconnects.
  printer->info = cupsCopyDestInfo(printer->http, printer->dest);
  if (printer->info == nullptr) {
    *error = last_error();
    return false;
  }
  return true;
}

bool cups_printer_reconnect(CupsPrinter* printer, std::string* error) {
  httpClose(printer->http);
  printer->http = nullptr;
  // The request that carried the document went with the old connection, so nothing is being sent
  // any more.
  printer->document_open = false;
  return printer_connect(printer, error);
}

bool cups_job_create(CupsPrinter* printer, const std::string& title, std::string* error) {
  cups_option_t* options = nullptr;
  int count = cupsAddOption(CUPS_COPIES, "1", 0, &options);
  ipp_status_t status = cupsCreateDestJob(printer->http, printer->dest, printer->info,
                                          &printer->job_id, title.c_str(), count, options);
  cupsFreeOptions(count, options);
  // IPP success codes run from 0 to 2, the last being OK_CONFLICTING, so a status of 1 (attributes
  // ignored or substituted) still counts as created. A job_id of 0 means no job, which is what
  // cups_job_cancel tests.
  if (status > IPP_STATUS_OK_CONFLICTING || printer->job_id == 0) {
    *error = "cannot create the job: " + last_error();
    printer->job_id = 0;
    return false;
  }
  return true;
}

bool cups_document_start(CupsPrinter* printer, const char* mime, const std::string& title,
                         std::string* error) {
  // The final 1 marks this as the job's last document, so the job needs no separate close.
  // CONTINUE means the server is ready for the document's bytes.
  if (cupsStartDestDocument(printer->http, printer->dest, printer->info, printer->job_id,
                            title.c_str(), mime, 0, nullptr, 1) != HTTP_STATUS_CONTINUE) {
    *error = "cannot send the document: " + last_error();
    return false;
  }
  // Set only once the request is under way; from here until the finish, the connection can carry
  // nothing but document bytes.
  printer->document_open = true;
  return true;
}

bool cups_document_write(CupsPrinter* printer, const char* bytes, size_t length,
                         std::string* error) {
  if (cupsWriteRequestData(printer->http, bytes, length) != HTTP_STATUS_CONTINUE) {
    *error = "sending the document failed: " + last_error();
    return false;
  }
  return true;
}

bool cups_document_finish(CupsPrinter* printer, std::string* error) {
  ipp_status_t status = cupsFinishDestDocument(printer->http, printer->dest, printer->info);
  // Cleared even when the finish fails: the request is over, so a cancel after it can use the same
  // connection.
  printer->document_open = false;
  if (status > IPP_STATUS_OK_CONFLICTING) {
    *error = "the document was not accepted: " + last_error();
    return false;
  }
  return true;
}

void cups_job_cancel(CupsPrinter* printer) {
  // Also reached for socket printers and for held jobs not yet created, where there is nothing to
  // cancel.
  if (printer->job_id == 0) return;
  std::string ignored;
  // In the middle of a document, a cancel request sent on this connection would mix with the
  // document's bytes, hence the new connection.
  if (printer->document_open && !cups_printer_reconnect(printer, &ignored)) return;
  cupsCancelDestJob(printer->http, printer->dest, printer->job_id);
  printer->job_id = 0;
}

// Works on a printer that was opened partly or not at all, since libcups accepts null here;
// clearing the pointers makes a second call harmless.
void cups_printer_close(CupsPrinter* printer) {
  cupsFreeDestInfo(printer->info);
  cupsFreeDests(printer->dest != nullptr ? 1 : 0, printer->dest);
  httpClose(printer->http);
  printer->info = nullptr;
  printer->dest = nullptr;
  printer->http = nullptr;
}
