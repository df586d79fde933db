// The raw port: a non-blocking socket driven with poll, so that every wait
// has its deadline.
#include "zylprint/socket_printer.h"

#include <errno.h>
#include <fcntl.h>
#include <linux/sockios.h>
#include <netdb.h>
#include <poll.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include "zylprint/stop_signal.h"

namespace {

// Milliseconds of the monotonic clock.
long long now_ms() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000LL + now.tv_nsec / 1000000;
}

// Waits up to timeout_ms for the event on fd; 1 when it came, 0 at the
// deadline, -1 on a failure of poll or a stopping signal.
int wait_for(int fd, short event, int timeout_ms) {
  pollfd entry = {fd, event, 0};
  long long deadline = now_ms() + timeout_ms;
  for (;;) {
    long long left = deadline - now_ms();
    int ready = poll(&entry, 1, left > 0 ? static_cast<int>(left) : 0);
    if (ready >= 0 || errno != EINTR || stop_signal_caught()) return ready;
  }
}

// Starts a non-blocking connect to one address and waits for it until the deadline.
int connect_one(const addrinfo* address, long long deadline, int* failure) {
  int fd = socket(address->ai_family, address->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                  address->ai_protocol);
  if (fd < 0) {
    *failure = errno;
    return -1;
  }
  if (connect(fd, address->ai_addr, address->ai_addrlen) != 0) {
    if (errno != EINPROGRESS) {
      *failure = errno;
      close(fd);
      return -1;
    }
    long long left = deadline - now_ms();
    int ready = wait_for(fd, POLLOUT, left > 0 ? static_cast<int>(left) : 0);
    int error = ready > 0 ? 0 : ready == 0 ? ETIMEDOUT : errno;
    socklen_t length = sizeof error;
    if (ready > 0) getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length);
    if (error != 0) {
      *failure = error;
      close(fd);
      return -1;
    }
  }
  return fd;
}

// Writes all bytes, waiting at most stall_ms each time the printer takes none.
bool send_all(int fd, const char* bytes, size_t length, int stall_ms, std::string* error) {
  while (length > 0) {
    ssize_t sent = send(fd, bytes, length, MSG_NOSIGNAL);
    if (sent > 0) {
      bytes += sent;
      length -= static_cast<size_t>(sent);
      continue;
    }
    if (sent < 0 && errno == EINTR) continue;
    if (sent < 0 && errno != EAGAIN) {
      *error = std::string("the connection failed: ") + strerror(errno);
      return false;
    }
    int ready = wait_for(fd, POLLOUT, stall_ms);
    if (ready <= 0) {
      *error = ready == 0 ? "the printer stopped taking the job" : "interrupted";
      return false;
    }
  }
  return true;
}

// After the last byte: waits for the printer to close its side, reading what
// it reports meanwhile. A printer that stays open past stall_ms has still
// been given the job once it has acknowledged every byte.
bool wait_for_close(int fd, int stall_ms, std::string* error) {
  shutdown(fd, SHUT_WR);
  char report[4096];
  for (;;) {
    int ready = wait_for(fd, POLLIN, stall_ms);
    if (ready < 0) {
      *error = "interrupted";
      return false;
    }
    if (ready == 0) {
      int unacknowledged = 0;
      if (ioctl(fd, SIOCOUTQ, &unacknowledged) == 0 && unacknowledged == 0) return true;
      *error = "the printer stopped taking the job";
      return false;
    }
    ssize_t count = read(fd, report, sizeof report);
    if (count == 0) return true;
    if (count < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (count < 0) {
      *error = std::string("the connection failed: ") + strerror(errno);
      return false;
    }
  }
}

}  // namespace

int socket_printer_connect(const std::string& host, int port, int deadline_ms, std::string* error) {
  addrinfo hints = {};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_ADDRCONFIG;
  addrinfo* addresses = nullptr;
  std::string service = std::to_string(port);
  int status = getaddrinfo(host.c_str(), service.c_str(), &hints, &addresses);
  if (status != 0) {
    *error = std::string("cannot find ") + host + ": " + gai_strerror(status);
    return -1;
  }
  long long deadline = now_ms() + deadline_ms;
  int fd = -1;
  int failure = ETIMEDOUT;
  for (const addrinfo* address = addresses; address != nullptr && fd < 0;
       address = address->ai_next)
    fd = connect_one(address, deadline, &failure);
  freeaddrinfo(addresses);
  if (fd < 0) *error = std::string("cannot connect: ") + strerror(failure);
  return fd;
}

bool socket_printer_send(int fd, int source, int stall_ms, std::string* error) {
  if (lseek(source, 0, SEEK_SET) != 0) {
    *error = std::string("cannot read the held job: ") + strerror(errno);
    return false;
  }
  char chunk[65536];
  for (;;) {
    ssize_t count = read(source, chunk, sizeof chunk);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) {
      *error = std::string("cannot read the held job: ") + strerror(errno);
      return false;
    }
    if (count == 0) break;
    if (!send_all(fd, chunk, static_cast<size_t>(count), stall_ms, error)) return false;
  }
  return wait_for_close(fd, stall_ms, error);
}
