// A named pipe standing in for a slow printer: the program writes to it as its
// device, and the test reads it step by step. It is made in the current folder
// (on Windows, among the system's pipes, \\.\pipe\).
#pragma once

#include <cstddef>
#include <string>

class FifoDevice {
 public:
  // Makes the named pipe.
  explicit FifoDevice(const std::string& name);
  // The pipe's path, to give the program as its device.
  const std::string& path() const { return path_; }
  // Closes and removes it.
  ~FifoDevice();
  FifoDevice(const FifoDevice&) = delete;
  FifoDevice& operator=(const FifoDevice&) = delete;

  // Waits for a writer to open the pipe and for its first bytes; returns how many came.
  size_t read_first();
  // Reads until the writer closes the pipe; returns how many bytes came.
  size_t read_rest();
  // Opens the reading end without waiting for a writer, and never reads it: a
  // printer that has stopped taking data.
  void open_stalled();
  // Waits until the writer has filled the pipe; false when the deadline passes first.
  bool wait_full();

 private:
  std::string path_;
  int fd_ = -1;
};
