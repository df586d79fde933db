// The unopenable file on Linux: a symbolic link loop.
#include "testing/unopenable_file.h"

#include <filesystem>

UnopenableFile::UnopenableFile(const std::string& name) : name_(name) {
  std::filesystem::create_symlink(name, name);
}

UnopenableFile::~UnopenableFile() {
  std::error_code ignored;
  std::filesystem::remove(name_, ignored);
}
