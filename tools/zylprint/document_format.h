// Which document a destination is sent: the PCL job as zylreport wrote it, or
// the job rendered as PDF for a printer that does not take PCL.
#pragma once

#include <string>
#include <vector>

#include "zylprint/printer_address.h"

// What zylprint knows of a destination before the job.
struct DestinationTraits {
  bool raw_port;                     // a socket:// printer: takes the bytes it is sent
  std::string make_and_model;        // printer-make-and-model
  std::vector<std::string> formats;  // document-format-supported
};

struct DocumentFormat {
  bool pdf;          // render the job as PDF
  const char* mime;  // the document-format to send it as ("" for a raw port)
};

// PCL when the address asks for it, or when it does not ask and the
// destination takes PCL: a raw port, a raw CUPS queue, a printer that lists
// application/vnd.hp-pcl. PDF otherwise.
DocumentFormat document_format_choose(FormatRequest request, const DestinationTraits& traits);
