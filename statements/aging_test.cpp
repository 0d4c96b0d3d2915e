/*
 * Checks the aging rules from the age of a single item up to the sums of a list. One parameterized
 * test runs two tables, by days and by calendar month, and compares both the age and the column of
 * each row. The remaining tests cover the summing with its rounding, the order of the limits and
 * the counting back of months. They share only constants, so they can run in any order.
 */
#include "statements/aging.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace statements {
namespace {

// One row of a table: the inputs first, then the expected age and column. The rows are filled by
// position, so a new field or another order changes the meaning of every row.
struct ColumnCase {
  const char* item_date;
  const char* report_date;
  AgingMethod method;
  AgingLimits limits;
  int age;
  AgingColumn column;
};

class AgingColumnTable : public ::testing::TestWithParam<ColumnCase> {};

TEST_P(AgingColumnTable, AgesTheItemIntoItsColumn) {
  const ColumnCase& c = GetParam();
  // The age is checked apart from the column, because many ages share a column and a result one
  // day off would often go unnoticed.
  EXPECT_EQ(ItemAge(c.item_date, c.report_date, c.method), c.age);
  EXPECT_EQ(AgingColumnOf(c.item_date, c.report_date, c.method, c.limits), c.column);
}

constexpr AgingMethod kDays = AgingMethod::kDays;
constexpr AgingMethod kMonths = AgingMethod::kCalendarMonth;
constexpr AgingLimits kStandard{30, 60, 90};

// The pairs of rows one day apart fix each side of a limit. From 921101 to 930131 are 29 days to
// the end of November, 31 of December and 31 of January, 91 in all and so over 90.
INSTANTIATE_TEST_SUITE_P(
    ByDays, AgingColumnTable,
    ::testing::Values(
        // A limit's own age stays in the younger column.
        ColumnCase{"930214", "930214", kDays, kStandard, 0, AgingColumn::kCurrent},
        ColumnCase{"930115", "930214", kDays, kStandard, 30, AgingColumn::kCurrent},
        ColumnCase{"930115", "930215", kDays, kStandard, 31, AgingColumn::kOver1},
        ColumnCase{"921201", "930131", kDays, kStandard, 61, AgingColumn::kOver2},
        ColumnCase{"921102", "930131", kDays, kStandard, 90, AgingColumn::kOver2},
        ColumnCase{"921101", "930131", kDays, kStandard, 91, AgingColumn::kOver3},
        // Leap days count: February 1992 has 29 days, 1993 28, 2000 29.
        ColumnCase{"920130", "920301", kDays, kStandard, 31, AgingColumn::kOver1},
        ColumnCase{"930130", "930301", kDays, kStandard, 30, AgingColumn::kCurrent},
        ColumnCase{"000130", "000301", kDays, kStandard, 31, AgingColumn::kOver1},
        // Across the turn of the century window (99 is 1999, 00 is 2000).
        ColumnCase{"991231", "000130", kDays, kStandard, 30, AgingColumn::kCurrent},
        ColumnCase{"991230", "000130", kDays, kStandard, 31, AgingColumn::kOver1},
        // Other limits.
        ColumnCase{"930101", "930116", kDays, AgingLimits{10, 15, 20}, 15, AgingColumn::kOver1},
        ColumnCase{"930101", "930117", kDays, AgingLimits{10, 15, 20}, 16, AgingColumn::kOver2}));

// The ages are 30 times the months between, plus 1: June 1992 to March 1993 is nine months, hence
// 271. In the last two rows the limits handed in would give another column, over the third for 31
// and over the first for 61, so these rows fail if the month limits are not put in their place.
INSTANTIATE_TEST_SUITE_P(
    ByCalendarMonth, AgingColumnTable,
    ::testing::Values(
        // Report date in March: March current, February, January, December and older.
        ColumnCase{"930301", "930315", kMonths, kStandard, 1, AgingColumn::kCurrent},
        ColumnCase{"930331", "930315", kMonths, kStandard, 1, AgingColumn::kCurrent},
        ColumnCase{"930228", "930315", kMonths, kStandard, 31, AgingColumn::kOver1},
        ColumnCase{"930101", "930315", kMonths, kStandard, 61, AgingColumn::kOver2},
        ColumnCase{"921231", "930315", kMonths, kStandard, 91, AgingColumn::kOver3},
        ColumnCase{"920601", "930315", kMonths, kStandard, 271, AgingColumn::kOver3},
        // The days of the month do not count: 31 December is a month before 1 January.
        ColumnCase{"921231", "930101", kMonths, kStandard, 31, AgingColumn::kOver1},
        ColumnCase{"920229", "920301", kMonths, kStandard, 31, AgingColumn::kOver1},
        ColumnCase{"991215", "000105", kMonths, kStandard, 31, AgingColumn::kOver1},
        // Day limits typed for the days method do not move the month columns.
        ColumnCase{"930228", "930315", kMonths, AgingLimits{10, 20, 30}, 31, AgingColumn::kOver1},
        ColumnCase{"930101", "930315", kMonths, AgingLimits{45, 100, 120}, 61,
                   AgingColumn::kOver2}));

// Current is 100.10 - 40.05 = 60.05, and over the first limit is 250.00 (42 days) - 5.01 = 244.99.
// With the 19.99 these make the balance of 325.03, so the columns must add up to it.
TEST(AgeItems, SumsCreditsAndChargesIntoTheirColumnsAndTheBalance) {
  const std::vector<AgingItem> items = {
      {"930310", 100.10},  // current
      {"930305", -40.05},  // a credit, current
      {"930201", 250.00},  // over 30
      {"921215", 0.0},     // paid off: aged no further
      {"921101", 19.99},   // over 90
      {"930120", -5.01},   // a credit in over 30 (54 days)
  };
  const AgedSums sums = AgeItems(items, "930315", kDays, kStandard);
  EXPECT_DOUBLE_EQ(sums.Column(AgingColumn::kCurrent), 60.05);
  EXPECT_DOUBLE_EQ(sums.Column(AgingColumn::kOver1), 244.99);
  EXPECT_DOUBLE_EQ(sums.Column(AgingColumn::kOver2), 0);
  EXPECT_DOUBLE_EQ(sums.Column(AgingColumn::kOver3), 19.99);
  EXPECT_DOUBLE_EQ(sums.balance, 325.03);
}

// Compares with EXPECT_EQ on purpose: ten plain additions of 0.1 end just below 1.0, a difference
// that EXPECT_DOUBLE_EQ would let pass. Only rounding after each addition gives exactly 1.0.
TEST(AgeItems, KeepsEverySumAtTwoDecimals) {
  AgedSums sums;
  for (int i = 0; i < 10; ++i) sums.Add(AgingColumn::kOver2, 0.1);
  EXPECT_EQ(sums.Column(AgingColumn::kOver2), 1.0);
  EXPECT_EQ(sums.balance, 1.0);
  AgedSums total;
  total.Add(sums);
  total.Add(sums);
  EXPECT_EQ(total.Column(AgingColumn::kOver2), 2.0);
}

// Two equal limits are refused because the column between them could hold no age. The last case
// fails on the second comparison alone, so both comparisons are covered.
TEST(AgingLimits, AscendOnlyWhenStrictlyIncreasing) {
  EXPECT_TRUE(LimitsAscend({30, 60, 90}));
  EXPECT_FALSE(LimitsAscend({30, 30, 90}));
  EXPECT_FALSE(LimitsAscend({30, 60, 45}));
}

// Covers no step back, a landing exactly on December, and a count that stays within the year.
// Month 3 back 3 gives -1 before the correction, then 11, and so 12.
TEST(MonthBefore, CountsBackOverTheYearEnd) {
  EXPECT_EQ(MonthBefore(3, 0), 3);
  EXPECT_EQ(MonthBefore(3, 3), 12);
  EXPECT_EQ(MonthBefore(1, 1), 12);
  EXPECT_EQ(MonthBefore(2, 3), 11);
  EXPECT_EQ(MonthBefore(12, 3), 9);
}

}  // namespace
}  // namespace statements
