/*
 * Drives Console and ScreenState through their public calls, with no terminal, and reads the model
 * back through cells, row text and the cursor getters. A fake back end that only counts calls
 * tells a change to the model from a render. The last tests take a screen through Serialize and
 * Parse, first intact and then damaged. Each test builds its own objects, so none depends on
 * another having run.
 */
#include "platform/console.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace platform {
namespace {

class CountingBackend final : public ConsoleBackend {
 public:
  // The counters stay in the test because AttachBackend takes the back end over by unique_ptr,
  // which leaves the test no handle of its own to ask.
  explicit CountingBackend(int* renders, int* bells) : renders_(renders), bells_(bells) {}
  void Render(const ScreenState&) override { ++*renders_; }
  void Bell() override { ++*bells_; }

 private:
  int* renders_;
  int* bells_;
};

TEST(Console, PrintWritesCellsInTheCurrentColoursAndReadsBack) {
  Console console;
  console.Colour(14, 1);
  console.Locate(3, 10);
  console.Print("AB\xC9");
  // 0x1E is background 1 in the high four bits and foreground 14 in the low four.
  EXPECT_EQ(console.CellAt(3, 10), (Cell{'A', 0x1E}));
  EXPECT_EQ(console.CellAt(3, 12), (Cell{0xC9, 0x1E}));
  // Three bytes fill columns 10 to 12. Column 13 is where the cursor stops and still has the
  // default attribute, so Colour() alone repaints nothing.
  EXPECT_EQ(console.CellAt(3, 13), (Cell{' ', 0x07}));
  EXPECT_EQ(console.CursorRow(), 3);
  EXPECT_EQ(console.CursorColumn(), 13);
  EXPECT_EQ(console.RowText(3).substr(9, 3), "AB\xC9");
  EXPECT_EQ(console.RowText(3).size(), 80u);
}

TEST(Console, ControlBytesAreGlyphsNotControls) {
  Console console;
  console.Locate(5, 1);
  // The length is given because the text ends in a NUL, which the plain literal constructor would
  // drop.
  console.Print(std::string("\x07\x08\x0A\x0D\x1B\0", 6));
  EXPECT_EQ(console.RowText(5).substr(0, 6), std::string("\x07\x08\x0A\x0D\x1B\0", 6));
  EXPECT_EQ(console.CursorColumn(), 7);
  EXPECT_EQ(console.BellCount(), 0);
}

TEST(Console, AttributesHoldBrightBackgroundsAndShowBlinkAsItsColour) {
  struct Case {
    int foreground, background;
    uint8_t attribute;
  };
  // Foregrounds from 16 up lose 16 in the attribute: 28 becomes 12, which over background 1 is
  // 0x1C, and 16 becomes 0, which over background 15 is 0xF0.
  for (const Case& c : {Case{7, 0, 0x07}, Case{15, 4, 0x4F}, Case{0, 14, 0xE0}, Case{28, 1, 0x1C},
                        Case{16, 15, 0xF0}}) {
    Console console;
    console.Colour(c.foreground, c.background);
    console.Print("x");
    EXPECT_EQ(console.CellAt(1, 1).attribute, c.attribute) << c.foreground << "/" << c.background;
    EXPECT_EQ(console.Foreground(), c.foreground);  // blinking stays asked for
  }
}

TEST(Console, NegativeColourKeepsTheCurrentOne) {
  Console console;
  console.Colour(2, 3);
  // Foreground 2 stays and background becomes 5, hence 0x52. The later Colour(9) leaves the
  // background at its default argument of -1, hence 0x59.
  console.Colour(-1, 5);
  EXPECT_EQ(console.CurrentAttribute(), 0x52);
  console.Colour(9);
  EXPECT_EQ(console.CurrentAttribute(), 0x59);
}

TEST(Console, PrintWrapsAtColumn80AndTheLastCellDoesNotScroll) {
  Console console;
  console.Locate(1, 1);
  console.Print("top");
  console.Locate(10, 79);
  // From column 79, "a" and "b" fill the row and "c" goes to row 11, column 1.
  console.Print("abc");
  EXPECT_EQ(console.CellAt(10, 80).character, 'b');
  EXPECT_EQ(console.CellAt(11, 1).character, 'c');
  console.Locate(25, 1);
  // Exactly 80 bytes, so the last one lands on the last cell. "top" in row 1 is the witness: a
  // scroll would have carried it off.
  console.Print(std::string(80, '\xCD'));
  EXPECT_EQ(console.RowText(25), std::string(80, '\xCD'));
  EXPECT_EQ(console.RowText(1).substr(0, 3), "top");
  EXPECT_EQ(console.CursorRow(), 25);
  EXPECT_EQ(console.CursorColumn(), 80);
  console.Print("Z");  // stays on the last cell
  EXPECT_EQ(console.CellAt(25, 80).character, 'Z');
  EXPECT_EQ(console.CellAt(25, 79).character, 0xCD);
  EXPECT_EQ(console.RowText(1).substr(0, 3), "top");
}

TEST(Console, NewLineScrollsOnlyFromRow25) {
  Console console;
  console.Print("first");
  console.NewLine();
  EXPECT_EQ(console.CursorRow(), 2);
  EXPECT_EQ(console.CursorColumn(), 1);
  console.Locate(25, 5);
  console.Print("last");
  // Changed after "last" is printed, so the 0x17 expected below shows that the row scrolled in
  // takes the colours current at NewLine().
  console.Colour(7, 1);
  console.NewLine();
  EXPECT_EQ(console.CursorRow(), 25);
  EXPECT_EQ(console.RowText(24).substr(4, 4), "last");
  EXPECT_EQ(console.RowText(1), std::string(80, ' '));  // "first" scrolled off
  EXPECT_EQ(console.CellAt(25, 1), (Cell{' ', 0x17}));
}

TEST(Console, ClsBlanksInTheCurrentColoursAndHomesTheCursor) {
  Console console;
  console.Print("junk");
  console.Colour(15, 12);
  console.Locate(7, 7);
  console.Cls();
  EXPECT_EQ(console.CursorRow(), 1);
  EXPECT_EQ(console.CursorColumn(), 1);
  for (int row : {1, 13, 25}) {
    for (int column : {1, 40, 80}) EXPECT_EQ(console.CellAt(row, column), (Cell{' ', 0xCF}));
  }
}

TEST(Console, PlacesOffTheScreenAreHeldOrIgnored) {
  Console console;
  // Row and column are held separately: 0 is raised to 1 and 99 lowered to 80.
  console.Locate(0, 99);
  EXPECT_EQ(console.CursorRow(), 1);
  EXPECT_EQ(console.CursorColumn(), 80);
  console.PutCell(26, 1, Cell{'X', 0x70});
  console.PutCell(1, 0, Cell{'X', 0x70});
  EXPECT_EQ(console.CellAt(26, 1), Cell{});
  EXPECT_EQ(console.RowText(0), "");
  // Looks at the whole screen, since a misplaced write could land in a cell other than the one
  // named.
  for (int row = 1; row <= kScreenRows; ++row)
    EXPECT_EQ(console.RowText(row), std::string(80, ' '));
  console.PutCell(25, 80, Cell{'X', 0x70});
  EXPECT_EQ(console.CellAt(25, 80), (Cell{'X', 0x70}));
}

TEST(Console, HeadlessCountsBellsAndBackendGetsFlushesAndBells) {
  Console console;
  console.Bell();
  console.Bell();
  EXPECT_EQ(console.BellCount(), 2);
  console.Flush();  // nothing attached: nothing happens

  int renders = 0, bells = 0;
  console.AttachBackend(std::make_unique<CountingBackend>(&renders, &bells));
  EXPECT_TRUE(console.HasBackend());
  console.Print("x");
  EXPECT_EQ(renders, 0);  // only Flush renders
  console.Flush();
  EXPECT_EQ(renders, 1);
  console.Bell();
  EXPECT_EQ(bells, 1);
  // The count runs on from the two headless bells, while the back end heard only the one rung
  // after it was attached.
  EXPECT_EQ(console.BellCount(), 3);
  console.DetachBackend();
  EXPECT_FALSE(console.HasBackend());
}

// A run that reads no key still shows its progress: FlushIfDue renders once the last render is
// old enough, and never without a back end.
TEST(Console, FlushIfDueRendersWhenTheLastRenderIsOld) {
  Console console;
  // This call must not put off the first render: the FlushIfDue() right after attaching is
  // expected to render at once.
  console.FlushIfDue();
  int renders = 0, bells = 0;
  console.AttachBackend(std::make_unique<CountingBackend>(&renders, &bells));
  console.FlushIfDue();
  EXPECT_EQ(renders, 1);  // never rendered before
  // Longer than the 100 ms after which a render counts as old.
  std::this_thread::sleep_for(std::chrono::milliseconds(120));
  console.FlushIfDue();
  EXPECT_EQ(renders, 2);
}

TEST(ScreenState, SerializeAndParseKeepEverything) {
  Console console;
  console.Colour(14, 9);
  console.Border(3);
  console.Locate(12, 33);
  // NUL and 0xFF are legal glyphs, so the serialized form may not treat either as an end mark. The
  // four bytes take columns 33 to 36 and leave the cursor at 37.
  console.Print(std::string("\0\xFF\x1B\xDB", 4));
  console.ShowCursor(false);
  const ScreenState saved = console.State();
  ScreenState parsed;
  ASSERT_TRUE(parsed.Parse(saved.Serialize()));
  EXPECT_EQ(parsed, saved);
  Console next;
  next.SetState(parsed);
  EXPECT_EQ(next.CellAt(12, 34).character, 0xFF);
  EXPECT_EQ(next.CursorColumn(), 37);
  EXPECT_FALSE(next.CursorVisible());
  EXPECT_EQ(next.BorderColour(), 3);
}

TEST(ScreenState, ParseRefusesWhatIsNotAScreen) {
  ScreenState original;
  // A cell unlike the default makes a failed Parse that clears the screen show up in the
  // comparison below.
  original.cells[5] = Cell{'Q', 0x4E};
  const std::string good = original.Serialize();
  std::string bad_cursor = good;
  // The offsets count from the end of the serialized bytes, so a change to the trailing fields
  // must be followed here and for the background below.
  bad_cursor[bad_cursor.size() - 6] = 26;  // cursor row 26
  std::string bad_colour = good;
  bad_colour[bad_colour.size() - 2] = 16;  // background 16
  // In order: empty, one byte short, one byte long, a wrong first byte, then a row and a colour
  // each one past its range.
  for (const std::string& bytes : {std::string(), good.substr(0, good.size() - 1), good + "x",
                                   "X" + good.substr(1), bad_cursor, bad_colour}) {
    ScreenState state = original;
    EXPECT_FALSE(state.Parse(bytes));
    EXPECT_EQ(state, original);
  }
}

}  // namespace
}  // namespace platform
