// The test printer port: a listening socket and, where the mode reads, one
// thread that serves its connections one after another.
#include "testing/socket_listener.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace {

// How long a wait for jobs polls before it gives up; generous for loaded sanitizer runs.
constexpr auto kDeadline = std::chrono::seconds(30);

// 127.0.0.1 and a port.
sockaddr_in loopback(int port) {
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  return address;
}

// Waits until fd is readable or the stop pipe is; false when it is the stop pipe.
bool readable_unless_stopped(int fd, int stop) {
  pollfd fds[2] = {{fd, POLLIN, 0}, {stop, POLLIN, 0}};
  while (poll(fds, 2, -1) < 0) {
  }
  return fds[1].revents == 0;
}

}  // namespace

SocketListener::SocketListener(ListenerMode mode) : mode_(mode) {
  fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd_ < 0) throw std::runtime_error("socket failed");
  if (mode == ListenerMode::NEVER_READ) {
    // Connections inherit the buffer, so a few kilobytes fill them.
    int size = 4096;
    setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
  }
  sockaddr_in address = loopback(0);
  socklen_t length = sizeof address;
  if (bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    throw std::runtime_error("cannot bind a port on 127.0.0.1");
  port_ = ntohs(address.sin_port);
  if (mode == ListenerMode::REFUSE) return;
  // UNANSWERED: a backlog of 0 holds one connection, which the filler takes,
  // so the kernel drops every later connection request.
  if (listen(fd_, mode == ListenerMode::UNANSWERED ? 0 : 16) != 0)
    throw std::runtime_error("listen failed");
  if (mode == ListenerMode::UNANSWERED) {
    filler_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in self = loopback(port_);
    if (connect(filler_, reinterpret_cast<sockaddr*>(&self), sizeof self) != 0)
      throw std::runtime_error("cannot fill the connection queue");
    return;
  }
  if (mode == ListenerMode::NEVER_READ) return;
  if (pipe2(stop_, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  thread_ = std::thread([this] { serve(); });
}

SocketListener::~SocketListener() {
  if (thread_.joinable()) {
    (void)!write(stop_[1], "", 1);
    thread_.join();
  }
  for (int fd : {fd_, filler_, stop_[0], stop_[1]})
    if (fd >= 0) close(fd);
}

std::string SocketListener::uri() const {
  return "socket://127.0.0.1:" + std::to_string(port_);
}

bool SocketListener::wait_for_jobs(size_t count) {
  std::unique_lock<std::mutex> lock(mutex_);
  return ended_.wait_for(lock, kDeadline, [&] { return jobs_.size() >= count; });
}

std::vector<std::string> SocketListener::jobs() {
  std::lock_guard<std::mutex> lock(mutex_);
  return jobs_;
}

void SocketListener::serve() {
  while (readable_unless_stopped(fd_, stop_[0])) {
    int connection = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    std::string bytes;
    char chunk[65536];
    for (;;) {
      size_t want = sizeof chunk;
      if (mode_ == ListenerMode::CLOSE_EARLY) want = LISTENER_EARLY_BYTES - bytes.size();
      if (want == 0 || !readable_unless_stopped(connection, stop_[0])) break;
      ssize_t count = read(connection, chunk, want);
      if (count <= 0) break;
      bytes.append(chunk, static_cast<size_t>(count));
    }
    close(connection);
    std::lock_guard<std::mutex> lock(mutex_);
    jobs_.push_back(bytes);
    ended_.notify_all();
  }
}
