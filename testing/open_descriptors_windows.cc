// Counts the C runtime's open descriptors, which every file and device of the
// platform's Windows side is opened as.
#include <io.h>

#include "testing/open_descriptors.h"

namespace {

constexpr int CRT_DESCRIPTORS = 2048;  // the C runtime's most

}  // namespace

int open_descriptor_count() {
  int count = 0;
  for (int fd = 0; fd < CRT_DESCRIPTORS; fd++)
    if (_get_osfhandle(fd) != -1 && _get_osfhandle(fd) != -2) count++;
  return count;
}
