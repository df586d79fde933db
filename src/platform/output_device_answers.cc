// The forms of a device answer, on every platform: too long or empty, a DOS
// device name, or a path, a typed one turned from code page 437 into UTF-8.
#include <cstring>

#include "platform/cp437.h"
#include "platform/dos_names.h"
#include "platform/output_device.h"
#include "platform/output_device_system.h"

int output_device_open(const char* answer, bool typed, const char* job_title) {
  size_t length = strnlen(answer, OUTPUT_DEVICE_NAME_MAX + 1);
  if (length == 0 || length > OUTPUT_DEVICE_NAME_MAX) return -1;

  if (const DosDevice* device = dos_device_find(answer)) {
    switch (device->kind) {
      case DosDeviceKind::NUL:
        return output_device_nul();
      case DosDeviceKind::PRINTER:
        return output_device_printer_port(device->number, job_title);
      case DosDeviceKind::SERIAL:
        return output_device_serial_port(device->number);
    }
  }
  if (!typed) return output_device_path(answer, false, job_title);
  static char converted[OUTPUT_DEVICE_NAME_MAX * 3 + 1];
  if (!cp437_text_to_utf8(answer, converted, sizeof converted)) return -1;
  if (strlen(converted) > OUTPUT_DEVICE_NAME_MAX) return -1;
  return output_device_path(converted, true, job_title);
}
