// Scratch files on Linux: memory files.
#include "testing/scratch_file.h"

#include <sys/mman.h>
#include <unistd.h>

#include <stdexcept>

int scratch_file(const std::string& bytes) {
  int fd = memfd_create("scratch", MFD_CLOEXEC);
  if (fd < 0) throw std::runtime_error("memfd_create failed");
  if (!bytes.empty() && write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
    throw std::runtime_error("cannot fill the scratch file");
  // Writing left the position at the end, where a program given this file as standard input would
  // read nothing.
  lseek(fd, 0, SEEK_SET);
  return fd;
}

std::string scratch_file_bytes(int fd) {
  std::string bytes;
  char chunk[65536];
  ssize_t count;
  // pread takes its own offset (0, then 65536 after a full chunk) and stops at the end or on an
  // error.
  for (off_t at = 0; (count = pread(fd, chunk, sizeof chunk, at)) > 0; at += count)
    bytes.append(chunk, static_cast<size_t>(count));
  return bytes;
}
