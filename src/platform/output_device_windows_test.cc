// Output devices on Windows: the DOS names are the system's devices, paths
// arrive as UTF-8 (typed answers as the field's code page 437), the ports
// follow ZYLREPORT_LPTn, and no answer reaches a scheduler file.
#include "platform/output_device.h"

#include <io.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/device_write.h"
#include "testing/data_dir.h"
#include "testing/fifo_device.h"

namespace {

// Writes text through the descriptor and finishes the job; false when the open had failed.
bool write_and_finish(int fd, const std::string& text) {
  if (fd < 0) return false;
  size_t written = 0;
  bool done = device_write_all(fd, text.data(), text.size(), &written) == DEVICE_WRITE_DONE;
  return device_finish(fd) == DEVICE_WRITE_DONE && done;
}

TEST(OutputDeviceWindows, NulInAnyCaseWithOptionalColonIsTheNulDevice) {
  for (const char* answer : {"NUL", "nul", "Nul:", "NUL:"}) {
    int fd = output_device_open(answer, false);
    ASSERT_GE(fd, 3) << answer;
    EXPECT_EQ(GetFileType(reinterpret_cast<HANDLE>(_get_osfhandle(fd))),
              static_cast<DWORD>(FILE_TYPE_CHAR))
        << answer;
    EXPECT_TRUE(write_and_finish(fd, "discarded")) << answer;
  }
}

TEST(OutputDeviceWindows, PrinterPortsFollowTheirVariables) {
  DataDir dir;
  _putenv("ZYLREPORT_LPT1=first.prn");
  _putenv("ZYLREPORT_LPT2=second.prn");
  EXPECT_TRUE(write_and_finish(output_device_open("LPT1", true), "one"));
  EXPECT_TRUE(write_and_finish(output_device_open("prn:", true), "1"));
  EXPECT_TRUE(write_and_finish(output_device_open("lpt2", false), "two"));
  EXPECT_EQ(dir.read("first.prn"), "1");
  EXPECT_EQ(dir.read("second.prn"), "two");
  _putenv("ZYLREPORT_LPT1=1990.AP");  // never a scheduler file, by variable either
  EXPECT_EQ(output_device_open("LPT1", true), -1);
  EXPECT_FALSE(std::filesystem::exists("1990.AP"));
  _putenv("ZYLREPORT_LPT1=");
  _putenv("ZYLREPORT_LPT2=");
}

// A typed answer is the field's upper case code page 437; a word is UTF-8.
TEST(OutputDeviceWindows, TypedAnswersAndWordsNameTheFilesTheySpell) {
  DataDir dir;
  EXPECT_TRUE(write_and_finish(output_device_open("CAF\x90.PRN", true), "typed"));       // CAFÉ
  EXPECT_TRUE(write_and_finish(output_device_open("\xE6\x97\xA5.prn", false), "word"));  // 日
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(L"CAF\u00C9.PRN")));
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(L"\u65E5.prn")));
  EXPECT_EQ(dir.read("CAF\xC3\x89.PRN"), "typed");
}

TEST(OutputDeviceWindows, SchedulerNamesAreRefusedWhetherOrNotTheFileExists) {
  DataDir dir("appt 3/1/1990 9:00 10:00 Dentist\n");
  std::string year = dir.read("1990.AP");
  for (const char* answer : {"1990.AP", "1990.ap", "2030.APN", "PRESET.AP", ".\\preset.ap.",
                             "sub\\1999.AP", "1990.AP:stream"}) {
    EXPECT_EQ(output_device_open(answer, false), -1) << answer;
    EXPECT_EQ(output_device_open(answer, true), -1) << answer;
  }
  EXPECT_EQ(dir.read("1990.AP"), year);
  EXPECT_FALSE(std::filesystem::exists("2030.APN"));
}

TEST(OutputDeviceWindows, EmptyAndTooLongAnswersOpenNothing) {
  DataDir dir;
  EXPECT_EQ(output_device_open("", false), -1);
  std::string path(OUTPUT_DEVICE_NAME_MAX + 1, 'p');
  EXPECT_EQ(output_device_open(path.c_str(), false), -1);
}

// A device of the system's namespace is opened as it is: a named pipe here.
TEST(OutputDeviceWindows, ADevicePathIsOpenedAsItIs) {
  FifoDevice printer("device.pipe");
  int fd = output_device_open(printer.path().c_str(), false);
  ASSERT_GE(fd, 0);
  size_t written = 0;
  EXPECT_EQ(device_write_all(fd, "\033E", 2, &written), DEVICE_WRITE_DONE);
  EXPECT_EQ(printer.read_first(), 2u);
  device_close(fd);
}

}  // namespace
