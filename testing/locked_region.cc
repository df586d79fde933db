// The locking child: lock, report through one pipe, wait for the other to close.
#include "testing/locked_region.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

// Forks a child that takes the lock and keeps it while it lives. The child reports one byte
// through ready, L or E, then blocks reading release_pipe, whose writing end the parent keeps as
// release_fd_. Closing that end is its signal to exit.
LockedRegion::LockedRegion(const std::string& path, uint32_t offset, uint32_t length) {
  int ready[2], release_pipe[2];
  if (pipe(ready) != 0 || pipe(release_pipe) != 0) throw std::runtime_error("pipe failed");
  pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    close(ready[0]);
    // Left open, the child's own copy would keep its read below from seeing end of file.
    close(release_pipe[1]);
    int fd = open(path.c_str(), O_RDWR);
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = offset;
    lock.l_len = length;
    char status = fd >= 0 && fcntl(fd, F_OFD_SETLK, &lock) == 0 ? 'L' : 'E';
    if (write(ready[1], &status, 1) != 1) _exit(1);
    char byte;
    while (read(release_pipe[0], &byte, 1) > 0) {
    }
    _exit(0);
  }
  close(ready[1]);
  close(release_pipe[0]);
  child_ = child;
  release_fd_ = release_pipe[1];
  char status = 0;
  ssize_t got = read(ready[0], &status, 1);
  close(ready[0]);
  if (got != 1 || status != 'L') {
    release();
    throw std::runtime_error("the child could not lock " + path);
  }
}

LockedRegion::~LockedRegion() {
  release();
}

void LockedRegion::release() {
  // The close must come before waitpid, which would otherwise wait for a child still blocked in
  // read.
  if (release_fd_ >= 0) close(release_fd_);
  release_fd_ = -1;
  if (child_ > 0) waitpid(child_, nullptr, 0);
  child_ = -1;
}
