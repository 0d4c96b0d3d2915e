// SPDATE: the fiscal calendar and the dates of the system. A date is a "yymmdd" text compared as
// text. The three fiscal years of the common block (FiscalYear1 last, FiscalYear2 current,
// FiscalYear3 next) give the periods 1 to 36 that the posting programs file their entries under:
// per-period files take the period as "01" to "36", per-year files the year's two-character code.
// Also here: the calendar check of the date entry and the day count of the aging. The date in
// words (ReportDateText) is the report helpers' (spprint.h).
//
// Century: a two-digit year is placed by FullYear (50-99 are 19yy, 11-49 are 20yy) wherever a
// weekday, a leap day, a day count or a four-digit year is needed, so that present-day dates come
// out right; the stored texts stay two-digit.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lib {

struct CommonBlock;

// Check modes of the date entry. kFiscalOrEmpty is named by some callers but means nothing
// different to the check: it is treated as kFiscal.
inline constexpr int16_t kCheckCalendar = 0;
inline constexpr int16_t kCheckFiscal = -1;
inline constexpr int16_t kCheckFiscalOrEmpty = -2;
inline constexpr int16_t kCheckPickFromCalendar = -3;

inline constexpr int16_t kFirstDateYear = 11;  // the years the date entry takes
inline constexpr int16_t kLastDateYear = 99;
inline constexpr int16_t kFiscalPeriods = 36;

// Numeric value of a two-character field of a date text: each character that is not a digit
// (a mask letter, a blank, a missing character) counts as the digit 0.
int16_t DateField(std::string_view d, int position);  // position 1 (yy), 3 (mm) or 5 (dd)

// Days of month mm (1-12) of year yy, leap days by the century of FullYear; 0 for another mm.
int MonthLength(int16_t yy, int16_t mm);

// The calendar check: six digits, year 11 to 99, month 1 to 12, a day of that month. A text with
// a mask letter or a blank in it is never a date.
bool IsCalendarDate(std::string_view d);

// Weekday of a date by the Gregorian calendar in the century of FullYear: 0 Sunday to 6 Saturday.
int Weekday(int16_t yy, int16_t mm, int16_t dd);

// The copy of fiscal year y (1 last, 2 current, 3 next) in the block; empty for another y.
const std::string& FiscalYearCopy(const CommonBlock& block, int y);
// A fiscal year is set up when its copy is not empty and carries the set-up mark "@" in byte 1.
bool FiscalYearSetUp(const CommonBlock& block, int y);
// End date of period m (1-12) of fiscal year y as stored (6 characters); "" when the year is not
// set up or the copy is too short to hold it.
std::string FiscalPeriodEnd(const CommonBlock& block, int y, int m);

// The period of a date: the earliest period, in the order 1 to 36 over the years that are set up,
// whose end date is at or after d (as texts); 0 when there is none.
int16_t FiscalPeriodOfDate(const CommonBlock& block, std::string_view d);

// Fiscal year of period p: 1 for 1-12, 2 for 13-24, 3 for 25-36, 0 outside 1..36.
int FiscalYearOfPeriod(int16_t p);
// Period within its year: p - 12(y - 1); 0 outside 1..36.
int PeriodInYear(int16_t p);

// The suffix of a per-period file: "01" to "36"; "" for a p outside 1..36, which names no file.
std::string PeriodFileSuffix(int16_t p);
// The suffix of fiscal year y's per-year file: its year code (bytes 68-69). "" when the year is
// not set up or the code is not two letters or digits: such a code never becomes a file name.
std::string YearFileSuffix(const CommonBlock& block, int y);

// Result of checking an entered date.
enum class DateCheck { kPassed, kNotCorrect, kOutsideFiscalYears };

// The check of the date entry. Writes block.EnteredPeriod with the date's period every time, and
// then, for any check mode other than kCheckCalendar, also refuses a date in no period and a date
// of period 1 outside the month of period 1's end date.
DateCheck CheckEnteredDate(CommonBlock& block, std::string_view d, int16_t check_mode);
// "Date is not correct." / "Date is outside the three fiscal periods."; "" for kPassed.
std::string DateCheckMessage(DateCheck result);

// Days from `from` to `to` (positive when `to` is later). Mode 0: real days, leap days included.
// Any other mode: 30 days per calendar month, ((years) x 12 + months) x 30, the days of the month
// not used. Years by FullYear. Texts that are not dates give meaningless counts, never a fault;
// a distance beyond the 16-bit range is held at -32767 or 32767.
int16_t DaysBetween(std::string_view from, std::string_view to, int16_t mode);
void DaysBetween(const std::string& from, const std::string& to, int16_t& days, int16_t mode);

// The date entry: reads a date in the "yy.mm.dd" mask with the first digit at (row, column) and
// returns only with a date in date_text that passed the checks of check_mode, having written
// Common().EnteredPeriod.
//   exit_on_keys  not 0: the movement keys, the function keys and Esc end the input together with
//                 a date that passes, and come back in exit_key; 0: they are ignored
//   check_mode    kCheckCalendar, kCheckFiscal (kCheckFiscalOrEmpty is the same), or
//                 kCheckPickFromCalendar: no typing, the month calendar opens at once on the
//                 default and a date inside the fiscal years must be picked
//   exit_key      out: the key that ended the input; empty for Enter, the sixth digit and Enter
//                 in the calendar
//   date_text     in: the default (at most six characters, possibly empty); out: the date
// F5 opens the month calendar on a date that passed its check. A month calendar asked to open on
// something that is not a date opens on a real month: the default's own month when its year and
// month are good, else the current fiscal year's first period, else January 2011.
void InputDate(int16_t& row, int16_t& column, int16_t& exit_on_keys, int16_t& check_mode,
               std::string& exit_key, std::string& date_text);

// The month the calendar opens on for date d, as a date "yymmdd" (see InputDate).
std::string CalendarStartDate(const CommonBlock& block, std::string_view d);

}  // namespace lib
