// The sales history (ARSALE + fiscal-year code, 220-byte records) and the profit files (ARPROF +
// two-digit period, 106-byte records): counted files, opened shared, written by TRNP's full
// posting and by MCSH, read by the customer inquiry and the sales reports.
//
// SalesHistoryHeader (record 1): 1-2 I2 RecordCount n; 3-220 blanks (rewritten so with the count).
// SalesHistoryRecord (records 2..n+1)
//   Pos              Width  Enc   Field
//   1                6      text  CustomerCode
//   7                6      text  BillToCode
//   13 + 16(i-1)     16     F8 F8 Bucket(i), i = 1..13: Sales then Cost. Bucket 1 is the
//                                 previous fiscal year's total, bucket k + 1 period k of the year.
//
// ProfitFileHeader (record 1): 1-2 I2 RecordCount n; 3-106 kept as they are.
// ProfitRecord (records 2..n+1), one per posted document
//   #   Pos  Width  Enc   Field
//   1   1    6      text  CustomerCode
//   2   7    6      text  BillToCode
//   3   13   2      text  Division
//   4   15   2      text  ProfitCentre
//   5   17   6      text  DocumentNumber, right-justified
//   6   23   35     text  CustomerName
//   7   58   6      text  Date "yymmdd"
//   8   64   3      text  SalesrepCode
//   9   67   8      F8    InvoiceAmount (home currency)
//   10  75   4      S4    Tax1
//   11  79   4      S4    Tax2
//   12  83   8      F8    Cost
//   13  91   8      F8    Commission: 0
//   14  99   8      F8    OtherCharges
// Net amount = InvoiceAmount - Tax1 - Tax2 - OtherCharges; margin = net amount - Cost.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>

#include "lib/data_file.h"
#include "lib/record_view.h"
#include "lib/sphelp.h"
#include "lib/sysparam.h"
#include "platform/dos_error.h"

namespace posting {

inline constexpr std::string_view kSalesHistoryPrefix = "ARSALE";
inline constexpr std::string_view kProfitFilePrefix = "ARPROF";
inline constexpr int kSalesHistoryRecordLength = 220;
inline constexpr int kProfitRecordLength = 106;
// TRNP warns after a posting that brings its profit file above this count.
inline constexpr int kProfitFileWarningCount = 6000;

class SalesHistoryRecord : public lib::FixedRecord<kSalesHistoryRecordLength> {
 public:
  static constexpr int kCustomerCodePos = 1;
  static constexpr int kBillToCodePos = 7;
  static constexpr int kFirstBucketPos = 13;
  static constexpr int kBuckets = 13;
  static_assert(kFirstBucketPos + 16 * kBuckets - 1 == kSalesHistoryRecordLength);

  using FixedRecord::FixedRecord;
  std::string CustomerCode() const { return record_.Text(kCustomerCodePos, 6); }
  void SetCustomerCode(std::string_view v) { record_.SetText(kCustomerCodePos, 6, v); }
  std::string BillToCode() const { return record_.Text(kBillToCodePos, 6); }
  void SetBillToCode(std::string_view v) { record_.SetText(kBillToCodePos, 6, v); }
  // i = 1..13; rounded to two decimals on reading.
  double Sales(int i) const { return lib::FieldToRoundedDouble(record_.Bytes(BucketPos(i), 8), 2); }
  double Cost(int i) const {
    return lib::FieldToRoundedDouble(record_.Bytes(BucketPos(i) + 8, 8), 2);
  }
  void SetBucket(int i, double sales, double cost) {
    record_.SetDouble(BucketPos(i), sales);
    record_.SetDouble(BucketPos(i) + 8, cost);
  }
  static int BucketPos(int i) { return kFirstBucketPos + 16 * (i - 1); }
};

class ProfitRecord : public lib::FixedRecord<kProfitRecordLength> {
 public:
  static constexpr int kCustomerCodePos = 1;
  static constexpr int kBillToCodePos = 7;
  static constexpr int kDivisionPos = 13;
  static constexpr int kProfitCentrePos = 15;
  static constexpr int kDocumentNumberPos = 17;
  static constexpr int kCustomerNamePos = 23;
  static constexpr int kCustomerNameWidth = 35;
  static constexpr int kDatePos = 58;
  static constexpr int kSalesrepCodePos = 64;
  static constexpr int kInvoiceAmountPos = 67;
  static constexpr int kTax1Pos = 75;
  static constexpr int kTax2Pos = 79;
  static constexpr int kCostPos = 83;
  static constexpr int kCommissionPos = 91;
  static constexpr int kOtherChargesPos = 99;
  static_assert(kCustomerNamePos + kCustomerNameWidth == kDatePos);
  static_assert(kOtherChargesPos + 8 - 1 == kProfitRecordLength);

  using FixedRecord::FixedRecord;
  std::string CustomerCode() const { return record_.Text(kCustomerCodePos, 6); }
  void SetCustomerCode(std::string_view v) { record_.SetText(kCustomerCodePos, 6, v); }
  std::string BillToCode() const { return record_.Text(kBillToCodePos, 6); }
  void SetBillToCode(std::string_view v) { record_.SetText(kBillToCodePos, 6, v); }
  std::string Division() const { return record_.Text(kDivisionPos, 2); }
  void SetDivision(std::string_view v) { record_.SetText(kDivisionPos, 2, v); }
  std::string ProfitCentre() const { return record_.Text(kProfitCentrePos, 2); }
  void SetProfitCentre(std::string_view v) { record_.SetText(kProfitCentrePos, 2, v); }
  std::string DocumentNumber() const { return record_.Text(kDocumentNumberPos, 6); }
  void SetDocumentNumber(std::string_view v) { record_.SetText(kDocumentNumberPos, 6, v); }
  std::string CustomerName() const { return record_.Text(kCustomerNamePos, kCustomerNameWidth); }
  void SetCustomerName(std::string_view v) {
    record_.SetText(kCustomerNamePos, kCustomerNameWidth, v);
  }
  std::string Date() const { return record_.Text(kDatePos, 6); }
  void SetDate(std::string_view v) { record_.SetText(kDatePos, 6, v); }
  std::string SalesrepCode() const { return record_.Text(kSalesrepCodePos, 3); }
  void SetSalesrepCode(std::string_view v) { record_.SetText(kSalesrepCodePos, 3, v); }
  double InvoiceAmount() const { return record_.Double(kInvoiceAmountPos); }
  void SetInvoiceAmount(double v) { record_.SetDouble(kInvoiceAmountPos, v); }
  float Tax1() const { return record_.Single(kTax1Pos); }
  void SetTax1(float v) { record_.SetSingle(kTax1Pos, v); }
  float Tax2() const { return record_.Single(kTax2Pos); }
  void SetTax2(float v) { record_.SetSingle(kTax2Pos, v); }
  double Cost() const { return record_.Double(kCostPos); }
  void SetCost(double v) { record_.SetDouble(kCostPos, v); }
  double Commission() const { return record_.Double(kCommissionPos); }
  void SetCommission(double v) { record_.SetDouble(kCommissionPos, v); }
  double OtherCharges() const { return record_.Double(kOtherChargesPos); }
  void SetOtherCharges(double v) { record_.SetDouble(kOtherChargesPos, v); }
};

// The amounts of a document's profit record, from its distribution totals (rate = the document's
// exchange rate, 1.0 at home).
struct ProfitFigures {
  double document_amount = 0;
  double rate = 1.0;
  double tax1_total = 0;
  double tax2_total = 0;
  double pair_sales_total = 0;
  double pair_cost_total = 0;
  double special_total = 0;
};
// Fields 9-14 of record set from the figures (commission 0).
void SetProfitAmounts(ProfitRecord& record, const ProfitFigures& figures);

// "ARSALE" + the checked year code of fiscal year y (1..3); none when the year is not set up or
// its code is not two letters or digits, so such a code never becomes a file name.
std::optional<std::string> SalesHistoryFileName(const std::array<lib::FiscalYearRecord, 3>& years,
                                                int y);
// "ARPROF" + the period as two digits; "" outside 1..36.
std::string ProfitFileName(int period);

// Open the files shared (a missing file is created empty). OpenSalesHistory refuses (false, the
// file left closed) a year without a checked code.
bool OpenSalesHistory(lib::DataFile& file, const std::array<lib::FiscalYearRecord, 3>& years, int y,
                      std::source_location where = std::source_location::current());
void OpenProfitFile(lib::DataFile& file, int period,
                    std::source_location where = std::source_location::current());

// One document for the sales history.
struct SalesDocument {
  int customer_record = 0;  // ARCUSTS record of the customer posted to
  std::string customer_code;
  std::string bill_to_code;
  int period = 0;  // 1..36 of the posting date
  bool credit = false;
  double sales = 0;
  double rate = 1.0;  // applied to the sales, not to the cost
  double cost = 0;
};

struct SalesHistoryUpdate {
  int record = 0;                  // the customer's record in the year's file
  int next_year_record = 0;        // in the following year's file; 0 when none was written
  bool next_year_skipped = false;  // the following year is not set up: nothing written there
};

// Adds one document to the customer's history: bucket k + 1 of the posting year's record, then
// bucket 1 of the following year's (see sales_history.cpp). The caller holds ARCUSTS open and
// locked; the ARSALE files are opened, locked, unlocked and closed here. Refused with nothing
// written (error 63 or 64 and the reason) when the period, the customer record, a year code, a
// stored record number or a file's room is not fit.
platform::Result<SalesHistoryUpdate> UpdateSalesHistory(
    lib::DataFile& customers, const std::array<lib::FiscalYearRecord, 3>& years,
    const SalesDocument& document, std::source_location where = std::source_location::current());

// Appends record to the profit file the caller opened with OpenProfitFile (and holds locked, or
// it is locked here for the append): the record before the count, header bytes 3-106 kept. Gives
// the new count (TRNP warns above kProfitFileWarningCount). A full file is refused (error 63).
platform::Result<int> AppendProfitRecord(
    lib::DataFile& profit, const ProfitRecord& record,
    std::source_location where = std::source_location::current());

}  // namespace posting
