// The non-regular file on Windows: a folder.
#include <filesystem>
#include <stdexcept>

#include "testing/non_regular_file.h"

void make_non_regular_file(const std::string& name) {
  if (!std::filesystem::create_directory(name))
    throw std::runtime_error("cannot make the folder " + name);
}
