// StatementFormSetup: the customer statement form, records 39 to 46 of SYSPARAM (73-byte
// records). STSU writes it, from a standard layout or its customizing screens; SMTS reads it to
// print statements. Where each customer item, transaction column and summary (aging) column is
// printed, how many transaction lines fit on a form, the messages, the aging limits, the form
// length, the pitch, blank paper or pre-printed forms, and up to four header lines.
//
// Lines count form lines from 1 at the top, columns print positions from 1 at the left; a line or
// column of 0 means that the item is not printed. I2 is a 2-byte little-endian signed integer;
// texts are blank-padded.
//
//   Rec  Pos  Width  Enc   Field
//   39   1    1      text  SetUpMark "@"
//        2    72     -     blank
//   40   1    18     I2    CustomerFieldLine(1..9): field k at 2k-1
//        19   18     I2    CustomerFieldColumn(1..9): field k at 17+2k
//        37   20     I2    DetailFieldColumn(1..10): field k at 35+2k
//        57   2      I2    FirstDetailLine
//        59   2      I2    MaxDetailLines: transaction lines per form
//        61   2      I2    DetailSeparator: 1 blank line, 2 printed line, other nothing
//        63   11     -     blank
//   41   1    60     text  GeneralMessage
//        61   13     -     blank
//   42   1    2      I2    Message1Days
//        3    34     text  Message1
//        37   2      I2    Message2Days
//        39   34     text  Message2
//        73   1      -     blank
//   43   1    72     text  SummaryCaption(1..6): caption k at 12(k-1)+1, 10 characters, then
//                          2 blanks (the 12-byte slot that SMTS takes)
//        73   1      -     blank
//   44   1    2      I2    SummaryCaptionLine
//        3    2      I2    SummaryAmountLine
//        5    12     I2    SummaryColumn(1..6): field k at 3+2k
//        17   6      I2    AgingDays(1..3): limit k at 15+2k, ascending
//        23   2      I2    PhysicalLines: the form length in lines
//        25   1      text  BlankForms: "Y" blank paper, "N" pre-printed forms
//        26   2      I2    CharactersPerInch: 10 or 12
//        28   46     -     blank
//   45   1    60     text  HeaderLine(1), HeaderLine(2), 30 each
//        61   13     -     blank
//   46   1    60     text  HeaderLine(3), HeaderLine(4), 30 each
//        61   2      I2    HeaderRow: form line of the first header line
//        63   2      I2    HeaderColumn: column of the header block, 0 = centred
//        65   9      -     blank
//
// The form owns every byte of its eight records: a save writes them whole, blank where the table
// says blank. It never writes another record of SYSPARAM. A save writes the records in the order
// 39 to 46 under the whole-file lock, each whole; readers take no lock.
//
// Reading applies bounds: BlankForms other than "Y" reads as "N", a pitch other than 12 as 10,
// a header row outside 1..230 as 1 and a header column outside 0..230 as 0. Texts read at their
// full widths; a NUL byte (a record never written reads as all zeros) reads as a blank, so a
// form that was never saved shows and saves blank texts, never raw zero bytes.
//
// The form is set up when PhysicalLines lies within 1 to 500; SMTS refuses to print otherwise.
#pragma once

#include <array>
#include <cstdint>
#include <source_location>
#include <string>
#include <string_view>

#include "lib/data_file.h"
#include "lib/record_view.h"
#include "lib/sysparam.h"

namespace statements {

inline constexpr int kFormRecordCount = lib::kStatementFormLast - lib::kStatementFormFirst + 1;
static_assert(kFormRecordCount == 8);

inline constexpr int kCustomerFieldCount = 9;
inline constexpr int kDetailFieldCount = 10;
inline constexpr int kSummaryFieldCount = 6;
inline constexpr int kAgingLimitCount = 3;
inline constexpr int kHeaderLineCount = 4;

inline constexpr int kGeneralMessageWidth = 60;
inline constexpr int kOverdueMessageWidth = 34;
inline constexpr int kSummaryCaptionWidth = 10;
inline constexpr int kSummaryCaptionSlot = 12;
inline constexpr int kHeaderLineWidth = 30;

// Positions (1-based) of the fields in their records.
namespace form_pos {
// Record 40
inline constexpr int CustomerFieldLine(int k) { return 2 * k - 1; }
inline constexpr int CustomerFieldColumn(int k) { return 17 + 2 * k; }
inline constexpr int DetailFieldColumn(int k) { return 35 + 2 * k; }
inline constexpr int kFirstDetailLine = 57;
inline constexpr int kMaxDetailLines = 59;
inline constexpr int kDetailSeparator = 61;
static_assert(CustomerFieldColumn(1) == 19 && DetailFieldColumn(1) == 37);
static_assert(DetailFieldColumn(kDetailFieldCount) + 2 == kFirstDetailLine);
// Record 41
inline constexpr int kGeneralMessage = 1;
// Record 42
inline constexpr int kMessage1Days = 1;
inline constexpr int kMessage1 = 3;
inline constexpr int kMessage2Days = 37;
inline constexpr int kMessage2 = 39;
static_assert(kMessage1 + kOverdueMessageWidth == kMessage2Days);
static_assert(kMessage2 + kOverdueMessageWidth - 1 == 72);
// Record 43
inline constexpr int SummaryCaption(int k) { return kSummaryCaptionSlot * (k - 1) + 1; }
static_assert(SummaryCaption(kSummaryFieldCount) + kSummaryCaptionSlot - 1 == 72);
// Record 44
inline constexpr int kSummaryCaptionLine = 1;
inline constexpr int kSummaryAmountLine = 3;
inline constexpr int SummaryColumn(int k) { return 3 + 2 * k; }
inline constexpr int AgingDays(int k) { return 15 + 2 * k; }
inline constexpr int kPhysicalLines = 23;
inline constexpr int kBlankForms = 25;
inline constexpr int kCharactersPerInch = 26;
static_assert(SummaryColumn(1) == 5 && AgingDays(1) == 17);
static_assert(AgingDays(kAgingLimitCount) + 2 == kPhysicalLines);
// Records 45 and 46: header line n at HeaderLine(n) of record HeaderLineRecord(n).
inline constexpr int HeaderLineRecord(int n) { return n <= 2 ? 45 : 46; }
inline constexpr int HeaderLine(int n) { return (n - 1) % 2 * kHeaderLineWidth + 1; }
inline constexpr int kHeaderRow = 61;
inline constexpr int kHeaderColumn = 63;
static_assert(HeaderLine(2) + kHeaderLineWidth == kHeaderRow);
}  // namespace form_pos

// The physical-lines range of a set-up form.
inline constexpr int16_t kMaxPhysicalLines = 500;
// Read bounds of the header position.
inline constexpr int16_t kMaxHeaderPosition = 230;

// The field tables behind the form: caption on the customizing screen and maximum print length.
struct FormFieldRow {
  std::string_view caption;
  std::string_view alternative;  // replaces the caption for country "U"; "@" for none
  int16_t length;
};
inline constexpr std::array<FormFieldRow, kCustomerFieldCount> kCustomerFields = {{
    {"Customer Code", "@", 6},
    {"Customer Name", "@", 30},
    {"Customer Address 1", "@", 30},
    {"Customer Address 2", "@", 30},
    {"Customer Address 3", "@", 30},
    {"Postal Code", "Zip Code", 14},
    {"Statement Date", "@", 11},
    {"Customer Code (tear off)", "@", 6},
    {"Statement Date (tear off)", "@", 11},
}};
inline constexpr std::array<FormFieldRow, kDetailFieldCount> kDetailFields = {{
    {"Transaction Date", "@", 8},
    {"Invoice Number", "@", 6},
    {"Transaction Description", "@", 30},
    {"Charge Amounts", "@", 10},
    {"Credit Amounts", "@", 10},
    {"Invoice Balance", "@", 10},
    {"Transaction Date (tear off)", "@", 8},
    {"Invoice Number (tear off)", "@", 6},
    {"Charge Amounts (tear off)", "@", 10},
    {"Credit Amounts (tear off)", "@", 10},
}};
inline constexpr int16_t kSummaryFieldLength = 10;

// Caption of customer field k (1..9) under the country rule.
std::string CustomerFieldCaption(int k, std::string_view country_code);

// The form values. Field k (1-based) of each list is element [k - 1].
struct StatementFormSetup {
  std::array<int16_t, kCustomerFieldCount> CustomerFieldLine{};
  std::array<int16_t, kCustomerFieldCount> CustomerFieldColumn{};
  std::array<int16_t, kDetailFieldCount> DetailFieldColumn{};
  int16_t FirstDetailLine = 0;
  int16_t MaxDetailLines = 0;
  int16_t DetailSeparator = 0;
  std::string GeneralMessage;
  int16_t Message1Days = 0;
  std::string Message1;
  int16_t Message2Days = 0;
  std::string Message2;
  std::array<std::string, kSummaryFieldCount> SummaryCaption;
  int16_t SummaryCaptionLine = 0;
  int16_t SummaryAmountLine = 0;
  std::array<int16_t, kSummaryFieldCount> SummaryColumn{};
  std::array<int16_t, kAgingLimitCount> AgingDays{};
  int16_t PhysicalLines = 0;
  std::string BlankForms;
  int16_t CharactersPerInch = 0;
  std::array<std::string, kHeaderLineCount> HeaderLine;
  int16_t HeaderRow = 0;
  int16_t HeaderColumn = 0;

  bool IsSetUp() const { return PhysicalLines >= 1 && PhysicalLines <= kMaxPhysicalLines; }
  friend bool operator==(const StatementFormSetup&, const StatementFormSetup&) = default;
};

// Records 39 to 46; element i is record 39 + i.
using StatementFormRecords = std::array<lib::RecordView, kFormRecordCount>;

// The eight records a save writes: every text at its full width, every unused byte blank.
StatementFormRecords EncodeStatementForm(const StatementFormSetup& form);
// The form from records 40 to 46 (record 39 is read by no program), with the read bounds.
StatementFormSetup DecodeStatementForm(const StatementFormRecords& records);

// Reads records 40 to 46 of an open SYSPARAM (past its end: all-zero records).
StatementFormSetup ReadStatementForm(lib::DataFile& file,
                                     std::source_location where = std::source_location::current());
// Opens SYSPARAM (created empty when missing), reads the form and closes the file.
StatementFormSetup LoadStatementForm(std::source_location where = std::source_location::current());

// Writes records 39 to 46 of an open SYSPARAM under its whole-file lock (taken and released
// here) and keeps every other byte of the file. A file shorter than record 38 grows with
// all-zero records, which read as not set up.
void WriteStatementForm(lib::DataFile& file, const StatementFormSetup& form,
                        std::source_location where = std::source_location::current());
// Opens SYSPARAM, writes the form and closes the file.
void SaveStatementForm(const StatementFormSetup& form,
                       std::source_location where = std::source_location::current());

}  // namespace statements
