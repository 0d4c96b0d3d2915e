// Tests of the suite's programs: a program run in-process inside the frame on the headless
// console, with a scripted keyboard, a block handed in and the hand-overs recorded.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "lib/common.h"
#include "tests/support/data_dir_fixture.h"
#include "tests/support/program_run.h"

namespace suite_testing {

class SuiteProgramTest : public testing_support::ScreenDataDirTest {
 protected:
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
    return runs_.Run(code, main, block.value_or(lib::CommonBlock{}), {}, false);
  }

  const platform::RecordingProgramStarter::Start* LastStart() const { return runs_.Last(); }
  // The block the last start carried.
  lib::CommonBlock CarriedBlock() const { return runs_.ExpectCarried(); }

  testing_support::ProgramRuns runs_;
};

}  // namespace suite_testing
