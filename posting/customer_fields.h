// The fields of the customer record (ARCUSTS, 350-byte records, a counted file) that the posting
// data layer reads and writes: the bill-to's ledger chain head, the balance and the record
// numbers of the customer's sales-history records. The customer file itself belongs to the
// customer master; these accessors work on the record as read, so every other byte is kept.
//
//   Pos  Width  Enc   Field
//   1    6      text  CustomerRecord.CustomerCode
//   7    6      text  CustomerRecord.BillToCode
//   194  3      text  CustomerRecord.SalesrepCode
//   294  8      F8    CustomerRecord.Balance
//   306  2      I2    CustomerRecord.LedgerHead: first ARBKET record of the bill-to's chain
//   314  2      I2    CustomerRecord.SalesRecordLastYear   (fiscal year 1)
//   316  2      I2    CustomerRecord.SalesRecordCurrentYear (fiscal year 2)
//   318  2      I2    CustomerRecord.SalesRecordNextYear   (fiscal year 3)
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "customers/customer_file.h"
#include "lib/record_view.h"
#include "lib/sphelp.h"

namespace posting::customer {

// A foreign-currency customer for TRNP and CRCP alike: the country code and the customer's
// currency letter differ once both are trimmed, so a blank letter counts as foreign.
inline bool IsForeignCurrency(std::string_view country_code, std::string_view currency) {
  auto trimmed = [](std::string_view s) {
    const size_t end = s.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view() : s.substr(0, end + 1);
  };
  return trimmed(country_code) != trimmed(currency);
}

// The positions are the customer master's own (customers/customer_file.h).
using Layout = customers::CustomerRecord;
inline constexpr std::string_view kFileName = "ARCUSTS";
inline constexpr int kRecordLength = customers::kCustomerRecordLength;
inline constexpr int kCustomerCodePos = Layout::kCustomerCodePos;
inline constexpr int kBillToCodePos = Layout::kBillToCodePos;
inline constexpr int kCodeWidth = Layout::kCodeWidth;
inline constexpr int kSalesrepCodePos = Layout::kSalesrepCodePos;
inline constexpr int kSalesrepCodeWidth = Layout::kSalesrepCodeWidth;
inline constexpr int kBalancePos = Layout::kBalancePos;
inline constexpr int kLedgerHeadPos = Layout::kLedgerHeadPos;
// Fiscal year y at 314 + 2(y - 1).
inline constexpr int kSalesRecordFirstPos = Layout::kSalesRecordLastYearPos;
static_assert(Layout::kSalesRecordCurrentYearPos == kSalesRecordFirstPos + 2 &&
              Layout::kSalesRecordNextYearPos == kSalesRecordFirstPos + 4);

inline std::string CustomerCode(const lib::RecordView& r) {
  return r.Text(kCustomerCodePos, kCodeWidth);
}
inline std::string BillToCode(const lib::RecordView& r) {
  return r.Text(kBillToCodePos, kCodeWidth);
}
inline std::string SalesrepCode(const lib::RecordView& r) {
  return r.Text(kSalesrepCodePos, kSalesrepCodeWidth);
}
// The balance as stored, rounded to two decimals on reading.
inline double Balance(const lib::RecordView& r) {
  return lib::FieldToRoundedDouble(r.Bytes(kBalancePos, 8), 2);
}
inline void SetBalance(lib::RecordView& r, double v) {
  r.SetDouble(kBalancePos, lib::RoundToPlaces(v, 2));
}
inline int LedgerHead(const lib::RecordView& r) { return r.Int16(kLedgerHeadPos); }
inline void SetLedgerHead(lib::RecordView& r, int head) {
  r.SetInt16(kLedgerHeadPos, static_cast<int16_t>(head));
}
// y = 1 (last), 2 (current), 3 (next fiscal year).
inline int SalesRecord(const lib::RecordView& r, int y) {
  return r.Int16(kSalesRecordFirstPos + 2 * (y - 1));
}
inline void SetSalesRecord(lib::RecordView& r, int y, int record) {
  r.SetInt16(kSalesRecordFirstPos + 2 * (y - 1), static_cast<int16_t>(record));
}

}  // namespace posting::customer
