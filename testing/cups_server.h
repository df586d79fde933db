// A private CUPS scheduler for tests: cupsd with its own configuration,
// spool, cache, state and logs in a temporary folder, answering on
// 127.0.0.1 only, on a port of its own, with no browsing and no web
// interface. Nothing of the machine's own printing is used or changed.
#pragma once

#include <string>
#include <vector>

// A job the server knows, in any state.
struct ServerJob {
  int id;
  std::string title;
  std::string state;   // as IPP names it: pending, pending-held, processing, canceled...
  std::string format;  // the document format it was sent in
};

class CupsServer {
 public:
  // Writes the configuration, starts cupsd in the foreground and waits until
  // it answers; throws std::runtime_error when it does not.
  CupsServer();
  // Stops cupsd and removes the folder.
  ~CupsServer();
  CupsServer(const CupsServer&) = delete;
  CupsServer& operator=(const CupsServer&) = delete;

  int port() const { return port_; }
  // Adds a queue, accepting and enabled, whose jobs go to `device_uri`, a
  // socket://HOST:PORT address: unchanged for a raw queue, else through the
  // filters of the model (one that `lpinfo -m` lists).
  void add_queue(const std::string& name, const std::string& device_uri,
                 const std::string& model = "raw");
  // Makes a queue the server's default destination.
  void set_default(const std::string& name);
  // Stops cupsd; its port then refuses connections.
  void stop();
  // Freezes cupsd (SIGSTOP): connections are still taken, and never answered.
  void freeze();
  // Lets a frozen cupsd go on (SIGCONT).
  void thaw();

  // CUPS_SERVER, HOME, LPDEST and PRINTER for a client of this server, with no
  // default destination but the server's own.
  std::vector<std::string> client_environment() const;
  // Every job the server has had, oldest first.
  std::vector<ServerJob> jobs() const;
  // The scheduler's error log, for the message of a failed test.
  std::string error_log() const;
  // The scheduler's access log: a line for each request that changed something.
  std::string access_log() const;

 private:
  // Runs a CUPS client program as a client of this server.
  std::string client(const std::string& program, const std::vector<std::string>& words,
                     int* status = nullptr) const;

  // The text of one of the scheduler's logs.
  std::string log_text(const std::string& name) const;

  std::string folder_;
  int port_ = 0;
  int pid_ = -1;
};
