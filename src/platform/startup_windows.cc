// Process start-up on Windows: the standard streams' line ends, the standard
// handles and the ending signals.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "platform/fault_injection.h"
#include "platform/signals.h"
#include "platform/startup.h"

namespace {

// Standard output and error in binary mode before main runs, for --help and
// --version too, which need no other start-up: line ends go out as the program
// writes them, as on Linux, with no CR added.
[[maybe_unused]] const int binary_streams = (_setmode(1, _O_BINARY), _setmode(2, _O_BINARY));

}  // namespace

void platform_startup() {
  const DWORD standard[3] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
  for (int fd = 0; fd <= 2; fd++) {
    intptr_t handle = _get_osfhandle(fd);
    if (handle != -1 && handle != -2) continue;
    // The lowest free descriptor is this one, as the lower ones are open.
    int opened = fault_open("NUL", O_RDWR);
    if (opened >= 0 && opened != fd) {
      _dup2(opened, fd);
      _close(opened);
    }
    SetStdHandle(standard[fd], reinterpret_cast<HANDLE>(_get_osfhandle(fd)));
  }
  signals_install();
}
