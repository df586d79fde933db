// The named-pipe printer of the tests.
#include "testing/fifo_device.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>

FifoDevice::FifoDevice(const std::string& name) : name_(name) {
  if (mkfifo(name.c_str(), 0666) != 0) throw std::runtime_error("mkfifo failed");
}

FifoDevice::~FifoDevice() {
  if (fd_ >= 0) close(fd_);
  unlink(name_.c_str());
}

size_t FifoDevice::read_first() {
  fd_ = open(name_.c_str(), O_RDONLY | O_CLOEXEC);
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
