// Output devices: DOS device names mapped to the machine's ports, printer
// addresses handed to zylprint, and file paths (typed ones matched without
// regard to case), never one of the scheduler's files.
#include "platform/output_device.h"

#include <ctype.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cstdint>

#include "platform/dos_names.h"
#include "platform/fault_injection.h"
#include "platform/helper_device.h"
#include "platform/helper_protocol.h"
#include "platform/name_lookup.h"
#include "platform/output_device_system.h"

const char OUTPUT_DEVICE_HELP[] =
    "Devices: a file name, NUL, LPT1 to LPT3 and PRN (the path or printer address\n"
    "in ZYLREPORT_LPT1 to ZYLREPORT_LPT3, else /dev/lp0 to /dev/lp2 or /dev/usb/lp0\n"
    "to /dev/usb/lp2, else for LPT1 and PRN the CUPS default destination), COM1 to\n"
    "COM4 and AUX (/dev/ttyS0 to /dev/ttyS3), and the printer addresses cups: (the\n"
    "CUPS default destination), cups:NAME, ipp://HOST[:PORT]/PATH, ipps://... and\n"
    "socket://HOST[:PORT], with ?format=pcl or ?format=pdf to choose what is sent.\n";

namespace {

// The last component of a path.
const char* base_name(const char* path) {
  const char* slash = strrchr(path, '/');
  return slash ? slash + 1 : path;
}

// True when the path's last component, or that of any link in the chain of
// symbolic links it starts, has the form of a scheduler file's name. The
// chain is read link by link, so that a link to a file not made yet is seen.
bool leads_to_scheduler_name(const char* path) {
  static char link[PATH_MAX];
  static char target[PATH_MAX];
  if (is_scheduler_name(base_name(path))) return true;
  if (strlen(path) >= sizeof link) return true;
  strcpy(link, path);
  // As many links as the kernel follows; a longer chain cannot be opened.
  for (int hops = 0; hops < 40; hops++) {
    ssize_t length = readlink(link, target, sizeof target - 1);
    if (length < 0) return false;
    target[length] = '\0';
    if (is_scheduler_name(base_name(target))) return true;
    // A relative target is relative to the link's folder.
    size_t folder = target[0] == '/' ? 0 : static_cast<size_t>(base_name(link) - link);
    if (folder + static_cast<size_t>(length) >= sizeof link) return true;
    memcpy(link + folder, target, static_cast<size_t>(length) + 1);
  }
  return true;
}

// True when path is the same file as a scheduler file of the current folder
// (a hard link under another name).
bool is_scheduler_file(const char* path) {
  struct stat target;
  if (stat(path, &target) != 0) return false;
  FolderScan scan;
  if (!folder_scan_open(&scan, ".")) return false;
  bool same = false;
  while (const char* entry = folder_scan_next(&scan)) {
    struct stat data;
    if (is_scheduler_name(entry) && fstatat(scan.fd, entry, &data, 0) == 0 &&
        data.st_dev == target.st_dev && data.st_ino == target.st_ino)
      same = true;
  }
  folder_scan_close(&scan);
  return same;
}

// Creates or empties a file for the job, unless it is or may become one of
// the scheduler's. A name ending in .PDF, .PNG or .SVG is a virtual printer:
// zylpreview renders the job into that file.
int file_open(const char* path) {
  if (leads_to_scheduler_name(path) || is_scheduler_file(path)) return -1;
  if (virtual_printer_of(path) != VirtualPrinter::NONE)
    return helper_device_open("zylpreview", path);
  return open(path, O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY | O_CLOEXEC, 0666);
}

// True for a printer address: cups: (and cups:NAME), or SCHEME:// for any
// scheme, which zylprint refuses unless it knows it.
bool is_printer_address(const char* answer) {
  if (name_equal_nocase(answer, "cups:", 5)) return true;
  const char* p = answer;
  if (!isalpha(static_cast<unsigned char>(*p))) return false;
  while (isalnum(static_cast<unsigned char>(*p)) || *p == '+' || *p == '-' || *p == '.') p++;
  return strncmp(p, "://", 3) == 0;
}

// A print server or network printer: zylprint checks the address whole and
// takes the job for it, named job_title.
int printer_address_open(const char* address, const char* job_title) {
  const char* const options[] = {"--title", job_title, nullptr};
  return helper_device_open("zylprint", address, *job_title != '\0' ? options : nullptr);
}

// LPTn: the path or printer address in ZYLREPORT_LPTn, else /dev/lp(n-1) or
// /dev/usb/lp(n-1) where it exists, else for LPT1 the CUPS default destination.
int printer_port_open(int number, const char* job_title) {
  char variable[] = "ZYLREPORT_LPT1";
  variable[sizeof variable - 2] = static_cast<char>('0' + number);
  if (const char* value = getenv(variable))
    return is_printer_address(value) ? printer_address_open(value, job_title) : file_open(value);
  char path[32];
  snprintf(path, sizeof path, "/dev/lp%d", number - 1);
  if (access(path, F_OK) != 0) snprintf(path, sizeof path, "/dev/usb/lp%d", number - 1);
  if (number == 1 && access(path, F_OK) != 0) return printer_address_open("cups:", job_title);
  return open(path, O_WRONLY | O_NOCTTY | O_CLOEXEC);
}

// COMn: /dev/ttyS(n-1) in raw mode at its current speed. The open does not
// wait for carrier (O_NONBLOCK), and writes block again once it is set up.
int serial_port_open(int number) {
  char path[32];
  snprintf(path, sizeof path, "/dev/ttyS%d", number - 1);
  int fd = open(path, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  struct termios line;
  int flags = -1;
  if (tcgetattr(fd, &line) == 0) {
    cfmakeraw(&line);
    line.c_cflag |= CLOCAL;
    if (fault_take(FaultCall::TERMINAL_SETUP, nullptr) == 0 && tcsetattr(fd, TCSANOW, &line) == 0)
      flags = fcntl(fd, F_GETFL);
  }
  if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// Rewrites a path so that each component that does not exist as written is
// replaced by an entry matching it without regard to case; a component with
// no such entry stays as written. False when the result is too long.
bool resolve_nocase(const char* path, char* out, size_t size) {
  size_t length = 0;
  if (path[0] == '/') out[length++] = '/';
  out[length] = '\0';
  const char* p = path;
  for (;;) {
    while (*p == '/') p++;
    if (*p == '\0') break;
    const char* end = strchrnul(p, '/');
    size_t part = static_cast<size_t>(end - p);
    if (length > 0 && out[length - 1] != '/') out[length++] = '/';
    if (length + part >= size) return false;
    out[length] = '\0';
    memcpy(out + length, p, part);
    out[length + part] = '\0';

    struct stat entry;
    if (lstat(out, &entry) != 0 && errno == ENOENT) {
      char match[NAME_LOOKUP_MAX + 1];
      out[length] = '\0';
      bool found = name_lookup(length == 0 ? "." : out, p, part, match);
      memcpy(out + length, found ? match : p, part);
      out[length + part] = '\0';
    }
    length += part;
    p = end;
  }
  if (p > path && p[-1] == '/' && length > 0 && out[length - 1] != '/') {
    if (length + 1 >= size) return false;
    out[length++] = '/';
    out[length] = '\0';
  }
  return true;
}

}  // namespace

int output_device_nul() {
  return open("/dev/null", O_WRONLY | O_CLOEXEC);
}

int output_device_printer_port(int number, const char* job_title) {
  return printer_port_open(number, job_title);
}

int output_device_serial_port(int number) {
  return serial_port_open(number);
}

// A printer address goes to zylprint; a typed path has its existing
// components matched without regard to case first.
int output_device_path(const char* path, bool typed, const char* job_title) {
  if (is_printer_address(path)) return printer_address_open(path, job_title);
  if (!typed) return file_open(path);
  static char resolved[PATH_MAX];
  if (!resolve_nocase(path, resolved, sizeof resolved)) return -1;
  return file_open(resolved);
}
