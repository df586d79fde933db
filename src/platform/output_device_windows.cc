// Output devices on Windows: the DOS device names are the system's own,
// printer:NAME and LPT1 with no port are spooler jobs, and any other answer is
// a file, never one of the scheduler's. Paths are UTF-8 here (a typed answer's
// code page 437 turned into it) and wide for the system.
#include <fcntl.h>
#include <io.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

#include <cstdint>

#include "platform/cp437.h"
#include "platform/dos_names.h"
#include "platform/fault_injection.h"
#include "platform/output_device.h"
#include "platform/output_device_system.h"
#include "platform/printer_job_windows.h"
#include "platform/wide_text_windows.h"

const char OUTPUT_DEVICE_HELP[] =
    "Devices: a file name, NUL, LPT1 to LPT3 and PRN (the path or printer:NAME in\n"
    "ZYLREPORT_LPT1 to ZYLREPORT_LPT3, else the port; LPT1 with no port is the\n"
    "default Windows printer), COM1 to COM4 and AUX, and printer:NAME for a Windows\n"
    "printer by its name. Virtual printers (.PDF, .PNG and .SVG answers) and print\n"
    "servers are Linux features: here a .PDF answer is a file that receives the PCL.\n";

namespace {

constexpr char PRINTER_PREFIX[] = "printer:";
// Room for a job's title as UTF-8 (code page 437 takes up to 3 bytes a character).
constexpr size_t JOB_TITLE_UTF8_SIZE = 3 * 128;
constexpr size_t PRINTER_PREFIX_LENGTH = sizeof PRINTER_PREFIX - 1;

// The name of the file a path's last component opens on Windows: after the
// last '\' or '/' (and a drive's colon), up to a stream's colon (NAME:STREAM
// is a stream of NAME), with the trailing dots and blanks that Windows drops
// dropped.
void base_name(const char* path, char* out, size_t size) {
  const char* start = path;
  if (((path[0] | 0x20) >= 'a' && (path[0] | 0x20) <= 'z') && path[1] == ':') start = path + 2;
  for (const char* p = start; *p != '\0'; p++)
    if (*p == '\\' || *p == '/') start = p + 1;
  const char* stream = strchr(start, ':');
  size_t length = stream != nullptr ? static_cast<size_t>(stream - start) : strlen(start);
  while (length > 0 && (start[length - 1] == '.' || start[length - 1] == ' ')) length--;
  if (length >= size) length = size - 1;
  memcpy(out, start, length);
  out[length] = '\0';
}

// The identity of an open file: its volume and index.
bool file_identity(HANDLE file, BY_HANDLE_FILE_INFORMATION* info) {
  return GetFileInformationByHandle(file, info) != 0;
}

// Opens an existing file without access, to learn what it is.
HANDLE open_to_look(const wchar_t* path) {
  return CreateFileW(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                     OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// True when the open file is one of the scheduler files of the current folder.
bool is_same_as_scheduler_file(const BY_HANDLE_FILE_INFORMATION& target) {
  WIN32_FIND_DATAW entry;
  HANDLE scan = FindFirstFileW(L"*", &entry);
  if (scan == INVALID_HANDLE_VALUE) return false;
  bool same = false;
  do {
    char name[MAX_PATH];
    if (!utf8_from_wide(entry.cFileName, name, sizeof name) || !is_scheduler_name(name)) continue;
    HANDLE file = open_to_look(entry.cFileName);
    BY_HANDLE_FILE_INFORMATION info;
    if (file != INVALID_HANDLE_VALUE && file_identity(file, &info) &&
        info.dwVolumeSerialNumber == target.dwVolumeSerialNumber &&
        info.nFileIndexHigh == target.nFileIndexHigh && info.nFileIndexLow == target.nFileIndexLow)
      same = true;
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  } while (!same && FindNextFileW(scan, &entry));
  FindClose(scan);
  return same;
}

// True when the path (UTF-8) is, or may become, a scheduler file: its name has the
// form of one, or it is an existing file that is one under another name (a
// link, a stream of it, a longer path).
bool is_scheduler_file(const char* path, const wchar_t* wide) {
  char name[MAX_PATH];
  base_name(path, name, sizeof name);
  if (is_scheduler_name(name)) return true;
  HANDLE file = open_to_look(wide);
  if (file == INVALID_HANDLE_VALUE) return false;
  bool scheduler = false;
  wchar_t final_path[MAX_PATH];
  DWORD length = GetFinalPathNameByHandleW(file, final_path, MAX_PATH, 0);
  char final_name[MAX_PATH * 3];
  if (length > 0 && length < MAX_PATH &&
      utf8_from_wide(final_path, final_name, sizeof final_name)) {
    base_name(final_name, name, sizeof name);
    scheduler = is_scheduler_name(name);
  }
  BY_HANDLE_FILE_INFORMATION info;
  if (!scheduler && file_identity(file, &info)) scheduler = is_same_as_scheduler_file(info);
  CloseHandle(file);
  return scheduler;
}

// True for a path in the system's device namespace (\\.\PIPE\NAME, \\.\LPT1),
// which names no file: such a device is opened as it is, and never looked at
// first (opening a pipe to look at it would take its one connection).
bool is_device_path(const char* path) {
  return strncmp(path, "\\\\.\\", 4) == 0;
}

// Creates or empties a file for the job, unless it is one of the scheduler's;
// opens a device path as it is.
int file_open(const char* path) {
  static wchar_t wide[OUTPUT_DEVICE_NAME_MAX + 1];
  if (!wide_from_utf8(path, wide, sizeof wide / sizeof wide[0])) return -1;
  if (is_device_path(path)) return fault_open(path, O_WRONLY);
  if (is_scheduler_file(path, wide)) return -1;
  return fault_open(path, O_WRONLY | O_CREAT | O_TRUNC);
}

// The printer NAME of a "printer:NAME" answer (any case), or nullptr.
const char* printer_name(const char* answer) {
  if (strlen(answer) <= PRINTER_PREFIX_LENGTH ||
      !name_equal_nocase(answer, PRINTER_PREFIX, PRINTER_PREFIX_LENGTH))
    return nullptr;
  return answer + PRINTER_PREFIX_LENGTH;
}

// The spooler's name of a job: its title (code page 437 text), or the program's name.
const wchar_t* document_name(const char* job_title) {
  static char utf8[JOB_TITLE_UTF8_SIZE];
  static wchar_t wide[JOB_TITLE_UTF8_SIZE];
  if (*job_title == '\0' || !cp437_text_to_utf8(job_title, utf8, sizeof utf8) ||
      !wide_from_utf8(utf8, wide, sizeof wide / sizeof wide[0]))
    return L"zylreport";
  return wide;
}

// A spooler job on the named printer (nullptr: the default printer).
int printer_open(const char* name, const char* job_title) {
  static wchar_t wide[OUTPUT_DEVICE_NAME_MAX + 1];
  if (name != nullptr && !wide_from_utf8(name, wide, sizeof wide / sizeof wide[0])) return -1;
  return printer_job_open(name != nullptr ? wide : nullptr, document_name(job_title));
}

// A file or, for printer:NAME, a spooler job.
int path_open(const char* answer, const char* job_title) {
  if (const char* name = printer_name(answer)) return printer_open(name, job_title);
  return file_open(answer);
}

// A port as the system names it (\\.\LPT1, \\.\COM1), opened for writing.
int port_open(const char* kind, int number) {
  char path[16] = "\\\\.\\";
  strcat(path, kind);
  size_t length = strlen(path);
  path[length] = static_cast<char>('0' + number);
  path[length + 1] = '\0';
  return fault_open(path, O_WRONLY);
}

// The value of an environment variable as UTF-8, or nullptr when it is not set.
const char* variable_value(const wchar_t* name) {
  static char value[OUTPUT_DEVICE_NAME_MAX * 3 + 1];
  const wchar_t* wide = _wgetenv(name);
  if (wide == nullptr || !utf8_from_wide(wide, value, sizeof value)) return nullptr;
  return value;
}

// LPTn: the path (or printer:NAME) in ZYLREPORT_LPTn, used as written, else
// the port; LPT1 with no port is the default printer.
int printer_port_open(int number, const char* job_title) {
  wchar_t variable[] = L"ZYLREPORT_LPT1";
  variable[sizeof variable / sizeof variable[0] - 2] = static_cast<wchar_t>(L'0' + number);
  if (const char* path = variable_value(variable)) return path_open(path, job_title);
  int fd = port_open("LPT", number);
  if (fd < 0 && number == 1) fd = printer_open(nullptr, job_title);
  return fd;
}

// COMn with every byte sent as it is: 8 data bits, no parity, no flow
// control, the modem lines ignored, at the line's current speed.
int serial_port_open(int number) {
  int fd = port_open("COM", number);
  if (fd < 0) return -1;
  HANDLE port = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  DCB line = {};
  line.DCBlength = sizeof line;
  COMMTIMEOUTS blocking = {};
  if (!GetCommState(port, &line)) {
    _close(fd);
    return -1;
  }
  line.fBinary = TRUE;
  line.fParity = FALSE;
  line.ByteSize = 8;
  line.Parity = NOPARITY;
  line.StopBits = ONESTOPBIT;
  line.fOutxCtsFlow = FALSE;
  line.fOutxDsrFlow = FALSE;
  line.fDsrSensitivity = FALSE;
  line.fOutX = FALSE;
  line.fInX = FALSE;
  line.fDtrControl = DTR_CONTROL_ENABLE;
  line.fRtsControl = RTS_CONTROL_ENABLE;
  if (!SetCommState(port, &line) || !SetCommTimeouts(port, &blocking)) {
    _close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

int output_device_nul() {
  return fault_open("NUL", O_WRONLY);
}

int output_device_printer_port(int number, const char* job_title) {
  return printer_port_open(number, job_title);
}

int output_device_serial_port(int number) {
  return serial_port_open(number);
}

// The file system matches a typed path's case itself.
int output_device_path(const char* path, bool, const char* job_title) {
  return path_open(path, job_title);
}
