// Tests of the suite's programs: a program run in-process inside the frame on the headless
// console, with a scripted keyboard, a block handed in and the hand-overs recorded.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "lib/common.h"
#include "lib/spframe.h"
#include "platform/host_path.h"
#include "platform/program_start.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/temp_dir.h"

namespace suite_testing {

// Hands every start to a recorder the test keeps after the frame has gone.
class ForwardingStarter final : public platform::ProgramStarter {
 public:
  explicit ForwardingStarter(platform::RecordingProgramStarter& to) : to_(to) {}
  platform::Status StartProgram(std::string_view name,
                                const platform::CarriedState& state) override {
    return to_.StartProgram(name, state);
  }
  platform::Status StartSuiteAfresh() override { return to_.StartSuiteAfresh(); }

 private:
  platform::RecordingProgramStarter& to_;
};

class SuiteProgramTest : public testing_support::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    platform::DriveMap drives;
    drives.Set('K', dir_.path().string());
    platform::SetDriveMap(drives);
  }
  void TearDown() override {
    platform::SetDriveMap(platform::DriveMap{});
    ScreenTest::TearDown();
  }

  // The block a program is started with: the standard one on drive K.
  static lib::CommonBlock HandedBlock() {
    lib::CommonBlock block = testing_support::StandardBlock();
    block.DataDrive = "K";
    block.CompanyName = "ACME";
    block.ReturnKey = "KESTOVAN";
    return block;
  }

  // Runs main as program code with the block (nothing: an empty one, as KESTOVAN starts).
  int Run(const std::string& code, const std::function<void()>& main,
          const std::optional<lib::CommonBlock>& block = HandedBlock()) {
    lib::ProgramSpec program_spec;
    program_spec.code = code;
    program_spec.check_rights = false;
    lib::FrameSides sides;
    sides.starter = std::make_unique<ForwardingStarter>(starts_);
    sides.terminal = false;
    sides.read_settings = false;
    sides.pause = [](double) {};
    const std::string bytes =
        EncodeCommonBlock(block.value_or(lib::CommonBlock{}), lib::BlockForm::kStandard);
    sides.receive = [bytes]() -> platform::Result<platform::CarriedState> {
      return platform::CarriedState{bytes, {}};
    };
    return lib::RunProgram(program_spec, main, std::move(sides));
  }

  const platform::RecordingProgramStarter::Start* LastStart() const { return starts_.Last(); }
  // The block the last start carried.
  lib::CommonBlock CarriedBlock() const {
    EXPECT_NE(LastStart(), nullptr);
    if (LastStart() == nullptr) return {};
    auto decoded = lib::DecodeCommonBlock(LastStart()->state.block, lib::BlockForm::kStandard);
    EXPECT_TRUE(decoded.ok());
    return decoded.ok() ? *decoded : lib::CommonBlock{};
  }

  testing_support::TempDir dir_;
  platform::RecordingProgramStarter starts_;
};

}  // namespace suite_testing
