// Names as DOS has them, on every platform: compared without regard to the
// case of their letters, the DOS device names, and the scheduler's file names.
#pragma once

#include <cstddef>
#include <cstdint>

enum class DosDeviceKind : uint8_t { NUL, PRINTER, SERIAL };

struct DosDevice {
  const char* name;
  DosDeviceKind kind;
  int number;  // LPT or COM number, 1 up
};

// True when the first `length` bytes of a and b agree without regard to the
// case of ASCII letters; other bytes must be equal.
bool name_equal_nocase(const char* a, const char* b, size_t length);

// The DOS device the whole answer names (NUL, LPT1 to LPT3, PRN, COM1 to
// COM4, AUX), in any case and with or without a trailing colon, or nullptr.
const DosDevice* dos_device_find(const char* answer);

// True for the names of the scheduler's files: NNNN.AP, NNNN.APN, PRESET.AP, in any case.
bool is_scheduler_name(const char* name);
