// zyldata: builds the scheduler's data files from a description, or dumps them.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "zyldata/build.h"
#include "zyldata/dump.h"

namespace {

// Prints how to call the tool; gives the status for a wrong call.
int usage() {
  std::fprintf(stderr,
               "usage: zyldata build DESC DIR [--year YYYY | --around M/D/YYYY|today]\n"
               "       zyldata dump FILE...\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return usage();
  std::string command = argv[1];
  if (command == "build") {
    std::string option = argc == 6 ? argv[4] : "";
    // Five arguments are refused too: an option without its value leaves `option` empty and argc
    // at neither 4 nor 6.
    if (argc != 4 && !(argc == 6 && (option == "--year" || option == "--around"))) return usage();
    std::ifstream in(argv[2], std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "zyldata: cannot read %s\n", argv[2]);
      return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    if (option == "--around") {
      error = zyldata_build_around(text.str(), argv[3], argv[5]);
    } else {
      // Year 0 stands for "no --year given". atoi also gives 0 for a word that is no number, so a
      // 0 from the command line is a wrong call and must not reach the build as the default.
      int year = argc == 6 ? std::atoi(argv[5]) : 0;
      if (argc == 6 && year == 0) return usage();
      error = zyldata_build(text.str(), argv[3], year);
    }
    if (!error.empty()) {
      std::fprintf(stderr, "zyldata: %s: %s\n", argv[2], error.c_str());
      return 1;
    }
    return 0;
  }
  if (command == "dump") {
    for (int i = 2; i < argc; i++) {
      // A fresh string for each file, since zyldata_dump appends; otherwise earlier files would be
      // printed again.
      std::string out;
      std::string error = zyldata_dump(argv[i], out);
      std::fputs(out.c_str(), stdout);
      // The first file that fails ends the run with status 1; the dumps of the files before it are
      // already printed.
      if (!error.empty()) {
        std::fprintf(stderr, "zyldata: %s\n", error.c_str());
        return 1;
      }
    }
    return 0;
  }
  return usage();
}
