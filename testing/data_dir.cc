// The temporary data folder of the tests: made, filled by the zyldata builder,
// entered, and removed again.
#include "testing/data_dir.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "zyldata/build.h"

namespace fs = std::filesystem;

namespace {

// Makes a new folder of a random name in the temporary folder and gives its path.
std::string make_temporary_folder() {
  std::random_device random;
  for (int attempt = 0; attempt < 100; attempt++) {
    char name[32];
    snprintf(name, sizeof name, "zyl-data-%08x", static_cast<unsigned>(random()));
    fs::path folder = fs::temp_directory_path() / name;
    if (fs::create_directory(folder)) return folder.string();
  }
  throw std::runtime_error("cannot make a temporary folder");
}

// A path from UTF-8 text, as the tests spell names on every platform.
fs::path utf8_path(const std::string& text) {
  return fs::path(std::u8string(text.begin(), text.end()));
}

}  // namespace

DataDir::DataDir(const std::string& description, int target_year) {
  previous_cwd_ = fs::current_path().string();
  path_ = make_temporary_folder();
  fs::current_path(path_);
  try {
    add(description, target_year);
  } catch (...) {
    fs::current_path(previous_cwd_);
    std::error_code ec;
    fs::remove_all(path_, ec);
    throw;
  }
}

DataDir::~DataDir() {
  std::error_code ec;
  fs::current_path(previous_cwd_, ec);
  fs::remove_all(path_, ec);
}

void DataDir::add(const std::string& description, int target_year) {
  std::string error = zyldata_build(description, path_, target_year);
  if (!error.empty()) throw std::runtime_error("zyldata: " + error);
}

std::string DataDir::read(const std::string& name) const {
  std::ifstream in(fs::path(path_) / utf8_path(name), std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}
