// A report's own work file, named "MS" + hhmmss after the time of day it is made: a name in use
// (an earlier file of this run, or another station's) takes the next second. Remove and the
// destructor remove it, the latter also while a hand-over unwinds (the printer dialog's leave to
// the menu included), so no work file is left in the data directory.
#pragma once

#include <string>

#include "lib/data_file.h"

namespace report_kit {

class StampedWorkFile {
 public:
  StampedWorkFile() = default;
  ~StampedWorkFile();
  StampedWorkFile(const StampedWorkFile&) = delete;
  StampedWorkFile& operator=(const StampedWorkFile&) = delete;
  // Names a free file and opens it with record_length; this object's earlier file removed first.
  void Create(int record_length);
  void Remove();
  bool Exists() const { return !host_path_.empty(); }
  const std::string& Name() const { return name_; }
  lib::DataFile& File() { return file_; }

 private:
  lib::DataFile file_;
  std::string name_;
  std::string host_path_;
};

}  // namespace report_kit
