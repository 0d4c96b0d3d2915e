// SPCRCP01: DiscountAvailable. The module keeps its own rounding as the receipt screen always
// had it: sign x integer part of (magnitude x 100 + 0.500001) / 100.
#include "posting/crcp/spcrcp01.h"

#include <cmath>

#include "lib/record_view.h"
#include "lib/spdate.h"
#include "lib/sphelp.h"

namespace crcp {
namespace {

constexpr int kPercentPos = 13;  // single
constexpr int kDaysPos = 17;     // int16

// Rounding the magnitude and restoring the sign afterwards makes halves move away from zero for
// debits and credits alike: 1.49985 gives floor(149.985 + bias) = 150, so 1.50.
double RoundMoney(double x) {
  const double magnitude = std::fabs(x);
  if (magnitude < lib::kZeroLimit) return 0;
  const double r = std::floor(magnitude * 100 + lib::kRoundingBias) / 100;
  return x < 0 ? -r : r;
}

int MonthDays(int yy, int mm) {
  switch (mm) {
    case 4:
    case 6:
    case 9:
    case 11:
      return 30;
    case 2: {
      const int year = 1900 + yy;
      const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
      return leap ? 29 : 28;
    }
    default:
      return 31;
  }
}

// Keeps each date part at exactly two characters, wrapping values outside 0 to 99, so 5 gives
// "05".
std::string TwoDigits(int v) {
  v %= 100;
  if (v < 0) v += 100;
  return std::string{static_cast<char>('0' + v / 10), static_cast<char>('0' + v % 10)};
}

}  // namespace

std::string LastDiscountDate(std::string_view invoice_date, int days) {
  int yy = lib::DateField(invoice_date, 1);
  int mm = lib::DateField(invoice_date, 3);
  int dd = lib::DateField(invoice_date, 5) + days;
  if (days > 0) {
    // Bounded: a bad month (0 or above 12) is taken as 12 so that the carry always ends.
    if (mm < 1 || mm > 12) mm = 12;
    // Each pass takes off the current month's length before moving to the next month: 991220 plus
    // 25 starts at day 45, loses December's 31 and ends as 000114.
    while (dd > MonthDays(yy, mm)) {
      dd -= MonthDays(yy, mm);
      if (++mm > 12) {
        mm = 1;
        yy = (yy + 1) % 100;
      }
    }
  }
  return TwoDigits(yy) + TwoDigits(mm) + TwoDigits(dd);
}

void DiscountAvailable(int16_t& extra_days, const std::string& receipt_date,
                       std::span<const std::string> terms_table, int16_t& terms_number,
                       const std::string& invoice_date, const std::string& invoice_number,
                       double& amount, double& discount) {
  // Set first so that every early return below reports no discount.
  discount = 0;
  if (terms_number < 1 || static_cast<size_t>(terms_number) >= terms_table.size()) return;
  lib::RecordView row(terms_table[static_cast<size_t>(terms_number)]);
  // The percent lies before the days field, so a row long enough for the days holds both.
  if (!row.Holds(kDaysPos, 2)) return;
  const int days = row.Int16(kDaysPos) + extra_days;
  // Rounding drops the noise of widening a single, so 1.1f becomes 1.1 again.
  const double percent = RoundMoney(static_cast<double>(row.Single(kPercentPos)));
  if (invoice_number == "CREDIT") return;
  const std::string last = LastDiscountDate(invoice_date, days);
  // Both dates are year-month-day text, so a string comparison orders them; a receipt on the last
  // date itself still qualifies.
  if (receipt_date > last) return;
  discount = RoundMoney(amount * percent / 100);
}

}  // namespace crcp
