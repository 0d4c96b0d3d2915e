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
#include "tests/support/screen_fixture.h"
#include "tests/support/temp_dir.h"

namespace testing_support {

// A temporary directory whose files are the data files NAME.RND.
class DataDirectory : public TempDir {
 public:
  void WriteFile(std::string_view name, std::string_view bytes) const {
    Write(std::string(name) + ".RND", bytes);
  }
  std::string ReadFile(std::string_view name) const { return Read(std::string(name) + ".RND"); }
  bool FileExists(std::string_view name) const {
    return std::filesystem::exists(path() / (std::string(name) + ".RND"));
  }
};

// Drive K: as dir, and the common block's data directory on it.
inline void MapDataDrive(const TempDir& dir) {
  platform::DriveMap drives;
  drives.Set('K', dir.path().string());
  platform::SetDriveMap(drives);
  lib::Common().DataDrive = "K";
  lib::Common().DataDirectory = "";
}
// Closes what the test left open and drops the drive map.
inline void UnmapDataDrive() {
  lib::CloseAllFiles();
  platform::SetDriveMap(platform::DriveMap{});
}

// The mapping alone, for fixtures that are something else too.
class MappedDataDirectory {
 public:
  MappedDataDirectory() { MapDataDrive(dir_); }
  ~MappedDataDirectory() { UnmapDataDrive(); }
  MappedDataDirectory(const MappedDataDirectory&) = delete;
  MappedDataDirectory& operator=(const MappedDataDirectory&) = delete;

  const DataDirectory& dir() const { return dir_; }

 private:
  DataDirectory dir_;
};

class DataDirTest : public ::testing::Test {
 protected:
  void SetUp() override { MapDataDrive(dir_); }
  void TearDown() override {
    UnmapDataDrive();
    platform::InstallErrorPolicy(nullptr);
    lib::Common() = lib::CommonBlock{};
  }
  void WriteFile(std::string_view name, std::string_view bytes) const {
    dir_.WriteFile(name, bytes);
  }
  std::string ReadFile(std::string_view name) const { return dir_.ReadFile(name); }
  bool FileExists(std::string_view name) const { return dir_.FileExists(name); }

  DataDirectory dir_;
};

// Screen tests over a data directory on drive K:, mapped once the block is set up.
class ScreenDataDirTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    MapDataDrive(dir_);
  }
  void TearDown() override {
    UnmapDataDrive();
    ScreenTest::TearDown();
  }

  DataDirectory dir_;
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
