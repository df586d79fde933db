// The non-regular file on Linux: a FIFO.
#include "testing/non_regular_file.h"

#include <sys/stat.h>

#include <stdexcept>

void make_non_regular_file(const std::string& name) {
  if (mkfifo(name.c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed: " + name);
}
