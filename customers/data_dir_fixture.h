// Test fixture: a data directory on drive K: mapped to a fresh temporary directory, for tests
// that open the customer master's files by name. The common block and the drive map are reset
// after each test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "lib/common.h"
#include "lib/data_file.h"
#include "platform/host_path.h"
#include "platform/recovery.h"
#include "tests/support/temp_dir.h"

namespace customers::fixtures {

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

  testing_support::TempDir dir_;
};

}  // namespace customers::fixtures
