// Key scripts on the date entry and its month calendar, on the headless console.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lib/common.h"
#include "lib/spdate.h"
#include "lib/sysparam.h"
#include "lib/sysparam_fixture.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "tests/support/screen_fixture.h"

namespace lib {
namespace {

namespace k = platform::keys;

using fixtures::CalendarYearBytes;

class DateEntryTest : public testing_support::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // Three calendar years in a row, so 1992 holds periods 13 to 24, and the fiscal check refuses
    // dates before 1991 or after 1993.
    Common().FiscalYear1 = CalendarYearBytes(91);
    Common().FiscalYear2 = CalendarYearBytes(92);
    Common().FiscalYear3 = CalendarYearBytes(93);
  }

  // Runs the entry at row 10, column 20 until it returns.
  std::string Enter(std::string date, int16_t check_mode = kCheckCalendar,
                    int16_t exit_on_keys = -1) {
    int16_t row = 10, column = 20;
    InputDate(row, column, exit_on_keys, check_mode, exit_key_, date);
    // A key left over would mean that the entry returned earlier than the script expects.
    EXPECT_TRUE(KeysUsedUp());
    return date;
  }
  // Runs the entry until its key script runs out, to look at the screen at that moment.
  void EnterUntilKeysRunOut(std::string date, int16_t check_mode = kCheckCalendar,
                            int16_t exit_on_keys = -1) {
    int16_t row = 10, column = 20;
    // The entry returns only with a date that passed, so a refused or unfinished one can be seen
    // only by letting the key reader throw.
    EXPECT_THROW(InputDate(row, column, exit_on_keys, check_mode, exit_key_, date),
                 platform::KeyScriptExhausted);
  }
  static std::string Mask() { return Row(10).substr(19); }
  // Reads the raw row so that blanks at its end count as cells too.
  static std::string Cells(int row, int column, int count) {
    return RowRaw(row).substr(static_cast<size_t>(column - 1), static_cast<size_t>(count));
  }
  static int CursorColumn() { return platform::TheConsole().CursorColumn(); }

  // Starts as junk to show that the entry itself empties or sets it.
  std::string exit_key_ = "junk";
};

// The empty default becomes yymmdd, six characters without a blank, so Enter runs the check and is
// refused instead of being dropped.
TEST_F(DateEntryTest, EmptyDefaultShowsTheMaskAndRefusesEnterAtOnce) {
  Keys({k::kEnter});
  EnterUntilKeysRunOut("");
  EXPECT_EQ(Mask(), "yy.mm.dd");
  EXPECT_EQ(Bells(), 1);
  EXPECT_NE(Row(25).find("Date is not correct. Press <space> to continue."), std::string::npos);
}

TEST_F(DateEntryTest, SixDigitsConfirmWithoutEnter) {
  Type("920115");
  EXPECT_EQ(Enter("", kCheckFiscal), "920115");
  EXPECT_EQ(exit_key_, "");
  EXPECT_EQ(Mask(), "92.01.15");
  // 15 January lies in period 1 of the current year: 12 + 1 = 13.
  EXPECT_EQ(Common().EnteredPeriod, 13);
  EXPECT_EQ(Bells(), 0);
}

TEST_F(DateEntryTest, ShortDefaultIsCompletedWithMaskLettersAndCursorOnTheDay) {
  EnterUntilKeysRunOut("9301");
  EXPECT_EQ(Mask(), "93.01.dd");
  // Place 6 adds five places and two points to the starting column: 20 + 5 + 2 = 27.
  EXPECT_EQ(CursorColumn(), 27);  // place 6
  EnterUntilKeysRunOut("");
  EXPECT_EQ(CursorColumn(), 20);  // place 1
}

TEST_F(DateEntryTest, MaskLetterInACompletedDefaultIsRefused) {
  // The space answers the notice; the cursor is still on place 6, so the 5 replaces the mask
  // letter and, as the sixth digit, confirms.
  Keys({k::kEnter, " ", "5"});
  EXPECT_EQ(Enter("93011"), "930115");
  EXPECT_EQ(Bells(), 1);  // "93011d" was not taken as a date
}

TEST_F(DateEntryTest, BackspaceRemovesTheLastCharacterAndBlanksAnEarlierOne) {
  // 930132 fails; after the message Backspace leaves 93013, shown as 93.01.3d, and Enter on five
  // characters does nothing.
  Type("930132");
  Keys({" ", k::kBackspace, k::kEnter});
  EnterUntilKeysRunOut("");
  EXPECT_EQ(Mask(), "93.01.3d");
  EXPECT_EQ(Bells(), 1);

  // From the default's place 6, Backspace blanks the fifth character, which is typed again.
  Keys({k::kEnter, " ", k::kBackspace});
  EnterUntilKeysRunOut("930132");
  EXPECT_EQ(Mask(), "93.01.d2");
  // The second Enter falls on 9301, a blank and 2, and is dropped without a bell. The 1 fills
  // place 5, and the 5 overwrites the 2 at place 6 and confirms.
  Keys({k::kEnter, " ", k::kBackspace, k::kEnter, "1", "5"});
  EXPECT_EQ(Enter("930132"), "930115");
}

TEST_F(DateEntryTest, TabEmptiesAndIncompleteDatesAreNotChecked) {
  Keys({k::kTab, k::kEnter});
  Type("93011");
  // Up and Enter both come on five characters, so neither runs the check nor stops the typing.
  Keys({k::kUp, k::kEnter});
  Type("5");
  EXPECT_EQ(Enter("911111"), "930115");
  EXPECT_EQ(exit_key_, "");  // the Up on an incomplete date was dropped
  EXPECT_EQ(Bells(), 0);
}

TEST_F(DateEntryTest, ExitKeysEndTheInputOnlyWhenAllowed) {
  Keys({k::kUp});
  EXPECT_EQ(Enter("930115", kCheckFiscal), "930115");
  EXPECT_EQ(exit_key_, Common().KeyUp);

  Keys({k::kEsc});
  Enter("930115");
  EXPECT_EQ(exit_key_, Common().KeyEscape);

  // With exit keys off, Up and Esc are skipped even on a good date, so Enter has to end the input.
  Keys({k::kUp, Common().KeyEscape, k::kEnter});
  Enter("930115", kCheckCalendar, 0);
  EXPECT_EQ(exit_key_, "");

  // An exit key on a date that fails is a confirm that fails; the digit then confirms.
  Keys({k::kDown, " ", "1"});
  EXPECT_EQ(Enter("930132"), "930131");
  EXPECT_EQ(exit_key_, "");
}

TEST_F(DateEntryTest, FiscalCheckRefusesDatesOutsideTheThreeYears) {
  struct Case {
    const char* date;
    int16_t mode;
    const char* message;  // nullptr: taken
  };
  // 940101 is after the last period end. 901231 sorts before 910131 and so falls in period 1, but
  // its month 9012 is not 9101, and the fiscal check refuses it; the calendar check alone takes
  // it. Years 00 and 10 lie below the first year taken.
  const std::vector<Case> cases = {
      {"940101", kCheckFiscal, "Date is outside the three fiscal periods."},
      {"940101", kCheckFiscalOrEmpty, "Date is outside the three fiscal periods."},
      {"901231", kCheckFiscal, "Date is outside the three fiscal periods."},
      {"901231", kCheckCalendar, nullptr},
      {"000229", kCheckCalendar, "Date is not correct."},
      {"100101", kCheckCalendar, "Date is not correct."},
      {"110101", kCheckCalendar, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date);
    // A refused case stops inside the notice and leaves it on row 25, where the next case would
    // find it.
    platform::TheConsole().Cls();
    Keys({k::kEnter});
    if (c.message == nullptr) {
      EXPECT_EQ(Enter(c.date, c.mode), c.date);
    } else {
      EnterUntilKeysRunOut(c.date, c.mode);
      EXPECT_NE(Row(25).find(c.message), std::string::npos) << Row(25);
    }
  }
}

TEST_F(DateEntryTest, MessageRowIsPutBack) {
  platform::TheConsole().Locate(25, 1);
  platform::TheConsole().Print("F1 help  F10 leave");
  Keys({k::kEnter, " ", "1"});
  EXPECT_EQ(Enter("930132"), "930131");
  EXPECT_EQ(Row(25), "F1 help  F10 leave");
}

// The month calendar, opened in pick mode (the accounting-date question of the menu window).
class MonthCalendarTest : public DateEntryTest {
 protected:
  // The day cell of day d in a month whose first day falls on weekday first (0 Sunday).
  static int DayRow(int first, int d) { return 6 + 2 * ((first + d - 1) / 7); }
  // With first 1, day 28 is in cell 28: row 6 + 2 x 4 = 14 and column 50, a Sunday.
  static int DayColumn(int first, int d) { return 50 + 4 * ((first + d - 1) % 7); }
  static std::string Title() { return Cells(2, 50, 27); }
  std::string Pick(std::string date) { return Enter(std::move(date), kCheckPickFromCalendar, 0); }
};

TEST_F(MonthCalendarTest, DrawsTheFrameTheWeekdaysAndTheMonth) {
  EnterUntilKeysRunOut("920210", kCheckPickFromCalendar, 0);
  const std::string c201(1, '\xC9'), c205(1, '\xCD'), c187(1, '\xBB'), c186(1, '\xBA');
  std::string top = c201;
  for (int i = 0; i < 27; ++i) top += c205;
  top += c187;
  EXPECT_EQ(Cells(1, 49, 29), top);
  EXPECT_EQ(Title(), "      February  1992       ");
  EXPECT_EQ(Cells(4, 50, 27),
            "Sun\xB3Mon\xB3Tue\xB3Wed\xB3Thu\xB3"
            "Fri\xB3Sat");
  EXPECT_EQ(Cells(4, 49, 1), c186);
  // 1 February 1992 was a Saturday; 1992 has a 29th.
  EXPECT_EQ(Cells(6, 50, 27), "   \xB3   \xB3   \xB3   \xB3   \xB3   \xB3  1");
  EXPECT_EQ(Cells(DayRow(6, 29), DayColumn(6, 29), 3), " 29");
  // The 29th is in cell 34, the last of the fifth week, so the sixth row stays blank.
  EXPECT_EQ(Cells(16, 50, 27), "   \xB3   \xB3   \xB3   \xB3   \xB3   \xB3   ");
  EXPECT_EQ(Row(18).substr(48), c186 + "     Select date \x18\x19\x1a       " + c186 + "\xB0");
  EXPECT_EQ(Cells(19, 50, 26), " Different month <PgUp/Dn>");
  EXPECT_EQ(Cells(20, 50, 26), "  Press <Enter> to confirm");
  EXPECT_EQ(Cells(22, 50, 29), std::string(29, '\xB0'));
  // The selected day in the selection colours (screen mode 0: black on white).
  EXPECT_EQ(CellAt(DayRow(6, 10), DayColumn(6, 10) + 1).attribute, 0x70);
  EXPECT_EQ(CellAt(DayRow(6, 9), DayColumn(6, 9) + 1).attribute, 0x07);
  EXPECT_FALSE(platform::TheConsole().CursorVisible());
}

TEST_F(MonthCalendarTest, ShowsPresentDayMonthsWithTheirRealWeekdays) {
  Common().FiscalYear1 = CalendarYearBytes(23);
  Common().FiscalYear2 = CalendarYearBytes(24);
  Common().FiscalYear3 = CalendarYearBytes(25);
  EnterUntilKeysRunOut("240314", kCheckPickFromCalendar, 0);
  EXPECT_EQ(Title(), "        March   2024       ");
  EXPECT_EQ(Cells(DayRow(5, 1), DayColumn(5, 1), 3), "  1");  // a Friday
  // Paging back selects the last day of February, which is the 29th as 2024 is a leap year.
  Keys({k::kPageUp, k::kEnter});
  EXPECT_EQ(Pick("240314"), "240229");
}

TEST_F(MonthCalendarTest, SelectionKeysStayInsideTheMonth) {
  struct Case {
    const char* start;
    std::vector<std::string> keys;
    const char* picked;
  };
  const std::vector<Case> cases = {
      {"930125", {k::kDown}, "930125"},  // the 32nd does not exist
      {"930124", {k::kDown}, "930131"},
      {"930105", {k::kUp}, "930105"},
      {"930108", {k::kUp}, "930101"},
      {"930131", {k::kRight}, "930131"},
      {"930101", {k::kLeft}, "930101"},
      {"930115", {k::kRight, k::kRight, k::kLeft}, "930116"},
      {"930301", {k::kPageUp}, "930228"},
      {"931231", {k::kPageDown}, "940101"},
      {"930315", {k::kPageDown, k::kPageDown}, "930501"},
      {"930115", {"x", k::kF1, k::kHome}, "930115"},
  };
  // The years move up by one so that 940101 passes; otherwise the pick would be refused and the
  // calendar would open again.
  Common().FiscalYear1 = CalendarYearBytes(92);
  Common().FiscalYear2 = CalendarYearBytes(93);
  Common().FiscalYear3 = CalendarYearBytes(94);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    Keys(c.keys);
    Keys({k::kEnter});
    EXPECT_EQ(Pick(c.start), c.picked);
  }
}

TEST_F(MonthCalendarTest, PagingStopsAtTheYearsTheEntryTakes) {
  Common().FiscalYear1 = CalendarYearBytes(97);
  Common().FiscalYear2 = CalendarYearBytes(98);
  Common().FiscalYear3 = CalendarYearBytes(99);
  // December 99 has no next month here, so the key is ignored and the selected day stays the 15th
  // instead of going to the 1st.
  Keys({k::kPageDown, k::kEnter});
  EXPECT_EQ(Pick("991215"), "991215");
  Common().FiscalYear1 = CalendarYearBytes(11);
  Common().FiscalYear2 = CalendarYearBytes(12);
  Common().FiscalYear3 = CalendarYearBytes(13);
  Keys({k::kPageUp, k::kEnter});
  EXPECT_EQ(Pick("110115"), "110115");
}

TEST_F(MonthCalendarTest, ClosingPutsTheScreenBack) {
  auto& console = platform::TheConsole();
  // Each row gets a letter of its own, so a cell put back in the wrong row or left over from the
  // window differs from the snapshot.
  for (int row = 1; row <= 25; ++row) {
    console.Colour(row % 16, 1);
    console.Locate(row, 1);
    console.Print(std::string(80, static_cast<char>('A' + row)));
  }
  const platform::ScreenState before = console.State();
  Keys({k::kRight, k::kEnter});
  EXPECT_EQ(Pick("930115"), "930116");
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      ASSERT_EQ(console.CellAt(row, column), before.cells[(row - 1) * 80 + column - 1])
          << row << "," << column;
    }
  }
  // January 1993 is the first period of the third year: 24 + 1 = 25.
  EXPECT_EQ(Common().EnteredPeriod, 25);
}

TEST_F(MonthCalendarTest, RefusedPickReopensOnThePickedDate) {
  // 940115 is outside the three years: refused, and the calendar opens again on it.
  Keys({k::kEnter, " ", k::kPageUp, k::kEnter});
  // The space answers the notice; PgUp from January 1994 selects 31 December 1993, the end of
  // period 36, and that passes.
  EXPECT_EQ(Pick("940115"), "931231");
  EXPECT_EQ(Bells(), 1);
  EXPECT_EQ(Common().EnteredPeriod, 36);
}

TEST_F(MonthCalendarTest, OpensOnARealMonthWhenTheDefaultIsNoDate) {
  EnterUntilKeysRunOut("930231", kCheckPickFromCalendar, 0);
  EXPECT_EQ(Title(), "      February  1993       ");
  EXPECT_EQ(CellAt(DayRow(1, 28), DayColumn(1, 28) + 1).attribute, 0x70);  // the 28th
  EXPECT_EQ(Cells(DayRow(1, 28) + 2, 50, 3), "   ");                       // no 29th
  // None of these holds a good year and month: the letters are no digits, 13 is no month and year
  // 00 is below 11. The start then comes from the current year's first period end, 920131.
  for (const char* no_date : {"", "yymmdd", "9913", "0000"}) {
    SCOPED_TRACE(no_date);
    EnterUntilKeysRunOut(no_date, kCheckPickFromCalendar, 0);
    EXPECT_EQ(Title(), "       January  1992       ");  // the current fiscal year's first
  }
}

TEST_F(MonthCalendarTest, FunctionFiveOpensTheCalendarOnlyOnACheckedDate) {
  Keys({k::kTab, k::kF5});
  EnterUntilKeysRunOut("930115");
  EXPECT_EQ(Cells(1, 49, 1), " ");  // incomplete: nothing
  Keys({k::kF5});
  EnterUntilKeysRunOut("930132");
  EXPECT_NE(Row(25).find("Date is not correct."), std::string::npos);
  EXPECT_EQ(Cells(1, 49, 1), " ");

  // The first check passes and opens the calendar; the 16th passes the second check, and that ends
  // the input without another Enter.
  Keys({k::kF5, k::kRight, k::kEnter});
  EXPECT_EQ(Enter("930115"), "930116");
  EXPECT_EQ(exit_key_, "");
  EXPECT_EQ(Mask(), "93.01.16");
  // Esc keeps the selected day and still ends the input, but is reported as the exit key.
  Keys({k::kF5, k::kEsc});
  EXPECT_EQ(Enter("930115"), "930115");
  EXPECT_EQ(exit_key_, Common().KeyEscape);
}

}  // namespace
}  // namespace lib
