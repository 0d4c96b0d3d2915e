// Test fixture of the listing and label programs: a data directory on drive K: (also the working
// directory, where SCREEN.REP goes) with the three code tables set up, the printer ports
// captured, the headless console with a script of keys whose Esc keys ("\x1b") are the ones a
// report's Esc check takes, and a program's main routine run in-process with its hand-over
// recorded.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "customers/code_tables_fixture.h"
#include "customers/customer_fixture.h"
#include "lib/common.h"
#include "lib/common_block.h"
#include "lib/spframe.h"
#include "lib/spprint.h"
#include "lib/spready.h"
#include "platform/console.h"
#include "platform/host_path.h"
#include "platform/keyboard.h"
#include "platform/printer_port.h"
#include "platform/program_start.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/temp_dir.h"

namespace listings::testing {

namespace k = platform::keys;
inline const std::string kEnter = "\r";
inline const std::string kEsc = "\x1b";

// Keys read in order; the report's Esc check takes a key only when the next one is Esc. Notes
// every row of the screen at each key read that the test asks to watch.
class ReportKeyboard final : public platform::Keyboard {
 public:
  explicit ReportKeyboard(std::vector<std::string> keys) : keys_(std::move(keys)) {}
  std::string ReadKey() override {
    auto& console = platform::TheConsole();
    console.Flush();
    screens.push_back(console.State());
    if (next_ >= keys_.size()) throw platform::KeyScriptExhausted();
    return keys_[next_++];
  }
  std::string PollKey() override {
    if (next_ < keys_.size() && keys_[next_] == kEsc) {
      if (esc_after_polls > 0) {
        --esc_after_polls;
        return {};
      }
      return keys_[next_++];
    }
    return {};
  }
  // The Esc waiting next is noticed only after this many polls (the report goes on meanwhile).
  int esc_after_polls = 0;
  bool UsedUp() const { return next_ >= keys_.size(); }
  // Whether any screen shown before a key held text on row.
  bool Saw(int row, const std::string& text) const {
    for (const platform::ScreenState& s : screens) {
      if (RowOf(s, row).find(text) != std::string::npos) return true;
    }
    return false;
  }
  static std::string RowOf(const platform::ScreenState& s, int row) {
    std::string text;
    for (int c = 1; c <= 80; ++c)
      text += static_cast<char>(s.cells[static_cast<size_t>((row - 1) * 80 + c - 1)].character);
    return text;
  }
  std::vector<platform::ScreenState> screens;

 private:
  std::vector<std::string> keys_;
  size_t next_ = 0;
};

inline std::vector<std::string> Typed(const std::string& text,
                                      std::vector<std::string> then = {kEnter}) {
  std::vector<std::string> keys;
  for (char c : text) keys.emplace_back(1, c);
  keys.insert(keys.end(), then.begin(), then.end());
  return keys;
}
inline std::vector<std::string> operator+(std::vector<std::string> a,
                                          const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
inline std::vector<std::string> Repeat(const std::string& key, int n) {
  return std::vector<std::string>(static_cast<size_t>(n), key);
}

// A customer with an address.
inline customers::CustomerRecord Addressed(customers::CustomerRecord c, const std::string& name,
                                           const std::string& a1, const std::string& a2,
                                           const std::string& a3, const std::string& postal,
                                           const std::string& contact = "") {
  c.SetName(name);
  c.SetAddress1(a1);
  c.SetAddress2(a2);
  c.SetAddress3(a3);
  c.SetPostalCode(postal);
  c.SetContact(contact);
  return c;
}

class ListingsTest : public testing_support::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    saved_dir_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_.path());
    platform::DriveMap drives;
    drives.Set('K', dir_.path().string());
    platform::SetDriveMap(drives);
    lib::Common().DataDrive = "K";
    for (platform::PrinterPortName port :
         {platform::PrinterPortName::kLpt1, platform::PrinterPortName::kLpt2,
          platform::PrinterPortName::kCom1, platform::PrinterPortName::kCom2}) {
      auto capture = std::make_shared<platform::PrinterCapture>();
      captures_.push_back(capture);
      platform::SetPrinterDestination(port, platform::PrinterDestination::Captured(capture));
    }
    lib::ResetPrintStateForTests();
    lib::ResetPrinterReadyForTests();
    lib::Common().CompanyName = "Kestovan Test Company";
    lib::Common().AccountingDate = "950315";
    lib::Common().PrinterType = 3;
    lib::Common().LinesPerPage = 66;
    lib::SetControlStrings(lib::PrinterTableEntry(3, lib::PrinterTableVariant::kStandard).strings);
    lib::Common().PrinterInit = "";
    lib::Common().PrinterReset = "";
    block_ = lib::Common();
    namespace f = customers::fixtures;
    WriteFile("ARTERM", f::TableBuilder(customers::kTermsRecordLength)
                            .Record(f::Terms("Net 30 Days", 0, 0, 30, 0).Record())
                            .Record(f::Terms("2% 10 Net 30", 2, 10, 30, 0).Record())
                            .Bytes());
    WriteFile("ARTYPE", f::TableBuilder(customers::kCustomerTypeRecordLength)
                            .Record(f::Type("Retail", "1").Record())
                            .Record(f::Type("Wholesale", "2").Record())
                            .Bytes());
    WriteFile("ARSALREP", f::TableBuilder(customers::kSalesrepRecordLength)
                              .Record(f::Salesrep("JS ", "Jane Smith", "1", "???").Record())
                              .Record(f::Salesrep("AB ", "Al Brown", "1", "???").Record())
                              .Bytes());
  }
  void TearDown() override {
    lib::CloseAllFiles();
    lib::ResetPrinterReadyForTests();
    lib::ResetPrintStateForTests();
    platform::ResetPrinterDestinations();
    platform::SetDriveMap(platform::DriveMap{});
    std::filesystem::current_path(saved_dir_);
    ScreenTest::TearDown();
  }
  void WriteFile(const std::string& name, const std::string& bytes) const {
    dir_.Write(name + ".RND", bytes);
  }
  std::string ReadFile(const std::string& name) const { return dir_.Read(name + ".RND"); }
  bool Exists(const std::string& name) const { return std::filesystem::exists(dir_.path() / name); }
  std::string ScreenReport() const { return dir_.Read("SCREEN.REP"); }
  std::string Printed() const { return captures_[0]->bytes; }

  // The customers given, in record order from 2, with a sorted index of all of them.
  void WriteCustomers(const std::vector<customers::CustomerRecord>& records,
                      const std::vector<std::pair<int, int>>& links = {}) {
    customers::fixtures::CustomerFileBuilder file;
    std::vector<std::pair<std::string, int>> keys;
    for (const auto& r : records) keys.emplace_back(r.CustomerCode(), file.Add(r));
    for (const auto& [from, to] : links) file.Link(from, to);
    std::sort(keys.begin(), keys.end());
    customers::fixtures::CustomerIndexBuilder index;
    for (const auto& [key, record] : keys) index.Entry(key, record);
    WriteFile("ARCUSTS", file.Bytes());
    WriteFile("ARINDEX", index.Bytes());
    WriteFile("AROVER", customers::fixtures::CustomerIndexBuilder().Bytes());
  }

  ReportKeyboard& Script(std::vector<std::string> keys) {
    auto keyboard = std::make_unique<ReportKeyboard>(std::move(keys));
    ReportKeyboard& ref = *keyboard;
    platform::InstallKeyboard(std::move(keyboard));
    return ref;
  }

  // Runs a main routine in-process; the hand-over it ends with is recorded.
  int Run(const std::string& code, const std::function<void()>& main,
          const std::string& access_code = "") {
    lib::FrameSides sides;
    recorder_ = std::make_unique<platform::RecordingProgramStarter>();
    struct Forward final : platform::ProgramStarter {
      explicit Forward(platform::RecordingProgramStarter* to) : to_(to) {}
      platform::Status StartProgram(std::string_view name,
                                    const platform::CarriedState& state) override {
        return to_->StartProgram(name, state);
      }
      platform::Status StartSuiteAfresh() override { return to_->StartSuiteAfresh(); }
      platform::RecordingProgramStarter* to_;
    };
    sides.starter = std::make_unique<Forward>(recorder_.get());
    sides.terminal = false;
    sides.read_settings = false;
    sides.pause = [](double) {};
    const lib::CommonBlock block = block_;
    sides.receive = [block]() -> platform::Result<platform::CarriedState> {
      return platform::CarriedState{lib::EncodeCommonBlock(block, lib::BlockForm::kStandard),
                                    platform::ScreenState{}.Serialize()};
    };
    lib::ProgramSpec program_spec;
    program_spec.code = code;
    program_spec.access_code = access_code;
    program_spec.report_program = true;
    const int status = lib::RunProgram(program_spec, main, std::move(sides));
    lib::Common().DataDrive = "K";
    return status;
  }
  std::string HandedTo() const {
    return recorder_ && recorder_->Last() ? recorder_->Last()->target : "";
  }
  lib::CommonBlock HandedBlock() const {
    auto decoded =
        lib::DecodeCommonBlock(recorder_->Last()->state.block, lib::BlockForm::kStandard);
    return decoded.ok() ? *decoded : lib::CommonBlock{};
  }

  testing_support::TempDir dir_;
  lib::CommonBlock block_;
  std::unique_ptr<platform::RecordingProgramStarter> recorder_;

 private:
  std::filesystem::path saved_dir_;
  std::vector<std::shared_ptr<platform::PrinterCapture>> captures_;
};

}  // namespace listings::testing
