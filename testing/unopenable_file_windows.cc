// The unopenable file on Windows: held open with no sharing allowed.
#include <windows.h>

#include <stdexcept>

#include "testing/unopenable_file.h"

UnopenableFile::UnopenableFile(const std::string& name) : name_(name) {
  holder_ = CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                        FILE_ATTRIBUTE_NORMAL, nullptr);
  if (holder_ == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot make " + name);
}

UnopenableFile::~UnopenableFile() {
  CloseHandle(holder_);
  DeleteFileA(name_.c_str());
}
