// The named-pipe printer of the tests on Windows: a pipe of the system's, read
// in chunks once the program has connected to it as its device.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "testing/fifo_device.h"

namespace {

constexpr DWORD PIPE_BUFFER = 65536;

}  // namespace

FifoDevice::FifoDevice(const std::string& name)
    : path_("\\\\.\\pipe\\zyl-" + std::to_string(GetCurrentProcessId()) + "-" + name) {
  HANDLE pipe = CreateNamedPipeA(path_.c_str(), PIPE_ACCESS_INBOUND, PIPE_TYPE_BYTE | PIPE_WAIT, 1,
                                 PIPE_BUFFER, PIPE_BUFFER, 0, nullptr);
  if (pipe == INVALID_HANDLE_VALUE) throw std::runtime_error("CreateNamedPipe failed");
  fd_ = _open_osfhandle(reinterpret_cast<intptr_t>(pipe), _O_RDONLY);
}

FifoDevice::~FifoDevice() {
  if (fd_ >= 0) _close(fd_);
}

size_t FifoDevice::read_first() {
  HANDLE pipe = reinterpret_cast<HANDLE>(_get_osfhandle(fd_));
  if (!ConnectNamedPipe(pipe, nullptr) && GetLastError() != ERROR_PIPE_CONNECTED)
    throw std::runtime_error("no writer connected to the pipe");
  char chunk[65536];
  DWORD count = 0;
  return ReadFile(pipe, chunk, sizeof chunk, &count, nullptr) ? count : 0;
}

// The program's open connects to the pipe whether or not it is read: nothing
// to open here.
void FifoDevice::open_stalled() {}

bool FifoDevice::wait_full() {
  HANDLE pipe = reinterpret_cast<HANDLE>(_get_osfhandle(fd_));
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < deadline) {
    DWORD held = 0;
    if (PeekNamedPipe(pipe, nullptr, 0, nullptr, &held, nullptr) && held >= PIPE_BUFFER)
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return false;
}

size_t FifoDevice::read_rest() {
  HANDLE pipe = reinterpret_cast<HANDLE>(_get_osfhandle(fd_));
  char chunk[65536];
  size_t total = 0;
  DWORD count = 0;
  while (ReadFile(pipe, chunk, sizeof chunk, &count, nullptr) && count > 0) total += count;
  return total;
}
