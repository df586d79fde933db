// The named-pipe printer of the tests.
#include "testing/fifo_device.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <thread>

// Makes a named pipe and gives its reading end one of two uses: read_first and then read_rest
// drain a writer, while open_stalled and then wait_full let it block. Both uses share fd_, which
// stays -1 until one of them opens it. The destructor closes it if open and removes the path.
FifoDevice::FifoDevice(const std::string& name) : path_(name) {
  if (mkfifo(name.c_str(), 0666) != 0) throw std::runtime_error("mkfifo failed");
}

FifoDevice::~FifoDevice() {
  if (fd_ >= 0) close(fd_);
  unlink(path_.c_str());
}

size_t FifoDevice::read_first() {
  // Without O_NONBLOCK this open blocks until a writer has opened the pipe.
  fd_ = open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) throw std::runtime_error("cannot open the fifo");
  char chunk[65536];
  ssize_t count = read(fd_, chunk, sizeof chunk);
  return count > 0 ? static_cast<size_t>(count) : 0;
}

size_t FifoDevice::read_rest() {
  char chunk[65536];
  size_t total = 0;
  for (ssize_t count; (count = read(fd_, chunk, sizeof chunk)) > 0;)
    total += static_cast<size_t>(count);
  return total;
}

void FifoDevice::open_stalled() {
  // O_NONBLOCK lets the open return with no writer there yet.
  fd_ = open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd_ < 0) throw std::runtime_error("cannot open the fifo");
}

bool FifoDevice::wait_full() {
  int capacity = fcntl(fd_, F_GETPIPE_SZ);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  for (int held = 0; std::chrono::steady_clock::now() < deadline;) {
    if (ioctl(fd_, FIONREAD, &held) == 0 && held >= capacity) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return false;
}
