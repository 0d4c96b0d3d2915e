// ARINVNUM: the next invoice or credit-note number to issue, by division and profit-centre
// pattern. A counted file (ARINVNUM.RND in the data directory, 8-byte records, opened shared):
// the customer maintenance program seeds its first row at first run, the posting program
// advances a row's number under the whole-file lock, and the housekeeping grid rewrites the rows.
//
//   Record  Pos  Width  Enc   Field
//   1       1    2      I2    InvoiceNumberHeader.RowCount: n, rows are records 2..n+1
//   1       3    6      -     not used; rewritten unchanged with the header
//   2..n+1  1    2      text  InvoiceNumberRecord.DivisionPattern: a division, "??" every
//                             division, "*@" a deleted row
//   2..n+1  3    2      text  InvoiceNumberRecord.ProfitCentrePattern: a profit centre or "??"
//   2..n+1  5    4      S4    InvoiceNumberRecord.NextNumber: next number, whole, 1 to 999999
//
// "?" in a pattern position matches any character in that position.
#pragma once

#include <cstdint>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include "lib/data_file.h"
#include "lib/record_view.h"

namespace lib {

inline constexpr std::string_view kInvoiceNumberFileName = "ARINVNUM";
inline constexpr int kInvoiceNumberRecordLength = 8;
inline constexpr float kLargestInvoiceNumber = 999999.0f;

class InvoiceNumberHeader : public FixedRecord<kInvoiceNumberRecordLength> {
 public:
  static constexpr int kRowCountPos = 1;
  using FixedRecord::FixedRecord;
  int16_t RowCount() const { return record_.Int16(kRowCountPos); }
  void SetRowCount(int16_t n) { record_.SetInt16(kRowCountPos, n); }
};

class InvoiceNumberRecord : public FixedRecord<kInvoiceNumberRecordLength> {
 public:
  static constexpr int kDivisionPatternPos = 1;
  static constexpr int kProfitCentrePatternPos = 3;
  static constexpr int kPatternWidth = 2;
  static constexpr int kNextNumberPos = 5;
  static_assert(kNextNumberPos + 4 - 1 == kInvoiceNumberRecordLength);

  InvoiceNumberRecord() = default;
  using FixedRecord::FixedRecord;
  InvoiceNumberRecord(std::string_view division, std::string_view centre, float next)
      : InvoiceNumberRecord() {
    SetDivisionPattern(division);
    SetProfitCentrePattern(centre);
    SetNextNumber(next);
  }

  std::string DivisionPattern() const { return record_.Text(kDivisionPatternPos, kPatternWidth); }
  void SetDivisionPattern(std::string_view v) {
    record_.SetText(kDivisionPatternPos, kPatternWidth, v);
  }
  std::string ProfitCentrePattern() const {
    return record_.Text(kProfitCentrePatternPos, kPatternWidth);
  }
  void SetProfitCentrePattern(std::string_view v) {
    record_.SetText(kProfitCentrePatternPos, kPatternWidth, v);
  }
  float NextNumber() const { return record_.Single(kNextNumberPos); }
  void SetNextNumber(float v) { record_.SetSingle(kNextNumberPos, v); }
  bool IsDeleted() const { return record_.TextView(kDivisionPatternPos, kPatternWidth) == "*@"; }
};

// Opens ARINVNUM shared (an empty file when it is missing).
void OpenInvoiceNumberFile(DataFile& file,
                           std::source_location where = std::source_location::current());

// Rows 1..n as the file holds them (deleted rows included), n clipped to the records the file
// really has.
std::vector<InvoiceNumberRecord> ReadInvoiceNumberRows(
    DataFile& file, std::source_location where = std::source_location::current());

// The first row a new installation starts with: "??", "??", next number 1.
InvoiceNumberRecord FirstInvoiceNumberRow();

// The customer maintenance program's first-run seed: under the whole-file lock, and only when
// the file holds no rows (re-checked inside the lock, so that a running installation's numbers
// are never reset), writes row 2 and then the header's count 1, the header's other bytes kept.
// True when it seeded. A header with any count but 0 is left alone, also a damaged one (negative,
// or beyond the records the file holds): its numbers were in use, and starting again from 1 would
// issue them twice.
bool SeedInvoiceNumbers(DataFile& file,
                        std::source_location where = std::source_location::current());

}  // namespace lib
