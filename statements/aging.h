// The aging rules of the receivables: how old an open item is on a report date, and into which
// of the four columns (current, over the first, second and third limit) its amount goes. Pure
// functions of dates, amounts, limits and the aging method, shared by the aged receivables
// report (OVDU) and the statements (SMTS).
//
// Age of an item dated d on report date r:
//   by days            DaysBetween(d, r) in real days (leap days counted)
//   by calendar month  30 x the calendar months from d's month to r's month, plus 1, so that
//                      an item of the report month is 1 day old, one of the month before 31...
// Column: age above the third limit: over 3; else above the second: over 2; else above the
// first: over 1; else current. An age equal to a limit stays in the younger column.
//
// By calendar month the columns are the report month and the three months before it (the
// report heads them with the month names), so the month limits 30, 60, 90 always apply there:
// day limits typed for the days method would file items under the wrong month.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace statements {

enum class AgingMethod { kDays = 1, kCalendarMonth = 2 };

struct AgingLimits {
  int first = 30;
  int second = 60;
  int third = 90;
};
inline constexpr AgingLimits kMonthLimits{30, 60, 90};

enum class AgingColumn { kCurrent = 0, kOver1 = 1, kOver2 = 2, kOver3 = 3 };
inline constexpr int kAgingColumns = 4;

// The age of an item dated item_date on report_date ("yymmdd" texts).
int ItemAge(std::string_view item_date, std::string_view report_date, AgingMethod method);

// The column of an age under the limits.
AgingColumn ColumnOfAge(int age, const AgingLimits& limits);

// The column of an item: its age under the limits of the method (kMonthLimits by month).
AgingColumn AgingColumnOf(std::string_view item_date, std::string_view report_date,
                          AgingMethod method, const AgingLimits& limits);

// The limits are usable: first < second < third.
bool LimitsAscend(const AgingLimits& limits);

// The sums of one customer (or of a report): the four columns and the balance, each rounded to
// two decimals after every addition.
struct AgedSums {
  std::array<double, kAgingColumns> columns{};
  double balance = 0;

  double Column(AgingColumn c) const { return columns[static_cast<size_t>(c)]; }
  // Adds amount to column c and to the balance.
  void Add(AgingColumn c, double amount);
  // Adds every column and the balance of other.
  void Add(const AgedSums& other);
};

// One open item as the aging sees it.
struct AgingItem {
  std::string date;  // "yymmdd" of the item's first posting
  double amount = 0;
};

// Ages items on report_date: every amount goes to the balance; an item of amount 0 is aged no
// further (it adds nothing to a column).
AgedSums AgeItems(const std::vector<AgingItem>& items, std::string_view report_date,
                  AgingMethod method, const AgingLimits& limits);

// The month `back` months before month (1..12), counting back from January to December.
int MonthBefore(int month, int back);

}  // namespace statements
