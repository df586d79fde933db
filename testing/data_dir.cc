// The temporary data folder of the tests: made, filled by the zyldata builder,
// entered, and removed again.
#include "testing/data_dir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "zyldata/build.h"

namespace fs = std::filesystem;

DataDir::DataDir(const std::string& description, int target_year) {
  previous_cwd_ = fs::current_path().string();
  std::string pattern = (fs::temp_directory_path() / "zyl-data-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
  path_ = pattern;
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
  std::ifstream in(fs::path(path_) / name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}
