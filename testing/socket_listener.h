// A printer port on 127.0.0.1 for tests: a TCP port on a free number that
// takes jobs as a JetDirect printer does, or misbehaves in one chosen way.
#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

enum class ListenerMode {
  COLLECT,      // reads each connection to its end, then closes it: one job
  CLOSE_EARLY,  // reads the first LISTENER_EARLY_BYTES of a connection, then closes it
  NEVER_READ,   // takes connections (tiny receive buffer) and never reads them
  REFUSE,       // the port is held but not listening: every connection is refused
  UNANSWERED,   // the queue of new connections is full: a connect never completes
};

// What CLOSE_EARLY reads before it closes the connection.
constexpr size_t LISTENER_EARLY_BYTES = 1000;

class SocketListener {
 public:
  // Takes a free port on 127.0.0.1 and, for COLLECT and CLOSE_EARLY, starts
  // the thread that serves it.
  explicit SocketListener(ListenerMode mode = ListenerMode::COLLECT);
  // Stops the thread and closes every socket.
  ~SocketListener();
  SocketListener(const SocketListener&) = delete;
  SocketListener& operator=(const SocketListener&) = delete;

  int port() const { return port_; }
  // "socket://127.0.0.1:PORT".
  std::string uri() const;
  // Waits until `count` connections have ended; false when the deadline passes first.
  bool wait_for_jobs(size_t count);
  // The bytes each ended connection brought, in the order they ended.
  std::vector<std::string> jobs();

 private:
  // The serving thread: accepts connections and reads them as the mode says.
  void serve();

  ListenerMode mode_;
  int fd_ = -1;
  int filler_ = -1;  // UNANSWERED: the connection that fills the queue
  int port_ = 0;
  int stop_[2] = {-1, -1};  // a pipe whose write end wakes the thread to stop
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable ended_;
  std::vector<std::string> jobs_;
};
