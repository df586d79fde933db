// The pipe protocol between zylreport and a device helper (zylpreview,
// zylprint): the job's PCL on the helper's standard input, and one status
// socket on the helper's descriptor 3 that carries the helper's ready word to
// zylreport and zylreport's commit word to the helper.
#pragma once

// The helper's end of the status socket.
constexpr int HELPER_STATUS_FD = 3;
// The option that starts a helper as zylreport's device: `--device DEST`.
constexpr char HELPER_DEVICE_OPTION[] = "--device";
// Helper to zylreport, once, before any page: the device can work, or cannot.
constexpr char HELPER_READY = 'R';
constexpr char HELPER_FAILED = 'F';
// zylreport to helper, at the job's close and before the PCL pipe closes: the
// job is whole. A PCL pipe that ends without it is a job cut short.
constexpr char HELPER_COMMIT = 'C';
// How long zylreport waits for the ready word, in milliseconds.
constexpr int HELPER_READY_DEADLINE_MS = 10000;

// The virtual printers: a device whose last component ends in .pdf, .png or
// .svg, in any case, goes to zylpreview, which writes that format.
enum class VirtualPrinter : unsigned char { NONE, PDF, PNG, SVG };

// The virtual printer a device path names by the end of its last component.
constexpr VirtualPrinter virtual_printer_of(const char* path) {
  const char* last = path;
  for (const char* p = path; *p != '\0'; p++)
    if (*p == '/') last = p + 1;
  int length = 0;
  while (last[length] != '\0') length++;
  if (length < 4 || last[length - 4] != '.') return VirtualPrinter::NONE;
  char folded[3] = {};
  for (int i = 0; i < 3; i++) {
    char c = last[length - 3 + i];
    folded[i] = c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
  }
  auto is = [&](const char* extension) {
    return folded[0] == extension[0] && folded[1] == extension[1] && folded[2] == extension[2];
  };
  if (is("pdf")) return VirtualPrinter::PDF;
  if (is("png")) return VirtualPrinter::PNG;
  if (is("svg")) return VirtualPrinter::SVG;
  return VirtualPrinter::NONE;
}
