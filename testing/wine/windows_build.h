// The Windows build that the Wine tests run: its folder in ZYL_WINDOWS_BUILD,
// set by the Windows build's tests, and Wine as the tests start it.
#pragma once

#include <string>

// testing/wine_run, which runs a Windows program in the tests' Wine session.
extern const std::string WINE_RUN;
// zylreport.exe of the Windows build, or "" when ZYL_WINDOWS_BUILD is not set.
std::string windows_program();
