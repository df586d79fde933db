// The test printer: Wine's spooler copies a printed job to the Unix file that
// HKCU\Software\Wine\Printing\Spooler names for the printer's port.
#include "testing/test_printer_windows.h"

#include <windows.h>

#include <winspool.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

constexpr wchar_t DRIVER[] = L"Wine PostScript Driver";
constexpr wchar_t SPOOLER_KEY[] = L"Software\\Wine\\Printing\\Spooler";

std::wstring wide(const std::string& text) {
  return std::filesystem::path(text).wstring();
}

// The Unix path of a Windows path, as Wine's kernel32 gives it.
std::string unix_path(const std::string& path) {
  using UnixName = char*(CDECL*)(const wchar_t*);
  FARPROC found = GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name");
  // A cast through void* keeps the function pointer's own type.
  auto to_unix = reinterpret_cast<UnixName>(reinterpret_cast<void*>(found));
  if (to_unix == nullptr) return "";
  std::wstring absolute = std::filesystem::absolute(path).wstring();
  char* name = to_unix(absolute.c_str());
  if (name == nullptr) return "";
  std::string unix_name = name;
  HeapFree(GetProcessHeap(), 0, name);
  return unix_name;
}

// Wine's PostScript driver, which a printer needs, with a minimal PPD that
// stays in the prefix's Windows folder as long as the driver names it.
bool add_driver() {
  wchar_t ppd[MAX_PATH];
  if (GetWindowsDirectoryW(ppd, MAX_PATH) == 0) return false;
  std::wstring data = std::wstring(ppd) + L"\\zyl-test.ppd";
  if (!std::filesystem::exists(data))
    std::ofstream(std::filesystem::path(data)) << "*PPD-Adobe: \"4.3\"\n";
  DRIVER_INFO_3W driver = {};
  driver.cVersion = 3;
  driver.pName = const_cast<wchar_t*>(DRIVER);
  driver.pEnvironment = const_cast<wchar_t*>(L"Windows x64");
  driver.pDriverPath = const_cast<wchar_t*>(L"wineps.drv");
  driver.pDataFile = data.data();
  driver.pConfigFile = const_cast<wchar_t*>(L"wineps.drv");
  driver.pDefaultDataType = const_cast<wchar_t*>(L"RAW");
  return AddPrinterDriverExW(nullptr, 3, reinterpret_cast<BYTE*>(&driver),
                             APD_COPY_NEW_FILES | APD_COPY_FROM_DIRECTORY) != 0;
}

// Maps the port to a Unix file (a value of the user's spooler key).
bool map_port(const std::wstring& port, const std::string& unix_output) {
  HKEY key;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, SPOOLER_KEY, 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                      nullptr) != ERROR_SUCCESS)
    return false;
  std::wstring value = wide(unix_output);
  bool set =
      RegSetValueExW(key, port.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                     static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
  RegCloseKey(key);
  return set;
}

}  // namespace

bool running_under_wine() {
  return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

TestPrinter::TestPrinter(const std::string& name, const std::string& output, bool make_default)
    : output_(output) {
  static int printers = 0;
  std::string own = std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++printers);
  name_ = name + " " + own;
  port_ = L"ZYL" + wide(own) + L":";
  if (!running_under_wine()) return;
  std::string unix_output = unix_path(output);
  if (unix_output.empty() || !add_driver() || !map_port(port_, unix_output)) return;
  std::wstring printer_name = wide(name);
  PRINTER_INFO_2W info = {};
  info.pPrinterName = printer_name.data();
  info.pPortName = port_.data();
  info.pDriverName = const_cast<wchar_t*>(DRIVER);
  info.pPrintProcessor = const_cast<wchar_t*>(L"WinPrint");
  info.pDatatype = const_cast<wchar_t*>(L"RAW");
  HANDLE printer = AddPrinterW(nullptr, 2, reinterpret_cast<BYTE*>(&info));
  if (printer == nullptr) return;
  ClosePrinter(printer);
  // Wine's spooler knows a printer by its name once the printers are listed again.
  DWORD needed = 0, count = 0;
  EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 4, nullptr, 0, &needed, &count);
  available_ = OpenPrinterW(printer_name.data(), &printer, nullptr) && ClosePrinter(printer) &&
               (!make_default || SetDefaultPrinterW(printer_name.c_str()));
}

TestPrinter::~TestPrinter() {
  if (!available_) return;
  std::wstring printer_name = wide(name_);
  HANDLE printer;
  PRINTER_DEFAULTSW access = {nullptr, nullptr, PRINTER_ALL_ACCESS};
  if (OpenPrinterW(printer_name.data(), &printer, &access)) {
    DeletePrinter(printer);
    ClosePrinter(printer);
  }
  HKEY key;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, SPOOLER_KEY, 0, KEY_WRITE, &key) == ERROR_SUCCESS) {
    RegDeleteValueW(key, port_.c_str());
    RegCloseKey(key);
  }
}

std::string TestPrinter::printed() const {
  std::ifstream in(output_, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}
