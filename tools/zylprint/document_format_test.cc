// The choice between the PCL job and its PDF rendering, over the attributes
// destinations report.
#include "zylprint/document_format.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const DestinationTraits kSocket = {true, "", {}};
// A raw CUPS queue: cupsd lists every type it knows, PCL not among them.
const DestinationTraits kRawQueue = {
    false,
    "Local Raw Printer",
    {"application/octet-stream", "application/pdf", "application/postscript",
     "application/vnd.cups-raw", "text/plain"}};
// A LaserJet that lists PCL, directly or through a queue.
const DestinationTraits kPclPrinter = {
    false, "HP LaserJet 4", {"application/pdf", "application/vnd.hp-pcl", "image/pwg-raster"}};
// A driverless printer that prints PDF and rasters only.
const DestinationTraits kPdfPrinter = {
    false, "Acme Everywhere", {"application/pdf", "image/pwg-raster", "image/urf"}};
// A CUPS queue with a PostScript driver: takes unfiltered jobs, but not as PCL.
const DestinationTraits kPostScriptQueue = {
    false,
    "Generic PostScript Printer",
    {"application/pdf", "application/postscript", "application/vnd.cups-raw", "text/plain"}};

struct FormatCase {
  const char* name;
  const DestinationTraits* traits;
  FormatRequest request;
  bool pdf;
  const char* mime;
};

const FormatCase kCases[] = {
    {"socket", &kSocket, FormatRequest::AUTO, false, ""},
    {"socket asked for PCL", &kSocket, FormatRequest::PCL, false, ""},
    {"socket asked for PDF", &kSocket, FormatRequest::PDF, true, ""},
    {"raw queue", &kRawQueue, FormatRequest::AUTO, false, "application/vnd.cups-raw"},
    {"raw queue asked for PDF", &kRawQueue, FormatRequest::PDF, true, "application/pdf"},
    {"PCL printer", &kPclPrinter, FormatRequest::AUTO, false, "application/vnd.hp-pcl"},
    {"PCL printer asked for PDF", &kPclPrinter, FormatRequest::PDF, true, "application/pdf"},
    {"PDF printer", &kPdfPrinter, FormatRequest::AUTO, true, "application/pdf"},
    {"PDF printer asked for PCL", &kPdfPrinter, FormatRequest::PCL, false,
     "application/octet-stream"},
    {"PostScript queue", &kPostScriptQueue, FormatRequest::AUTO, true, "application/pdf"},
    {"PostScript queue asked for PCL", &kPostScriptQueue, FormatRequest::PCL, false,
     "application/vnd.cups-raw"},
};

TEST(DocumentFormat, ChosenFromTheDestination) {
  for (const FormatCase& c : kCases) {
    DocumentFormat format = document_format_choose(c.request, *c.traits);
    EXPECT_EQ(format.pdf, c.pdf) << c.name;
    EXPECT_EQ(std::string(format.mime), c.mime) << c.name;
  }
}

}  // namespace
