// DOS names: ASCII letters folded, the device table, the scheduler's file names.
#include "platform/dos_names.h"

#include <cstring>

namespace {

// Matching folds only ASCII letters, so it does not depend on the locale. Device lookup drops one
// trailing colon and walks this table, where PRN and AUX share kind and number with LPT1 and COM1;
// the scheduler check uses the same comparison.
constexpr DosDevice DOS_DEVICES[] = {
    {"NUL", DosDeviceKind::NUL, 0},      {"PRN", DosDeviceKind::PRINTER, 1},
    {"LPT1", DosDeviceKind::PRINTER, 1}, {"LPT2", DosDeviceKind::PRINTER, 2},
    {"LPT3", DosDeviceKind::PRINTER, 3}, {"AUX", DosDeviceKind::SERIAL, 1},
    {"COM1", DosDeviceKind::SERIAL, 1},  {"COM2", DosDeviceKind::SERIAL, 2},
    {"COM3", DosDeviceKind::SERIAL, 3},  {"COM4", DosDeviceKind::SERIAL, 4},
};

// ASCII letters folded to upper case; every other byte as it is.
char ascii_upper(char ch) {
  return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 32) : ch;
}

}  // namespace

bool name_equal_nocase(const char* a, const char* b, size_t length) {
  for (size_t i = 0; i < length; i++)
    if (ascii_upper(a[i]) != ascii_upper(b[i])) return false;
  return true;
}

const DosDevice* dos_device_find(const char* answer) {
  size_t length = strlen(answer);
  // "lpt1:" is looked up with length 4; a lone ":" shrinks to length 0 and matches no device.
  if (length > 0 && answer[length - 1] == ':') length--;
  for (const DosDevice& device : DOS_DEVICES)
    if (strlen(device.name) == length && name_equal_nocase(answer, device.name, length))
      return &device;
  return nullptr;
}

bool is_scheduler_name(const char* name) {
  size_t length = strlen(name);
  if (length == 9 && name_equal_nocase(name, "PRESET.AP", 9)) return true;
  if (length != 7 && length != 8) return false;
  for (int i = 0; i < 4; i++)
    if (name[i] < '0' || name[i] > '9') return false;
  // Length 7 compares three bytes, ".AP", and length 8 all four, so "0930.ap" and "0930.APN" both
  // pass.
  return name_equal_nocase(name + 4, ".APN", length - 4);
}
