// The output device of a print job: the device answer turned into a
// descriptor open for writing (DOS device names, printer and serial ports, or
// a file path).
#pragma once

// The longest device answer that can name a path.
constexpr int OUTPUT_DEVICE_NAME_MAX = 4095;

// Opens the device or file the answer names for writing and returns its
// descriptor, or -1 when it cannot be opened. NUL discards; LPT1 to LPT3 and
// PRN are the paths in ZYLREPORT_LPT1 to _LPT3, else /dev/lp0 to 2 or
// /dev/usb/lp0 to 2; COM1 to COM4 and AUX are /dev/ttyS0 to 3 in raw mode
// (names without regard to case, with an optional trailing colon). Any other
// answer is a path from the current folder whose existing components are
// matched without regard to case; code page 437 bytes become UTF-8. An answer
// that names or is the same file as an existing NNNN.AP, NNNN.APN or PRESET.AP
// is refused before anything is opened for writing.
int output_device_open(const char* answer);
