// SYSPARAM: the suite's system parameter file (SYSPARAM.RND in the data directory, 73-byte
// records, opened shared). The suite's set-up programs write it; the programs of this system read
// it once at start-up without a lock, and only the statement form set-up writes its own records.
// Every record has a fixed number and role. Unlike a counted file, record 1 holds the number of
// division records, not of records.
//
//   Record   Type                 Contents
//   1        ParameterHeader      1-2 I2 DivisionCount = n; 3-73 the set-up programs' own
//   2        -                    the set-up programs' own
//   3, 4, 5  FiscalYearRecord     fiscal year 1 (last), 2 (current), 3 (next)
//   6        PeriodCloseRecord    currency conversion and closed periods
//   7..n+6   DivisionRecord       one per division and profit-centre pair; n at most 32
//   39..46   StatementFormSetup   the statement form (its own module)
//   75       LabelDefaultRecord   default shipping-label length
//
// Nothing here writes a byte that it does not own: the one writer (WriteFiscalYears) rewrites
// records 3-5 only, and a record is always written whole from the bytes read.
//
// An empty file (length 0, as a missing file becomes when it is opened) and the records a short
// file does not hold count as not set up: no divisions, no fiscal year, no currency conversion,
// no closing date.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include "lib/data_file.h"
#include "lib/file_damage.h"
#include "lib/record_view.h"
#include "platform/dos_error.h"

namespace lib {

struct CommonBlock;

inline constexpr std::string_view kParameterFileName = "SYSPARAM";
inline constexpr int kParameterRecordLength = 73;

inline constexpr int kParameterHeaderRecord = 1;
inline constexpr int kFiscalYearRecordFirst = 3;  // fiscal year y is record y + 2
inline constexpr int kPeriodCloseRecord = 6;
inline constexpr int kDivisionRecordFirst = 7;  // entry i is record i + 6
inline constexpr int kStatementFormFirst = 39;
inline constexpr int kStatementFormLast = 46;
inline constexpr int kLabelDefaultRecord = 75;
// The division records end before the statement form.
inline constexpr int kMaxDivisionRecords = kStatementFormFirst - kDivisionRecordFirst;
static_assert(kMaxDivisionRecords == 32);

// A 73-byte record of the file, kept whole.
using ParameterRecord = FixedRecord<kParameterRecordLength>;

// ParameterHeader (record 1)
//   Pos  Width  Enc  Field
//   1    2      I2   DivisionCount
//   3    71     -    not used by this system (kept)
class ParameterHeader : public ParameterRecord {
 public:
  static constexpr int kDivisionCountPos = 1;
  using ParameterRecord::ParameterRecord;
  int16_t DivisionCount() const { return record_.Int16(kDivisionCountPos); }
  void SetDivisionCount(int16_t n) { record_.SetInt16(kDivisionCountPos, n); }
};

// FiscalYearRecord (records 3, 4, 5)
//   Pos           Width  Enc   Field
//   1             1      text  SetUpMark: "@" = this fiscal year is set up
//   2 + 6(m - 1)  6      text  PeriodEnd(m), m = 1..12: end date "yymmdd" of period m
//   68            2      text  YearCode: the first two characters of PeriodEnd(12)
class FiscalYearRecord : public ParameterRecord {
 public:
  static constexpr int kSetUpMarkPos = 1;
  static constexpr int kPeriodEndPos = 2;
  static constexpr int kPeriodEndWidth = 6;
  static constexpr int kPeriods = 12;
  static constexpr int kYearCodePos = 68;
  static constexpr int kYearCodeWidth = 2;
  static_assert(kPeriodEndPos + kPeriods * kPeriodEndWidth - 1 == kParameterRecordLength);
  static_assert(kYearCodePos == kPeriodEndPos + (kPeriods - 1) * kPeriodEndWidth);

  using ParameterRecord::ParameterRecord;
  std::string SetUpMark() const { return record_.Text(kSetUpMarkPos, 1); }
  void SetSetUpMark(std::string_view mark) { record_.SetText(kSetUpMarkPos, 1, mark); }
  bool IsSetUp() const { return record_.TextView(kSetUpMarkPos, 1) == "@"; }
  // m from 1 to 12; any other m gives "".
  std::string PeriodEnd(int m) const;
  void SetPeriodEnd(int m, std::string_view yymmdd);
  // As stored, whatever it holds.
  std::string YearCode() const { return record_.Text(kYearCodePos, kYearCodeWidth); }
  // The year code fit to become part of a file name (ARSALE + code): the year is set up and the
  // code is two letters or digits; otherwise none.
  std::optional<std::string> CheckedYearCode() const;

  // Sets the year up: the mark and the twelve period ends.
  void SetUp(const std::array<std::string, 12>& period_ends);
};

// PeriodCloseRecord (record 6)
//   Pos  Width  Enc   Field
//   1    1      text  CurrencyMark: "@" = currency conversion set up
//   2    30     -     not read by this system (kept)
//   32   4      S4    ExchangeRate, read only with the currency mark
//   36   1      text  PeriodsClosed: "Y" = ClosedBefore is in force
//   37   6      text  ClosedBefore "yymmdd", read only with PeriodsClosed "Y"
//   43   31     -     not read by this system (kept)
class PeriodCloseRecord : public ParameterRecord {
 public:
  static constexpr int kCurrencyMarkPos = 1;
  static constexpr int kExchangeRatePos = 32;
  static constexpr int kPeriodsClosedPos = 36;
  static constexpr int kClosedBeforePos = 37;
  static constexpr int kClosedBeforeWidth = 6;
  static_assert(kClosedBeforePos + kClosedBeforeWidth - 1 == 42);

  using ParameterRecord::ParameterRecord;
  std::string CurrencyMark() const { return record_.Text(kCurrencyMarkPos, 1); }
  void SetCurrencyMark(std::string_view mark) { record_.SetText(kCurrencyMarkPos, 1, mark); }
  bool HasCurrencyConversion() const { return record_.TextView(kCurrencyMarkPos, 1) == "@"; }
  float ExchangeRateField() const { return record_.Single(kExchangeRatePos); }
  void SetExchangeRate(float rate) { record_.SetSingle(kExchangeRatePos, rate); }
  // The rate to four decimals with the currency mark, else 0 (no conversion).
  float ExchangeRate() const;
  std::string PeriodsClosed() const { return record_.Text(kPeriodsClosedPos, 1); }
  void SetPeriodsClosed(std::string_view flag) { record_.SetText(kPeriodsClosedPos, 1, flag); }
  std::string ClosedBefore() const { return record_.Text(kClosedBeforePos, kClosedBeforeWidth); }
  void SetClosedBefore(std::string_view yymmdd) {
    record_.SetText(kClosedBeforePos, kClosedBeforeWidth, yymmdd);
  }
  // The closing date in force: ClosedBefore with PeriodsClosed "Y", else six blanks.
  std::string ClosingDate() const;
};

// DivisionRecord (records 7..n+6)
//   Pos  Width  Enc   Field
//   1    2      text  Division
//   3    29     text  DivisionName
//   32   4      S4    TaxRate1: default rate of the first sales tax
//   36   4      S4    TaxRate2: default rate of the second sales tax
//   40   2      text  ProfitCentre
//   42   29     text  ProfitCentreName
//   71   3      -     not read (kept)
class DivisionRecord : public ParameterRecord {
 public:
  static constexpr int kDivisionPos = 1;
  static constexpr int kDivisionWidth = 2;
  static constexpr int kDivisionNamePos = 3;
  static constexpr int kNameWidth = 29;
  static constexpr int kTaxRate1Pos = 32;
  static constexpr int kTaxRate2Pos = 36;
  static constexpr int kProfitCentrePos = 40;
  static constexpr int kProfitCentreWidth = 2;
  static constexpr int kProfitCentreNamePos = 42;
  static_assert(kDivisionNamePos + kNameWidth == kTaxRate1Pos);
  static_assert(kProfitCentreNamePos + kNameWidth - 1 == 70);

  using ParameterRecord::ParameterRecord;
  std::string Division() const { return record_.Text(kDivisionPos, kDivisionWidth); }
  void SetDivision(std::string_view v) { record_.SetText(kDivisionPos, kDivisionWidth, v); }
  std::string DivisionName() const { return record_.Text(kDivisionNamePos, kNameWidth); }
  void SetDivisionName(std::string_view v) { record_.SetText(kDivisionNamePos, kNameWidth, v); }
  float TaxRate1() const { return record_.Single(kTaxRate1Pos); }
  void SetTaxRate1(float v) { record_.SetSingle(kTaxRate1Pos, v); }
  float TaxRate2() const { return record_.Single(kTaxRate2Pos); }
  void SetTaxRate2(float v) { record_.SetSingle(kTaxRate2Pos, v); }
  std::string ProfitCentre() const { return record_.Text(kProfitCentrePos, kProfitCentreWidth); }
  void SetProfitCentre(std::string_view v) {
    record_.SetText(kProfitCentrePos, kProfitCentreWidth, v);
  }
  std::string ProfitCentreName() const { return record_.Text(kProfitCentreNamePos, kNameWidth); }
  void SetProfitCentreName(std::string_view v) {
    record_.SetText(kProfitCentreNamePos, kNameWidth, v);
  }
};

// LabelDefaultRecord (record 75)
//   Pos  Width  Enc   Field
//   1    4      text  LabelLength: default shipping-label length in inches ("1.5")
//   5    69     -     not read (kept)
class LabelDefaultRecord : public ParameterRecord {
 public:
  static constexpr int kLabelLengthPos = 1;
  static constexpr int kLabelLengthWidth = 4;
  using ParameterRecord::ParameterRecord;
  std::string LabelLength() const { return record_.Text(kLabelLengthPos, kLabelLengthWidth); }
  void SetLabelLength(std::string_view v) {
    record_.SetText(kLabelLengthPos, kLabelLengthWidth, v);
  }
};

// What a program takes from SYSPARAM at start-up.
struct ParameterFile {
  bool empty = true;  // the file has length 0: nothing is set up
  ParameterHeader header;
  std::array<FiscalYearRecord, 3> years;  // years[0] is fiscal year 1 (last)
  PeriodCloseRecord period_close;
  // The division records the file really holds: at most the header's count, at most 32 (the
  // form records follow), at most what a short file holds; none for a negative count.
  std::vector<DivisionRecord> divisions;
  LabelDefaultRecord label_default;

  // Fiscal year y (1 last, 2 current, 3 next).
  const FiscalYearRecord& Year(int y) const { return years.at(static_cast<size_t>(y - 1)); }
};

// Opens SYSPARAM shared (an empty file when it is missing).
void OpenParameterFile(DataFile& file,
                       std::source_location where = std::source_location::current());
// Reads records 1, 3-6, the division records and record 75 of an open file; reads nothing from
// an empty one and treats records past the end as not set up.
ParameterFile ReadParameterFile(DataFile& file,
                                std::source_location where = std::source_location::current());
// Opens, reads and closes SYSPARAM: the start-up read.
ParameterFile LoadParameterFile(std::source_location where = std::source_location::current());

// Common-block copies. Fiscal years: FiscalYear1..3 the whole record of a set-up year, else "";
// PeriodEnd(y, m) its twelve end dates, else "". Divisions: DivisionList(1..n) the whole records,
// the entries above n emptied, DivisionCount n (never more than the list's 34 entries).
void LoadFiscalYears(const ParameterFile& params, CommonBlock& block);
void LoadDivisionList(const ParameterFile& params, CommonBlock& block);
// Only DivisionCount, as the programs that keep the list as it is do; 0 for an empty file.
void LoadDivisionCount(const ParameterFile& params, CommonBlock& block);

// Twelve month-end dates "yymmdd" starting with month first_month (1..12) of the two-digit year
// yy: a calendar of month-end periods for a new installation. Leap years by the present-day rule.
std::array<std::string, 12> MonthEndPeriods(int yy, int first_month);

// A fiscal-year calendar is acceptable when every period end of a set-up year is a date
// "yymmdd" (month 01-12, a day the month has) and the ends ascend within a year and from year to
// year, as the period search relies on. Dates compare as texts, so a calendar that runs from 99
// into 00 does not ascend and is refused: the period search would find no period after the turn.
bool IsValidFiscalCalendar(const std::array<FiscalYearRecord, 3>& years);
// The same rule as damage of SYSPARAM, naming the first fault: a period end that is no date, one
// that does not come after the end before it, a year code that is not two letters or digits (it
// becomes part of a file name). Checked by the posting before its first write and by the menu
// before it shows a period.
DamageCheck CheckFiscalCalendar(const std::array<FiscalYearRecord, 3>& years);
// The three years as the common block carries them (FiscalYear1..3; "" is a year not set up).
std::array<FiscalYearRecord, 3> FiscalYearsOfBlock(const CommonBlock& block);

// Writes records 3-5 under SYSPARAM's whole-file lock (taken and released here), keeping every
// other byte of the file; a file shorter than record 5 grows with all-zero records 1-2, which
// read as not set up. A calendar that IsValidFiscalCalendar refuses is refused before anything is
// written: false. File errors go to the error handler as always.
bool WriteFiscalYears(DataFile& file, const std::array<FiscalYearRecord, 3>& years,
                      std::source_location where = std::source_location::current());

}  // namespace lib
