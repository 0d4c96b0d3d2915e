// SPDATE: the calendar check, the fiscal mapping and its file suffixes and the day count.
#include "lib/spdate.h"

#include <algorithm>
#include <array>

#include "lib/common_block.h"
#include "lib/record_view.h"
#include "lib/sphelp.h"
#include "lib/sysparam.h"

namespace lib {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Days from 1 January 1970 of a Gregorian date. Any month and day are taken (out-of-range values
// carry into the neighbouring months and years), so that non-dates count without a fault.
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
  const int64_t carry = FloorDiv(m - 1, 12);
  y += carry;
  m -= 12 * carry;
  y -= m <= 2 ? 1 : 0;
  const int64_t era = FloorDiv(y, 400);
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// The block's copy of fiscal year y as a record. A copy shorter than the record (damaged) reads
// blanks where it ends, so its missing period ends match no date and its year code is refused.
FiscalYearRecord YearRecord(const CommonBlock& block, int y) {
  std::string bytes = FiscalYearCopy(block, y);
  bytes.resize(static_cast<size_t>(kParameterRecordLength), ' ');
  return FiscalYearRecord(RecordView(std::move(bytes)));
}

int16_t HeldToInt16(int64_t v) {
  return static_cast<int16_t>(std::clamp<int64_t>(v, -32767, 32767));
}

}  // namespace

int16_t DateField(std::string_view d, int position) {
  int value = 0;
  for (int i = 0; i < 2; ++i) {
    const size_t at = static_cast<size_t>(position - 1 + i);
    const char c = at < d.size() ? d[at] : '0';
    value = value * 10 + (IsDigit(c) ? c - '0' : 0);
  }
  return static_cast<int16_t>(value);
}

int MonthLength(int16_t yy, int16_t mm) {
  static constexpr std::array<int, 12> kLengths = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (mm < 1 || mm > 12) return 0;
  if (mm == 2 && IsLeapYearOfDate(yy)) return 29;
  return kLengths[static_cast<size_t>(mm - 1)];
}

bool IsCalendarDate(std::string_view d) {
  if (d.size() != 6 || !std::all_of(d.begin(), d.end(), IsDigit)) return false;
  const int16_t yy = DateField(d, 1);
  const int16_t mm = DateField(d, 3);
  const int16_t dd = DateField(d, 5);
  return yy >= kFirstDateYear && yy <= kLastDateYear && dd >= 1 && dd <= MonthLength(yy, mm);
}

int Weekday(int16_t yy, int16_t mm, int16_t dd) {
  // 1 January 1970 was a Thursday.
  const int64_t days = DaysFromCivil(FullYear(yy), mm, dd);
  return static_cast<int>(((days % 7) + 7 + 4) % 7);
}

const std::string& FiscalYearCopy(const CommonBlock& block, int y) {
  static const std::string kNone;
  switch (y) {
    case 1:
      return block.FiscalYear1;
    case 2:
      return block.FiscalYear2;
    case 3:
      return block.FiscalYear3;
    default:
      return kNone;
  }
}

bool FiscalYearSetUp(const CommonBlock& block, int y) {
  return !FiscalYearCopy(block, y).empty() && YearRecord(block, y).IsSetUp();
}

std::string FiscalPeriodEnd(const CommonBlock& block, int y, int m) {
  if (!FiscalYearSetUp(block, y)) return {};
  return YearRecord(block, y).PeriodEnd(m);
}

int16_t FiscalPeriodOfDate(const CommonBlock& block, std::string_view d) {
  for (int y = 1; y <= 3; ++y) {
    if (!FiscalYearSetUp(block, y)) continue;
    const FiscalYearRecord year = YearRecord(block, y);
    for (int m = 1; m <= 12; ++m) {
      if (year.PeriodEnd(m) >= d) return static_cast<int16_t>(12 * (y - 1) + m);
    }
  }
  return 0;
}

int FiscalYearOfPeriod(int16_t p) { return p >= 1 && p <= kFiscalPeriods ? (p - 1) / 12 + 1 : 0; }

int PeriodInYear(int16_t p) {
  const int y = FiscalYearOfPeriod(p);
  return y == 0 ? 0 : p - 12 * (y - 1);
}

std::string PeriodFileSuffix(int16_t p) {
  if (p < 1 || p > kFiscalPeriods) return {};
  return std::string{static_cast<char>('0' + p / 10), static_cast<char>('0' + p % 10)};
}

std::string YearFileSuffix(const CommonBlock& block, int y) {
  if (!FiscalYearSetUp(block, y)) return {};
  return YearRecord(block, y).CheckedYearCode().value_or(std::string{});
}

DateCheck CheckEnteredDate(CommonBlock& block, std::string_view d, int16_t check_mode) {
  const bool calendar_ok = IsCalendarDate(d);
  const int16_t p = FiscalPeriodOfDate(block, d);
  block.EnteredPeriod = p;
  if (!calendar_ok) return DateCheck::kNotCorrect;
  if (check_mode == kCheckCalendar) return DateCheck::kPassed;
  if (p == 0) return DateCheck::kOutsideFiscalYears;
  // Period 1 has no start date of its own: only the month of its end counts as inside.
  if (p == 1 && d.substr(0, 4) != std::string_view(FiscalPeriodEnd(block, 1, 1)).substr(0, 4)) {
    return DateCheck::kOutsideFiscalYears;
  }
  return DateCheck::kPassed;
}

std::string DateCheckMessage(DateCheck result) {
  switch (result) {
    case DateCheck::kNotCorrect:
      return "Date is not correct.";
    case DateCheck::kOutsideFiscalYears:
      return "Date is outside the three fiscal periods.";
    case DateCheck::kPassed:
      break;
  }
  return {};
}

int16_t DaysBetween(std::string_view from, std::string_view to, int16_t mode) {
  const int64_t y_from = FullYear(DateField(from, 1));
  const int64_t y_to = FullYear(DateField(to, 1));
  const int64_t m_from = DateField(from, 3);
  const int64_t m_to = DateField(to, 3);
  if (mode != 0) return HeldToInt16(30 * ((y_to - y_from) * 12 + m_to - m_from));
  return HeldToInt16(DaysFromCivil(y_to, m_to, DateField(to, 5)) -
                     DaysFromCivil(y_from, m_from, DateField(from, 5)));
}

void DaysBetween(const std::string& from, const std::string& to, int16_t& days, int16_t mode) {
  days = DaysBetween(std::string_view(from), std::string_view(to), mode);
}

}  // namespace lib
