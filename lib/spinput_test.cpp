#include "lib/spinput.h"

#include <memory>
#include <string>
#include <vector>

#include "tests/support/screen_fixture.h"

namespace lib {
namespace {

namespace k = platform::keys;

using Recorder = testing_support::ScreenRecorder;

// A key script: extended keys stay whole, every other text is typed one character at a time.
std::vector<std::string> Script(std::initializer_list<std::string> parts) {
  std::vector<std::string> keys;
  for (const std::string& part : parts) {
    if (!part.empty() && part[0] == '\0') {
      keys.push_back(part);
    } else {
      for (char c : part) keys.emplace_back(1, c);
    }
  }
  return keys;
}

constexpr int16_t kRow = 5;
constexpr int16_t kColumn = 10;

struct Case {
  const char* name;
  int16_t max_length;
  int16_t width;
  int16_t upper = 0, numeric = 0, yes_no = 0, masked = 0, exit_keys = 0;
  std::string value{};
  std::vector<std::string> keys{};
  std::string want_value{};
  std::string want_exit_key{};
  std::string want_field{};  // the field's width columns before the last key
  int16_t want_exit_keys = 0;
  bool switch_editor = false;
  std::string switch_chars{};
};

class FieldEditor : public testing_support::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    platform::TheConsole().AttachBackend(std::make_unique<Recorder>(&pictures_));
  }
  void TearDown() override {
    platform::TheConsole().DetachBackend();
    ScreenTest::TearDown();
  }

  // The field's columns of row kRow in the last picture the keyboard flushed.
  std::string FieldBeforeLastKey(int16_t width) const {
    const platform::ScreenState& screen = pictures_.back();
    std::string text;
    for (int c = 0; c < width; ++c) {
      text.push_back(static_cast<char>(
          screen.cells[static_cast<std::size_t>((kRow - 1) * 80 + kColumn - 1 + c)].character));
    }
    return text;
  }

  void Run(Case c) {
    SCOPED_TRACE(c.name);
    pictures_.clear();
    platform::TheConsole().SetState(platform::ScreenState{});
    Keys(c.keys);
    int16_t row = kRow, column = kColumn;
    std::string exit_key = "stale";
    if (c.switch_editor) {
      SwitchInputField(row, column, c.max_length, c.upper, c.numeric, c.yes_no, c.masked,
                       c.exit_keys, c.width, c.switch_chars, exit_key, c.value);
    } else {
      InputField(row, column, c.max_length, c.upper, c.numeric, c.yes_no, c.masked, c.exit_keys,
                 c.width, exit_key, c.value);
    }
    EXPECT_EQ(c.value, c.want_value);
    EXPECT_EQ(exit_key, c.want_exit_key);
    EXPECT_EQ(c.exit_keys, c.want_exit_keys);
    EXPECT_TRUE(KeysUsedUp()) << "the input ended early";
    ASSERT_FALSE(pictures_.empty());
    EXPECT_EQ(FieldBeforeLastKey(std::max(c.width, c.max_length)), c.want_field);
    // At the end the "*" places are blanks and the value stands alone.
    const std::string shown = c.masked != 0 ? std::string(c.want_value.size(), '.') : c.want_value;
    EXPECT_EQ(RowRaw(kRow).substr(kColumn - 1, static_cast<std::size_t>(c.max_length)),
              shown + std::string(static_cast<std::size_t>(c.max_length) - shown.size(), ' '));
    EXPECT_FALSE(platform::TheConsole().CursorVisible());
  }

 private:
  std::vector<platform::ScreenState> pictures_;
};

TEST_F(FieldEditor, KeyScriptsAgainstScreenValueAndExitKey) {
  const std::string esc = k::kEsc;
  const Case cases[] = {
      {.name = "trailing blanks trimmed",
       .max_length = 5,
       .width = 8,
       .value = "AB   ",
       .keys = Script({"\r"}),
       .want_value = "AB",
       .want_field = "AB***   "},
      {.name = "longer value cut",
       .max_length = 4,
       .width = 6,
       .value = "ABCDEFG",
       .keys = Script({"\r"}),
       .want_value = "ABCD",
       .want_field = "ABCD  "},
      {.name = "cut, then trimmed",
       .max_length = 4,
       .width = 4,
       .value = "AB  CD",
       .keys = Script({"\r"}),
       .want_value = "AB",
       .want_field = "AB**"},
      {.name = "numeric 0.00 starts empty",
       .max_length = 6,
       .width = 6,
       .numeric = 1,
       .value = "0.00",
       .keys = Script({"\r"}),
       .want_value = "",
       .want_field = "******"},
      {.name = "numeric 0 starts empty",
       .max_length = 6,
       .width = 6,
       .numeric = 1,
       .value = "0",
       .keys = Script({"12\r"}),
       .want_value = "12",
       .want_field = "12****"},
      {.name = "numeric non-zero kept",
       .max_length = 6,
       .width = 6,
       .numeric = 1,
       .value = "-0.5",
       .keys = Script({"\r"}),
       .want_value = "-0.5",
       .want_field = "-0.5**"},
      {.name = "numeric refuses letters",
       .max_length = 6,
       .width = 6,
       .numeric = 1,
       .keys = Script({"1a2 \r"}),
       .want_value = "12",
       .want_field = "12****"},
      {.name = "backspace keeps the length",
       .max_length = 5,
       .width = 5,
       .value = "ABC",
       .keys = Script({"\b\r"}),
       .want_value = "AB ",
       .want_field = "AB***"},
      {.name = "backspace at the start does nothing",
       .max_length = 5,
       .width = 5,
       .keys = Script({"\b\r"}),
       .want_value = "",
       .want_field = "*****"},
      {.name = "backspace inside, then overwrite",
       .max_length = 5,
       .width = 5,
       .value = "ABC",
       .keys = Script({k::kLeft, k::kLeft, "\bX\r"}),
       .want_value = "XBC",
       .want_field = "XBC**"},
      {.name = "insert opens a blank",
       .max_length = 6,
       .width = 6,
       .value = "ABCD",
       .keys = Script({k::kLeft, k::kLeft, k::kInsert, "X\r"}),
       .want_value = "ABXCD",
       .want_field = "ABXCD*"},
      {.name = "insert on the last character does nothing",
       .max_length = 6,
       .width = 6,
       .value = "ABC",
       .keys = Script({k::kLeft, k::kInsert, "\r"}),
       .want_value = "ABC",
       .want_field = "ABC***"},
      {.name = "insert in a full field does nothing",
       .max_length = 6,
       .width = 6,
       .value = "ABCDEF",
       .keys = Script({k::kLeft, k::kLeft, k::kLeft, k::kInsert, "\r"}),
       .want_value = "ABCDEF",
       .want_field = "ABCDEF"},
      {.name = "delete closes up",
       .max_length = 6,
       .width = 6,
       .value = "ABCD",
       .keys = Script({k::kLeft, k::kLeft, k::kDelete, "\r"}),
       .want_value = "ABD",
       .want_field = "ABD***"},
      {.name = "delete past the end does nothing",
       .max_length = 6,
       .width = 6,
       .value = "ABC",
       .keys = Script({k::kDelete, "\r"}),
       .want_value = "ABC",
       .want_field = "ABC***"},
      {.name = "tab empties the field",
       .max_length = 8,
       .width = 10,
       .value = "HELLO",
       .keys = Script({"\tHI\r"}),
       .want_value = "HI",
       .want_field = "HI******  "},
      {.name = "movement keys ignored with ExitKeys 0",
       .max_length = 5,
       .width = 5,
       .value = "ABC",
       .keys = Script({esc, k::kF10, k::kUp, k::kF1, k::kPageDown, "\r"}),
       .want_value = "ABC",
       .want_field = "ABC**"},
      {.name = "Esc leaves as KeyEscape with ExitKeys nonzero",
       .max_length = 5,
       .width = 5,
       .exit_keys = 1,
       .value = "ABC",
       .keys = Script({esc}),
       .want_value = "ABC",
       .want_exit_key = k::kF10,
       .want_field = "ABC**",
       .want_exit_keys = 1},
      {.name = "Up leaves with what was typed",
       .max_length = 5,
       .width = 5,
       .exit_keys = 1,
       .value = "ABC",
       .keys = Script({"D", k::kUp}),
       .want_value = "ABCD",
       .want_exit_key = k::kUp,
       .want_field = "ABCD*",
       .want_exit_keys = 1},
      {.name = "F9 ignored even with ExitKeys",
       .max_length = 5,
       .width = 5,
       .exit_keys = 1,
       .value = "ABC",
       .keys = Script({k::kF9, "\r"}),
       .want_value = "ABC",
       .want_field = "ABC**",
       .want_exit_keys = 1},
      {.name = "Left moves with ExitKeys 1",
       .max_length = 5,
       .width = 5,
       .exit_keys = 1,
       .value = "ABC",
       .keys = Script({k::kLeft, "X\r"}),
       .want_value = "ABX",
       .want_field = "ABX**",
       .want_exit_keys = 1},
      {.name = "ExitKeys -2: Left leaves and -1 comes back",
       .max_length = 5,
       .width = 5,
       .exit_keys = -2,
       .value = "ABC",
       .keys = Script({k::kLeft}),
       .want_value = "ABC",
       .want_exit_key = k::kLeft,
       .want_field = "ABC**",
       .want_exit_keys = -1},
      {.name = "ExitKeys -2: Right leaves",
       .max_length = 5,
       .width = 5,
       .exit_keys = -2,
       .value = "ABC",
       .keys = Script({k::kRight}),
       .want_value = "ABC",
       .want_exit_key = k::kRight,
       .want_field = "ABC**",
       .want_exit_keys = -1},
      {.name = "Right stops one place past the end",
       .max_length = 5,
       .width = 5,
       .value = "AB",
       .keys = Script(
           {k::kLeft, k::kLeft, k::kLeft, k::kRight, k::kRight, k::kRight, k::kRight, "X\r"}),
       .want_value = "ABX",
       .want_field = "ABX**"},
      {.name = "typing overwrites",
       .max_length = 5,
       .width = 5,
       .value = "ABC",
       .keys = Script({k::kLeft, k::kLeft, "xy\r"}),
       .want_value = "Axy",
       .want_field = "Axy**"},
      {.name = "upper case",
       .max_length = 5,
       .width = 5,
       .upper = 1,
       .keys = Script({"ab1-\r"}),
       .want_value = "AB1-",
       .want_field = "AB1-*"},
      {.name = "control characters and unknown keys refused",
       .max_length = 5,
       .width = 5,
       .keys = Script({"a\x03", k::kUnknown,
                       "\x7f"
                       "b\r"}),
       .want_value = "ab",
       .want_field = "ab***"},
      {.name = "a full field ignores typing",
       .max_length = 5,
       .width = 5,
       .value = "ABCDE",
       .keys = Script({"X\r"}),
       .want_value = "ABCDE",
       .want_field = "ABCDE"},
      {.name = "one-character yes/no keeps Y on a refused key",
       .max_length = 1,
       .width = 1,
       .yes_no = 1,
       .value = "Y",
       .keys = Script({"x"}),
       .want_value = "Y",
       .want_field = "Y"},
      {.name = "one-character yes/no takes n as N",
       .max_length = 1,
       .width = 3,
       .yes_no = 1,
       .value = "Y",
       .keys = Script({"n"}),
       .want_value = "N",
       .want_field = "Y  "},
      {.name = "empty yes/no refuses, then takes 1 as Y",
       .max_length = 1,
       .width = 1,
       .yes_no = 1,
       .keys = Script({"q1"}),
       .want_value = "Y",
       .want_field = "*"},
      {.name = "masked",
       .max_length = 6,
       .width = 6,
       .masked = 1,
       .value = "AB",
       .keys = Script({"c\r"}),
       .want_value = "ABc",
       .want_field = "...***"},
      {.name = "width 0 shows nothing and starts at place 1",
       .max_length = 5,
       .width = 0,
       .value = "ABC",
       .keys = Script({"X\r"}),
       .want_value = "XBC",
       .want_field = "X    "},
  };
  for (const Case& c : cases) Run(c);
}

TEST_F(FieldEditor, SwitchCharactersEndTheInput) {
  const Case cases[] = {
      {.name = "numeric field takes the switch character and ends",
       .max_length = 8,
       .width = 8,
       .numeric = 1,
       .keys = Script({"12C"}),
       .want_value = "12C",
       .want_field = "12******",
       .switch_editor = true,
       .switch_chars = "C"},
      {.name = "start value holding one ends at the first character key",
       .max_length = 8,
       .width = 8,
       .numeric = 1,
       .value = "5C",
       .keys = Script({"7"}),
       .want_value = "5C7",
       .want_field = "5C******",
       .switch_editor = true,
       .switch_chars = "C"},
      {.name = "even when that key is refused",
       .max_length = 8,
       .width = 8,
       .numeric = 1,
       .value = "5C",
       .keys = Script({"x"}),
       .want_value = "5C",
       .want_field = "5C******",
       .switch_editor = true,
       .switch_chars = "C"},
      {.name = "numeric still refuses other letters",
       .max_length = 8,
       .width = 8,
       .numeric = 1,
       .keys = Script({"1x2\r"}),
       .want_value = "12",
       .want_field = "12******",
       .switch_editor = true,
       .switch_chars = "C"},
      {.name = "upper-cased text reaching a switch character",
       .max_length = 8,
       .width = 8,
       .upper = 1,
       .keys = Script({"abd"}),
       .want_value = "ABD",
       .want_field = "AB******",
       .switch_editor = true,
       .switch_chars = "DC"},
      {.name = "no switch characters",
       .max_length = 4,
       .width = 4,
       .keys = Script({"CD\r"}),
       .want_value = "CD",
       .want_field = "CD**",
       .switch_editor = true},
      {.name = "-2 is only nonzero here: Left moves, Up leaves",
       .max_length = 4,
       .width = 4,
       .exit_keys = -2,
       .value = "AB",
       .keys = Script({k::kLeft, "X", k::kUp}),
       .want_value = "AX",
       .want_exit_key = k::kUp,
       .want_field = "AX**",
       .want_exit_keys = -2,
       .switch_editor = true},
  };
  for (const Case& c : cases) Run(c);
}

TEST_F(FieldEditor, ColoursWhileEditingAndAfter) {
  const lib::CommonBlock& common = lib::Common();
  auto& console = platform::TheConsole();
  for (bool switch_editor : {false, true}) {
    SCOPED_TRACE(switch_editor ? "SwitchInputField" : "InputField");
    console.SetState(platform::ScreenState{});
    console.Colour(3, 4);
    Keys(Script({"A", k::kF10}));
    int16_t row = 3, column = 5, max_length = 3, upper = 0, numeric = 0, yes_no = 0, masked = 0,
            exit_keys = 1, width = 3;
    std::string switch_chars, exit_key, value;
    if (switch_editor) {
      SwitchInputField(row, column, max_length, upper, numeric, yes_no, masked, exit_keys, width,
                       switch_chars, exit_key, value);
    } else {
      InputField(row, column, max_length, upper, numeric, yes_no, masked, exit_keys, width,
                 exit_key, value);
    }
    // Only the switch editor sets the background; InputField keeps the caller's.
    const int background = switch_editor ? common.ColourBackground : 4;
    EXPECT_EQ(console.Foreground(), common.ColourText);
    EXPECT_EQ(console.Background(), background);
    EXPECT_EQ(CellAt(3, 5).character, 'A');
    EXPECT_EQ(CellAt(3, 5).attribute, (background << 4) | common.ColourText);
    EXPECT_EQ(CellAt(3, 6).attribute, (background << 4) | common.ColourText);  // blanked "*"
  }
}

TEST_F(FieldEditor, FieldAtTheRightEdgeGoesOnAtTheNextRow) {
  Keys(Script({"ABCD", k::kLeft, k::kLeft, "x\r"}));
  int16_t row = 10, column = 78, max_length = 5, upper = 0, numeric = 0, yes_no = 0, masked = 0,
          exit_keys = 0, width = 5;
  std::string exit_key, value;
  InputField(row, column, max_length, upper, numeric, yes_no, masked, exit_keys, width, exit_key,
             value);
  EXPECT_EQ(value, "ABxD");
  EXPECT_EQ(RowRaw(10).substr(77), "ABx");
  EXPECT_EQ(RowRaw(11).substr(0, 2), "D ");
}

}  // namespace
}  // namespace lib
