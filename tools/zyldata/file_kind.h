// Tells the three data-file kinds apart by name, as the scheduler names them.
#pragma once

#include <string>

enum class FileKind { kYear, kNotes, kPreset, kOther };

// PRESET.AP, NNNN.APN or NNNN.AP, in any case; a directory part is ignored.
inline FileKind file_kind(const std::string& path) {
  std::string upper;
  for (char c : path.substr(path.find_last_of('/') + 1))
    upper += static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  if (upper == "PRESET.AP") return FileKind::kPreset;
  if (upper.size() > 4 && upper.ends_with(".APN")) return FileKind::kNotes;
  if (upper.size() > 3 && upper.ends_with(".AP")) return FileKind::kYear;
  return FileKind::kOther;
}
