// The spooler job: the printer is opened at once (OpenPrinterW), the job's
// bytes gather in a temporary file, and only the job's finish hands them to
// the spooler as a RAW document (StartDocPrinterW, WritePrinter,
// EndDocPrinter). Any other ending deletes the file, so the spooler never sees
// half a job (Wine's spooler prints a document that is not ended).
#include "platform/printer_job_windows.h"

#include <io.h>
#include <windows.h>

#include <winspool.h>

namespace {

HANDLE printer = nullptr;
int job_fd = -1;
wchar_t document_name[256];

// The default printer's name into `name` (room for `size` characters).
bool default_printer(wchar_t* name, DWORD size) {
  return GetDefaultPrinterW(name, &size) != 0;
}

// A new temporary file for the job's bytes, deleted when it is closed; -1 when none can be made.
int job_file() {
  wchar_t folder[MAX_PATH], path[MAX_PATH];
  if (GetTempPathW(MAX_PATH, folder) == 0 || GetTempFileNameW(folder, L"zyl", 0, path) == 0)
    return -1;
  HANDLE file = CreateFileW(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file == INVALID_HANDLE_VALUE) return -1;
  int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), 0);
  if (fd < 0) CloseHandle(file);
  return fd;
}

// Sends the job file's bytes to the printer as one RAW document.
bool send_document() {
  wchar_t datatype[] = L"RAW";
  DOC_INFO_1W info = {document_name, nullptr, datatype};
  if (StartDocPrinterW(printer, 1, reinterpret_cast<BYTE*>(&info)) == 0) return false;
  HANDLE file = reinterpret_cast<HANDLE>(_get_osfhandle(job_fd));
  static char chunk[65536];
  OVERLAPPED at = {};
  DWORD count = 0;
  bool sent = true;
  while (sent && ReadFile(file, chunk, sizeof chunk, &count, &at) && count > 0) {
    DWORD written = 0;
    sent = WritePrinter(printer, chunk, count, &written) && written == count;
    at.Offset += count;
  }
  if (!sent) {
    AbortPrinter(printer);  // the part sent is deleted where the spooler can
    return false;
  }
  return EndDocPrinter(printer);
}

}  // namespace

int printer_job_open(const wchar_t* name, const wchar_t* document) {
  static wchar_t default_name[512];
  if (name == nullptr) {
    if (!default_printer(default_name, sizeof default_name / sizeof default_name[0])) return -1;
    name = default_name;
  }
  if (!OpenPrinterW(const_cast<wchar_t*>(name), &printer, nullptr)) return -1;
  job_fd = job_file();
  if (job_fd < 0) {
    ClosePrinter(printer);
    printer = nullptr;
    return -1;
  }
  lstrcpynW(document_name, document, sizeof document_name / sizeof document_name[0]);
  return job_fd;
}

bool printer_job_owns(int fd) {
  return fd >= 0 && fd == job_fd;
}

bool printer_job_close(bool commit) {
  if (job_fd < 0) return false;
  bool printed = commit && send_document();
  ClosePrinter(printer);
  _close(job_fd);
  printer = nullptr;
  job_fd = -1;
  return printed;
}
