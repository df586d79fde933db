// Where the Windows build and Wine are, for the tests run under Wine.
#include "testing/wine/windows_build.h"

#include <cstdlib>

const std::string WINE_RUN = ZYL_SOURCE_DIR "/testing/wine_run";

std::string windows_program() {
  const char* folder = std::getenv("ZYL_WINDOWS_BUILD");
  return folder != nullptr ? std::string(folder) + "/zylreport.exe" : "";
}
