// CRCP and MCSH run in-process on the headless console over a data directory on drive K:, with
// the block they are handed (accounting date 95.01.15, period 13, division 01) in the form of
// the receipt hand-over, and what they post read back.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "lib/common.h"
#include "posting/readback_fixture.h"
#include "posting/write_hook.h"
#include "tests/support/data_dir_fixture.h"
#include "tests/support/program_run.h"
#include "tests/support/screen_fixture.h"

namespace posting::fixtures {

class ReceiptProgramTest : public testing_support::ScreenDataDirTest {
 protected:
  void SetUp() override {
    ScreenDataDirTest::SetUp();
    block_ = testing_support::StandardBlock();
    block_.DataDrive = "K";
    block_.AccountingDate = "950115";
    block_.CurrentPeriod = 13;
    block_.CurrentDivision = "01";
    block_.ReturnKey = "MENU";
  }
  void TearDown() override {
    InstallUpdateWriteHook({});
    ScreenDataDirTest::TearDown();
  }

  void Write(const std::string& name, const std::string& bytes) { dir_.WriteFile(name, bytes); }

  // Runs main as program code with block_; the last hand-over is recorded.
  int RunReceiptProgram(const std::string& code, const std::function<void()>& main) {
    return runs_.Run(code, main, block_, testing_support::InForm(lib::BlockForm::kReceiptHandOff),
                     false);
  }
  lib::CommonBlock Handed() const { return runs_.ExpectCarried(lib::BlockForm::kReceiptHandOff); }
  std::string Target() const { return runs_.Target(); }

  using GlEntry = GlLine;
  std::vector<GlEntry> ReadGl(int period = 13) { return ReadGlLines(period); }
  static double Sum(const std::vector<GlEntry>& entries) { return SumOf(entries); }
  std::vector<std::string> WorkFiles() const { return WorkFileNames(dir_.path()); }

  lib::CommonBlock block_;
  testing_support::ProgramRuns runs_;
};

}  // namespace posting::fixtures
