// STSU's tests: the program run in-process inside the frame on the headless console, with a
// data directory on drive K, LPT1 captured, a scripted keyboard and the hand-over recorded.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lib/common.h"
#include "lib/spframe.h"
#include "lib/spprint.h"
#include "lib/spready.h"
#include "lib/sysparam_fixture.h"
#include "platform/console.h"
#include "platform/printer_port.h"
#include "platform/program_start.h"
#include "statements/statement_form.h"
#include "statements/statement_form_fixture.h"
#include "statements/stsu/stsu.h"
#include "tests/support/data_dir_fixture.h"
#include "tests/support/program_run.h"
#include "tests/support/screen_fixture.h"

namespace stsu_testing {

namespace k = platform::keys;

// A key script: extended keys stay whole, every other text is typed one character at a time.
inline std::vector<std::string> Script(std::initializer_list<std::string> parts) {
  std::vector<std::string> keys;
  for (const std::string& part : parts) {
    if (!part.empty() && (part[0] == '\0' || part == k::kEnter || part == k::kTab)) {
      keys.push_back(part);
    } else {
      for (char c : part) keys.emplace_back(1, c);
    }
  }
  return keys;
}

using testing_support::PictureRow;

class StsuTest : public testing_support::ScreenDataDirTest {
 protected:
  void SetUp() override {
    ScreenDataDirTest::SetUp();
    lpt1_ = std::make_shared<platform::PrinterCapture>();
    platform::SetPrinterDestination(platform::PrinterPortName::kLpt1,
                                    platform::PrinterDestination::Captured(lpt1_));
    lib::ResetPrintStateForTests();
    lib::ResetPrinterReadyForTests();
    stsu::FormValues() = {};
  }
  void TearDown() override {
    platform::TheConsole().DetachBackend();
    lib::ResetPrintStateForTests();
    platform::ResetPrinterDestinations();
    stsu::FormValues() = {};
    ScreenDataDirTest::TearDown();
  }

  static lib::CommonBlock HandedBlock() {
    lib::CommonBlock block = testing_support::StandardBlock();
    block.DataDrive = "K";
    block.CompanyName = "ACME SUPPLY LTD";
    block.ReturnKey = "MENU";
    block.PrinterType = 1;
    block.PrinterPitchOn = "\x1b:";
    block.PrinterPitchOff = "\x12";
    return block;
  }

  // Runs STSU with the block; the keys must be queued first.
  int Run(const lib::CommonBlock& block = HandedBlock(), bool check_rights = false) {
    return runs_.Run(
        "STSU", [] { stsu::StsuMain(); }, block, {}, check_rights);
  }

  // Keeps a picture of the screen before each key.
  void RecordScreens() {
    platform::TheConsole().AttachBackend(
        std::make_unique<testing_support::ScreenRecorder>(&pictures_));
  }
  // Whether some picture showed text on the row.
  bool Saw(int row, const std::string& text) const {
    for (const auto& p : pictures_) {
      if (PictureRow(p, row).find(text) != std::string::npos) return true;
    }
    return false;
  }

  const platform::RecordingProgramStarter::Start* LastStart() const { return runs_.Last(); }
  lib::CommonBlock CarriedBlock() const { return runs_.Carried().value_or(lib::CommonBlock{}); }

  void WriteSysparam(const std::string& bytes) const { dir_.WriteFile("SYSPARAM", bytes); }
  std::string ReadSysparam() const { return dir_.ReadFile("SYSPARAM"); }
  // A SYSPARAM with other records around the form, and the form given.
  static std::string SysparamWith(const statements::StatementFormSetup& form) {
    lib::fixtures::SysparamBuilder params;
    params.CalendarYears(94, 1).Raw(2, "@own").Raw(47, "record 47").LabelLength("1.5");
    statements::fixtures::PutStatementForm(params, form);
    return params.Bytes();
  }
  statements::StatementFormSetup SavedForm() const {
    const std::string bytes = ReadSysparam();
    statements::StatementFormRecords records = {
        lib::RecordView(73), lib::RecordView(73), lib::RecordView(73), lib::RecordView(73),
        lib::RecordView(73), lib::RecordView(73), lib::RecordView(73), lib::RecordView(73)};
    for (int i = 0; i < 8; ++i) {
      const size_t at = static_cast<size_t>(38 + i) * 73;
      if (bytes.size() >= at + 73)
        records[static_cast<size_t>(i)] = lib::RecordView(bytes.substr(at, 73));
    }
    return statements::DecodeStatementForm(records);
  }
  std::string FormBytes() const {
    const std::string bytes = ReadSysparam();
    return bytes.size() >= 46 * 73 ? bytes.substr(38 * 73, 8 * 73) : std::string();
  }

  std::shared_ptr<platform::PrinterCapture> lpt1_;
  testing_support::ProgramRuns runs_;
  std::vector<platform::ScreenState> pictures_;
};

}  // namespace stsu_testing
