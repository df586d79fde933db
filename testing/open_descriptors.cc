// Counts the entries of /proc/self/fd.
#include "testing/open_descriptors.h"

#include <filesystem>

int open_descriptor_count() {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
    count++;
  return count;
}
