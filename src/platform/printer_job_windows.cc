// The spooler job: OpenPrinterW, StartDocPrinterW with the RAW data type,
// WritePrinter; EndDocPrinter commits it, SetJobW deletes it.
#include "platform/printer_job_windows.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <winspool.h>

#include "platform/fault_injection.h"

namespace {

HANDLE printer = nullptr;
DWORD job = 0;
int job_fd = -1;
bool job_failed = false;

// The default printer's name into `name` (room for `size` characters).
bool default_printer(wchar_t* name, DWORD size) {
  return GetDefaultPrinterW(name, &size) != 0;
}

}  // namespace

int printer_job_open(const wchar_t* name, const wchar_t* document) {
  static wchar_t default_name[512];
  if (name == nullptr) {
    if (!default_printer(default_name, sizeof default_name / sizeof default_name[0])) return -1;
    name = default_name;
  }
  if (!OpenPrinterW(const_cast<wchar_t*>(name), &printer, nullptr)) return -1;
  wchar_t datatype[] = L"RAW";
  DOC_INFO_1W info = {const_cast<wchar_t*>(document), nullptr, datatype};
  job = StartDocPrinterW(printer, 1, reinterpret_cast<BYTE*>(&info));
  job_fd = job != 0 ? _open("NUL", _O_WRONLY | _O_BINARY) : -1;
  if (job_fd < 0) {
    if (job != 0) SetJobW(printer, job, 0, nullptr, JOB_CONTROL_DELETE);
    ClosePrinter(printer);
    printer = nullptr;
    return -1;
  }
  job_failed = false;
  return job_fd;
}

bool printer_job_owns(int fd) {
  return fd >= 0 && fd == job_fd;
}

bool printer_job_write(const char* bytes, size_t length, size_t* count) {
  DWORD written = 0;
  if (int error = fault_take(FaultCall::WRITE, &length)) {
    SetLastError(static_cast<DWORD>(error));
  } else if (WritePrinter(printer, const_cast<char*>(bytes),
                          length > 0x40000000 ? 0x40000000 : static_cast<DWORD>(length),
                          &written) &&
             written > 0) {
    *count = written;
    return true;
  }
  job_failed = true;
  return false;
}

bool printer_job_close(bool commit) {
  if (job_fd < 0) return false;
  bool printed = commit && !job_failed && EndDocPrinter(printer);
  if (!printed) SetJobW(printer, job, 0, nullptr, JOB_CONTROL_DELETE);
  ClosePrinter(printer);
  _close(job_fd);
  printer = nullptr;
  job = 0;
  job_fd = -1;
  return printed;
}
