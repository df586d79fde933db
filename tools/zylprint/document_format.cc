// The choice of document format from the destination's attributes.
#include "zylprint/document_format.h"

#include <algorithm>

namespace {

constexpr char MIME_PCL[] = "application/vnd.hp-pcl";
constexpr char MIME_RAW[] = "application/vnd.cups-raw";
constexpr char MIME_OCTETS[] = "application/octet-stream";
constexpr char MIME_PDF[] = "application/pdf";
// How cupsd names the model of a queue that has no driver and passes every
// job to its device unchanged.
constexpr char RAW_QUEUE_MODEL[] = "Local Raw Printer";

// True when the destination lists the format.
bool lists(const DestinationTraits& traits, const char* mime) {
  return std::find(traits.formats.begin(), traits.formats.end(), mime) != traits.formats.end();
}

}  // namespace

DocumentFormat document_format_choose(FormatRequest request, const DestinationTraits& traits) {
  if (traits.raw_port) return {request == FormatRequest::PDF, ""};
  bool raw_queue = traits.make_and_model == RAW_QUEUE_MODEL;
  bool takes_pcl = lists(traits, MIME_PCL);
  if (request == FormatRequest::PDF || (request == FormatRequest::AUTO && !raw_queue && !takes_pcl))
    return {true, MIME_PDF};
  // PCL: as PCL where it is listed, else unfiltered through a CUPS queue,
  // else for the printer to recognise.
  if (takes_pcl) return {false, MIME_PCL};
  if (lists(traits, MIME_RAW)) return {false, MIME_RAW};
  return {false, MIME_OCTETS};
}
