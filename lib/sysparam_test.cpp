/*
 * Builds parameter files as bytes, writes them to a test data directory and checks what the loader
 * makes of them: the parsed records first, then the copies in the common block. The write tests go
 * the other way and compare the whole file afterwards, so a byte changed outside the three
 * fiscal-year records shows up. The calendar checks work on records in memory and need no file.
 * Records are 73 bytes long and counted from 1: fiscal years in 3 to 5, divisions from 7, the
 * statement form from 39.
 */
#include "lib/sysparam.h"

#include <gtest/gtest.h>

#include <string>

#include "lib/common.h"
#include "lib/sysparam_fixture.h"
#include "platform/host_path.h"
#include "platform/recovery.h"
#include "tests/support/data_dir_fixture.h"

namespace lib {
namespace {

using fixtures::SysparamBuilder;

class SysparamTest : public testing_support::DataDirTest {
 protected:
  // Goes through a real file rather than handing the string to a parser, so opening and length
  // handling are tested too. Tests with a table of cases call it repeatedly and rely on each write
  // replacing the previous case's file.
  ParameterFile Load(const std::string& bytes) {
    dir_.Write("SYSPARAM.RND", bytes);
    return LoadParameterFile();
  }
};

TEST_F(SysparamTest, BuiltFileReadsBackRecordByRecordAndIntoTheCommonBlock) {
  const ParameterFile p = Load(SysparamBuilder()
                                   .CalendarYears(94, 2)
                                   .ClosedBefore("940531")
                                   .Currency(1.234567f)
                                   .Division("01", "Head Office", 0.07f, 0.08f, "01", "Retail")
                                   .Division("01", "Head Office", 0.07f, 0.08f, "02", "Wholesale")
                                   .Division("02", "Branch", 0.05f, 0.0f, "01", "Retail")
                                   .LabelLength("1.5")
                                   .Bytes());
  ASSERT_FALSE(p.empty);
  EXPECT_EQ(p.header.DivisionCount(), 3);
  for (int y = 1; y <= 3; ++y) EXPECT_TRUE(p.Year(y).IsSetUp()) << y;
  EXPECT_EQ(p.Year(1).PeriodEnd(1), "940228");
  EXPECT_EQ(p.Year(1).PeriodEnd(12), "950131");
  EXPECT_EQ(p.Year(3).PeriodEnd(1), "960229");  // 1996 is a leap year
  // The year code is the first two characters of the twelfth period end, not of the first: a year
  // running from 940228 to 950131 has code 95.
  EXPECT_EQ(p.Year(1).YearCode(), "95");
  EXPECT_EQ(p.Year(3).CheckedYearCode(), "97");
  EXPECT_EQ(p.period_close.ClosingDate(), "940531");
  // The exchange rate keeps four decimals, so 1.234567 comes back as 1.2346.
  EXPECT_FLOAT_EQ(p.period_close.ExchangeRate(), 1.2346f);
  ASSERT_EQ(p.divisions.size(), 3u);
  EXPECT_EQ(p.divisions[1].Division(), "01");
  EXPECT_EQ(p.divisions[1].ProfitCentre(), "02");
  // Names come back padded with blanks to the field's 29 characters: 9 letters and 20 blanks here,
  // 6 and 23 for Branch below.
  EXPECT_EQ(p.divisions[1].ProfitCentreName(), "Wholesale" + std::string(20, ' '));
  EXPECT_EQ(p.divisions[2].DivisionName(), "Branch" + std::string(23, ' '));
  EXPECT_FLOAT_EQ(p.divisions[2].TaxRate1(), 0.05f);
  EXPECT_EQ(p.label_default.LabelLength(), "1.5 ");

  CommonBlock block;
  LoadFiscalYears(p, block);
  LoadDivisionList(p, block);
  EXPECT_EQ(block.FiscalYear2, p.Year(2).Bytes());
  EXPECT_EQ(block.FiscalYear2.size(), 73u);
  // The block counts both years and periods from 1, so [2][1] is the first month of the second
  // year, February 1995.
  EXPECT_EQ(block.PeriodEnd[2][1], "950228");
  EXPECT_EQ(block.PeriodEnd[3][12], "970131");
  EXPECT_EQ(block.DivisionCount, 3);
  // The block's division list starts at 1 while the vector starts at 0, so entry 3 holds
  // divisions[2].
  EXPECT_EQ(block.DivisionList[3], p.divisions[2].Bytes());
  EXPECT_EQ(block.DivisionList[4], "");
}

TEST_F(SysparamTest, FiscalYearRecordMapsPeriodEndsByPosition) {
  FiscalYearRecord year;
  year.SetSetUpMark("@");
  year.SetPeriodEnd(1, "950131");
  year.SetPeriodEnd(2, "950228");
  year.SetPeriodEnd(12, "951231");
  // Byte 1 is the set-up mark and period n starts at offset 1 + 6 * (n - 1). Period 12 therefore
  // sits at offset 67 and ends exactly at the record's 73 bytes.
  EXPECT_EQ(year.Bytes().substr(0, 13), "@950131950228");
  EXPECT_EQ(year.Bytes().substr(67, 6), "951231");
  EXPECT_EQ(year.YearCode(), "95");
  // Periods outside 1 to 12 give an empty text instead of reading neighbouring bytes.
  EXPECT_EQ(year.PeriodEnd(0), "");
  EXPECT_EQ(year.PeriodEnd(13), "");
}

// Three limits apply to the stored count: a negative one loads nothing, one above 32 is cut to the
// 32 records (7 to 38) before the form, and one beyond the end of the file stops at the last
// record present.
TEST_F(SysparamTest, DivisionCountNeverLoadsMoreThanTheRecordsBeforeTheForm) {
  struct Case {
    int16_t stored;
    int records_written;
    size_t loaded;
  };
  const Case cases[] = {
      {0, 2, 0},    {2, 2, 2},       {32, 32, 32}, {33, 32, 32}, {34, 32, 32},
      {40, 32, 32}, {32767, 32, 32}, {-1, 2, 0},   {5, 3, 3},  // the last: a short file holds three
                                                               // of five
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    SysparamBuilder builder;
    for (int i = 1; i <= c.records_written; ++i) {
      builder.Division(std::to_string(10 + i), "Division", 0.0f, 0.0f, "01", "Centre");
    }
    // Replaces the count the builder would derive from its Division() calls, so the header can
    // disagree with the records that follow.
    builder.DivisionCount(c.stored);
    // The statement form's records follow the room for divisions, where a count above 32 points.
    if (c.records_written == 32) {
      for (int r = kStatementFormFirst; r <= kStatementFormLast; ++r) builder.Raw(r, "FORMFORM");
    }
    const ParameterFile p = Load(builder.Bytes());
    EXPECT_EQ(p.divisions.size(), c.loaded);
    // Following a count of 33 would take record 39 as a division, and its first two bytes would
    // show up as the code FO.
    for (const DivisionRecord& d : p.divisions) EXPECT_NE(d.Division(), "FO");

    CommonBlock block;
    // Filled beforehand so the loop below proves that entries past the count are cleared, not
    // merely left at their initial empty value.
    for (std::string& entry : block.DivisionList) entry = "stale";
    LoadDivisionList(p, block);
    EXPECT_EQ(block.DivisionCount, static_cast<int16_t>(c.loaded));
    for (size_t i = 1; i < block.DivisionList.size(); ++i) {
      EXPECT_EQ(block.DivisionList[i].empty(), i > c.loaded) << i;
    }
    EXPECT_EQ(block.DivisionList[0], "stale");  // index 0 is not a division
    // The count can be loaded without the list; it must be the same limited number, not the raw
    // one from the header.
    CommonBlock count_only;
    LoadDivisionCount(p, count_only);
    EXPECT_EQ(count_only.DivisionCount, static_cast<int16_t>(c.loaded));
  }
}

TEST_F(SysparamTest, EmptyFileIsNotSetUpAndStaysEmpty) {
  const ParameterFile p = Load("");
  EXPECT_TRUE(p.empty);
  EXPECT_TRUE(p.divisions.empty());
  for (int y = 1; y <= 3; ++y) EXPECT_FALSE(p.Year(y).IsSetUp());
  // With no close recorded the closing date is six blanks, not an empty text.
  EXPECT_EQ(p.period_close.ClosingDate(), "      ");
  EXPECT_EQ(p.period_close.ExchangeRate(), 0.0f);

  CommonBlock block;
  // Old values stand in the block so that loading an empty file has to clear them; a loader that
  // simply returned early would fail here.
  block.FiscalYear1 = "old";
  block.PeriodEnd[1][5] = "old";
  block.DivisionCount = 4;
  block.DivisionList[1] = "old";
  LoadFiscalYears(p, block);
  LoadDivisionList(p, block);
  EXPECT_EQ(block.FiscalYear1, "");
  EXPECT_EQ(block.PeriodEnd[1][5], "");
  EXPECT_EQ(block.DivisionCount, 0);
  EXPECT_EQ(block.DivisionList[1], "");
  // Loading must not write: the file still has length zero afterwards.
  EXPECT_EQ(dir_.Read("SYSPARAM.RND"), "");
}

TEST_F(SysparamTest, MissingFileIsCreatedEmpty) {
  const ParameterFile p = LoadParameterFile();
  EXPECT_TRUE(p.empty);
  EXPECT_EQ(dir_.Read("SYSPARAM.RND"), "");
}

TEST_F(SysparamTest, ShortFileLeavesTheRecordsItDoesNotHoldUnset) {
  const std::string whole = SysparamBuilder()
                                .CalendarYears(94, 1)
                                .ClosedBefore("940131")
                                .Division("01", "Head Office", 0, 0, "01", "Retail")
                                .Bytes();
  // Cut after record 4 (years 1 and 2), and once more in the middle of year 2.
  for (const size_t cut : {size_t{4} * 73, size_t{3} * 73 + 30}) {
    // The whole file is 7 records, 511 bytes. The first cut, at 292, keeps year 2 complete; the
    // second, at 249, leaves 30 bytes of it, so year 2 is not asserted in either case.
    SCOPED_TRACE(cut);
    const ParameterFile p = Load(whole.substr(0, cut));
    EXPECT_FALSE(p.empty);
    // The header still claims one division although record 7 is gone; the loader goes by the
    // records actually present.
    EXPECT_EQ(p.header.DivisionCount(), 1);
    EXPECT_TRUE(p.divisions.empty());
    EXPECT_TRUE(p.Year(1).IsSetUp());
    EXPECT_FALSE(p.Year(3).IsSetUp());
    EXPECT_EQ(p.period_close.ClosingDate(), "      ");
    CommonBlock block;
    LoadFiscalYears(p, block);
    EXPECT_EQ(block.FiscalYear3, "");
    EXPECT_EQ(block.PeriodEnd[3][1], "");
    EXPECT_EQ(block.DivisionCount, 0);
  }
}

TEST_F(SysparamTest, PeriodCloseAndCurrencyNeedTheirMarks) {
  struct Case {
    const char* flag;
    const char* mark;
    const char* closing;
    float rate;
  };
  const Case cases[] = {
      {"Y", "@", "950131", 1.5f},
      {"N", "@", "      ", 1.5f},  // byte 36 "N": all periods open, whatever 37-42 hold
      {"y", " ", "      ", 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flag);
    // Both calls change the same record. Currency() starts from what ClosedBefore() stored, so
    // neither wipes out the other's fields.
    const ParameterFile p =
        Load(SysparamBuilder().ClosedBefore("950131", c.flag).Currency(1.5f, c.mark).Bytes());
    EXPECT_EQ(p.period_close.ClosingDate(), c.closing);
    // An exact comparison works because 1.5 and 0 have exact float values.
    EXPECT_EQ(p.period_close.ExchangeRate(), c.rate);
  }
}

TEST_F(SysparamTest, YearCodeForFileNamesOnlyWhenSetUpAndTwoLettersOrDigits) {
  struct Case {
    std::string mark;
    std::string twelfth_end;
    std::optional<std::string> code;
  };
  // The NUL case passes its length, since a plain literal would end at the first NUL, and is split
  // in two because \0 followed by 123 would be read as a different octal escape.
  const Case cases[] = {
      {"@", "951231", "95"},
      {"@", "A51231", "A5"},
      {" ", "951231", std::nullopt},
      {"@", "9 1231", std::nullopt},
      {"@",
       std::string("\0\0"
                   "1231",
                   6),
       std::nullopt},
      {"@", "./1231", std::nullopt},
  };
  for (const Case& c : cases) {
    FiscalYearRecord year;
    year.SetSetUpMark(c.mark);
    year.SetPeriodEnd(12, c.twelfth_end);
    EXPECT_EQ(year.CheckedYearCode(), c.code) << c.twelfth_end;
  }
}

TEST_F(SysparamTest, WriteFiscalYearsKeepsEveryOtherByte) {
  const std::string before = SysparamBuilder()
                                 .HeaderTail("set-up programs' header bytes")
                                 .Raw(2, "@record two")
                                 .CalendarYears(91, 1)
                                 .ClosedBefore("911231")
                                 .Division("01", "Head Office", 0.07f, 0, "01", "Retail")
                                 .Raw(39, "statement form 39")
                                 .Raw(46, "statement form 46")
                                 .LabelLength("2")
                                 .Raw(80, "beyond the label record")
                                 .Bytes();
  dir_.Write("SYSPARAM.RND", before);
  std::array<FiscalYearRecord, 3> years;
  // Years starting in July end in the following June: the second runs from 950731 to 960630 and so
  // has code 96.
  for (int y = 0; y < 3; ++y) years[static_cast<size_t>(y)].SetUp(MonthEndPeriods(94 + y, 7));
  DataFile file;
  OpenParameterFile(file);
  ASSERT_TRUE(WriteFiscalYears(file, years));
  // WriteFiscalYears must give back its lock before returning; the refused writes further down are
  // held to the same rule.
  EXPECT_FALSE(file.IsLocked());
  file.Close();

  std::string expected = before;
  for (int y = 0; y < 3; ++y) {
    // Records 3, 4 and 5 start at offsets 146, 219 and 292. Everything else in the expected text
    // is the old file, including the header tail and record 80.
    expected.replace(static_cast<size_t>(73 * (2 + y)), 73, years[static_cast<size_t>(y)].Bytes());
  }
  EXPECT_EQ(dir_.Read("SYSPARAM.RND"), expected);
  const ParameterFile p = LoadParameterFile();
  EXPECT_EQ(p.Year(2).PeriodEnd(1), "950731");
  EXPECT_EQ(p.Year(2).CheckedYearCode(), "96");
}

TEST_F(SysparamTest, WriteFiscalYearsOnANewInstallationLeavesTheOtherRecordsUnset) {
  std::array<FiscalYearRecord, 3> years;
  for (int y = 0; y < 3; ++y) years[static_cast<size_t>(y)].SetUp(MonthEndPeriods(y, 1));
  DataFile file;
  OpenParameterFile(file);
  ASSERT_TRUE(WriteFiscalYears(file, years));
  file.Close();
  const std::string bytes = dir_.Read("SYSPARAM.RND");
  // The new file ends with the last fiscal year, record 5. Records 1 and 2 before it are filled
  // with NUL, which reads as no divisions.
  ASSERT_EQ(bytes.size(), 5u * 73);
  EXPECT_EQ(bytes.substr(0, 146), std::string(146, '\0'));
  const ParameterFile p = LoadParameterFile();
  EXPECT_TRUE(p.divisions.empty());
  EXPECT_EQ(p.Year(1).PeriodEnd(2), "000229");  // 2000 is a leap year
  EXPECT_EQ(p.Year(3).CheckedYearCode(), "02");
}

TEST_F(SysparamTest, WriteFiscalYearsRefusesABadCalendarBeforeWriting) {
  const std::string before = SysparamBuilder().CalendarYears(91, 1).Bytes();
  auto calendar = [](int yy) {
    std::array<FiscalYearRecord, 3> years;
    for (int y = 0; y < 3; ++y) years[static_cast<size_t>(y)].SetUp(MonthEndPeriods(yy + y, 1));
    return years;
  };
  struct Case {
    const char* what;
    int year;
    int month;
    const char* end;
  };
  const Case cases[] = {
      {"not ascending within a year", 1, 5, "910331"},
      {"not ascending across years", 2, 1, "911231"},
      {"month 13", 2, 12, "921331"},
      {"29 February of a common year", 3, 2, "950229"},
      {"not digits", 1, 1, "91013 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Restored for each case, so a write let through by one case cannot affect the next.
    dir_.Write("SYSPARAM.RND", before);
    auto years = calendar(94);
    // Damages one end in a good calendar for 94 to 96. For example, 911231 as the first end of
    // year 2 comes before 941231, the last end of year 1.
    years[static_cast<size_t>(c.year - 1)].SetPeriodEnd(c.month, c.end);
    DataFile file;
    OpenParameterFile(file);
    EXPECT_FALSE(WriteFiscalYears(file, years));
    EXPECT_FALSE(file.IsLocked());
    file.Close();
    EXPECT_EQ(dir_.Read("SYSPARAM.RND"), before);
  }
  // Dates compare as texts, so a calendar may not run from 99 into 00.
  DataFile century;
  OpenParameterFile(century);
  // The third year would start with 000131, which as text sorts before 991231.
  EXPECT_FALSE(WriteFiscalYears(century, calendar(98)));
  century.Close();
  EXPECT_EQ(dir_.Read("SYSPARAM.RND"), before);
  // A year that is not set up is not checked, and 29 February of a leap year is a date.
  auto years = calendar(95);
  years[2] = FiscalYearRecord();
  DataFile file;
  OpenParameterFile(file);
  EXPECT_TRUE(WriteFiscalYears(file, years));
}

TEST(MonthEndPeriods, GivesTwelveMonthEndsAcrossTheYearEnd) {
  // The array is counted from 0, so ends[3] is the fourth month, January 2000. The year wraps from
  // 99 to 00 here, although WriteFiscalYears refuses a calendar that does so.
  const auto ends = MonthEndPeriods(99, 10);
  EXPECT_EQ(ends[0], "991031");
  EXPECT_EQ(ends[2], "991231");
  EXPECT_EQ(ends[3], "000131");
  EXPECT_EQ(ends[4], "000229");
  EXPECT_EQ(ends[11], "000930");
}

}  // namespace
}  // namespace lib

namespace lib {
namespace {

TEST(FiscalCalendarDamage, NamesTheYearAndPeriodOfTheFirstFault) {
  const auto years_of = [](const std::string& bytes) {
    std::array<FiscalYearRecord, 3> years;
    for (size_t y = 0; y < 3; ++y) {
      const size_t at = static_cast<size_t>(kParameterRecordLength) * (y + 2);
      // A year beyond the end of the bytes keeps its default record, which is not set up. A
      // builder given only year 2 yields 4 records, so year 3 is absent.
      if (bytes.size() >= at + kParameterRecordLength) {
        years[y] = FiscalYearRecord(RecordView(bytes.substr(at, kParameterRecordLength)));
      }
    }
    return years;
  };
  std::array<std::string, 12> ends = MonthEndPeriods(95, 1);
  std::array<std::string, 12> letters = ends;
  // CheckedYearCode() accepts letters, so Z9 would pass there; the calendar check is stricter and
  // wants a real date.
  letters[11] = "Z91231";
  std::array<std::string, 12> garbage = ends;
  garbage[4] = "99ZZ!!";
  std::array<std::string, 12> backwards = ends;
  // After the swap period 3 is 950430, still later than February. The fault first shows at period
  // 4, 950331, and that is the one reported.
  std::swap(backwards[2], backwards[3]);
  std::array<std::string, 12> feb30 = ends;
  feb30[1] = "950230";
  struct Case {
    const char* name;
    std::string bytes;
    const char* what;  // "" = sound
  };
  const Case cases[] = {
      {"sound", SysparamBuilder().CalendarYears(94, 1).Bytes(), ""},
      {"one year not set up", SysparamBuilder().FiscalYear(2, 95, 1).Bytes(), ""},
      {"year code Z9",
       SysparamBuilder().FiscalYear(1, 94, 1).FiscalYearRaw(2, "@", letters).Bytes(),
       "fiscal year 2, period 12: the end date is not a date"},
      {"period end 99ZZ!!", SysparamBuilder().FiscalYearRaw(1, "@", garbage).Bytes(),
       "fiscal year 1, period 5: the end date is not a date"},
      {"no real day", SysparamBuilder().FiscalYearRaw(3, "@", feb30).Bytes(),
       "fiscal year 3, period 2: the end date is not a date"},
      {"periods out of order", SysparamBuilder().FiscalYearRaw(2, "@", backwards).Bytes(),
       "fiscal year 2, period 4: the end date is out of order"},
      {"years out of order",
       SysparamBuilder().FiscalYear(1, 96, 1).FiscalYear(2, 95, 1).Bytes(),
       "fiscal year 2, period 1: the end date is out of order"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DamageCheck d = CheckFiscalCalendar(years_of(c.bytes));
    if (std::string(c.what).empty()) {
      EXPECT_FALSE(d.has_value());
      continue;
    }
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->file, "SYSPARAM");
    EXPECT_EQ(d->what, c.what);
    EXPECT_TRUE(DamageNoticeFits(*d));
  }
}

TEST(FiscalCalendarDamage, ReadsTheCommonBlockCopies) {
  CommonBlock block;
  FiscalYearRecord year;
  year.SetUp(MonthEndPeriods(95, 1));
  block.FiscalYear2 = year.Bytes();
  EXPECT_FALSE(CheckFiscalCalendar(FiscalYearsOfBlock(block)).has_value());
  year.SetPeriodEnd(7, "95!!01");
  block.FiscalYear2 = year.Bytes();
  ASSERT_TRUE(CheckFiscalCalendar(FiscalYearsOfBlock(block)).has_value());
  // Index 0 is the block's FiscalYear1, left empty here; an empty copy becomes a year that is not
  // set up.
  EXPECT_FALSE(FiscalYearsOfBlock(block)[0].IsSetUp());
}

}  // namespace
}  // namespace lib
