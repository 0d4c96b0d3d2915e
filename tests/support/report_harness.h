// The harness of the report programs' tests: a data directory on drive K: (also
// the working directory, where SCREEN.REP goes), every printer port captured, a
// fixed clock, the headless console with a script of keys, and a program's main
// routine run in-process inside the frame with the common block of block_
// handed in and the hand-over it ends with recorded.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "lib/common.h"
#include "lib/common_block.h"
#include "lib/spframe.h"
#include "lib/spprint.h"
#include "lib/spready.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/host_path.h"
#include "platform/keyboard.h"
#include "platform/printer_port.h"
#include "platform/program_start.h"
#include "tests/support/printer_capture.h"
#include "tests/support/program_run.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/temp_dir.h"

namespace testing_support {

using KeyList = std::vector<std::string>;

inline KeyList operator+(KeyList a, const KeyList &b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
inline KeyList Repeat(const std::string &key, int n) {
  return KeyList(static_cast<size_t>(n), key);
}
// Each character of text as one key, then the keys of then (Enter unless told).
inline KeyList Typed(const std::string &text, KeyList then = {"\r"}) {
  KeyList keys;
  for (char c : text) keys.emplace_back(1, c);
  return keys + then;
}

// Keys read in order; the report's Esc check takes a key only when the next one
// is Esc. Keeps the screen as it stood before each key read.
class ReportKeyboard final : public platform::Keyboard {
 public:
  explicit ReportKeyboard(KeyList keys) : keys_(std::move(keys)) {}
  std::string ReadKey() override {
    auto &console = platform::TheConsole();
    console.Flush();
    screens.push_back(console.State());
    if (next_ >= keys_.size()) throw platform::KeyScriptExhausted();
    return keys_[next_++];
  }
  std::string PollKey() override {
    if (next_ < keys_.size() && keys_[next_] == platform::keys::kEsc) {
      if (esc_after_polls > 0) {
        --esc_after_polls;
        return {};
      }
      return keys_[next_++];
    }
    return {};
  }
  // The Esc waiting next is noticed only after this many polls (the report goes
  // on meanwhile).
  int esc_after_polls = 0;
  bool UsedUp() const { return next_ >= keys_.size(); }
  // Whether any screen shown before a key held text on row.
  bool Saw(int row, const std::string &text) const {
    for (const platform::ScreenState &s : screens) {
      if (RowOf(s, row).find(text) != std::string::npos) return true;
    }
    return false;
  }
  static std::string RowOf(const platform::ScreenState &s, int row) {
    std::string text;
    for (int c = 1; c <= 80; ++c)
      text += static_cast<char>(s.cells[static_cast<size_t>((row - 1) * 80 + c - 1)].character);
    return text;
  }
  std::vector<platform::ScreenState> screens;

 private:
  KeyList keys_;
  size_t next_ = 0;
};

// The keys a program waits for in one queue, the keys the report's Esc check
// polls in another.
class TwoQueueKeyboard final : public platform::Keyboard {
 public:
  std::string ReadKey() override { return reads.ReadKey(); }
  std::string PollKey() override {
    platform::TheConsole().Flush();
    if (polls.empty()) return {};
    std::string key = polls.front();
    polls.pop_front();
    return key;
  }
  platform::ScriptedKeyboard reads;
  std::deque<std::string> polls;
};

class ReportHarness : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    saved_dir_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_.path());
    platform::DriveMap drives;
    drives.Set('K', dir_.path().string());
    platform::SetDriveMap(drives);
    platform::InstallClock(&clock_);
    clock_.Set(9 * 3600);
    printers_.CaptureAll();
    capture_ = &printers_.Port(platform::PrinterPortName::kLpt1);
    lib::ResetPrintStateForTests();
    lib::ResetPrinterReadyForTests();
    lib::Common().DataDrive = "K";
    lib::Common().CompanyName = "Kestovan Test Company";
    block_ = lib::Common();
  }
  void TearDown() override {
    lib::CloseAllFiles();
    lib::ResetPrinterReadyForTests();
    lib::ResetPrintStateForTests();
    platform::ResetPrinterDestinations();
    platform::SetDriveMap(platform::DriveMap{});
    platform::InstallClock(nullptr);
    std::filesystem::current_path(saved_dir_);
    ScreenTest::TearDown();
  }

  void WriteFile(const std::string &name, const std::string &bytes) const {
    dir_.Write(name + ".RND", bytes);
  }
  // Data files as name and bytes.
  void WriteFiles(const std::vector<std::pair<std::string, std::string>> &files) const {
    for (const auto &[name, bytes] : files) WriteFile(name, bytes);
  }
  std::string ReadFile(const std::string &name) const { return dir_.Read(name + ".RND"); }
  bool Exists(const std::string &name) const { return std::filesystem::exists(dir_.path() / name); }
  std::string ScreenReport() const { return dir_.Read("SCREEN.REP"); }
  // The report work files ("MS" + hhmmss) left in the data directory.
  int WorkFilesLeft() const {
    int n = 0;
    for (const auto &e : std::filesystem::directory_iterator(dir_.path())) {
      n += e.path().filename().string().rfind("MS", 0) == 0 ? 1 : 0;
    }
    return n;
  }
  // What went to LPT1.
  std::string Printed() const { return capture_->bytes; }

  // The printer dialog's keys for the screen report.
  static KeyList ToScreen() { return {platform::keys::kF9, "o"}; }

  // The keys of a run, read by a ReportKeyboard.
  ReportKeyboard &Script(KeyList keys) {
    auto keyboard = std::make_unique<ReportKeyboard>(std::move(keys));
    ReportKeyboard &ref = *keyboard;
    platform::InstallKeyboard(std::move(keyboard));
    return ref;
  }

  // Runs a main routine in-process with block_ handed in; the hand-over is
  // recorded.
  int RunReport(const std::string &code, const std::function<void()> &main,
                const std::string &access_code = "") {
    lib::ProgramSpec program_spec;
    program_spec.code = code;
    program_spec.access_code = access_code;
    program_spec.report_program = true;
    return RunReport(program_spec, main);
  }
  // The same with a program described in full and the form its common block comes in.
  int RunReport(const lib::ProgramSpec &program_spec, const std::function<void()> &main,
                lib::BlockForm form = lib::BlockForm::kStandard) {
    runs_.Forget();
    HandIn in = BlankScreen();
    in.form = form;
    const int status = runs_.Run(program_spec, main, block_, in);
    lib::Common().DataDrive = "K";
    return status;
  }
  // The keys of the screen fixture's keyboard, then the run.
  int RunWithKeys(const std::string &code, const std::function<void()> &main, KeyList keys) {
    Keys(std::move(keys));
    return RunReport(code, main);
  }
  // The program under test, for Run and ExpectGolden: its code and main routine, where its
  // golden files stand and the environment variable that writes them there instead.
  void TestProgram(std::string_view code, std::function<void()> main,
                   std::string golden_dir = "", const char *update = "") {
    program_code_ = std::string(code);
    program_main_ = std::move(main);
    golden_dir_ = std::move(golden_dir);
    golden_update_ = update;
  }
  int Run(KeyList keys) { return RunWithKeys(program_code_, program_main_, std::move(keys)); }
  void ExpectGolden(const std::string &name, const std::string &bytes) const {
    ExpectGolden(golden_dir_, name, bytes, golden_update_);
  }
  std::string HandedTo() const { return runs_.Target(); }
  lib::CommonBlock HandedBlock() const { return runs_.Carried().value_or(lib::CommonBlock{}); }

  // Compares bytes with dir/name; with the environment variable update set,
  // writes them there instead.
  static void ExpectGolden(const std::string &dir, const std::string &name,
                           const std::string &bytes, const char *update) {
    const std::filesystem::path path = std::filesystem::path(dir) / name;
    if (std::getenv(update) != nullptr) std::ofstream(path, std::ios::binary) << bytes;
    std::ifstream in(path, std::ios::binary);
    std::stringstream golden;
    golden << in.rdbuf();
    EXPECT_EQ(bytes, golden.str()) << "golden " << name;
  }

  TempDir dir_;
  platform::SetClock clock_;
  lib::CommonBlock block_;
  ProgramRuns runs_;
  platform::PrinterCapture *capture_ = nullptr;  // LPT1
  std::string program_code_;
  std::function<void()> program_main_;
  std::string golden_dir_;
  const char *golden_update_ = "";

 private:
  std::filesystem::path saved_dir_;
  CapturedPrinters printers_;
};

}  // namespace testing_support
