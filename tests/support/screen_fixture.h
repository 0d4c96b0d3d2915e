// Screen tests: the headless console, a scripted keyboard and a common block filled as KESTOVAN
// fills it (DOS key texts, code page 437 frame characters, colours), all reset around each test.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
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
  using B = lib::CommonBlock;
  using Text = std::string B::*;
  lib::CommonBlock b;
  // The frame characters of code page 437.
  const std::pair<Text, int> frames[] = {
      {&B::Frame1TopLeft, 201},     {&B::Frame1TopRight, 187},    {&B::Frame1BottomLeft, 200},
      {&B::Frame1BottomRight, 188}, {&B::Frame1Joint1, 203},      {&B::Frame1Joint2, 185},
      {&B::Frame1Joint3, 202},      {&B::Frame1Joint4, 204},      {&B::Frame1Vertical, 186},
      {&B::Frame1Horizontal, 205},  {&B::Frame2TopLeft, 218},     {&B::Frame2TopRight, 191},
      {&B::Frame2BottomLeft, 192},  {&B::Frame2BottomRight, 217}, {&B::Frame2Joint1, 194},
      {&B::Frame2Joint2, 180},      {&B::Frame2Joint3, 193},      {&B::Frame2Joint4, 195},
      {&B::Frame2Vertical, 179},    {&B::Frame2Horizontal, 196},  {&B::Frame2Joint5, 197},
      {&B::Frame2Joint6, 209},      {&B::Frame2Joint7, 182},      {&B::Frame2Joint8, 207},
      {&B::Frame2Joint9, 199},      {&B::Frame2Joint10, 216},
  };
  for (const auto& [field, code] : frames) b.*field = std::string(1, static_cast<char>(code));
  // The texts the DOS keyboard delivered.
  const std::pair<Text, std::string_view> keys[] = {
      {&B::KeyUp, k::kUp},         {&B::KeyDown, k::kDown},     {&B::KeyRight, k::kRight},
      {&B::KeyLeft, k::kLeft},     {&B::KeyPageUp, k::kPageUp}, {&B::KeyPageDown, k::kPageDown},
      {&B::KeyHome, k::kHome},     {&B::KeyEnd, k::kEnd},       {&B::KeyInsert, k::kInsert},
      {&B::KeyDelete, k::kDelete}, {&B::KeyFunction1, k::kF1},  {&B::KeyFunction2, k::kF2},
      {&B::KeyFunction3, k::kF3},  {&B::KeyFunction4, k::kF4},  {&B::KeyFunction5, k::kF5},
      {&B::KeyShell, k::kF6},      {&B::KeyFunction7, k::kF7},  {&B::KeyFunction8, k::kF8},
      {&B::KeyFunction9, k::kF9},  {&B::KeyEscape, k::kF10},
  };
  for (const auto& [field, text] : keys) b.*field = std::string(text);
  b.NameSuffix = "";
  b.CountryCode = "U";
  b.UserLevel = "9";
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
