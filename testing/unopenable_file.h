// A data file that exists but that no program can open for reading, while the
// helper lives.
#pragma once

#include <string>

class UnopenableFile {
 public:
  // Makes `name` in the current folder: a symbolic link to itself, which every
  // open fails with ELOOP (on Windows, a file held open with no sharing, which
  // every other open fails with ERROR_SHARING_VIOLATION).
  explicit UnopenableFile(const std::string& name);
  ~UnopenableFile();
  UnopenableFile(const UnopenableFile&) = delete;
  UnopenableFile& operator=(const UnopenableFile&) = delete;

 private:
  std::string name_;
  void* holder_ = nullptr;  // Windows: the handle that denies sharing
};
