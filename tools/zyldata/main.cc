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
               "usage: zyldata build DESC DIR [--year YYYY]\n"
               "       zyldata dump FILE...\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return usage();
  std::string command = argv[1];
  if (command == "build") {
    if (argc != 4 && !(argc == 6 && std::string(argv[4]) == "--year")) return usage();
    std::ifstream in(argv[2], std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "zyldata: cannot read %s\n", argv[2]);
      return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    int year = argc == 6 ? std::atoi(argv[5]) : 0;
    if (argc == 6 && year == 0) return usage();
    std::string error = zyldata_build(text.str(), argv[3], year);
    if (!error.empty()) {
      std::fprintf(stderr, "zyldata: %s: %s\n", argv[2], error.c_str());
      return 1;
    }
    return 0;
  }
  if (command == "dump") {
    for (int i = 2; i < argc; i++) {
      std::string out;
      std::string error = zyldata_dump(argv[i], out);
      std::fputs(out.c_str(), stdout);
      if (!error.empty()) {
        std::fprintf(stderr, "zyldata: %s\n", error.c_str());
        return 1;
      }
    }
    return 0;
  }
  return usage();
}
