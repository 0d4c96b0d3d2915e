// SYSPARAM: the start-up read, the common-block copies and the fiscal-year writer.
#include "lib/sysparam.h"

#include <algorithm>
#include <cassert>

#include "lib/common.h"
#include "lib/common_block.h"
#include "lib/sphelp.h"

namespace lib {
namespace {

// Plain ASCII ranges, unlike the functions of <cctype>, do not depend on the locale, so an
// accented letter in a year code is never taken as a letter.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetterOrDigit(char c) {
  return IsDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Does no checking: the caller must pass at least two characters, both digits, as IsDate makes
// sure before its first call.
int TwoDigits(std::string_view s) { return (s[0] - '0') * 10 + (s[1] - '0'); }

// Accepts exactly six digits naming a real day. For "230229" the month is 2 and the table gives 28
// days, so 29 is refused; "240229" passes because the leap-year test raises the limit to 29. The
// month is checked before it indexes the table.
bool IsDate(std::string_view d) {
  if (d.size() != 6 || !std::all_of(d.begin(), d.end(), IsDigit)) return false;
  const int yy = TwoDigits(d.substr(0, 2));
  const int mm = TwoDigits(d.substr(2, 2));
  const int dd = TwoDigits(d.substr(4, 2));
  if (mm < 1 || mm > 12 || dd < 1) return false;
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int days = kDays[mm - 1];
  if (mm == 2 && IsLeapYearOfDate(static_cast<int16_t>(yy))) days = 29;
  return dd <= days;
}

// Holds for 0 to 99, with a leading zero: 7 gives "07". A larger value would produce a character
// that is no digit.
std::string TwoDigitText(int v) {
  return std::string{static_cast<char>('0' + v / 10), static_cast<char>('0' + v % 10)};
}

}  // namespace

std::string FiscalYearRecord::PeriodEnd(int m) const {
  // The bounds test keeps the position inside the record: period 1 starts at 2 and period 12 at
  // 68, ending at 73, the last byte.
  if (m < 1 || m > kPeriods) return {};
  return record_.Text(kPeriodEndPos + kPeriodEndWidth * (m - 1), kPeriodEndWidth);
}

void FiscalYearRecord::SetPeriodEnd(int m, std::string_view yymmdd) {
  if (m < 1 || m > kPeriods) return;
  record_.SetText(kPeriodEndPos + kPeriodEndWidth * (m - 1), kPeriodEndWidth, yymmdd);
}

// A file name is built from this code, so blanks, path signs and the zero bytes of a record that
// is not set up must not get through; callers get none instead.
std::optional<std::string> FiscalYearRecord::CheckedYearCode() const {
  if (!IsSetUp()) return std::nullopt;
  const std::string code = YearCode();
  if (!std::all_of(code.begin(), code.end(), IsLetterOrDigit)) return std::nullopt;
  return code;
}

// The year code needs no write of its own, since it shares its bytes with the start of period 12:
// an end of "251231" makes it "25".
void FiscalYearRecord::SetUp(const std::array<std::string, 12>& period_ends) {
  SetSetUpMark("@");
  for (int m = 1; m <= kPeriods; ++m) SetPeriodEnd(m, period_ends[static_cast<size_t>(m - 1)]);
}

float PeriodCloseRecord::ExchangeRate() const {
  // Without the mark the four bytes are not looked at, so whatever they hold cannot turn up as a
  // rate.
  if (!HasCurrencyConversion()) return 0.0f;
  return FieldToRoundedSingle(record_.Bytes(kExchangeRatePos, 4), 4);
}

std::string PeriodCloseRecord::ClosingDate() const {
  // The blanks keep the width of a date and sort before any digits when compared as text.
  if (record_.TextView(kPeriodsClosedPos, 1) != "Y") return std::string(kClosedBeforeWidth, ' ');
  return ClosedBefore();
}

void OpenParameterFile(DataFile& file, std::source_location where) {
  file.Open(kParameterFileName, kParameterRecordLength, platform::OpenMode::kCreate,
            FileKind::kData, where);
}

// Expects an open file and takes no lock. The record count is taken once at the start and bounds
// everything read afterwards.
ParameterFile ReadParameterFile(DataFile& file, std::source_location where) {
  ParameterFile params;
  // The length first: an empty file is read not at all.
  const int64_t records = file.RecordCount(where);
  if (records == 0) return params;
  params.empty = false;
  // Records past the end read as all zeros, which is "not set up" for every record.
  auto read = [&](int record) {
    // Keeps reads inside the file: in a file of 5 records, records 3 to 5 are read and record 6
    // comes back as a blank-made RecordView without touching the disk.
    return record <= records ? file.Read(record, where) : RecordView(kParameterRecordLength);
  };
  params.header = ParameterHeader(read(kParameterHeaderRecord));
  for (int y = 1; y <= 3; ++y) {
    params.years[static_cast<size_t>(y - 1)] =
        FiscalYearRecord(read(kFiscalYearRecordFirst + y - 1));
  }
  params.period_close = PeriodCloseRecord(read(kPeriodCloseRecord));
  // A damaged or oversized count never reads the form records or beyond the file as divisions.
  const int64_t held = std::max<int64_t>(records - (kDivisionRecordFirst - 1), 0);
  // The smallest of three limits wins. In a file of 10 records, 4 can be divisions (7 to 10), so a
  // header count of 6 gives 4. A count of -1 becomes 0, and a count of 500 in a long file stops at
  // 32.
  const int64_t n = std::min<int64_t>(
      {std::max<int16_t>(params.header.DivisionCount(), 0), kMaxDivisionRecords, held});
  for (int i = 1; i <= n; ++i) {
    params.divisions.emplace_back(read(kDivisionRecordFirst + i - 1));
  }
  params.label_default = LabelDefaultRecord(read(kLabelDefaultRecord));
  return params;
}

ParameterFile LoadParameterFile(std::source_location where) {
  DataFile file;
  OpenParameterFile(file, where);
  ParameterFile params = ReadParameterFile(file, where);
  file.Close();
  return params;
}

// Overwrites both forms of each year, the whole record and the twelve dates. A year that is not
// set up is emptied, so dates from an earlier load cannot linger. The block counts years and
// periods from 1, leaving index 0 alone.
void LoadFiscalYears(const ParameterFile& params, CommonBlock& block) {
  std::string* copies[] = {&block.FiscalYear1, &block.FiscalYear2, &block.FiscalYear3};
  for (int y = 1; y <= 3; ++y) {
    const FiscalYearRecord& year = params.Year(y);
    const bool set_up = !params.empty && year.IsSetUp();
    *copies[y - 1] = set_up ? year.Bytes() : std::string();
    for (int m = 1; m <= FiscalYearRecord::kPeriods; ++m) {
      block.PeriodEnd[static_cast<size_t>(y)][static_cast<size_t>(m)] =
          set_up ? year.PeriodEnd(m) : std::string();
    }
  }
}

void LoadDivisionList(const ParameterFile& params, CommonBlock& block) {
  // Entry 0 of the list is not used, so the room is one less than the array's size.
  constexpr size_t kRoom = std::tuple_size_v<decltype(CommonBlock::DivisionList)> - 1;
  const size_t n = std::min(params.divisions.size(), kRoom);
  // Runs over the whole list, not just to n, so that a shorter list leaves no entries from a
  // longer one behind it.
  for (size_t i = 1; i <= kRoom; ++i) {
    block.DivisionList[i] = i <= n ? params.divisions[i - 1].Bytes() : std::string();
  }
  block.DivisionCount = static_cast<int16_t>(n);
}

void LoadDivisionCount(const ParameterFile& params, CommonBlock& block) {
  block.DivisionCount = static_cast<int16_t>(params.divisions.size());
}

// Walks twelve months from the first and moves the year on after December. Year 99 starting in
// April gives "990430" up to "991231", then "000131" up to "000331". CheckFiscalCalendar refuses
// such a calendar, because "000131" sorts below "991231".
std::array<std::string, 12> MonthEndPeriods(int yy, int first_month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  std::array<std::string, 12> ends;
  // C++ keeps the sign in a remainder, hence the added 100: 2024 becomes 24 and -1 becomes 99, so
  // TwoDigitText gets a value in its range.
  int year = ((yy % 100) + 100) % 100;
  int month = std::clamp(first_month, 1, 12);
  for (std::string& end : ends) {
    int days = kDays[month - 1];
    if (month == 2 && IsLeapYearOfDate(static_cast<int16_t>(year))) days = 29;
    end = TwoDigitText(year) + TwoDigitText(month) + TwoDigitText(days);
    if (++month > 12) {
      month = 1;
      year = (year + 1) % 100;
    }
  }
  return ends;
}

// Returns at the first fault, in order of year and period; no value means the calendar is good.
// Three years that are not set up pass, since there is nothing to compare.
DamageCheck CheckFiscalCalendar(const std::array<FiscalYearRecord, 3>& years) {
  const auto damage = [](int y, std::string what) {
    return FileDamage{std::string(kParameterFileName),
                      "fiscal year " + std::to_string(y) + ", " + std::move(what),
                      "Have the fiscal calendar set up again."};
  };
  // Carried from year to year and not reset, so year 2 must begin after year 1 ends. A year that
  // is not set up is passed over, and year 3 is then compared with year 1. Starting empty, it
  // sorts below any date.
  std::string last;
  for (int y = 1; y <= 3; ++y) {
    const FiscalYearRecord& year = years[static_cast<size_t>(y - 1)];
    if (!year.IsSetUp()) continue;
    for (int m = 1; m <= FiscalYearRecord::kPeriods; ++m) {
      const std::string end = year.PeriodEnd(m);
      const std::string period = "period " + std::to_string(m);
      if (!IsDate(end)) return damage(y, period + ": the end date is not a date");
      // Text order equals date order here because IsDate has just proved six digits. An end equal
      // to the one before it is refused too.
      if (end <= last) return damage(y, period + ": the end date is out of order");
      last = end;
    }
    if (!year.CheckedYearCode()) return damage(y, "the year code is not two letters or digits");
  }
  return std::nullopt;
}

bool IsValidFiscalCalendar(const std::array<FiscalYearRecord, 3>& years) {
  return !CheckFiscalCalendar(years).has_value();
}

std::array<FiscalYearRecord, 3> FiscalYearsOfBlock(const CommonBlock& block) {
  const std::string* copies[3] = {&block.FiscalYear1, &block.FiscalYear2, &block.FiscalYear3};
  std::array<FiscalYearRecord, 3> years;
  for (size_t y = 0; y < 3; ++y) {
    std::string bytes = *copies[y];
    // Brings the text to exactly one record's length, padding with blanks or cutting. An empty
    // copy is left out below, so its year stays a default record instead of one made of blanks.
    bytes.resize(static_cast<size_t>(kParameterRecordLength), ' ');
    if (!copies[y]->empty()) years[y] = FiscalYearRecord(RecordView(std::move(bytes)));
  }
  return years;
}

// The file must already be open. The years are written as given, including one that is not set up,
// so a caller changing one year must pass the other two as they were read.
bool WriteFiscalYears(DataFile& file, const std::array<FiscalYearRecord, 3>& years,
                      std::source_location where) {
  // Checked before the lock and the first write: a refused calendar leaves the file as it was.
  if (!IsValidFiscalCalendar(years)) return false;
  file.Lock(where);
  // Each record is whole in itself; a failure between two of them leaves whole records only.
  for (int y = 1; y <= 3; ++y) {
    file.Write(kFiscalYearRecordFirst + y - 1, years[static_cast<size_t>(y - 1)].Record(), where);
  }
  // Flushed while the lock is still held, so the next program to get the lock does not come in
  // before the three records have been handed on.
  file.Flush(where);
  file.Unlock(where);
  return true;
}

}  // namespace lib
