/*
 * Checks the scripted keyboard, the program's keyboard slot and the texts of the extended keys.
 * The console and the slot are shared by the whole process, so the tests that change them put them
 * back at the end.
 */
#include "platform/keyboard.h"

#include <gtest/gtest.h>

#include "platform/console.h"

namespace platform {
namespace {

// Counts into an int owned by the test, because the console takes ownership of the backend itself.
class CountingBackend final : public ConsoleBackend {
 public:
  explicit CountingBackend(int* renders) : renders_(renders) {}
  void Render(const ScreenState&) override { ++*renders_; }
  void Bell() override {}

 private:
  int* renders_;
};

TEST(ScriptedKeyboard, PlaysItsScriptThenReportsItUsedUp) {
  ScriptedKeyboard keyboard({keys::kF1, "a"});
  keyboard.Add({keys::kEnter});
  EXPECT_EQ(keyboard.Remaining(), 3u);
  EXPECT_EQ(keyboard.ReadKey(), keys::kF1);
  EXPECT_EQ(keyboard.PollKey(), "a");
  EXPECT_FALSE(keyboard.Exhausted());
  EXPECT_EQ(keyboard.ReadKey(), keys::kEnter);
  EXPECT_TRUE(keyboard.Exhausted());
  EXPECT_EQ(keyboard.PollKey(), "");
  EXPECT_THROW(keyboard.ReadKey(), KeyScriptExhausted);
}

TEST(ScriptedKeyboard, FlushesTheConsoleBeforeEachKey) {
  int renders = 0;
  TheConsole().AttachBackend(std::make_unique<CountingBackend>(&renders));
  ScriptedKeyboard keyboard({"x"});
  keyboard.ReadKey();
  EXPECT_EQ(renders, 1);
  // The script is already used up here, yet the poll must still flush.
  keyboard.PollKey();
  EXPECT_EQ(renders, 2);
  // The backend points at the local renders, so it must be gone before the test returns.
  TheConsole().DetachBackend();
}

TEST(Keyboard, InstalledKeyboardIsTheProgramsAndNullPutsAnEmptyScriptBack) {
  InstallKeyboard(std::make_unique<ScriptedKeyboard>(std::vector<std::string>{keys::kF10}));
  EXPECT_EQ(TheKeyboard().ReadKey(), keys::kF10);
  // Also drops the used keyboard, so later tests start from the default.
  InstallKeyboard(nullptr);
  EXPECT_EQ(TheKeyboard().PollKey(), "");
  EXPECT_THROW(TheKeyboard().ReadKey(), KeyScriptExhausted);
}

TEST(Keyboard, ExtendedKeysAreTheDosTexts) {
  // The explicit length is needed because a plain literal would end at the leading NUL.
  EXPECT_EQ(keys::kF1, std::string("\0;", 2));
  EXPECT_EQ(keys::kF10, std::string("\0D", 2));
  EXPECT_EQ(keys::kDelete, std::string("\0S", 2));
  EXPECT_EQ(keys::kUnknown.size(), 2u);
  for (const std::string* known :
       {&keys::kF1,   &keys::kF2,   &keys::kF3,       &keys::kF4,     &keys::kF5,
        &keys::kF6,   &keys::kF7,   &keys::kF8,       &keys::kF9,     &keys::kF10,
        &keys::kHome, &keys::kUp,   &keys::kPageUp,   &keys::kLeft,   &keys::kRight,
        &keys::kEnd,  &keys::kDown, &keys::kPageDown, &keys::kInsert, &keys::kDelete}) {
    EXPECT_NE(*known, keys::kUnknown);
  }
}

}  // namespace
}  // namespace platform
