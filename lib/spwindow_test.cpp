/*
 * Exercises the window routines by drawing on the shared console and reading back rows, cell
 * attributes, cursor and colours. Expected rows are put together from single-byte frame
 * characters, so a repeat count is also a number of screen columns. Expected attributes are worked
 * out from the colours in Common(), the same block the drawing reads. Several tests first fill the
 * screen with dots: a blank that a routine wrote then differs from a cell it left alone, which
 * trailing blanks removed from a row would otherwise hide.
 */
#include "lib/spwindow.h"

#include "tests/support/screen_fixture.h"

namespace lib {
namespace {

// The code page 437 frame characters of the standard block.
const std::string kTL = "\xC9", kTR = "\xBB", kBL = "\xC8", kBR = "\xBC", kH = "\xCD", kV = "\xBA",
                  kJoint2 = "\xB9", kJoint4 = "\xCC", kV2 = "\xB3", kJoint6 = "\xD1",
                  kJoint8 = "\xCF", kJoint10 = "\xD8";

// A count of zero or less gives an empty string.
std::string Times(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}
// n must not be negative: the cast would turn it into a huge size and the string constructor would
// throw.
std::string Blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// An expected row: blanks with texts placed at 1-based columns, trailing blanks removed as
// ScreenTest::Row gives them.
std::string Placed(std::initializer_list<std::pair<int, std::string>> texts) {
  // The row starts wider than the screen so that a text running past column 80 can be placed whole
  // and then cut by the resize, as the drawing routines cut it.
  std::string row(200, ' ');
  for (const auto& [column, text] : texts) {
    // Replaces as many characters as the text has, so the other columns keep their places; a later
    // text overwrites an earlier one where they overlap.
    row.replace(static_cast<std::size_t>(column - 1), text.size(), text);
  }
  row.resize(80);
  // On an all-blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole row is
  // erased and an empty string results.
  row.erase(row.find_last_not_of(' ') + 1);
  return row;
}

// Background in the high four bits, foreground in the low four: Attr(14, 4) is 0x4E. A foreground
// above 15 would spill into the background bits.
uint8_t Attr(int foreground, int background) {
  return static_cast<uint8_t>((background << 4) | foreground);
}

class Windows : public testing_support::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // Drawing that passes no background keeps the current one, so the console has to start on
    // ColourBackground for FrameAttr and TextAttr to match.
    platform::TheConsole().Colour(Common().ColourText, Common().ColourBackground);
  }
  uint8_t FrameAttr() const { return Attr(Common().ColourFrame, Common().ColourBackground); }
  uint8_t TextAttr() const { return Attr(Common().ColourText, Common().ColourBackground); }
  // Highlight1 is the foreground and Highlight2 the background of the same highlight.
  uint8_t HighlightAttr() const {
    return Attr(Common().ColourHighlight1, Common().ColourHighlight2);
  }
  // Every cell of the screen but those of rows first..last is as it was.
  static void ExpectOnlyRowsChanged(const platform::ScreenState& before, int first, int last) {
    // before has to be a copy taken ahead of the drawing, as the callers do, or there would be
    // nothing to compare against.
    const auto& now = platform::TheConsole().State();
    for (int row = 1; row <= 25; ++row) {
      // Rows first to last are skipped, not checked; the calling test has to compare them itself.
      if (row >= first && row <= last) continue;
      for (int column = 1; column <= 80; ++column) {
        const std::size_t i = static_cast<std::size_t>((row - 1) * 80 + column - 1);
        // A failing ASSERT leaves only this helper, at the first differing cell, so one stray
        // change does not report up to 2000 cells; the calling test goes on.
        ASSERT_EQ(now.cells[i], before.cells[i]) << "row " << row << " column " << column;
      }
    }
  }
  static void Fill(char c) {
    auto& console = platform::TheConsole();
    for (int row = 1; row <= 25; ++row) {
      for (int column = 1; column <= 80; ++column) {
        console.PutCell(row, column, platform::Cell{static_cast<uint8_t>(c), 0x07});
      }
    }
  }
};

// --- Saving and restoring areas ---

TEST_F(Windows, FullScreenSaveHolds4004BytesWithWidthAndHeightFirst) {
  auto& console = platform::TheConsole();
  console.PutCell(1, 1, platform::Cell{'A', 0x1E});
  console.PutCell(25, 80, platform::Cell{'Z', 0x4F});
  std::string buffer;
  SaveScreenArea(1, 1, 25, 80, buffer);
  // 2 x 80 x 25 + 4 = 4004.
  ASSERT_EQ(buffer.size(), 4004u);
  EXPECT_EQ(buffer[0], 79);
  EXPECT_EQ(buffer[1], 24);
  EXPECT_EQ(buffer.substr(2, 2), "A\x1E");
  // The last of the 2000 cells starts at 2 + 2 x 1999 = 4000; the two spare bytes follow at 4002.
  EXPECT_EQ(buffer.substr(4000, 2), "Z\x4F");
}

TEST_F(Windows, SaveOutsideTheScreenLeavesTheBufferAsItWas) {
  struct Case {
    int16_t top, left, bottom, right;
  };
  // Four cases put one edge just off the screen; the last has its bottom row above its top row.
  for (const Case& c : {Case{0, 1, 5, 5}, Case{1, 0, 5, 5}, Case{1, 1, 26, 5}, Case{1, 1, 5, 81},
                        Case{5, 1, 4, 5}}) {
    std::string buffer = "old";
    SaveScreenArea(c.top, c.left, c.bottom, c.right, buffer);
    EXPECT_EQ(buffer, "old") << c.top << "," << c.left << "," << c.bottom << "," << c.right;
  }
}

TEST_F(Windows, RestorePutsCellsBackAndKeepsCursorAndColours) {
  auto& console = platform::TheConsole();
  console.Locate(5, 10);
  console.Colour(14, 4);
  console.Print("window");
  std::string buffer;
  SaveScreenArea(5, 10, 6, 15, buffer);
  // Six columns by two rows: 24 bytes of cells and 4 more.
  ASSERT_EQ(buffer.size(), 2u * 6 * 2 + 4);
  const platform::ScreenState saved = console.State();
  console.Colour(2, 0);
  console.Locate(5, 10);
  console.Print("xxxxxxxxxxxxxxxxxxxxxxx");
  // Moves the cursor away from the area, so a restore that left it at the window would be noticed.
  console.Locate(20, 3);
  RestoreScreenArea(5, 10, buffer);
  // The 23 x's covered columns 10 to 32 but the saved area ends at column 15, so 17 of them stay.
  EXPECT_EQ(Row(5), Placed({{10, "window" + std::string(17, 'x')}}));
  EXPECT_EQ(CellAt(5, 10).attribute, Attr(14, 4));
  // The area's bottom right cell, row 6 column 15, is at index 5 x 80 + 14 in the row-by-row cell
  // list.
  EXPECT_EQ(CellAt(6, 15), saved.cells[5 * 80 + 14]);
  EXPECT_EQ(console.CursorRow(), 20);
  EXPECT_EQ(console.CursorColumn(), 3);
  EXPECT_EQ(console.Foreground(), 2);
  EXPECT_EQ(console.Background(), 0);
}

TEST_F(Windows, RestoreOutsideTheScreenWritesNothing) {
  Fill('.');
  const platform::ScreenState before = platform::TheConsole().State();
  // The two leading ones mean 2 x 2 cells. From row 0 or column 0 half of them would still land on
  // the screen, yet nothing may be written: a start corner off the screen cancels the whole
  // restore.
  const std::string buffer = std::string("\x01\x01", 2) + "abcdefgh" + "  ";
  struct Case {
    int16_t top, left;
  };
  for (const Case& c : {Case{0, 1}, Case{26, 1}, Case{1, 0}, Case{1, 81}}) {
    RestoreScreenArea(c.top, c.left, buffer);
    EXPECT_EQ(platform::TheConsole().State(), before) << c.top << "," << c.left;
  }
}

TEST_F(Windows, AreaRestoredNearAnEdgeIsClippedToTheScreen) {
  Fill('.');
  auto& console = platform::TheConsole();
  console.Locate(1, 1);
  console.Print("abcde");
  console.Locate(2, 1);
  console.Print("fghij");
  console.Locate(3, 1);
  console.Print("klmno");
  std::string buffer;
  SaveScreenArea(1, 1, 3, 5, buffer);
  Fill('.');
  const platform::ScreenState before = console.State();
  RestoreScreenArea(24, 78, buffer);
  // Columns 78 to 80 take three of the five saved columns, and rows 24 and 25 take two of the
  // three saved rows, so "klmno" does not appear.
  EXPECT_EQ(Row(24), std::string(77, '.') + "abc");
  EXPECT_EQ(Row(25), std::string(77, '.') + "fgh");
  // Nothing wrapped onto another row or the top of the screen.
  ExpectOnlyRowsChanged(before, 24, 25);
}

TEST_F(Windows, ShortOrDamagedBufferRestoresOnlyTheCellsItHolds) {
  Fill('.');
  const platform::ScreenState before = platform::TheConsole().State();
  // Claims 80 x 25 cells but holds three.
  RestoreScreenArea(10, 1,
                    std::string("\x4F\x18", 2) +
                        "a\x07"
                        "b\x07"
                        "c\x07");
  EXPECT_EQ(Row(10), "abc" + std::string(77, '.'));
  ExpectOnlyRowsChanged(before, 10, 10);
  // One byte gives a width but no height, and the empty buffer gives neither; both must leave the
  // row as it is.
  RestoreScreenArea(10, 1, std::string("\x01", 1));
  RestoreScreenArea(10, 1, "");
  EXPECT_EQ(Row(10), "abc" + std::string(77, '.'));
}

// --- Frames and boxes ---

TEST_F(Windows, BorderWithNoInnerRowsIsATopAndABottomLine) {
  DrawBorder(3, 0);
  // 77 lines and two corners make 79 columns; column 80 stays outside the frame.
  EXPECT_EQ(Row(3), kTL + Times(kH, 77) + kTR);
  EXPECT_EQ(Row(4), kBL + Times(kH, 77) + kBR);
  EXPECT_EQ(Row(5), "");
  EXPECT_EQ(CellAt(3, 1).attribute, FrameAttr());
  EXPECT_EQ(platform::TheConsole().Foreground(), Common().ColourText);
}

TEST_F(Windows, BorderInnerRowsAreBlankBetweenVerticals) {
  Fill('.');
  DrawBorder(2, 2);
  EXPECT_EQ(Row(1), std::string(80, '.'));
  EXPECT_EQ(Row(2), kTL + Times(kH, 77) + kTR + ".");
  EXPECT_EQ(Row(3), kV + Blanks(77) + kV + ".");
  EXPECT_EQ(Row(4), kV + Blanks(77) + kV + ".");
  EXPECT_EQ(Row(5), kBL + Times(kH, 77) + kBR + ".");
  EXPECT_EQ(Row(6), std::string(80, '.'));
}

TEST_F(Windows, BorderRunningPastRow25IsCutNeverPulledOntoTheLastRow) {
  DrawBorder(24, 3);
  // The frame would reach row 24 + 3 + 1 = 28, so row 25 shows the first inner row and the bottom
  // line is dropped.
  EXPECT_EQ(Row(24), kTL + Times(kH, 77) + kTR);
  EXPECT_EQ(Row(25), kV + Blanks(77) + kV);
  EXPECT_EQ(Row(1), "");
}

TEST_F(Windows, FrameUsesOnlyTheFirstCharacterOfEachFrameText) {
  Common().Frame1TopLeft = "+-";
  Common().Frame1Horizontal = "=~";
  DrawBorder(1, 0);
  EXPECT_EQ(Row(1), "+" + std::string(77, '=') + kTR);
}

TEST_F(Windows, BoxWidthOutsideOneTo78BecomesTheFullWidth) {
  struct Case {
    int16_t width;
    int16_t drawn;
  };
  for (const Case& c :
       {Case{0, 78}, Case{-3, 78}, Case{79, 78}, Case{78, 78}, Case{1, 1}, Case{20, 20}}) {
    // Without clearing, a narrow box would be compared on a row that still shows the wider box of
    // the round before.
    platform::TheConsole().Cls();
    platform::TheConsole().Locate(17, 33);
    // DrawBox writes the corrected width back, so it needs a variable of its own and not the const
    // case.
    int16_t width = c.width;
    DrawBox(5, 1, width);
    EXPECT_EQ(width, c.drawn);
    EXPECT_EQ(Row(5), kTL + Times(kH, c.drawn) + kTR) << c.width;
    EXPECT_EQ(Row(6), kV + Blanks(c.drawn) + kV) << c.width;
    EXPECT_EQ(Row(7), kBL + Times(kH, c.drawn) + kBR) << c.width;
    EXPECT_EQ(platform::TheConsole().CursorRow(), 17);
    EXPECT_EQ(platform::TheConsole().CursorColumn(), 33);
    EXPECT_EQ(platform::TheConsole().Foreground(), Common().ColourText);
  }
}

// --- Question screen ---

TEST_F(Windows, QuestionScreenFramesTitleAndLabelsAndGivesAnswerColumns) {
  Fill('.');
  // -7 cannot be an answer column, so an entry that still holds it was not written.
  std::vector<int16_t> answers = {-7, -7, -7};
  DrawQuestionScreen("Customer Listing", 3, {"Starting code", "", "Ending code"}, answers);
  // 58 lines, the 16-character title with its two blanks and one closing line fill the 77 columns
  // between the corners.
  EXPECT_EQ(Row(1), kTL + Times(kH, 58) + " Customer Listing " + kH + kTR);
  EXPECT_EQ(Row(2), kV + Blanks(77) + kV);
  EXPECT_EQ(Row(3), Placed({{1, kV}, {5, "Starting code?"}, {79, kV}}));
  // The empty label draws no "?" but still uses up its row, so the third label is on row 5.
  EXPECT_EQ(Row(4), kV + Blanks(77) + kV);
  EXPECT_EQ(Row(5), Placed({{1, kV}, {5, "Ending code?"}, {79, kV}}));
  for (int row = 6; row <= 21; ++row) EXPECT_EQ(Row(row), kV + Blanks(77) + kV) << row;
  EXPECT_EQ(Row(22), kBL + Times(kH, 77) + kBR);
  for (int row = 23; row <= 25; ++row) EXPECT_EQ(Row(row), "") << row;
  // 13 characters in columns 5 to 17, "?" at 18, a blank at 19.
  EXPECT_EQ(answers, (std::vector<int16_t>{20, -7, 18}));

  EXPECT_EQ(CellAt(1, 1).attribute, FrameAttr());
  EXPECT_EQ(CellAt(1, 61).attribute, TextAttr());  // the title
  EXPECT_EQ(CellAt(1, 78).attribute, FrameAttr());
  EXPECT_EQ(CellAt(3, 5).attribute, TextAttr());
  EXPECT_EQ(CellAt(3, 79).attribute, FrameAttr());
  EXPECT_EQ(platform::TheConsole().BorderColour(), Common().ColourBorder);
  EXPECT_EQ(platform::TheConsole().CurrentAttribute(), TextAttr());
}

TEST_F(Windows, QuestionScreenKeepsItsFrameWithTooManyLabelsOrALongTitle) {
  std::vector<std::string> labels(21, "Label");
  std::vector<int16_t> answers;
  DrawQuestionScreen(std::string(90, 'T'), 21, labels, answers);
  // 74 characters, two blanks and the closing line take all 77 inner columns, which is why a title
  // is cut at 74.
  EXPECT_EQ(Row(1), kTL + " " + std::string(74, 'T') + " " + kH + kTR);
  EXPECT_EQ(Row(21), Placed({{1, kV}, {5, "Label?"}, {79, kV}}));
  EXPECT_EQ(Row(22), kBL + Times(kH, 77) + kBR);
  // The list grows only to the labels drawn, on rows 3 to 21, not to the count of 21.
  ASSERT_EQ(answers.size(), 19u);
  // "Label" fills columns 5 to 9, "?" is at 10 and the answer two places later at 12.
  EXPECT_EQ(answers[18], 12);
}

// --- Heading line and grids ---

TEST_F(Windows, OneHeadingEndsAtColumn77InTheHighlightColours) {
  std::vector<int16_t> head_columns = {5, 5};
  std::vector<std::string> column_heads = {"Code"};
  platform::TheConsole().Locate(2, 1);
  DrawGridBody(4, 1, 1, {"Customer"}, 1, column_heads, {6}, head_columns);
  // Eight characters from 70 to 77, with a highlighted blank on each side at 69 and 78.
  EXPECT_EQ(Row(2), Placed({{70, "Customer"}}));
  EXPECT_EQ(CellAt(2, 69).attribute, HighlightAttr());
  EXPECT_EQ(CellAt(2, 78).attribute, HighlightAttr());
  // The column after the blank that follows the heading; later columns untouched.
  EXPECT_EQ(head_columns, (std::vector<int16_t>{79, 5}));
}

TEST_F(Windows, SeveralHeadingsSpreadWithPlaceholdersInTheGridBody) {
  std::vector<int16_t> head_columns;
  std::vector<std::string> column_heads = {"Code"};
  platform::TheConsole().Locate(2, 1);
  // total = 14 + 5 + 7 = 26, gap = (77 - 26) / 2 = 25.
  DrawGridBody(4, 1, 3, {"Code  ABC123", "+++", "Total"}, 1, column_heads, {6}, head_columns);
  // The first heading with its blanks fills columns 2 to 15, the gap 16 to 40 and the placeholder
  // 41 to 45. The last heading is set to end at column 77, which takes up the column lost when 51
  // / 2 is rounded down.
  EXPECT_EQ(Row(2), Placed({{3, "Code  ABC123"}, {73, "Total"}}));
  EXPECT_EQ(CellAt(2, 1).attribute, TextAttr());
  EXPECT_EQ(CellAt(2, 2).attribute, HighlightAttr());
  EXPECT_EQ(CellAt(2, 15).attribute, HighlightAttr());
  EXPECT_EQ(CellAt(2, 16).attribute, TextAttr());
  // The placeholder is blanks in the text colours.
  EXPECT_EQ(CellAt(2, 42).attribute, TextAttr());
  EXPECT_EQ(CellAt(2, 72).attribute, HighlightAttr());
  // The second blank of "Code  ABC123"'s pair; after the placeholder; after "Total ".
  EXPECT_EQ(head_columns, (std::vector<int16_t>{8, 46, 79}));
}

TEST_F(Windows, HeadingLineStaysOnItsRowFromALateCursorColumn) {
  std::vector<int16_t> head_columns;
  std::vector<std::string> column_heads = {"Code"};
  platform::TheConsole().Locate(2, 50);
  // total = 12, gap = 32: the gap after "AB" runs past column 80 and "CD" falls off the row.
  DrawGridBody(4, 1, 3, {"AB", "CD", "EF"}, 1, column_heads, {6}, head_columns);
  // "AB" with its blanks ends at 54 and the gap runs from 55 to 86, which would put "CD" at 88.
  // "EF" keeps its place because it is set from the right edge, not from the cursor.
  EXPECT_EQ(Row(2), Placed({{52, "AB"}, {76, "EF"}}));
  EXPECT_EQ(Row(3), "");
  // The column for "CD" is still reported, as 91, although it lies off the screen.
  EXPECT_EQ(head_columns, (std::vector<int16_t>{55, 91, 79}));
}

TEST_F(Windows, HalfGridHeadingsCountTheirLengthsAlone) {
  std::vector<int16_t> head_columns;
  platform::TheConsole().Locate(1, 1);
  // total = 6, gap = (77 - 6) / 2 = 35.
  DrawHalfGrid(3, 20, 3, {"AB", "CD", "EF"}, 0, {}, head_columns);
  // The blanks around each heading are left out of the total here; DrawGridBody would count 12 for
  // these texts and use a gap of 32. The gap of 35 runs from 6 to 40, the blank is at 41 and "CD"
  // starts at 42.
  EXPECT_EQ(Row(1), Placed({{3, "AB"}, {42, "CD"}, {76, "EF"}}));
  EXPECT_EQ(head_columns, (std::vector<int16_t>{6, 45, 79}));
  // Frames after a heading are not drawn on the highlight background.
  EXPECT_EQ(CellAt(3, 1).attribute, FrameAttr());
}

TEST_F(Windows, GridBodyIsCentredHalvesToEvenWithSpreadColumnHeads) {
  std::vector<int16_t> head_columns;
  std::vector<std::string> column_heads = {"Code", "Name", "Qty"};
  // total = 7 + 11 + 5 = 23; (78 - 23) / 2 + 1 = 28.5 gives column 28.
  DrawGridBody(5, 2, 0, {}, 3, column_heads, {6, 10, 4}, head_columns);
  EXPECT_EQ(Row(4), "");
  EXPECT_EQ(
      Row(5),
      Placed({{28, kTL + Times(kH, 6) + kJoint6 + Times(kH, 10) + kJoint6 + Times(kH, 4) + kTR}}));
  // "Name" is shorter than half of 10: spread to 7, (10 - 7) / 2 = 1.5 gives 2 blanks before;
  // "Qty": (4 - 3) / 2 = 0.5 gives none.
  EXPECT_EQ(Row(6), Placed({{28, kV + " Code " + kV2 + "  N a m e " + kV2 + "Qty " + kV}}));
  EXPECT_EQ(Row(7), Placed({{28, kJoint4 + Times(kH, 6) + kJoint10 + Times(kH, 10) + kJoint10 +
                                     Times(kH, 4) + kJoint2}}));
  const std::string body = kV + Blanks(6) + kV2 + Blanks(10) + kV2 + Blanks(4) + kV;
  // Top line, heads and divider come first, so the body starts three rows below top_row and the
  // grid takes body_rows + 4 rows.
  EXPECT_EQ(Row(8), Placed({{28, body}}));
  EXPECT_EQ(Row(9), Placed({{28, body}}));
  EXPECT_EQ(
      Row(10),
      Placed({{28, kBL + Times(kH, 6) + kJoint8 + Times(kH, 10) + kJoint8 + Times(kH, 4) + kBR}}));
  EXPECT_EQ(Row(11), "");
  // "Code" has 4 characters, not less than half of 6, and "Qty" 3 against half of 4, so only
  // "Name" is changed in the caller's list.
  EXPECT_EQ(column_heads, (std::vector<std::string>{"Code", "N a m e", "Qty"}));
  EXPECT_TRUE(head_columns.empty());

  EXPECT_EQ(CellAt(5, 28).attribute, FrameAttr());
  EXPECT_EQ(CellAt(6, 28).attribute, FrameAttr());
  // The highlight covers the column's full width, blanks included, and stops at the divider in
  // column 35.
  EXPECT_EQ(CellAt(6, 29).attribute, HighlightAttr());
  EXPECT_EQ(CellAt(6, 35).attribute, FrameAttr());
  EXPECT_EQ(CellAt(6, 36).attribute, HighlightAttr());
  EXPECT_EQ(platform::TheConsole().CurrentAttribute(), TextAttr());
}

TEST_F(Windows, GridWiderThan78StartsAtColumn1AndIsCutAtTheEdge) {
  std::vector<int16_t> head_columns;
  std::vector<std::string> column_heads = {"First", "Second", "Third head is too long"};
  DrawGridBody(20, 1, 0, {}, 3, column_heads, {30, 30, 16}, head_columns);
  // 1 + 31 + 31 + 17 = 80 columns: exactly the row, the last corner in column 80.
  EXPECT_EQ(Row(20), kTL + Times(kH, 30) + kJoint6 + Times(kH, 30) + kJoint6 + Times(kH, 16) + kTR);
  // Index 62 is column 63, the second divider: 1 + 31 + 31. The head is cut to its column's 16
  // places.
  EXPECT_EQ(Row(21).substr(62), kV2 + "Third head is to" + kV);
  platform::TheConsole().Cls();
  DrawGridBody(20, 1, 0, {}, 3, column_heads, {30, 30, 30}, head_columns);
  // This grid would need 94 columns; the third column starts at 64, so 17 of its 30 places fit and
  // the right corner is lost.
  EXPECT_EQ(Row(20), kTL + Times(kH, 30) + kJoint6 + Times(kH, 30) + kJoint6 + Times(kH, 17));
  EXPECT_EQ(Row(24), kBL + Times(kH, 30) + kJoint8 + Times(kH, 30) + kJoint8 + Times(kH, 17));
  // Nothing wrapped onto the following rows.
  EXPECT_EQ(Row(25), "");
  EXPECT_EQ(Row(1), "");
}

TEST_F(Windows, HalfGridLabelsLeftOfTheDividerAndBlankValuesRight) {
  Fill('.');
  std::vector<int16_t> head_columns;
  DrawHalfGrid(5, 20, 0, {}, 2, {"Name", "A label that is far too long"}, head_columns);
  // 20 columns, the divider and 56 more make up the 77 inside the frame.
  EXPECT_EQ(Row(5), kTL + Times(kH, 20) + kJoint6 + Times(kH, 56) + kTR + ".");
  EXPECT_EQ(Row(6), kV + " Name" + Blanks(15) + kV2 + Blanks(56) + kV + ".");
  // One blank comes first, which leaves 19 of the 20 places for the label.
  EXPECT_EQ(Row(7), kV + " A label that is far" + kV2 + Blanks(56) + kV + ".");
  EXPECT_EQ(Row(8), kBL + Times(kH, 20) + kJoint8 + Times(kH, 56) + kBR + ".");
  EXPECT_EQ(Row(9), std::string(80, '.'));
  EXPECT_EQ(CellAt(6, 3).attribute, TextAttr());
  EXPECT_EQ(CellAt(6, 22).attribute, FrameAttr());
  EXPECT_EQ(platform::TheConsole().Foreground(), Common().ColourText);
}

}  // namespace
}  // namespace lib
