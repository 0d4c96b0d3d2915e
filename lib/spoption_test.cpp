/*
 * Runs OptionWindow against a console filled with a pattern and fed with scripted keys. While the
 * window is open a recorder collects pictures of the screen, and the tests read frame, text and
 * colours from the last one. After the call they check the values written back and, in most tests,
 * that the cells and the background colour are as before. The keys must be queued first and must
 * include one that closes the window, except where the early return or the exception is what is
 * tested.
 */
#include "lib/spoption.h"

#include <memory>
#include <string>
#include <vector>

#include "tests/support/screen_fixture.h"

namespace lib {
namespace {

namespace k = platform::keys;

using Recorder = testing_support::ScreenRecorder;

struct Result {
  int16_t top = 0, left = 0, count = 0, choice = 0;
  std::string mode;
};

// Holds the state the tests share: before_ is the screen ahead of the call, and pictures_ is what
// the recorder saw during it. pictures_ keeps growing over several runs in one test, so its last
// entry belongs to the latest run.
class OptionWindowTest : public testing_support::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // A screen that is not blank, so that a restore that misses a cell shows.
    auto& console = platform::TheConsole();
    // Letter and colours change from row to row, so cells put back in the wrong row show up as
    // well. Row 14 is filled with 'o' and row 23 with 'x', which the first test looks for beside
    // the window.
    for (int row = 1; row <= 25; ++row) {
      console.Colour(row % 16, (row + 3) % 8);
      console.Locate(row, 1);
      console.Print(std::string(row == 25 ? 79 : 80, static_cast<char>('a' + row % 26)));
    }
    console.Colour(15, 1);
    // Taken after the fill and before the recorder is attached, so the filling itself adds no
    // pictures.
    before_ = console.State();
    console.AttachBackend(std::make_unique<Recorder>(&pictures_));
  }
  void TearDown() override {
    // The recorder was given the address of pictures_, so it is detached while the fixture still
    // exists.
    platform::TheConsole().DetachBackend();
    ScreenTest::TearDown();
  }

  // Copies the in and out arguments into a Result and returns what the window wrote back. options
  // is passed by reference so that flipped marks reach the test, and count is the length of the
  // list.
  Result Run(std::vector<std::string>& options, std::string mode, int16_t top = 0, int16_t left = 0,
             int16_t choice = 1, std::string title = "Choose one") {
    Result r{top, left, static_cast<int16_t>(options.size()), choice, std::move(mode)};
    OptionWindow(r.top, r.left, title, r.count, options, r.mode, r.choice);
    return r;
  }
  // Row text of the picture before the key that closed the window.
  std::string Shown(int row) const {
    const platform::ScreenState& last = pictures_.back();
    std::string text;
    for (int c = 1; c <= 80; ++c) {
      // The cells lie row after row, 80 to a row, and count from 0: row 14, column 54 is cell 13 *
      // 80 + 53 = 1093.
      text +=
          static_cast<char>(last.cells[static_cast<std::size_t>((row - 1) * 80 + c - 1)].character);
    }
    return text;
  }
  platform::Cell ShownCell(int row, int column) const {
    return pictures_.back().cells[static_cast<std::size_t>((row - 1) * 80 + column - 1)];
  }
  void ExpectScreenAsBefore() const {
    EXPECT_TRUE(platform::TheConsole().State().cells == before_.cells);
    EXPECT_EQ(Common().ColourBackground, 1);
  }

  platform::ScreenState before_;
  std::vector<platform::ScreenState> pictures_;
};

std::string Ch(int code) { return std::string(1, static_cast<char>(code)); }

TEST_F(OptionWindowTest, DefaultPlaceIsTheLowerRightCornerAndTheScreenComesBack) {
  std::vector<std::string> options = {"Invoice", "Credit note", "Debit adjust", "Credit adjustm"};
  Keys({k::kDown, k::kEnter});
  const Result r = Run(options, "", 0, 0, 1, "Transaction ty");
  EXPECT_EQ(r.top, 14);   // 23 - (4 + 4 + 1)
  EXPECT_EQ(r.left, 54);  // 76 - (14 + 8)
  EXPECT_EQ(r.choice, 2);
  EXPECT_EQ(r.mode, "");
  const std::string h(20, static_cast<char>(205));
  // Index 53 is column 54, the frame's left edge. The 23rd character lies just outside the frame
  // and is still the 'o' of the fill, because the shadow starts one row lower.
  EXPECT_EQ(Shown(14).substr(53, 23), Ch(201) + h + Ch(187) + "o");
  EXPECT_EQ(Shown(15).substr(53, 22), Ch(186) + "    Transaction ty  " + Ch(186));
  EXPECT_EQ(Shown(16).substr(53, 22), Ch(199) + std::string(20, static_cast<char>(196)) + Ch(182));
  EXPECT_EQ(Shown(17).substr(53, 23), Ch(186) + "  1. Invoice        " + Ch(186) + Ch(176));
  EXPECT_EQ(Shown(20).substr(53, 22), Ch(186) + "  4. Credit adjustm " + Ch(186));
  EXPECT_EQ(Shown(21).substr(53, 22), Ch(186) + std::string(20, ' ') + Ch(186));
  EXPECT_EQ(Shown(22).substr(53, 23), Ch(200) + h + Ch(188) + Ch(176));
  // The row below the frame: column 54 keeps its 'x', as the shadow is shifted one column to the
  // right, and the 22 cells after it are shadow.
  EXPECT_EQ(Shown(23).substr(53, 23), "x" + std::string(22, static_cast<char>(176)));
  // The highlight sits on option 2 before Enter; the others in the text colour on 8.
  EXPECT_EQ(ShownCell(18, 56).attribute, 0x70);  // ColourHighlight1 0 on ColourHighlight2 7
  EXPECT_EQ(ShownCell(17, 56).attribute, 0x8F);
  EXPECT_EQ(ShownCell(14, 54).attribute, 0x8C);  // frame in ColourMessage on 8
  EXPECT_EQ(ShownCell(17, 76).attribute, 0x1C);  // shadow: ColourMessage on 1
  ExpectScreenAsBefore();
  EXPECT_EQ(platform::TheConsole().Foreground(), 15);
  EXPECT_EQ(platform::TheConsole().Background(), 1);
}

TEST_F(OptionWindowTest, PlacesEveryWindowInsideTheScreen) {
  struct Case {
    int16_t top, left;
    int options;
    std::size_t length;
    std::string mode;
    int16_t want_top, want_left;
  };
  // Mode "A" on options without marks gives no separator and no spare row, so the height is
  // options + 4 and the width is length + 8: four options of 10 characters make 8 rows by 18
  // columns.
  const std::vector<Case> cases = {
      {3, 10, 4, 10, "A", 3, 10},    // fits where asked
      {3, 1, 4, 10, "A", 3, 2},      // column 1 becomes 2
      {20, 10, 4, 10, "A", 15, 10},  // would pass row 24: 23 - 8
      {3, 70, 4, 10, "A", 3, 58},    // would pass column 79: 76 - 18
      {0, 0, 22, 10, "A", 1, 58},    // taller than 23 - height allows: row 1
      {0, 0, 4, 75, "A", 15, 1},     // wider than the screen: cut to 78 columns from column 1
      {5, 5, 26, 4, "A", 1, 5},      // 26 options: as high as it gets
  };
  for (const Case& c : cases) {
    std::vector<std::string> options(static_cast<std::size_t>(c.options),
                                     std::string(c.length, 'x'));
    Keys({k::kEnter});
    const Result r = Run(options, c.mode, c.top, c.left, 1, "T");
    EXPECT_EQ(r.top, c.want_top) << c.top << "," << c.left << " " << c.options;
    EXPECT_EQ(r.left, c.want_left) << c.top << "," << c.left << " " << c.options;
    ExpectScreenAsBefore();
  }
}

TEST_F(OptionWindowTest, DigitModeShowsTenOptionsAtMostAndZeroChoosesTheTenth) {
  std::vector<std::string> options;
  for (int i = 1; i <= 12; ++i) options.push_back("Option " + std::to_string(i));
  // "0" is the hot key of the tenth option, so this also shows that options 11 and 12 were cut
  // before the keys were assigned.
  Keys({"0"});
  const Result r = Run(options, "");
  EXPECT_EQ(r.count, 10);
  EXPECT_EQ(r.choice, 10);
  EXPECT_EQ(r.mode, "");
  ExpectScreenAsBefore();
}

TEST_F(OptionWindowTest, DigitModeDrawsTheSeparatorBeforeTheOptionOfItsNumber) {
  std::vector<std::string> options = {"One", "Two", "Three"};
  Keys({"3"});
  // With top 5 the options take rows 8, 9 and 11, the separator row 10 and the bottom frame row
  // 12. The separator replaces the spare row, so no blank row follows option 3.
  const Result r = Run(options, "3", 5, 10, 1, "Pick");
  EXPECT_EQ(r.choice, 3);
  EXPECT_EQ(Shown(9).substr(9, 5), Ch(186) + "  2.");
  EXPECT_EQ(Shown(10).substr(9, 3), Ch(186) + std::string(2, static_cast<char>(196)));
  EXPECT_EQ(Shown(11).substr(9, 5), Ch(186) + "  3.");
  EXPECT_EQ(Shown(12).substr(9, 1), Ch(200));
}

TEST_F(OptionWindowTest, KeysOfTheLetterMode) {
  struct Case {
    std::string mode;
    std::vector<std::string> keys;
    int16_t start;
    int16_t want_choice;
    std::string want_mode;
    int bells = 0;
  };
  // An empty want_mode stands for closing by Enter or a hot key. The leave cases expect F10
  // because that is what Common().KeyEscape holds here, also when Esc was pressed.
  const std::vector<Case> cases = {
      {"A", {"b"}, 1, 2, ""},                      // hot key in either case
      {"A", {"C"}, 1, 3, ""},                      //
      {"A", {k::kUp, k::kEnter}, 1, 3, ""},        // up from the first wraps to the last
      {"A", {k::kDown, k::kEnter}, 3, 1, ""},      // down from the last wraps to the first
      {"A", {k::kEsc}, 2, 0, k::kF10},             // Esc is the leave key, nothing chosen
      {"A", {k::kF10}, 2, 0, k::kF10},             //
      {"A", {k::kPageDown}, 2, 0, k::kPageDown},   // close with the key, nothing chosen
      {"A", {k::kHome}, 2, 0, k::kHome},           //
      {"A", {k::kF1}, 2, 0, k::kF1},               //
      {"A", {"z", "1", k::kEnter}, 2, 2, "", 2},   // not a hot key: a beep
      {"A", {k::kLeft, k::kEnter}, 2, 2, "", 1},   // Left is not a move here
      {"+/-", {k::kRight, k::kEnter}, 1, 2, ""},   // +/-: Right and Left move
      {"+/-", {k::kLeft, k::kEnter}, 1, 3, ""},    //
      {"+/-", {k::kRight, k::kUp}, 1, 2, k::kUp},  // and Up closes keeping the choice
      {"+/-", {k::kEnd}, 3, 3, k::kEnd},           //
      {"+/-", {k::kF8}, 2, 2, k::kF8},             //
      {"+/-", {k::kEsc}, 2, 0, k::kF10},           //
      {"   )", {"s"}, 1, 2, ""},                   // no prefix: the first character is hot
      {"   )", {"b", k::kEnter}, 3, 3, "", 1},     //   and the letters are not
      {"A", {"a"}, 0, 1, ""},                      // a start below 1 highlights option 1
  };
  for (const Case& c : cases) {
    // The texts start with P, S and Q, so the two kinds of hot key differ: with mode "A" the
    // letter C takes the third option, while with "   )" the letter s takes the second and b is
    // refused.
    std::vector<std::string> options = {"P)rint", "S)creen", "Q)uit"};
    Keys(c.keys);
    // The bell count runs on from case to case, so the difference is compared.
    const int bells = Bells();
    const Result r = Run(options, c.mode, 0, 0, c.start);
    EXPECT_EQ(r.choice, c.want_choice) << c.mode << " " << c.keys.size();
    EXPECT_EQ(r.mode, c.want_mode) << c.mode << " " << c.keys.size();
    EXPECT_EQ(Bells() - bells, c.bells) << c.mode << " " << c.keys.size();
    EXPECT_TRUE(KeysUsedUp());
    ExpectScreenAsBefore();
  }
}

TEST_F(OptionWindowTest, LetterPrefixesOrNoneAndTheNarrowerWindow) {
  std::vector<std::string> options = {"P)rint", "S)creen"};
  Keys({k::kEnter});
  Result r = Run(options, "   )", 5, 10, 1, "Out");
  // The longest option has 7 characters, so the window is 7 + 5 = 12 columns wide here and 7 + 8 =
  // 15 with prefixes below.
  EXPECT_EQ(Shown(8).substr(9, 12), Ch(186) + "  P)rint  " + Ch(186));
  Keys({k::kEnter});
  r = Run(options, "A", 5, 10, 1, "Out");
  EXPECT_EQ(Shown(8).substr(9, 15), Ch(186) + "  A. P)rint  " + Ch(186));
}

TEST_F(OptionWindowTest, ToggleListFlipsMarksAndClosesOnTheLastOption) {
  std::vector<std::string> options = {"Print totals [*]", "Print details [ ]", "Done"};
  // Esc on option 1 is ignored, Down goes to option 2, the first Enter flips it and moves on to
  // "Done", and the second Enter closes there.
  Keys({k::kEsc, k::kDown, k::kEnter, k::kEnter});
  const Result r = Run(options, "A");
  EXPECT_EQ(r.mode, k::kF10);
  EXPECT_EQ(r.choice, 3);
  EXPECT_EQ(options[0], "Print totals [*]");
  EXPECT_EQ(options[1], "Print details [*]");
  EXPECT_EQ(Bells(), 0);
  ExpectScreenAsBefore();
  // The list keeps the marks of the first run. Space clears option 1 and moves to option 2, so a
  // single Down is enough to reach "Done".
  Keys({" ", k::kDown, k::kEsc});  // space toggles; Esc on the last option closes
  const Result again = Run(options, "X");
  EXPECT_EQ(options[0], "Print totals [ ]");
  EXPECT_EQ(again.choice, 3);
  EXPECT_EQ(again.mode, k::kF10);
}

TEST_F(OptionWindowTest, ToggleListWithASeparatorShowsTheHintAndPutsRow25Back) {
  std::vector<std::string> options = {"Totals [ ]", "Details [ ]", "Done"};
  // Up wraps from option 1 to the last one, where Enter closes without flipping anything.
  Keys({k::kUp, k::kEnter});
  const Result r = Run(options, "C", 5, 10, 1, "Print");
  EXPECT_EQ(r.choice, 3);
  // The hint starts six columns right of the window's left edge: 10 + 6 = 16, which is index 15.
  EXPECT_EQ(Shown(25).substr(15, 39), "Press <space> to toggle 'on' and 'off'.");
  EXPECT_EQ(ShownCell(25, 16).attribute, 0x1E);  // ColourScreen on the caller's background
  EXPECT_EQ(Shown(10).substr(9, 3), Ch(186) + std::string(2, static_cast<char>(196)));
  EXPECT_EQ(Shown(11).substr(9, 14), Ch(186) + "  C. Done    ");
  ExpectScreenAsBefore();
}

TEST_F(OptionWindowTest, BackgroundColourIsPutBackWhenTheWindowIsLeftByAnException) {
  std::vector<std::string> options = {"One", "Two"};
  Keys({k::kDown});  // the script runs out inside the window
  // Down is handled and the next read throws, so the calls at the end of OptionWindow are not
  // reached; the background and the cursor come back through the destructors.
  EXPECT_THROW(Run(options, "A"), platform::KeyScriptExhausted);
  EXPECT_EQ(Common().ColourBackground, 1);
  EXPECT_TRUE(platform::TheConsole().CursorVisible());
}

TEST_F(OptionWindowTest, NoOptionsBeepsAndTakesTheLeavePath) {
  std::vector<std::string> options;
  // No key is queued: an empty list returns before the first read.
  const Result r = Run(options, "A");
  EXPECT_EQ(r.mode, k::kF10);
  EXPECT_EQ(r.choice, 0);
  EXPECT_EQ(Bells(), 1);
  ExpectScreenAsBefore();
  std::vector<std::string> two = {"One", "Two"};
  // Calls OptionWindow directly, because Run would set count to the length of the list. The fields
  // are top, left, count, choice and mode, so 5 is the count.
  Result more{0, 0, 5, 1, "A"};  // a count past the list uses the list
  Keys({k::kEnter});
  OptionWindow(more.top, more.left, "T", more.count, two, more.mode, more.choice);
  EXPECT_EQ(more.count, 2);
}

}  // namespace
}  // namespace lib
