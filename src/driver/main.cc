// zylreport: prints Daily, Weekly and Monthly calendars of the ZYL appointment
// files in the current folder as PCL for an HP LaserJet.
#include <cstdio>
#include <cstring>

#include "console/screen.h"
#include "driver/answers.h"
#include "driver/menu.h"
#include "driver/screens.h"
#include "platform/command_words.h"
#include "platform/output_device.h"
#include "platform/startup.h"

namespace {

constexpr char USAGE[] =
    "Usage: zylreport [ANSWER]...\n"
    "Prints Daily, Weekly and Monthly calendars from the ZYL appointment files of\n"
    "the current folder (NNNN.AP, NNNN.APN, PRESET.AP) as PCL for an HP LaserJet\n"
    "or compatible printer.\n"
    "\n"
    "Each ANSWER answers the next question the program asks, in order: the menu\n"
    "choice (1 Daily, 2 Weekly, 3 Monthly), the device, the number of copies, the\n"
    "report's own questions and the confirmation Y. A word beginning with ';' keeps\n"
    "the question's default. Questions left over are asked on the screen.\n"
    "\n"
    "  zylreport 1 march.prn 2 8 18 3/1/1990 5 Y   Daily, 1 to 5 March 1990, 2 copies\n"
    "  zylreport 2 week.prn 1 7 20 1/10/1990 3 Y   Weekly, three weeks from 7 Jan 1990\n"
    "  zylreport 3 months.prn 1 11 1990 3 Y        Monthly, November 1990 to January 1991\n"
    "\n";

constexpr char OPTIONS[] =
    "\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n";

}  // namespace

int main(int argc, char** argv) {
  // --help and --version need none of the start-up: no time zone, no signals.
  if (argc == 2 && strcmp(argv[1], "--help") == 0) {
    // The devices are the platform's.
    fputs(USAGE, stdout);
    fputs(OUTPUT_DEVICE_HELP, stdout);
    fputs(OPTIONS, stdout);
    return fflush(stdout) == 0 ? 0 : 1;
  }
  if (argc == 2 && strcmp(argv[1], "--version") == 0) {
    printf("zylreport %s\nCopyright (C) 1991 %s\n", PROGRAM_VERSION, MAKER_NAME);
    return fflush(stdout) == 0 ? 0 : 1;
  }
  platform_startup();
  screen_init();
  char** words = command_words(argc, argv, &argc);
  answer_script_init(argc, words);
  menu_loop();
}
