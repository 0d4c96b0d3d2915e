/*
 * Drives the menu window with scripted keys and compares the screen cells, the returned key and
 * choice, the bell count and the common block with values worked out by hand. A test first fills
 * the common block and the screen, then queues its keys, then runs the window to its end or until
 * the script is used up, which freezes the screen for inspection. The window tests share the
 * console and the common block through the fixture, so a second run within one test has to tear
 * down and set up again. The hint, division list, tax rate and date probe functions are called
 * directly, on a block local to the test.
 */
#include "lib/spmenu.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "lib/spdate.h"
#include "lib/sysparam.h"
#include "lib/sysparam_fixture.h"
#include "tests/support/screen_fixture.h"

namespace lib {
namespace {

namespace k = platform::keys;

using fixtures::CalendarYearBytes;

// Builds one whole division record. The centre's name is derived from its code ("01" gives "Centre
// 01"), so a test gives only the fields it checks.
std::string DivisionEntry(const std::string& code, const std::string& name, float rate1,
                          float rate2, const std::string& centre) {
  return fixtures::DivisionBytes(code, name, rate1, rate2, centre, "Centre " + centre);
}

// Packs a colour pair into one screen attribute: the foreground in the low four bits, the
// background from bit 4 up. Attribute(15, 1) is 15 + 16 = 31, and Attribute(0, 7), the highlight,
// is 112.
uint8_t Attribute(int foreground, int background) {
  return static_cast<uint8_t>(foreground | (background << 4));
}

std::vector<std::string> ThreeActions() {
  return {"Change terms", "Change customer types", "Change salesreps"};
}

// The number is part of the text, so the tenth action is one character longer (40) than the other
// nine (39) and alone sets the window's width.
std::vector<std::string> TenActions() {
  std::vector<std::string> actions;
  for (int i = 1; i <= 10; ++i) {
    actions.push_back("Action number " + std::to_string(i) + " of the ten long actions");
  }
  return actions;
}

// The helpers write to the same common block and console that MenuWindow works on, so they have to
// be called before Run or RunUntilKeysRunOut. Rows and columns are counted from 1, as on the
// screen.
class MenuWindowTest : public testing_support::ScreenTest {
 protected:
  struct Outcome {
    std::string key;
    std::string choice;
  };

  // Takes its arguments by value because the window writes to its parameters; the caller's list
  // and choice stay as they were.
  Outcome Run(std::vector<std::string> actions, std::string choice = "",
              const std::string& title = "Set-up") {
    int16_t count = static_cast<int16_t>(actions.size());
    // The key starts as "junk" so that a window which forgot to set it, on a choice or on leaving,
    // would be noticed.
    Outcome out{"junk", std::move(choice)};
    MenuWindow(count, title, actions, out.key, out.choice);
    // A key left in the script means the window ended earlier than the test meant. The opposite
    // case, too few keys, ends in the KeyScriptExhausted exception and fails the test as well.
    EXPECT_TRUE(KeysUsedUp());
    return out;
  }
  // Runs the window until its key script runs out, to look at the screen at that moment.
  void RunUntilKeysRunOut(std::vector<std::string> actions, std::string choice = "",
                          const std::string& title = "Set-up") {
    int16_t count = static_cast<int16_t>(actions.size());
    std::string key;
    // The exception breaks off the wait for the next key, so the screen stays as the user would
    // see it then. A script that lets the window return normally fails here.
    EXPECT_THROW(MenuWindow(count, title, actions, key, choice), platform::KeyScriptExhausted);
  }
  // Reads count cells from one row with their blanks kept, unlike Row, whose expected texts end at
  // the last visible character. The column is 1-based, hence the step back by one for substr.
  static std::string Cells(int row, int column, int count) {
    return RowRaw(row).substr(static_cast<size_t>(column - 1), static_cast<size_t>(count));
  }
  // A run of one screen character given by its code. The frame and shadow codes lie above 127, so
  // they are cast to char and compared as raw bytes.
  static std::string Repeat(int code, int count) {
    return std::string(static_cast<size_t>(count), static_cast<char>(code));
  }
  // Puts text on the screen before the window opens, in the part of the caller.
  static void Write(int row, int column, const std::string& text) {
    auto& console = platform::TheConsole();
    console.Locate(row, column);
    console.Print(text);
  }

  // Three calendar years of twelve periods, numbered straight through: January 1992 is period 13
  // and December 1993 is period 36, the last one.
  void SetUpFiscalYears() {
    Common().FiscalYear1 = CalendarYearBytes(91);
    Common().FiscalYear2 = CalendarYearBytes(92);
    Common().FiscalYear3 = CalendarYearBytes(93);
  }
  // Two divisions in record order 02, 01, 02, 02: division 01 has one profit centre, 02 has
  // three (01, 03, 02 in record order).
  void SetUpDivisions() {
    CommonBlock& c = Common();
    c.DivisionList[1] = DivisionEntry("02", "North", 0.07f, 0.123456f, "01");
    c.DivisionList[2] = DivisionEntry("01", "Head Office", 0.05f, 0.06f, "01");
    // Name and rates differ on purpose from the first "02" record. Choosing centre 03 must still
    // give "North" and 0.07, which shows that they come from the division's first record and not
    // from that of the chosen centre.
    c.DivisionList[3] = DivisionEntry("02", "North again", 0.5f, 0.5f, "03");
    c.DivisionList[4] = DivisionEntry("02", "North", 0.5f, 0.5f, "02");
    c.DivisionCount = 4;
    // The current values agree with record 2, the only one of division 01. ExpectDivisionUnchanged
    // repeats them, so the two have to be changed together.
    c.CurrentDivision = "01";
    c.CurrentProfitCentre = "01";
    c.CurrentDivisionName = "Head Office";
    c.TaxRate1 = 0.05f;
    c.TaxRate2 = 0.06f;
  }
  // The division the block holds: codes, name and the two tax rates.
  static void ExpectDivision(const std::string& division, const std::string& centre,
                             const std::string& name, float rate1, float rate2) {
    const CommonBlock& c = Common();
    EXPECT_EQ(c.CurrentDivision, division);
    EXPECT_EQ(c.CurrentProfitCentre, centre);
    EXPECT_EQ(c.CurrentDivisionName, name);
    // The rates are floats that went through rounding, so they are compared with a tolerance of a
    // few last-place units and not bit by bit.
    EXPECT_FLOAT_EQ(c.TaxRate1, rate1);
    EXPECT_FLOAT_EQ(c.TaxRate2, rate2);
  }
  void ExpectDivisionUnchanged() const { ExpectDivision("01", "01", "Head Office", 0.05f, 0.06f); }
};

// --- Geometry ---------------------------------------------------------------------------------

TEST_F(MenuWindowTest, ThreeActionsDrawTheNarrowestWindowAboveRowTwenty) {
  RunUntilKeysRunOut(ThreeActions());
  // Longest text 21 + 13 = 34, widened to 37: left 39, frame from column 38 to 76.
  EXPECT_EQ(Cells(8, 38, 39), Repeat(201, 1) + Repeat(205, 37) + Repeat(187, 1));
  // The row above the frame has to stay blank, which fixes the top edge at row 8. The bottom edge
  // stands on row 20 here and with ten actions, and the top moves with the count: 11 - 3 = 8, 11 -
  // 10 = 1.
  EXPECT_EQ(Cells(7, 38, 39), std::string(39, ' '));
  for (int row = 9; row <= 19; ++row) {
    EXPECT_EQ(Cells(row, 38, 1), Repeat(186, 1)) << row;
    EXPECT_EQ(Cells(row, 76, 1), Repeat(186, 1)) << row;
  }
  EXPECT_EQ(Cells(20, 38, 39), Repeat(200, 1) + Repeat(205, 37) + Repeat(188, 1));
  EXPECT_EQ(CellAt(8, 38).attribute, Attribute(11, 1));
  // Shadow: column 77 from row 9 to 20, row 21 from column 40 to 77, on black.
  EXPECT_EQ(Cells(8, 77, 1), " ");
  for (int row = 9; row <= 20; ++row) EXPECT_EQ(Cells(row, 77, 1), Repeat(176, 1)) << row;
  // The blanks at both ends fix the length of the shadow: it begins two columns to the right of
  // the frame's left edge (38 + 2 = 40) and ends one past its right edge (76 + 1 = 77).
  EXPECT_EQ(Cells(21, 39, 40), " " + Repeat(176, 38) + " ");
  EXPECT_EQ(CellAt(21, 40).attribute, Attribute(12, 0));
  // The title: 39 + 37 / 2 - 6 / 2 = 54.5, halves to even: column 54.
  EXPECT_EQ(Cells(10, 53, 8), " Set-up ");
  EXPECT_EQ(Cells(12, 41, 17), "Would you like to");
  EXPECT_EQ(Cells(14, 44, 18), " 1.  Change terms?");
  EXPECT_EQ(Cells(15, 44, 27), " 2.  Change customer types?");
  EXPECT_EQ(Cells(16, 44, 22), " 3.  Change salesreps?");
  EXPECT_EQ(Cells(18, 41, 32), "Enter number of desired action: ");
  // The first action is highlighted, the others are in the text colours.
  EXPECT_EQ(CellAt(14, 44).attribute, Attribute(0, 7));
  // Column 61 is the question mark (44 + 18 - 1), so the highlight covers the whole text of the
  // action.
  EXPECT_EQ(CellAt(14, 61).attribute, Attribute(0, 7));
  EXPECT_EQ(CellAt(15, 44).attribute, Attribute(15, 1));
  // The cursor waits right after the prompt: column 41 plus its 32 characters is 73.
  EXPECT_EQ(platform::TheConsole().CursorRow(), 18);
  EXPECT_EQ(platform::TheConsole().CursorColumn(), 73);
}

TEST_F(MenuWindowTest, TenActionsStartOnRowOneAndWidenWithTheLongestText) {
  const std::vector<std::string> actions = TenActions();
  RunUntilKeysRunOut(actions, "", "Housekeeping");
  // "Action number 10 of the ten long actions" is 40 long: w 53, left 23, frame 22 to 76.
  EXPECT_EQ(Cells(1, 22, 55), Repeat(201, 1) + Repeat(205, 53) + Repeat(187, 1));
  EXPECT_EQ(Cells(2, 22, 1), Repeat(186, 1));
  EXPECT_EQ(Cells(20, 22, 55), Repeat(200, 1) + Repeat(205, 53) + Repeat(188, 1));
  EXPECT_EQ(Cells(1, 77, 1), " ");
  EXPECT_EQ(Cells(2, 77, 1), Repeat(176, 1));
  EXPECT_EQ(Cells(21, 24, 54), Repeat(176, 54));
  EXPECT_EQ(Cells(21, 23, 1), " ");
  // Title: 23 + 26.5 - 6 = 43.5, halves to even: column 44.
  EXPECT_EQ(Cells(3, 43, 14), " Housekeeping ");
  EXPECT_EQ(Cells(5, 25, 17), "Would you like to");
  EXPECT_EQ(Cells(7, 28, 11), " 1.  Action");
  EXPECT_EQ(Cells(15, 28, 11), " 9.  Action");
  // The tenth action is labelled 0, the digit that picks it. The width is 5 for the label, 40 for
  // the text and 1 for the question mark.
  EXPECT_EQ(Cells(16, 28, 46), " 0.  " + actions[9] + "?");
  EXPECT_EQ(Cells(18, 25, 32), "Enter number of desired action: ");
}

// With three actions the window and its shadow take rows 8 to 21, so none of the four rows written
// here lies under it. What disappears was cleared on purpose and not painted over.
TEST_F(MenuWindowTest, LeftoverProgressMessagesAreClearedAndOtherRowsKept) {
  Write(1, 10, "Reading data. Please wait ...");
  Write(23, 5, "Relinking records");
  // Row 24 is one of the rows looked at, so this text survives because it is no progress message,
  // not because of its place.
  Write(24, 5, "Clear any entry, press <enter> for all.");
  Write(22, 5, "Printing is the caller's");
  RunUntilKeysRunOut(ThreeActions());
  EXPECT_EQ(Row(1), "");
  EXPECT_EQ(Row(23), "");
  EXPECT_EQ(Row(24), "    Clear any entry, press <enter> for all.");
  EXPECT_EQ(Row(22), "    Printing is the caller's");  // only rows 1, 23 and 24 are looked at
}

// Column 50 lies inside the text of each of the three actions, so one cell per row is enough to
// tell the highlight from the text colours.
TEST_F(MenuWindowTest, MovingTheHighlightRedrawsBothActions) {
  Keys({k::kDown});
  RunUntilKeysRunOut(ThreeActions());
  EXPECT_EQ(CellAt(14, 50).attribute, Attribute(15, 1));
  EXPECT_EQ(CellAt(15, 50).attribute, Attribute(0, 7));
}

TEST_F(MenuWindowTest, ChoiceGivenOnEntryIsHighlighted) {
  RunUntilKeysRunOut(ThreeActions(), "3");
  EXPECT_EQ(CellAt(16, 50).attribute, Attribute(0, 7));
  EXPECT_EQ(CellAt(14, 50).attribute, Attribute(15, 1));
}

// --- Keys --------------------------------------------------------------------------------------

struct KeyCase {
  // Shown by SCOPED_TRACE when a row of the table fails.
  const char* name;
  // Only 10 selects the long list; any other value gives the three actions.
  int actions;
  std::string choice_in;
  std::vector<std::string> keys;
  std::string choice;
  // True when the window must report the leave key; the choice must then come back exactly as it
  // was given, even a senseless "xy".
  bool left;
  // One bell for each key the window refuses; a refused key neither moves the highlight nor ends
  // the window.
  int bells;
};

TEST_F(MenuWindowTest, KeysChooseMoveAndLeave) {
  const std::vector<KeyCase> cases = {
      {"digit", 3, "", {"2"}, "2", false, 0},
      {"zero is the tenth", 10, "", {"0"}, "10", false, 0},
      {"digit past the count", 3, "", {"4", "0", "3"}, "3", false, 2},
      {"enter takes the first", 3, "", {k::kEnter}, "1", false, 0},
      {"zero choice is the first", 3, "0", {k::kEnter}, "1", false, 0},
      {"choice out of range is the first", 3, "7", {k::kEnter}, "1", false, 0},
      {"choice highlights", 3, "3", {k::kEnter}, "3", false, 0},
      {"up wraps to the last", 3, "", {k::kUp, k::kEnter}, "3", false, 0},
      {"down wraps to the first", 3, "3", {k::kDown, k::kEnter}, "1", false, 0},
      {"down moves", 10, "", {k::kDown, k::kDown, k::kEnter}, "3", false, 0},
      {"end", 10, "", {k::kEnd, k::kEnter}, "10", false, 0},
      {"home", 3, "3", {k::kHome, k::kEnter}, "1", false, 0},
      {"page down chooses", 3, "2", {k::kPageDown}, "2", false, 0},
      {"esc leaves", 3, "2", {k::kEsc}, "2", true, 0},
      {"f10 leaves", 3, "", {k::kF10}, "", true, 0},
      {"page up leaves", 3, "xy", {k::kPageUp}, "xy", true, 0},
      {"master menu", 3, "2", {"M"}, "M", false, 0},
      {"master menu lower case", 3, "", {"m"}, "M", false, 0},
      {"other keys ring", 3, "", {"x", k::kF3, k::kLeft, "1"}, "1", false, 3},
      {"P with one division rings", 3, "", {"P", "p", "2"}, "2", false, 2},
  };
  for (const KeyCase& test : cases) {
    SCOPED_TRACE(test.name);
    // The fixture is set up once per test, not once per table row. Without this reset the screen,
    // the common block and the bell count of one case would run into the next.
    TearDown();
    SetUp();
    // With a single division "P" is no valid key, which the last case of the table relies on.
    Common().DivisionCount = 1;
    Keys(test.keys);
    std::vector<std::string> actions = test.actions == 10 ? TenActions() : ThreeActions();
    const Outcome out = Run(actions, test.choice_in);
    EXPECT_EQ(out.choice, test.choice);
    // Esc, F10 and Page Up are all reported as the same key, so a caller has one value to test
    // for.
    EXPECT_EQ(out.key, test.left ? std::string(k::kF10) : std::string());
    EXPECT_EQ(Bells(), test.bells);
  }
}

// --- Hint ---------------------------------------------------------------------------------------

TEST(MenuHint, NamesTheDivisionChangeOnlyWithSeveralDivisions) {
  CommonBlock block;
  block.DivisionCount = 1;
  // The two trailing blanks belong to the text and count when the hint is centred: 25 characters
  // give column (79 - 25) / 2 + 1 = 28, where 23 would give 29.
  EXPECT_EQ(MenuHint(block), "(M)aster menu.  (D)ate.  ");
  block.DivisionCount = 2;
  block.CountryCode = "U";
  EXPECT_EQ(MenuHint(block), "(M)aster menu.  (D)ate.  (P)rofit center and divsion.  ");
  block.CountryCode = "C";
  EXPECT_EQ(MenuHint(block), "(M)aster menu.  (D)ate.  (P)rofit centre and divsion.  ");
  block.CountryCode = "B";
  EXPECT_EQ(MenuHint(block), "(M)aster menu.  (D)ate.  (P)rofit center and divsion.  ");
}

// --- Date change ---------------------------------------------------------------------------------

TEST_F(MenuWindowTest, DateIsPickedFromTheCalendarAndShownInWordsBesideTheCompany) {
  SetUpFiscalYears();
  Common().AccountingDate = "920115";
  // Starts at a period that does not fit the date, so the 13 expected below has to be worked out
  // anew from the date picked.
  Common().CurrentPeriod = 1;
  Common().CompanyName = "Acme Supplies";
  Write(2, 3, "Acme Supplies");
  Write(22, 1, "caller's row 22");
  // D, one day on in the calendar, Enter; then leave.
  Keys({"d", k::kRight, k::kEnter, k::kEsc});
  const Outcome out = Run(ThreeActions());
  EXPECT_EQ(out.key, std::string(k::kF10));
  EXPECT_EQ(Common().AccountingDate, "920116");
  EXPECT_EQ(Common().CurrentPeriod, 13);
  EXPECT_EQ(Cells(2, 58, 21), "    January 16, 1992 ");
  EXPECT_EQ(CellAt(2, 70).attribute, Attribute(15, 1));
  // The hint, centred: (79 - 25) / 2 + 1 = 28.
  EXPECT_EQ(Row(24), std::string(27, ' ') + "(M)aster menu.  (D)ate.");
  EXPECT_EQ(CellAt(24, 28).attribute, Attribute(14, 1));
  // The calendar put back what it covered.
  EXPECT_EQ(Cells(14, 44, 18), " 1.  Change terms?");
  EXPECT_EQ(Row(22), "caller's row 22");
  EXPECT_EQ(Bells(), 0);
}

// The script ends while the calendar waits for a key, so the prompt and the calendar are both
// still on the screen.
TEST_F(MenuWindowTest, DatePromptStandsOnTheLineWhileTheCalendarIsOpen) {
  SetUpFiscalYears();
  Common().AccountingDate = "920115";
  Keys({"D"});
  RunUntilKeysRunOut(ThreeActions());
  EXPECT_EQ(Cells(24, 23, 28), "What is the accounting date?");
  EXPECT_NE(Row(2).find("January"), std::string::npos);  // the calendar's title line
}

TEST_F(MenuWindowTest, DateIsNotWrittenOnALineThatIsNotTheCompanyLine) {
  SetUpFiscalYears();
  Common().AccountingDate = "920115";
  Common().CompanyName = "Acme Supplies";
  // The company's name alone does not make row 2 the company line: the line characters in columns
  // 26 to 30 mark it as something else. The date is still taken into the common block, but the row
  // is not written to.
  Write(2, 3, "Acme Supplies" + std::string(10, ' ') + Repeat(205, 5));
  Keys({"D", k::kEnter, k::kEsc});
  Run(ThreeActions());
  EXPECT_EQ(Common().AccountingDate, "920115");
  EXPECT_EQ(Row(2).find("January"), std::string::npos);
}

TEST_F(MenuWindowTest, DateOutsideTheFiscalYearsIsRefusedAndTheCalendarOpensAgain) {
  SetUpFiscalYears();
  Common().AccountingDate = "931231";
  // Next month (940101) is outside: refused, the notice waits for space; then back a month to its
  // last day.
  Keys({"D", k::kPageDown, k::kEnter, " ", k::kPageUp, k::kEnter, "1"});
  const Outcome out = Run(ThreeActions());
  EXPECT_EQ(out.choice, "1");
  EXPECT_EQ(Common().AccountingDate, "931231");
  // The date ends as it began and so proves little by itself; the period, the twelfth of the third
  // year (24 + 12), belongs to the date accepted at the second try.
  EXPECT_EQ(Common().CurrentPeriod, 36);
  EXPECT_EQ(Bells(), 1);
}

TEST_F(MenuWindowTest, WithoutFiscalYearsTheDateChangeSaysWhyAndTheUserCanLeave) {
  Common().AccountingDate = "920115";
  Common().CurrentPeriod = 14;
  Write(24, 3, "the caller's hint");
  Keys({"D"});
  RunUntilKeysRunOut(ThreeActions());
  EXPECT_NE(Row(24).find("The fiscal years are not set up. Press <space> to continue."),
            std::string::npos);

  // The first run was broken off with the notice still showing. The second starts from a fresh
  // fixture, so the date, the period and the caller's hint have to be written again.
  TearDown();
  SetUp();
  Common().AccountingDate = "920115";
  Common().CurrentPeriod = 14;
  Write(24, 3, "the caller's hint");
  Keys({"D", " ", k::kEsc});
  const Outcome out = Run(ThreeActions());
  EXPECT_EQ(out.key, std::string(k::kF10));
  EXPECT_EQ(Common().AccountingDate, "920115");
  EXPECT_EQ(Common().CurrentPeriod, 14);
  EXPECT_EQ(Row(24), "  the caller's hint");
  EXPECT_EQ(Bells(), 1);
}

TEST_F(MenuWindowTest, FiscalYearsWithoutAnyRealPeriodEndAreRefusedToo) {
  FiscalYearRecord damaged;
  damaged.SetUp({"", "", "", "", "", "", "", "", "", "", "", ""});
  Common().FiscalYear2 = damaged.Bytes();
  // Makes sure the year counts as set up although its twelve period ends are empty; otherwise the
  // window would stop at the other notice, that no fiscal years are set up.
  ASSERT_TRUE(FiscalYearSetUp(Common(), 2));
  Keys({"D"});
  RunUntilKeysRunOut(ThreeActions());
  EXPECT_NE(Row(24).find("The fiscal periods hold no date that can be taken."), std::string::npos);
}

TEST(AccountingDateCanChange, NeedsAFiscalYearWithADateThatPasses) {
  CommonBlock block;
  block.EnteredPeriod = 7;
  EXPECT_FALSE(AccountingDateCanChange(block));
  // One usable year is enough, and it need not be the first.
  block.FiscalYear2 = CalendarYearBytes(92);
  EXPECT_TRUE(AccountingDateCanChange(block));
  EXPECT_EQ(block.EnteredPeriod, 7);  // the probe leaves the last entry's period alone
  // The same year with good period ends but a blank set-up mark: the mark decides before the dates
  // do.
  FiscalYearRecord unmarked;
  unmarked.SetUp(MonthEndPeriods(92, 1));
  unmarked.SetSetUpMark(" ");
  block.FiscalYear2 = unmarked.Bytes();
  EXPECT_FALSE(AccountingDateCanChange(block));
  // Period ends with years the date entry does not take (before 11) give no date.
  block.FiscalYear2 = CalendarYearBytes(5);
  EXPECT_FALSE(AccountingDateCanChange(block));
}

// --- Division and profit centre -----------------------------------------------------------------

TEST_F(MenuWindowTest, DivisionWithOneProfitCentreIsSetWithoutTheSecondQuestion) {
  SetUpDivisions();
  // Starts from the other division so that choosing 01 is a real change. Division 01 has one
  // centre, so the Esc after Enter reaches the menu; if a second question came, Esc would close
  // that instead and the script would run out.
  Common().CurrentDivision = "02";
  Common().CurrentProfitCentre = "03";
  Common().CurrentDivisionName = "North";
  // The field shows the current code with the cursor after it: Tab empties it for typing.
  Keys({"P", k::kTab, "0", "1", k::kEnter, k::kEsc});
  Run(ThreeActions());
  ExpectDivision("01", "01", "Head Office", 0.05f, 0.06f);
  // (79 - 55) / 2 + 1 = 13.
  EXPECT_EQ(Row(24),
            std::string(12, ' ') + "(M)aster menu.  (D)ate.  (P)rofit center and divsion.");
  EXPECT_EQ(Bells(), 0);
}

TEST_F(MenuWindowTest, DivisionWithSeveralProfitCentresAsksForOneFromThatDivision) {
  SetUpDivisions();
  Keys({"P", k::kTab, "0", "2", k::kEnter});
  RunUntilKeysRunOut(ThreeActions());
  EXPECT_EQ(Cells(24, 17, 46), "Which profit center are you working on now? 01");
  EXPECT_EQ(Common().CurrentDivision, "01");  // nothing is written before the centre is taken

  TearDown();
  SetUp();
  SetUpDivisions();
  // The first Enter takes division 02, the second its centre 03, and the "2" is then an ordinary
  // menu choice, which shows that the window goes on after the change.
  Keys({"P", k::kTab, "0", "2", k::kEnter, k::kTab, "0", "3", k::kEnter, "2"});
  const Outcome out = Run(ThreeActions());
  EXPECT_EQ(out.choice, "2");
  // Name and rates from the division's first record, the rates to four decimals.
  ExpectDivision("02", "03", "North", 0.07f, 0.1235f);
}

TEST_F(MenuWindowTest, DivisionPromptAndCurrentCodeStandOnThePromptLine) {
  SetUpDivisions();
  Keys({"P"});
  RunUntilKeysRunOut(ThreeActions());
  // Prompt and code are centred as one text: 39 + 2 = 41 characters, so the column is (79 - 41) /
  // 2 + 1 = 20.
  EXPECT_EQ(Cells(24, 20, 41), "Which division are you working on now? 01");
}

TEST_F(MenuWindowTest, BothListsAreSortedByCode) {
  SetUpDivisions();
  // From 01, the next key shows 02 only in a sorted list (records hold 02 before 01); from the
  // current centre 01 of division 02 the next one is 02 (the records hold 01, 03, 02).
  Keys({"P", k::kF4, k::kEnter, k::kF4, k::kEnter, k::kEsc});
  Run(ThreeActions());
  EXPECT_EQ(Common().CurrentDivision, "02");
  EXPECT_EQ(Common().CurrentProfitCentre, "02");
}

TEST_F(MenuWindowTest, EscInTheDivisionListChangesNothing) {
  SetUpDivisions();
  Write(24, 3, "the caller's hint");
  // The Esc closes only the list; the "1" that follows is read by the menu.
  Keys({"P", k::kEsc, "1"});
  const Outcome out = Run(ThreeActions());
  EXPECT_EQ(out.choice, "1");
  ExpectDivisionUnchanged();
  EXPECT_EQ(Row(24), "  the caller's hint");
}

TEST_F(MenuWindowTest, EscInTheProfitCentreListChangesNothingEither) {
  SetUpDivisions();
  // Two questions stand on this row one after the other, yet leaving the second has to bring back
  // the caller's text and not the first prompt.
  Write(24, 3, "the caller's hint");
  Keys({"P", k::kTab, "0", "2", k::kEnter, k::kF10, k::kEsc});
  Run(ThreeActions());
  // The division is not left paired with the centre of the division before.
  ExpectDivisionUnchanged();
  EXPECT_EQ(Row(24), "  the caller's hint");
}

TEST_F(MenuWindowTest, MovementKeysInTheListAskAgain) {
  SetUpDivisions();
  // If Up closed the list, the menu would read the rest: "0" would ring, "1" would choose the
  // first action and Enter and Esc would be left over, which Run reports.
  Keys({"P", k::kUp, k::kTab, "0", "1", k::kEnter, k::kEsc});
  Run(ThreeActions());
  EXPECT_EQ(Common().CurrentDivision, "01");
  EXPECT_EQ(Common().CurrentProfitCentre, "01");
}

TEST_F(MenuWindowTest, DivisionNameOnRowTwentyTwoFollowsTheChange) {
  SetUpDivisions();
  Write(22, 67, "Head Office");  // ends at column 77
  // The second Enter takes the profit centre already standing in the field.
  Keys({"P", k::kTab, "0", "2", k::kEnter, k::kEnter, k::kEsc});
  Run(ThreeActions());
  // The shorter name is set to end at column 77 again (73 to 77), and the cells of the old name
  // from 67 to 72 are blanked.
  EXPECT_EQ(Row(22), std::string(72, ' ') + "North");
  EXPECT_EQ(CellAt(22, 73).attribute, Attribute(15, 1));
}

TEST_F(MenuWindowTest, DivisionNameElsewhereIsLeftAlone) {
  SetUpDivisions();
  // Here the name ends at column 13 and not at 77, so the row is taken for the caller's own text;
  // only the common block changes.
  Write(22, 3, "Head Office");
  Keys({"P", k::kTab, "0", "2", k::kEnter, k::kEnter, k::kEsc});
  Run(ThreeActions());
  EXPECT_EQ(Common().CurrentDivisionName, "North");
  EXPECT_EQ(Row(22), "  Head Office");
}

TEST(DivisionList, IsReadOnlyUpToTheCountAndTheListsRoom) {
  CommonBlock block;
  // Fills all 34 places, counted from 1, with different codes from "A0" to "D3". As no code
  // repeats, the number of codes returned equals the number of entries read.
  for (int i = 1; i <= 34; ++i) {
    const std::string code = std::string(1, static_cast<char>('A' + (i - 1) / 10)) +
                             std::string(1, static_cast<char>('0' + (i - 1) % 10));
    block.DivisionList[static_cast<size_t>(i)] = DivisionEntry(code, "Division", 0, 0, "01");
  }
  block.DivisionCount = 3;
  EXPECT_EQ(DivisionCodes(block), (std::vector<std::string>{"A0", "A1", "A2"}));
  block.DivisionCount = 200;  // a count the list cannot hold
  EXPECT_EQ(DivisionCodes(block).size(), 34u);
  // A negative count is treated as an empty list.
  block.DivisionCount = -4;
  EXPECT_TRUE(DivisionCodes(block).empty());
}

TEST(DivisionList, EmptyEntriesAreNoDivisionAndShortOnesReadBlanks) {
  CommonBlock block;
  block.DivisionList[1] = DivisionEntry("01", "One", 0, 0, "01");
  block.DivisionList[2] = "";          // a count above what was loaded
  block.DivisionList[3] = "02Second";  // cut short
  block.DivisionCount = 3;
  // The empty entry is skipped and does not end the list: the record after it is still found.
  EXPECT_EQ(DivisionCodes(block), (std::vector<std::string>{"01", "02"}));
  // The record ends before its profit-centre field, which therefore reads as two blanks. That
  // still counts as one centre, so the list is not empty.
  EXPECT_EQ(ProfitCentres(block, "02"), (std::vector<std::string>{"  "}));
}

TEST(DivisionList, ProfitCentresAreThoseOfTheOneDivisionOnce) {
  CommonBlock block;
  block.DivisionList[1] = DivisionEntry("01", "One", 0, 0, "05");
  block.DivisionList[2] = DivisionEntry("02", "Two", 0, 0, "07");
  block.DivisionList[3] = DivisionEntry("01", "One", 0, 0, "03");
  block.DivisionList[4] = DivisionEntry("01", "One", 0, 0, "05");
  block.DivisionCount = 4;
  // The repeated "05" appears once, at its first place, and "03" stays behind it: the function
  // does not sort, the window does that for its pick lists.
  EXPECT_EQ(ProfitCentres(block, "01"), (std::vector<std::string>{"05", "03"}));
  EXPECT_EQ(ProfitCentres(block, "02"), (std::vector<std::string>{"07"}));
  EXPECT_TRUE(ProfitCentres(block, "09").empty());
}

TEST(MenuTaxRate, RoundsToFourDecimalsHalvesAwayFromZero) {
  struct Case {
    float in;
    float out;
  };
  // 0.123456 gives 1234.56 + 0.5 = 1235.06, cut to 1235 and so 0.1235; 0.00004 gives 0.4 + 0.5 =
  // 0.9, cut to 0. The negative row shows that the sign is put back after rounding the magnitude,
  // and the last two that a damaged value becomes 0.
  const std::vector<Case> cases = {
      {0.07f, 0.07f},
      {0.123456f, 0.1235f},
      {0.12344f, 0.1234f},
      {-0.123456f, -0.1235f},
      {0.00005f, 0.0001f},
      {0.00004f, 0.0f},
      {9e-7f, 0.0f},
      {-9e-7f, 0.0f},
      {std::numeric_limits<float>::quiet_NaN(), 0.0f},
      {std::numeric_limits<float>::infinity(), 0.0f},
  };
  for (const Case& c : cases) {
    // A NaN result would fail here, since it equals nothing, not even itself. The input is printed
    // to tell which row failed.
    EXPECT_FLOAT_EQ(MenuTaxRate(c.in), c.out) << c.in;
  }
}

}  // namespace
}  // namespace lib
