// The output device of a print job: the device answer turned into a
// descriptor open for writing (DOS device names, printer and serial ports,
// print servers and network printers, or a file path).
#pragma once

// The longest device answer that can name a path.
constexpr int OUTPUT_DEVICE_NAME_MAX = 4095;

// Opens the device or file the answer names for writing and returns its
// descriptor, or -1 when it cannot be opened. NUL discards; LPT1 to LPT3 and
// PRN are the paths in ZYLREPORT_LPT1 to _LPT3, else /dev/lp0 to 2 or
// /dev/usb/lp0 to 2; COM1 to COM4 and AUX are /dev/ttyS0 to 3 in raw mode
// (names without regard to case, with an optional trailing colon); LPT1 and
// PRN with no variable and no such port go to the CUPS default destination.
// A printer address (cups:, cups:NAME, ipp://, ipps://, socket://, and any
// other SCHEME://, also as the value of ZYLREPORT_LPTn) is a pipe to
// zylprint, which checks it and sends the job there named job_title (-1 when
// the address is not valid or the destination does not exist or answer,
// before any page). Any other answer is a path from the current folder. A typed answer (`typed`:
// upper case code page 437 from its field) has its bytes from 128 up turned into UTF-8 and its
// existing components matched without regard to case; any other answer is a path used exactly as
// written. An answer whose last component, or that of any link it leads to, has the form of
// NNNN.AP, NNNN.APN or PRESET.AP (in any case), or that is the same file as one of those in the
// current folder, is refused before anything is opened for writing. A path whose last component
// ends in .PDF, .PNG or .SVG (in any case) is a virtual printer: the descriptor is the pipe to
// zylpreview, which writes that file (-1 when it cannot, before any page).
int output_device_open(const char* answer, bool typed, const char* job_title = "");

// The devices' paragraph of the program's --help: what the answers name here.
extern const char OUTPUT_DEVICE_HELP[];
