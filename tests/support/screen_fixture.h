// Screen tests: the headless console, a scripted keyboard and a common block filled as KESTOVAN
// fills it (DOS key texts, code page 437 frame characters, colours), all reset around each test.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "lib/common.h"
#include "lib/user_levels.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/recovery.h"

namespace testing_support {

// The block KESTOVAN builds, without anything from settings or SYSPARAM.
inline lib::CommonBlock StandardBlock() {
  namespace k = platform::keys;
  lib::CommonBlock b;
  auto ch = [](int code) { return std::string(1, static_cast<char>(code)); };
  b.NameSuffix = "";
  b.CountryCode = "U";
  b.UserLevel = "9";
  b.Frame1TopLeft = ch(201);
  b.Frame1TopRight = ch(187);
  b.Frame1BottomLeft = ch(200);
  b.Frame1BottomRight = ch(188);
  b.Frame1Joint1 = ch(203);
  b.Frame1Joint2 = ch(185);
  b.Frame1Joint3 = ch(202);
  b.Frame1Joint4 = ch(204);
  b.Frame1Vertical = ch(186);
  b.Frame1Horizontal = ch(205);
  b.Frame2TopLeft = ch(218);
  b.Frame2TopRight = ch(191);
  b.Frame2BottomLeft = ch(192);
  b.Frame2BottomRight = ch(217);
  b.Frame2Joint1 = ch(194);
  b.Frame2Joint2 = ch(180);
  b.Frame2Joint3 = ch(193);
  b.Frame2Joint4 = ch(195);
  b.Frame2Vertical = ch(179);
  b.Frame2Horizontal = ch(196);
  b.Frame2Joint5 = ch(197);
  b.Frame2Joint6 = ch(209);
  b.Frame2Joint7 = ch(182);
  b.Frame2Joint8 = ch(207);
  b.Frame2Joint9 = ch(199);
  b.Frame2Joint10 = ch(216);
  b.KeyUp = k::kUp;
  b.KeyDown = k::kDown;
  b.KeyRight = k::kRight;
  b.KeyLeft = k::kLeft;
  b.KeyPageUp = k::kPageUp;
  b.KeyPageDown = k::kPageDown;
  b.KeyHome = k::kHome;
  b.KeyEnd = k::kEnd;
  b.KeyInsert = k::kInsert;
  b.KeyDelete = k::kDelete;
  b.KeyFunction1 = k::kF1;
  b.KeyFunction2 = k::kF2;
  b.KeyFunction3 = k::kF3;
  b.KeyFunction4 = k::kF4;
  b.KeyFunction5 = k::kF5;
  b.KeyShell = k::kF6;
  b.KeyFunction7 = k::kF7;
  b.KeyFunction8 = k::kF8;
  b.KeyFunction9 = k::kF9;
  b.KeyEscape = k::kF10;
  b.CloseMode = "N";
  b.PrinterPort = "LPT1";
  b.LinesPerPage = 66;
  b.ColourBackground = 1;
  b.ColourBorder = 1;
  b.ColourFrame = 11;
  b.ColourHighlight1 = 0;
  b.ColourHighlight2 = 7;
  b.ColourText = 15;
  b.ColourScreen = 14;
  b.ColourInput = 10;
  b.ColourMessage = 12;
  b.LockWaitSeconds = 20;
  return b;
}

// Row (1-based) of a recorded screen as text, as it stands.
inline std::string PictureRowRaw(const platform::ScreenState& screen, int row) {
  std::string text;
  for (int c = 1; c <= platform::kScreenColumns; ++c) {
    text += static_cast<char>(
        screen.cells[static_cast<size_t>((row - 1) * platform::kScreenColumns + c - 1)].character);
  }
  return text;
}
// The same, trailing blanks removed.
inline std::string PictureRow(const platform::ScreenState& screen, int row) {
  std::string text = PictureRowRaw(screen, row);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// A back end that keeps the screen as it stood at each Flush. The keyboard flushes before every
// key, so picture i is the screen as the user saw it before key i.
class ScreenRecorder final : public platform::ConsoleBackend {
 public:
  explicit ScreenRecorder(std::vector<platform::ScreenState>* pictures) : pictures_(pictures) {}
  void Render(const platform::ScreenState& screen) override { pictures_->push_back(screen); }
  void Bell() override {}

 private:
  std::vector<platform::ScreenState>* pictures_;
};

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    lib::Common() = StandardBlock();
    platform::TheConsole().SetState(platform::ScreenState{});
    bells_at_start_ = platform::TheConsole().BellCount();
    auto keyboard = std::make_unique<platform::ScriptedKeyboard>();
    keyboard_ = keyboard.get();
    platform::InstallKeyboard(std::move(keyboard));
    // The programs under test run at the level their test gives the block.
    lib::InstallLevelSource([](const std::string&) {
      return lib::LevelLookup{lib::LevelAnswer::kFound, lib::Common().UserLevel, {}, {}};
    });
  }
  void TearDown() override {
    lib::InstallLevelSource({});
    platform::InstallKeyboard(std::make_unique<platform::ScriptedKeyboard>());
    platform::InstallErrorPolicy(nullptr);
    lib::Common() = lib::CommonBlock{};
  }

  // Queues keys for the code under test (DOS key texts).
  void Keys(std::vector<std::string> keys) { keyboard_->Add(std::move(keys)); }
  // Each character of text as one key.
  void Type(const std::string& text) {
    std::vector<std::string> keys;
    for (char c : text) keys.emplace_back(1, c);
    Keys(std::move(keys));
  }
  bool KeysUsedUp() const { return keyboard_->Exhausted(); }
  // A screen row as text, trailing blanks removed.
  static std::string Row(int row) {
    std::string text = platform::TheConsole().RowText(row);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }
  static std::string RowRaw(int row) { return platform::TheConsole().RowText(row); }
  static platform::Cell CellAt(int row, int column) {
    return platform::TheConsole().CellAt(row, column);
  }
  int Bells() const { return platform::TheConsole().BellCount() - bells_at_start_; }

 private:
  platform::ScriptedKeyboard* keyboard_ = nullptr;
  int bells_at_start_ = 0;
};

}  // namespace testing_support
