// The aging rules (see aging.h).
#include "statements/aging.h"

#include "lib/spdate.h"
#include "lib/sphelp.h"

namespace statements {

namespace {
constexpr int16_t kRealDays = 0;
constexpr int16_t kThirtyDayMonths = 1;
}  // namespace

int ItemAge(std::string_view item_date, std::string_view report_date, AgingMethod method) {
  if (method == AgingMethod::kCalendarMonth) {
    // The plus 1 lifts a whole month over its limit. An item of the month before would otherwise
    // be 30 old, equal to the first month limit, and stay current; at 31 it goes over.
    return lib::DaysBetween(item_date, report_date, kThirtyDayMonths) + 1;
  }
  return lib::DaysBetween(item_date, report_date, kRealDays);
}

AgingColumn ColumnOfAge(int age, const AgingLimits& limits) {
  // The highest limit is tested first, so the result is right only for ascending limits. With 30,
  // 60, 45 an age of 50 would go over the third without passing the second. A negative age, from
  // an item dated after the report, is current when the limits are positive.
  if (age > limits.third) return AgingColumn::kOver3;
  if (age > limits.second) return AgingColumn::kOver2;
  if (age > limits.first) return AgingColumn::kOver1;
  return AgingColumn::kCurrent;
}

AgingColumn AgingColumnOf(std::string_view item_date, std::string_view report_date,
                          AgingMethod method, const AgingLimits& limits) {
  const int age = ItemAge(item_date, report_date, method);
  return ColumnOfAge(age, method == AgingMethod::kCalendarMonth ? kMonthLimits : limits);
}

bool LimitsAscend(const AgingLimits& limits) {
  return limits.first < limits.second && limits.second < limits.third;
}

void AgedSums::Add(AgingColumn c, double amount) {
  double& column = columns[static_cast<size_t>(c)];
  column = lib::RoundToPlaces(column + amount, 2);
  balance = lib::RoundToPlaces(balance + amount, 2);
}

void AgedSums::Add(const AgedSums& other) {
  for (size_t i = 0; i < columns.size(); ++i) {
    columns[i] = lib::RoundToPlaces(columns[i] + other.columns[i], 2);
  }
  balance = lib::RoundToPlaces(balance + other.balance, 2);
}

AgedSums AgeItems(const std::vector<AgingItem>& items, std::string_view report_date,
                  AgingMethod method, const AgingLimits& limits) {
  AgedSums sums;
  for (const AgingItem& item : items) {
    const double amount = lib::RoundToPlaces(item.amount, 2);
    // Tested after rounding, so 0.004 is skipped too and its date is never looked at.
    if (amount == 0) continue;
    sums.Add(AgingColumnOf(item.date, report_date, method, limits), amount);
  }
  return sums;
}

int MonthBefore(int month, int back) {
  // The remainder keeps the sign of a negative number: month 2 back 3 gives -2, then 10 after
  // adding 12, and so month 11.
  int m = (month - 1 - back) % 12;
  if (m < 0) m += 12;
  return m + 1;
}

}  // namespace statements
