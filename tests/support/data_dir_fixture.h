// Tests that open data files by name: a data directory on drive K: mapped to a fresh temporary
// directory, the common block pointing at it; the files, the drive map, the error policy and
// the common block reset after each test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "lib/common.h"
#include "lib/data_file.h"
#include "platform/host_path.h"
#include "platform/recovery.h"
#include "tests/support/temp_dir.h"

namespace testing_support {

// The mapping alone, for fixtures that are something else too (screen tests).
class MappedDataDirectory {
 public:
  MappedDataDirectory() {
    platform::DriveMap drives;
    drives.Set('K', dir_.path().string());
    platform::SetDriveMap(drives);
    lib::Common().DataDrive = "K";
    lib::Common().DataDirectory = "";
  }
  ~MappedDataDirectory() {
    lib::CloseAllFiles();
    platform::SetDriveMap(platform::DriveMap{});
  }
  MappedDataDirectory(const MappedDataDirectory&) = delete;
  MappedDataDirectory& operator=(const MappedDataDirectory&) = delete;

  const TempDir& dir() const { return dir_; }

 private:
  TempDir dir_;
};

class DataDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::DriveMap drives;
    drives.Set('K', dir_.path().string());
    platform::SetDriveMap(drives);
    lib::Common().DataDrive = "K";
    lib::Common().DataDirectory = "";
  }
  void TearDown() override {
    lib::CloseAllFiles();
    platform::SetDriveMap(platform::DriveMap{});
    platform::InstallErrorPolicy(nullptr);
    lib::Common() = lib::CommonBlock{};
  }
  // NAME.RND of the data directory.
  void WriteFile(std::string_view name, std::string_view bytes) const {
    dir_.Write(std::string(name) + ".RND", bytes);
  }
  std::string ReadFile(std::string_view name) const {
    return dir_.Read(std::string(name) + ".RND");
  }
  bool FileExists(std::string_view name) const {
    return std::filesystem::exists(dir_.path() / (std::string(name) + ".RND"));
  }

  TempDir dir_;
};

// Ends the program on the first failure, remembering it.
class EndAtOnce final : public platform::ErrorPolicy {
 public:
  platform::Recovery Decide(const platform::DosError& error) override {
    seen = error;
    return platform::Recovery::kEndProgram;
  }
  platform::DosError seen;
};

}  // namespace testing_support
