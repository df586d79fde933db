// A fresh temporary folder with data files built from a description, made the
// current directory for the helper's lifetime (the program reads its files from there).
#pragma once

#include <string>

class DataDir {
 public:
  // Builds `description` (tools/zyldata/FORMAT.md) into a new folder and enters
  // it; a description error throws std::runtime_error with the builder's message.
  explicit DataDir(const std::string& description = "", int target_year = 0);
  // Returns to the previous directory and removes the folder with its files.
  ~DataDir();
  DataDir(const DataDir&) = delete;
  DataDir& operator=(const DataDir&) = delete;

  // Builds a further description into the same folder (files of the same name are replaced).
  void add(const std::string& description, int target_year = 0);
  // The folder's absolute path.
  const std::string& path() const { return path_; }
  // The bytes of a file in the folder, its name in UTF-8 ("" when it does not exist).
  std::string read(const std::string& name) const;

 private:
  std::string path_;
  std::string previous_cwd_;
};
