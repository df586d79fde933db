// The Windows system calls behind the fault seam. Descriptors are the C
// runtime's over system handles, so that the layers above keep their ints.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "platform/fault_injection.h"
#include "platform/wide_text_windows.h"

// Reads and writes reach ReadFile and WriteFile on the handle under a descriptor, after fault_take
// had its chance to fail or shorten them. Positioned reads also pass region_error, which matches
// them against the armed region. Both kinds of read end in read_at, and injected errors go through
// fail_with, so callers find them with GetLastError. fault_open turns POSIX-style flags into
// CreateFileW arguments and wraps the handle in a descriptor.
const int FAULT_INTERRUPTED = ERROR_OPERATION_ABORTED;

namespace {

// The system handle under a descriptor.
HANDLE handle_of(int fd) {
  return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

// Fails the call with an injected error as the system would.
long fail_with(int error) {
  SetLastError(static_cast<DWORD>(error));
  return -1;
}

// The volume and index of the file under a handle.
bool file_identity(HANDLE file, BY_HANDLE_FILE_INFORMATION* info) {
  return GetFileInformationByHandle(file, info) != 0;
}

// The error for a read of the region armed with fault_arm_region, or 0.
int region_error(int fd, size_t length, long long offset) {
  const FaultRegion* region = fault_region();
  if (region == nullptr || offset < 0) return 0;
  // The ranges are half-open: with 50 bytes armed at offset 100, a read of 10 at 90 ends at 100
  // and misses, while a read of 11 touches the region.
  if (offset >= static_cast<long long>(region->offset) + region->length ||
      offset + static_cast<long long>(length) <= region->offset)
    return 0;
  static wchar_t wide[1024];
  if (!wide_from_utf8(region->path, wide, sizeof wide / sizeof wide[0])) return 0;
  HANDLE armed = CreateFileW(wide, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                             nullptr, OPEN_EXISTING, 0, nullptr);
  if (armed == INVALID_HANDLE_VALUE) return 0;
  BY_HANDLE_FILE_INFORMATION a, b;
  // Volume and file index are compared instead of paths, so the region is found through a
  // descriptor opened under another name of the same file.
  bool same = file_identity(armed, &a) && file_identity(handle_of(fd), &b) &&
              a.dwVolumeSerialNumber == b.dwVolumeSerialNumber &&
              a.nFileIndexHigh == b.nFileIndexHigh && a.nFileIndexLow == b.nFileIndexLow;
  CloseHandle(armed);
  return same ? region->error : 0;
}

// ReadFile of up to `length` bytes, at `offset` unless it is negative; -1 on failure.
long read_at(int fd, void* buffer, size_t length, long long offset) {
  OVERLAPPED at = {};
  // The offset is split into 32-bit halves: 0x100000010 gives Offset 0x10 and OffsetHigh 1.
  at.Offset = static_cast<DWORD>(offset);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  DWORD count = 0;
  // The cap keeps the count within a 32-bit long; a longer request comes back as a short count.
  DWORD asked = length > 0x40000000 ? 0x40000000 : static_cast<DWORD>(length);
  if (ReadFile(handle_of(fd), buffer, asked, &count, offset < 0 ? nullptr : &at))
    return static_cast<long>(count);
  // End of file at an offset and a pipe whose writer has gone arrive as errors here; both become
  // 0, as a POSIX read reports the end.
  return GetLastError() == ERROR_HANDLE_EOF || GetLastError() == ERROR_BROKEN_PIPE ? 0 : -1;
}

}  // namespace

long fault_write(int fd, const void* bytes, size_t length) {
  if (int error = fault_take(FaultCall::WRITE, &length)) return fail_with(error);
  DWORD count = 0;
  DWORD asked = length > 0x40000000 ? 0x40000000 : static_cast<DWORD>(length);
  if (!WriteFile(handle_of(fd), bytes, asked, &count, nullptr)) return -1;
  return static_cast<long>(count);
}

long fault_read(int fd, void* buffer, size_t length) {
  if (int error = fault_take(FaultCall::READ, &length)) return fail_with(error);
  return read_at(fd, buffer, length, -1);
}

long fault_pread(int fd, void* buffer, size_t length, long long offset) {
  if (int error = fault_take(FaultCall::READ, &length)) return fail_with(error);
  // Checked after the length was cut, so a limited read may stop short of the region.
  if (int error = region_error(fd, length, offset)) return fail_with(error);
  return read_at(fd, buffer, length, offset);
}

int fault_open(const char* path, int flags, int) {
  if (int error = fault_take(FaultCall::OPEN, nullptr)) return static_cast<int>(fail_with(error));
  static wchar_t wide[32768];
  if (!wide_from_utf8(path, wide, sizeof wide / sizeof wide[0])) {
    SetLastError(ERROR_FILENAME_EXCED_RANGE);
    return -1;
  }
  // O_RDONLY is 0 and cannot be tested as a bit, so it is what remains when neither write flag is
  // set.
  int mode = flags & (O_WRONLY | O_RDWR);
  DWORD access = mode == O_WRONLY ? GENERIC_WRITE
                 : mode == O_RDWR ? GENERIC_READ | GENERIC_WRITE
                                  : GENERIC_READ;
  DWORD disposition = (flags & O_CREAT) && (flags & O_TRUNC) ? CREATE_ALWAYS
                      : (flags & O_CREAT)                    ? OPEN_ALWAYS
                      : (flags & O_TRUNC)                    ? TRUNCATE_EXISTING
                                                             : OPEN_EXISTING;
  HANDLE handle = CreateFileW(wide, access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return -1;
  int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), mode == O_RDONLY ? _O_RDONLY : 0);
  // On success the descriptor owns the handle and _close releases both; without a descriptor the
  // handle must be closed here or it leaks.
  if (fd < 0) CloseHandle(handle);
  return fd;
}
