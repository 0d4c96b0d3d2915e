// The code tables ARTERM, ARTYPE and ARSALREP, and the special-price file IVSPCUST. The set-up
// program TTRP is the only writer of the three tables; every other program reads them at
// start-up. A customer names a terms row and a type row by row number (1 = record 2) and a
// salesrep by code. IVSPCUST belongs to the special-pricing program DRIX; this system only
// re-keys or deletes its type prices (TTRP) and replaces customer codes in it (housekeeping).
// All four are counted files (record 1 bytes 1-2 the number n of data records), opened shared.
//
// ARTERM, 22-byte records. Record 1, TermsHeader: 1-2 I2 RowCount (0..33), 3-22 blanks.
// Records 2..n+1, TermsRecord (terms number = record number - 1)
//   Pos  Width  Enc   Field
//   1    12     text  Description
//   13   4      S4    DiscountPercent
//   17   2      I2    DiscountDays
//   19   2      I2    NetDays
//   21   2      I2    DueDay (used only with NetDays 0)
//
// ARTYPE, 42-byte records. Record 1, CustomerTypeHeader: 1-2 I2 RowCount (0..97), 3-42 blanks.
// Records 2..n+1, CustomerTypeRecord (type number = record number - 1)
//   Pos  Width  Enc   Field
//   1    12     text  Description
//   13   1      text  PricingBase "1".."7"
//   14   4      S4    Discount1; under base "7": 14-15 I2 PricingTag, 16-17 blanks
//   18   8      D8    SalesOver1
//   26   4      S4    Discount2
//   30   8      D8    SalesOver2
//   38   4      S4    Discount3
//   42   1      text  PriceLevel "0".."4"
//
// ARSALREP, 64-byte records, one per commission line. Record 1, SalesrepHeader: 1-2 I2
// RecordCount (deleted records included), 3-64 kept by every rewrite.
// Records 2..n+1, SalesrepRecord
//   Pos  Width  Enc   Field
//   1    3      text  SalesrepCode; "*@*" a deleted record
//   4    25     text  Name
//   29   1      text  CommissionStructure "1".."7"
//   30   3      text  ProductLine; "?" matches any character
//   33   4x8    S4    Figure(1)..Figure(8), Figure(i) at 33 + 4(i - 1)
//
// IVSPCUST, 70-byte records. Record 1: 1-2 I2 the count n; 3-70 the pricing program's.
// Records 2..n+1, SpecialPriceRecord
//   Pos  Width  Enc   Field
//   1    6      text  Key1: "><><><" for a type price, else a customer code
//   7    6      text  Key2: "TYPEnn" (or "*@*@*@" deleted) under "><><><", else a customer code
//   13   58     -     the price itself: the pricing program's, kept as it stands
#pragma once

#include <cstdint>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include "lib/data_file.h"
#include "lib/record_view.h"
#include "platform/dos_error.h"

namespace customers {

inline constexpr std::string_view kTermsFileName = "ARTERM";
inline constexpr std::string_view kCustomerTypeFileName = "ARTYPE";
inline constexpr std::string_view kSalesrepFileName = "ARSALREP";
inline constexpr std::string_view kSpecialPriceFileName = "IVSPCUST";
inline constexpr int kTermsRecordLength = 22;
inline constexpr int kCustomerTypeRecordLength = 42;
inline constexpr int kSalesrepRecordLength = 64;
inline constexpr int kSpecialPriceRecordLength = 70;
inline constexpr int kMaxTermsRows = 33;
inline constexpr int kMaxTypeRows = 97;
inline constexpr int kMaxSalesreps = 64;
inline constexpr int kMaxLinesPerSalesrep = 169;
inline constexpr std::string_view kDeletedSalesrepCode = "*@*";
inline constexpr std::string_view kTypePriceKey = "><><><";
inline constexpr std::string_view kDeletedPriceKey = "*@*@*@";

// Record 1 of a code table: the count in bytes 1-2, the other bytes kept as they stand.
template <int Length>
class CodeTableHeader : public lib::FixedRecord<Length> {
 public:
  static constexpr int kCountPos = 1;
  using lib::FixedRecord<Length>::FixedRecord;

 protected:
  int16_t Count() const { return this->record_.Int16(kCountPos); }
  void SetCount(int16_t n) { this->record_.SetInt16(kCountPos, n); }
};

class TermsHeader : public CodeTableHeader<kTermsRecordLength> {
 public:
  using CodeTableHeader::CodeTableHeader;
  int16_t RowCount() const { return Count(); }
  void SetRowCount(int16_t n) { SetCount(n); }
};
class CustomerTypeHeader : public CodeTableHeader<kCustomerTypeRecordLength> {
 public:
  using CodeTableHeader::CodeTableHeader;
  int16_t RowCount() const { return Count(); }
  void SetRowCount(int16_t n) { SetCount(n); }
};
class SalesrepHeader : public CodeTableHeader<kSalesrepRecordLength> {
 public:
  using CodeTableHeader::CodeTableHeader;
  int16_t RecordCount() const { return Count(); }
  void SetRecordCount(int16_t n) { SetCount(n); }
};

class TermsRecord : public lib::FixedRecord<kTermsRecordLength> {
 public:
  static constexpr int kDescriptionPos = 1;
  static constexpr int kDescriptionWidth = 12;
  static constexpr int kDiscountPercentPos = 13;
  static constexpr int kDiscountDaysPos = 17;
  static constexpr int kNetDaysPos = 19;
  static constexpr int kDueDayPos = 21;
  static_assert(kDescriptionPos + kDescriptionWidth == kDiscountPercentPos);
  static_assert(kDiscountPercentPos + 4 == kDiscountDaysPos);
  static_assert(kDueDayPos + 2 - 1 == kTermsRecordLength);

  using FixedRecord::FixedRecord;

  std::string Description() const { return record_.Text(kDescriptionPos, kDescriptionWidth); }
  void SetDescription(std::string_view v) {
    record_.SetText(kDescriptionPos, kDescriptionWidth, v);
  }
  float DiscountPercent() const { return record_.Single(kDiscountPercentPos); }
  void SetDiscountPercent(float v) { record_.SetSingle(kDiscountPercentPos, v); }
  int16_t DiscountDays() const { return record_.Int16(kDiscountDaysPos); }
  void SetDiscountDays(int16_t v) { record_.SetInt16(kDiscountDaysPos, v); }
  int16_t NetDays() const { return record_.Int16(kNetDaysPos); }
  void SetNetDays(int16_t v) { record_.SetInt16(kNetDaysPos, v); }
  int16_t DueDay() const { return record_.Int16(kDueDayPos); }
  void SetDueDay(int16_t v) { record_.SetInt16(kDueDayPos, v); }
};

class CustomerTypeRecord : public lib::FixedRecord<kCustomerTypeRecordLength> {
 public:
  static constexpr int kDescriptionPos = 1;
  static constexpr int kDescriptionWidth = 12;
  static constexpr int kPricingBasePos = 13;
  static constexpr int kDiscount1Pos = 14;
  static constexpr int kPricingTagPos = 14;  // base "7" only
  static constexpr int kSalesOver1Pos = 18;
  static constexpr int kDiscount2Pos = 26;
  static constexpr int kSalesOver2Pos = 30;
  static constexpr int kDiscount3Pos = 38;
  static constexpr int kPriceLevelPos = 42;
  static_assert(kDescriptionPos + kDescriptionWidth == kPricingBasePos);
  static_assert(kDiscount1Pos + 4 == kSalesOver1Pos);
  static_assert(kSalesOver1Pos + 8 == kDiscount2Pos);
  static_assert(kDiscount2Pos + 4 == kSalesOver2Pos);
  static_assert(kSalesOver2Pos + 8 == kDiscount3Pos);
  static_assert(kDiscount3Pos + 4 == kPriceLevelPos);
  static_assert(kPriceLevelPos == kCustomerTypeRecordLength);

  using FixedRecord::FixedRecord;

  std::string Description() const { return record_.Text(kDescriptionPos, kDescriptionWidth); }
  void SetDescription(std::string_view v) {
    record_.SetText(kDescriptionPos, kDescriptionWidth, v);
  }
  std::string PricingBase() const { return record_.Text(kPricingBasePos, 1); }
  void SetPricingBase(std::string_view v) { record_.SetText(kPricingBasePos, 1, v); }
  bool HasSpecialPrices() const { return record_.TextView(kPricingBasePos, 1) == "7"; }
  // Under bases "1" to "6".
  float Discount1() const { return record_.Single(kDiscount1Pos); }
  void SetDiscount1(float v) { record_.SetSingle(kDiscount1Pos, v); }
  // Under base "7": the pricing program's integer in bytes 14-15 (16-17 are blanks).
  int16_t PricingTag() const { return record_.Int16(kPricingTagPos); }
  void SetPricingTag(int16_t v) {
    record_.SetInt16(kPricingTagPos, v);
    record_.SetText(kPricingTagPos + 2, 2, "");
  }
  double SalesOver1() const { return record_.Double(kSalesOver1Pos); }
  void SetSalesOver1(double v) { record_.SetDouble(kSalesOver1Pos, v); }
  float Discount2() const { return record_.Single(kDiscount2Pos); }
  void SetDiscount2(float v) { record_.SetSingle(kDiscount2Pos, v); }
  double SalesOver2() const { return record_.Double(kSalesOver2Pos); }
  void SetSalesOver2(double v) { record_.SetDouble(kSalesOver2Pos, v); }
  float Discount3() const { return record_.Single(kDiscount3Pos); }
  void SetDiscount3(float v) { record_.SetSingle(kDiscount3Pos, v); }
  std::string PriceLevel() const { return record_.Text(kPriceLevelPos, 1); }
  void SetPriceLevel(std::string_view v) { record_.SetText(kPriceLevelPos, 1, v); }
};

class SalesrepRecord : public lib::FixedRecord<kSalesrepRecordLength> {
 public:
  static constexpr int kSalesrepCodePos = 1;
  static constexpr int kSalesrepCodeWidth = 3;
  static constexpr int kNamePos = 4;
  static constexpr int kNameWidth = 25;
  static constexpr int kCommissionStructurePos = 29;
  static constexpr int kProductLinePos = 30;
  static constexpr int kProductLineWidth = 3;
  static constexpr int kFigurePos = 33;
  static constexpr int kFigures = 8;
  static_assert(kSalesrepCodePos + kSalesrepCodeWidth == kNamePos);
  static_assert(kNamePos + kNameWidth == kCommissionStructurePos);
  static_assert(kProductLinePos + kProductLineWidth == kFigurePos);
  static_assert(kFigurePos + 4 * kFigures - 1 == kSalesrepRecordLength);

  using FixedRecord::FixedRecord;

  std::string SalesrepCode() const { return record_.Text(kSalesrepCodePos, kSalesrepCodeWidth); }
  void SetSalesrepCode(std::string_view v) {
    record_.SetText(kSalesrepCodePos, kSalesrepCodeWidth, v);
  }
  std::string Name() const { return record_.Text(kNamePos, kNameWidth); }
  void SetName(std::string_view v) { record_.SetText(kNamePos, kNameWidth, v); }
  std::string CommissionStructure() const { return record_.Text(kCommissionStructurePos, 1); }
  void SetCommissionStructure(std::string_view v) {
    record_.SetText(kCommissionStructurePos, 1, v);
  }
  std::string ProductLine() const { return record_.Text(kProductLinePos, kProductLineWidth); }
  void SetProductLine(std::string_view v) {
    record_.SetText(kProductLinePos, kProductLineWidth, v);
  }
  // i from 1 to 8; any other i reads 0 and writes nothing.
  float Figure(int i) const {
    return i >= 1 && i <= kFigures ? record_.Single(kFigurePos + 4 * (i - 1)) : 0.0f;
  }
  void SetFigure(int i, float v) {
    if (i >= 1 && i <= kFigures) record_.SetSingle(kFigurePos + 4 * (i - 1), v);
  }
  bool IsDeleted() const {
    return record_.TextView(kSalesrepCodePos, kSalesrepCodeWidth) == kDeletedSalesrepCode;
  }
  // Structures "3", "5" and "7" are earned only on invoices paid in full.
  bool PaidWhenPaidInFull() const;
};

class SpecialPriceRecord : public lib::FixedRecord<kSpecialPriceRecordLength> {
 public:
  static constexpr int kKey1Pos = 1;
  static constexpr int kKey2Pos = 7;
  static constexpr int kKeyWidth = 6;
  static constexpr int kPricePos = 13;  // the pricing program's fields, to the end
  static_assert(kKey1Pos + kKeyWidth == kKey2Pos);
  static_assert(kKey2Pos + kKeyWidth == kPricePos);
  static_assert(kPricePos + 2 + 2 + 3 + 12 + 12 + 4 + 8 + 4 + 8 + 1 + 2 - 1 ==
                kSpecialPriceRecordLength);

  using FixedRecord::FixedRecord;

  std::string Key1() const { return record_.Text(kKey1Pos, kKeyWidth); }
  void SetKey1(std::string_view v) { record_.SetText(kKey1Pos, kKeyWidth, v); }
  std::string Key2() const { return record_.Text(kKey2Pos, kKeyWidth); }
  void SetKey2(std::string_view v) { record_.SetText(kKey2Pos, kKeyWidth, v); }
  bool IsTypePrice() const { return record_.TextView(kKey1Pos, kKeyWidth) == kTypePriceKey; }
  // A type price of type (1..99).
  bool IsPriceOfType(int type) const;
  // The customer-code keys: replaces old_code by new_code in Key1 and Key2 where a key equals
  // it exactly (type-price records hold no customer code); true when a key changed.
  bool ReplaceCustomerCode(std::string_view old_code, std::string_view new_code);
};

// Key2 of the type prices of type (1..99): "TYPE" and the number in two digits ("TYPE05").
std::string TypePriceKey(int type);

// The open routines. ARTERM, ARTYPE and ARSALREP are created empty when missing (then "not set
// up"); IVSPCUST belongs to another module and must exist: missing, it reads as empty and
// nothing is created.
void OpenTermsFile(lib::DataFile& file,
                   std::source_location where = std::source_location::current());
void OpenCustomerTypeFile(lib::DataFile& file,
                          std::source_location where = std::source_location::current());
void OpenSalesrepFile(lib::DataFile& file,
                      std::source_location where = std::source_location::current());
void OpenSpecialPriceFile(lib::DataFile& file,
                          std::source_location where = std::source_location::current());

// The terms or type table as loaded: rows 1..n, n the header's count clipped to the records the
// file holds. A stored number outside 1..n names no row: Row() gives nullptr, never an element
// outside the table.
template <class Record>
class RowTable {
 public:
  RowTable() = default;
  explicit RowTable(std::vector<Record> rows) : rows_(std::move(rows)) {}
  // Not set up: the file is missing or empty, or its count is 0.
  bool empty() const { return rows_.empty(); }
  int Count() const { return static_cast<int>(rows_.size()); }
  // Row number (1..Count()), or nullptr when the number names no row ("not on file").
  const Record* Row(int number) const {
    if (number < 1 || number > Count()) return nullptr;
    return &rows_[static_cast<size_t>(number - 1)];
  }
  // The description of row number, or none when it is not on file.
  std::optional<std::string> Description(int number) const {
    const Record* row = Row(number);
    if (row == nullptr) return std::nullopt;
    return row->Description();
  }
  // One text per row: the row number left-justified in 2 characters and the description.
  std::vector<std::string> PickTexts() const;
  const std::vector<Record>& Rows() const { return rows_; }

 private:
  std::vector<Record> rows_;
};
using TermsTable = RowTable<TermsRecord>;
using TypeTable = RowTable<CustomerTypeRecord>;

TermsTable LoadTermsTable(lib::DataFile& file,
                          std::source_location where = std::source_location::current());
TypeTable LoadTypeTable(lib::DataFile& file,
                        std::source_location where = std::source_location::current());

// The salesrep table: the live commission lines in file order ("*@*" records skipped).
class SalesrepTable {
 public:
  SalesrepTable() = default;
  explicit SalesrepTable(std::vector<SalesrepRecord> lines) : lines_(std::move(lines)) {}
  bool empty() const { return lines_.empty(); }
  const std::vector<SalesrepRecord>& Lines() const { return lines_; }
  // The first line of each distinct code, sorted by code: name and structure of each salesrep.
  std::vector<SalesrepRecord> Salesreps() const;
  // The first line of code (3 characters, blank-padded), or nullptr when it is not on file.
  const SalesrepRecord* Find(std::string_view code) const;
  // The lines of code in file order.
  std::vector<SalesrepRecord> LinesOf(std::string_view code) const;

 private:
  std::vector<SalesrepRecord> lines_;
};
SalesrepTable LoadSalesrepTable(lib::DataFile& file,
                                std::source_location where = std::source_location::current());
// The header as it stands (bytes 3-64 to be kept by the rewrite).
SalesrepHeader ReadSalesrepHeader(lib::DataFile& file,
                                  std::source_location where = std::source_location::current());

// IVSPCUST: data record i (1..n as CountedRecords gives n) read and written in place.
std::vector<SpecialPriceRecord> ReadSpecialPrices(
    lib::DataFile& file, std::source_location where = std::source_location::current());
platform::Status WriteSpecialPrice(lib::DataFile& file, int i, const SpecialPriceRecord& record,
                                   std::source_location where = std::source_location::current());

}  // namespace customers
