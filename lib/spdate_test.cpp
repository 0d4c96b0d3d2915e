/*
 * Pins down the date rules behind the suite's period accounting: which six-digit texts count as
 * dates, which of 36 fiscal periods a date falls in, and how far apart two dates lie. Most tests
 * walk a table of cases and stream the input into the failure text, so a broken row names itself.
 * The fiscal tests share one fixture, a common block holding calendar years 91 to 93, and then
 * blank, cut or damage one record to show how lookups degrade. Period numbers belong to the
 * record's slot, so losing one year never renumbers the others.
 */
#include "lib/spdate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lib/common_block.h"

namespace lib {
namespace {

// A fiscal-year record as SYSPARAM holds it: "@", twelve month-end dates of calendar year
// 19yy, the year code in bytes 68-69 (the year of the twelfth end), 73 bytes.
std::string FiscalYearOf(int yy) {
  static constexpr int kEnds[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  std::string record = "@";
  for (int m = 1; m <= 12; ++m) {
    // The plain divide-by-four rule is enough for the years built here: only 92 gets "920229".
    const int dd = (m == 2 && yy % 4 == 0) ? 29 : kEnds[m - 1];
    // Two digits each for year, month and day, so the first end of year 91 is "910131".
    for (int v : {yy, m, dd}) {
      record += static_cast<char>('0' + v / 10);
      record += static_cast<char>('0' + v % 10);
    }
  }
  // One mark plus twelve ends of six characters: 1 + 12 * 6 = 73.
  EXPECT_EQ(record.size(), 73u);
  return record;
}

// Slot 1 covers periods 1 to 12, slot 2 covers 13 to 24 and slot 3 covers 25 to 36.
CommonBlock ThreeYears() {
  CommonBlock block;
  block.FiscalYear1 = FiscalYearOf(91);
  block.FiscalYear2 = FiscalYearOf(92);
  block.FiscalYear3 = FiscalYearOf(93);
  return block;
}

TEST(CalendarCheck, TakesOnlySixDigitDaysOfYears11To99) {
  struct Case {
    const char* date;
    bool ok;
  };
  const std::vector<Case> cases = {
      {"960229", true},  {"970229", false}, {"000229", false},  // 00 is outside 11..99
      {"240229", true},  {"230229", false}, {"120229", true},   // present-day leap years
      {"100101", false}, {"110101", true},  {"991231", true},   {"930132", false},
      {"930430", true},  {"930431", false}, {"931301", false},  {"930001", false},
      {"930100", false}, {"93011d", false}, {"yymmdd", false},  {"9301 5", false},
      {" 30115", false},  // mask letters
      {"+30115", false}, {"93011", false},  {"9301155", false}, {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsCalendarDate(c.date), c.ok) << c.date;
}

TEST(CalendarCheck, MonthLengthsAndWeekdaysFollowTheCentury) {
  EXPECT_EQ(MonthLength(92, 2), 29);
  EXPECT_EQ(MonthLength(93, 2), 28);
  EXPECT_EQ(MonthLength(0, 2), 29);  // 2000
  EXPECT_EQ(MonthLength(93, 13), 0);
  struct Case {
    int16_t yy, mm, dd;
    int weekday;
  };
  // Sunday is 0. The rows for 49 and 50 fix the century window: 1 January 2049 is a Friday (5) and
  // 1 January 1950 a Sunday (0), so 00 to 49 mean 20yy and 50 to 99 mean 19yy.
  const std::vector<Case> cases = {
      {80, 1, 1, 2}, {92, 2, 1, 6}, {24, 3, 14, 4}, {0, 1, 1, 6},
      {49, 1, 1, 5}, {50, 1, 1, 0}, {11, 1, 1, 6},  {25, 12, 25, 4},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Weekday(c.yy, c.mm, c.dd), c.weekday) << c.yy << "/" << c.mm << "/" << c.dd;
  }
}

TEST(FiscalCalendar, MapsDatesToTheEarliestPeriodEndingOnOrAfterThem) {
  const CommonBlock block = ThreeYears();
  struct Case {
    const char* date;
    int16_t period;
  };
  // A period end belongs to its own period: "920229" is month 2 of slot 2, 12 + 2 = 14. A date
  // past the last end, "931231", gives 0.
  const std::vector<Case> cases = {
      {"901231", 1},  {"910101", 1},  {"910131", 1},  {"910201", 2},
      {"911231", 12}, {"920101", 13}, {"920115", 13}, {"920229", 14},
      {"921231", 24}, {"930101", 25}, {"931231", 36}, {"940101", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(FiscalPeriodOfDate(block, c.date), c.period) << c.date;
}

TEST(FiscalCalendar, SkipsYearsThatAreNotSetUp) {
  CommonBlock block = ThreeYears();
  block.FiscalYear1.clear();
  // The earliest end still held is "920131", so even a 1990 date lands in 13, not 1.
  EXPECT_EQ(FiscalPeriodOfDate(block, "901231"), 13);
  EXPECT_EQ(FiscalPeriodOfDate(block, "920131"), 13);
  EXPECT_FALSE(FiscalYearSetUp(block, 1));

  block = ThreeYears();
  block.FiscalYear3.clear();
  EXPECT_EQ(FiscalPeriodOfDate(block, "921231"), 24);
  EXPECT_EQ(FiscalPeriodOfDate(block, "930101"), 0);

  // A copy without the set-up mark counts as not set up, whatever dates it holds.
  block = ThreeYears();
  block.FiscalYear2[0] = ' ';
  // With slot 2 ignored, the next end on or after the date is "930131", the first of slot 3.
  EXPECT_EQ(FiscalPeriodOfDate(block, "920115"), 25);
  EXPECT_EQ(YearFileSuffix(block, 2), "");
  EXPECT_EQ(FiscalPeriodEnd(block, 2, 1), "");

  // A truncated copy gives the period ends it holds and no year code.
  block = ThreeYears();
  block.FiscalYear1 = "@910131910228";
  EXPECT_EQ(FiscalPeriodOfDate(block, "910215"), 2);
  // The cut record stops at "910228", so a March date runs on to the first end of slot 2.
  EXPECT_EQ(FiscalPeriodOfDate(block, "910315"), 13);
  EXPECT_EQ(YearFileSuffix(block, 1), "");
}

TEST(FiscalCalendar, PeriodNumbersAndFileSuffixes) {
  struct Case {
    int16_t p;
    int year, in_year;
    const char* suffix;
  };
  // The period is 12 * (year - 1) + month: 24 splits into year 2, month 12. Numbers outside 1 to
  // 36 give zeros and an empty suffix.
  const std::vector<Case> cases = {
      {1, 1, 1, "01"},  {9, 1, 9, "09"},   {12, 1, 12, "12"}, {13, 2, 1, "13"}, {24, 2, 12, "24"},
      {25, 3, 1, "25"}, {36, 3, 12, "36"}, {0, 0, 0, ""},     {37, 0, 0, ""},   {-1, 0, 0, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FiscalYearOfPeriod(c.p), c.year) << c.p;
    EXPECT_EQ(PeriodInYear(c.p), c.in_year) << c.p;
    EXPECT_EQ(PeriodFileSuffix(c.p), c.suffix) << c.p;
  }
  CommonBlock block = ThreeYears();
  EXPECT_EQ(YearFileSuffix(block, 1), "91");
  EXPECT_EQ(YearFileSuffix(block, 3), "93");
  EXPECT_EQ(YearFileSuffix(block, 4), "");
  EXPECT_EQ(FiscalPeriodEnd(block, 2, 2), "920229");
  // A damaged code never becomes part of a file name.
  for (const char* bad : {"9/", " 9", "..", "9\\"}) {
    // Offset 67 is 1 + 11 * 6, the year digits of the twelfth end. Two characters replace two, so
    // the record keeps its length and each pass overwrites the last.
    block.FiscalYear3.replace(67, 2, bad);
    EXPECT_EQ(YearFileSuffix(block, 3), "") << bad;
  }
}

TEST(DateEntryCheck, ModesMessagesAndEnteredPeriod) {
  struct Case {
    const char* date;
    int16_t mode;
    DateCheck result;
    int16_t period;
  };
  // The expected periods agree with plain text order, even for impossible dates: "920230" sorts
  // after "920229" and before "920331", giving 15, and "93011d" sorts before "930131", giving 25.
  const std::vector<Case> cases = {
      {"920115", kCheckFiscal, DateCheck::kPassed, 13},
      {"940101", kCheckFiscal, DateCheck::kOutsideFiscalYears, 0},
      {"940101", kCheckCalendar, DateCheck::kPassed, 0},
      // Period 1 reaches back without end; only its own month is inside.
      {"901231", kCheckFiscal, DateCheck::kOutsideFiscalYears, 1},
      {"901231", kCheckCalendar, DateCheck::kPassed, 1},
      {"910102", kCheckFiscal, DateCheck::kPassed, 1},
      {"901231", kCheckFiscalOrEmpty, DateCheck::kOutsideFiscalYears, 1},
      {"920115", kCheckFiscalOrEmpty, DateCheck::kPassed, 13},
      {"940101", kCheckPickFromCalendar, DateCheck::kOutsideFiscalYears, 0},
      // The calendar failure wins the message, and the period is still written.
      {"920230", kCheckFiscal, DateCheck::kNotCorrect, 15},
      {"940230", kCheckFiscal, DateCheck::kNotCorrect, 0},
      {"93011d", kCheckCalendar, DateCheck::kNotCorrect, 25},
      {"yymmdd", kCheckFiscal, DateCheck::kNotCorrect, 0},
  };
  for (const Case& c : cases) {
    CommonBlock block = ThreeYears();
    // A value no case expects, so a check that left the field alone would show up.
    block.EnteredPeriod = 99;
    EXPECT_EQ(CheckEnteredDate(block, c.date, c.mode), c.result) << c.date << " " << c.mode;
    EXPECT_EQ(block.EnteredPeriod, c.period) << c.date;
  }
  EXPECT_EQ(DateCheckMessage(DateCheck::kNotCorrect), "Date is not correct.");
  EXPECT_EQ(DateCheckMessage(DateCheck::kOutsideFiscalYears),
            "Date is outside the three fiscal periods.");
  EXPECT_EQ(DateCheckMessage(DateCheck::kPassed), "");
}

TEST(DateEntryCheck, NoYearSetUpRefusesEveryDateInFiscalModes) {
  // A fresh block holds no fiscal years, so only the calendar mode can pass.
  CommonBlock block;
  EXPECT_EQ(CheckEnteredDate(block, "930115", kCheckFiscal), DateCheck::kOutsideFiscalYears);
  EXPECT_EQ(CheckEnteredDate(block, "930115", kCheckCalendar), DateCheck::kPassed);
  EXPECT_EQ(block.EnteredPeriod, 0);
}

TEST(DaysBetween, CountsRealDaysOrThirtyDayMonths) {
  struct Case {
    const char* from;
    const char* to;
    int16_t days, months_as_days;
  };
  // Real days for the first row are 26 + 28 + 15 = 69. The other count takes 30 per calendar month
  // crossed and ignores the day, so "911231" to "920101" is 30 though one day apart. Swapping the
  // dates flips the sign, and the lower limit is -32767, not -32768.
  const std::vector<Case> cases = {
      {"930105", "930315", 69, 60},
      {"930315", "930105", -69, -60},
      {"911231", "920101", 1, 30},
      {"920301", "930301", 365, 360},  // real days, leap year
      {"920101", "930101", 366, 360},
      {"930101", "940101", 365, 360},
      {"000101", "010101", 366, 360},  // 2000 is a leap year
      {"991231", "000101", 1, 30},     // across the century of the window
      {"991201", "000101", 31, 30},
      {"240228", "240301", 2, 30},
      {"930115", "930115", 0, 0},
      {"500101", "491231", 32767, 32767},  // beyond 16 bits: held at the limit
      {"491231", "500101", -32767, -32767},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DaysBetween(std::string_view(c.from), c.to, 0), c.days) << c.from << " " << c.to;
    EXPECT_EQ(DaysBetween(std::string_view(c.from), c.to, 1), c.months_as_days)
        << c.from << " " << c.to;
  }
  int16_t days = 0;
  // This overload writes its result to the third argument; mode 7 counts by months just as 1 does.
  DaysBetween(std::string("930105"), std::string("930315"), days, 7);
  EXPECT_EQ(days, 60);
  // Texts that are not dates count without a fault.
  DaysBetween(std::string("yymmdd"), std::string("9"), days, 0);
  DaysBetween(std::string("999999"), std::string(""), days, 0);
}

}  // namespace
}  // namespace lib
