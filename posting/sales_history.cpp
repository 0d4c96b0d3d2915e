// The sales-history update and the profit-record append.
//
// Write-ordering rules of a sales-history update (ARCUSTS locked by the caller throughout; the
// ARSALE file of the posting year, then that of the following year, locked here):
//  (1) Everything is checked before the first write: the period, the customer record, the year
//      codes (two letters or digits; a following year that is not set up is left out, never
//      written to a file named "ARSALE" alone), that the two years' files differ, each stored
//      record number inside its file and the room for a new record.
//  (2) A customer's new record is written before the count that covers it, and the count before
//      the customer's field that makes the record reachable: a crash leaves at worst a counted
//      record that no customer reaches.
//  (3) The posting year is written whole before the following year.
//  (4) Under a posting's update (posting_update.h) the year files are attached and stay locked
//      to its commit; a refusal after the first file was locked keeps it locked there too.
#include "posting/sales_history.h"

#include <cassert>
#include <cstdio>
#include <memory>

#include "lib/counted_file.h"
#include "posting/customer_fields.h"
#include "posting/posting_update.h"
#include "posting/write_hook.h"

namespace posting {
namespace {

platform::DosError Refusal(platform::DosCode code, std::string_view file, const std::string& why,
                           std::source_location where) {
  return platform::MakeError(code, std::string(file) + ": " + why, where);
}

std::string TwoDigits(int n) {
  char digits[3];
  std::snprintf(digits, sizeof digits, "%02d", n);
  return digits;
}

// One year's part of the update, as checked before the first write (see (1)).
struct YearPart {
  int y = 0;
  int bucket = 0;
  lib::DataFile* file = nullptr;
  std::unique_ptr<lib::DataFile> owned;  // the file when no update owns it
  int count = 0;
  int record = 0;  // the customer's record; 0 = a new one at count + 2
};

}  // namespace

void SetProfitAmounts(ProfitRecord& record, const ProfitFigures& f) {
  using lib::RoundToPlaces;
  record.SetInvoiceAmount(RoundToPlaces(f.rate * f.document_amount, 2));
  record.SetTax1(static_cast<float>(RoundToPlaces(f.rate * f.tax1_total, 2)));
  record.SetTax2(static_cast<float>(RoundToPlaces(f.rate * f.tax2_total, 2)));
  record.SetCost(f.pair_cost_total);
  record.SetCommission(0);
  record.SetOtherCharges(RoundToPlaces(f.document_amount - f.pair_sales_total - f.tax1_total -
                                           f.tax2_total - f.rate * f.special_total,
                                       2) -
                         f.pair_cost_total);
}

std::optional<std::string> SalesHistoryFileName(const std::array<lib::FiscalYearRecord, 3>& years,
                                                int y) {
  if (y < 1 || y > 3) return std::nullopt;
  const auto code = years[static_cast<size_t>(y - 1)].CheckedYearCode();
  if (!code) return std::nullopt;
  return std::string(kSalesHistoryPrefix) + *code;
}

std::string ProfitFileName(int period) {
  if (period < 1 || period > 36) return "";
  return std::string(kProfitFilePrefix) + TwoDigits(period);
}

bool OpenSalesHistory(lib::DataFile& file, const std::array<lib::FiscalYearRecord, 3>& years, int y,
                      std::source_location where) {
  file.Close();
  const auto name = SalesHistoryFileName(years, y);
  if (!name) return false;
  file.Open(*name, kSalesHistoryRecordLength, platform::OpenMode::kCreate, lib::FileKind::kData,
            where);
  return true;
}

void OpenProfitFile(lib::DataFile& file, int period, std::source_location where) {
  file.Open(ProfitFileName(period), kProfitRecordLength, platform::OpenMode::kCreate,
            lib::FileKind::kData, where);
}

platform::Result<SalesHistoryUpdate> UpdateSalesHistory(
    lib::DataFile& customers, const std::array<lib::FiscalYearRecord, 3>& years,
    const SalesDocument& document, std::source_location where) {
  using platform::DosCode;
  assert(customers.IsLocked());
  SalesHistoryUpdate result;
  // See (1).
  const int p = document.period;
  if (p < 1 || p > 36) {
    return Refusal(DosCode::kBadRecordNumber, kSalesHistoryPrefix,
                   "period " + std::to_string(p) + " is outside the fiscal years", where);
  }
  const int r = document.customer_record;
  if (r < 2 || r > lib::CountedRecords(customers, where) + 1) {
    return Refusal(DosCode::kBadRecordNumber, customers.Name(),
                   "customer record " + std::to_string(r) + " outside the file", where);
  }
  const int y = (p - 1) / 12 + 1;
  std::vector<YearPart> parts;
  parts.push_back({y, p - 12 * (y - 1) + 1, nullptr, nullptr, 0, 0});
  if (y < 3) {
    if (years[static_cast<size_t>(y)].IsSetUp()) {
      parts.push_back({y + 1, 1, nullptr, nullptr, 0, 0});
    } else {
      result.next_year_skipped = true;
    }
  }
  std::vector<std::string> names;
  for (const YearPart& part : parts) {
    const auto name = SalesHistoryFileName(years, part.y);
    if (!name) {
      return Refusal(DosCode::kBadFileName, kSalesHistoryPrefix,
                     "fiscal year " + std::to_string(part.y) + " has no valid year code", where);
    }
    names.push_back(*name);
  }
  if (names.size() == 2 && names[0] == names[1]) {
    return Refusal(DosCode::kBadFileName, names[0], "two fiscal years share one year code", where);
  }
  const lib::RecordView customer_record = customers.Read(r, where);
  PostingUpdate* update = PostingUpdate::Current();
  for (size_t i = 0; i < parts.size(); ++i) {
    YearPart& part = parts[i];
    auto opened = std::make_unique<lib::DataFile>();
    OpenSalesHistory(*opened, years, part.y, where);
    opened->Lock(where);
    // Under an update the file stays open and locked to its commit, owned by the update.
    part.file = update != nullptr ? &update->Adopt(std::move(opened), where) : opened.get();
    if (update == nullptr) part.owned = std::move(opened);
    const lib::RecordCountInfo info = lib::ReadRecordCount(*part.file, where);
    part.count = info.count;
    part.record = customer::SalesRecord(customer_record, part.y);
    std::string refused;
    if (info.stored < 0) {
      refused = "the record count is damaged";
    } else if (part.record != 0 && (part.record < 2 || part.record > part.count + 1)) {
      refused = "customer " + document.customer_code + " names record " +
                std::to_string(part.record) + " beyond the file";
    } else if (part.record == 0 && part.count >= lib::kMaxDataRecords) {
      refused = "the file is full (32,766 records)";
    }
    if (!refused.empty()) {
      return Refusal(DosCode::kBadRecordNumber, names[i], refused, where);
    }
  }

  for (YearPart& part : parts) {  // see (3)
    lib::DataFile& file = *part.file;
    SalesHistoryRecord history;
    const bool is_new = part.record == 0;
    if (is_new) {
      part.record = static_cast<int>(lib::DataRecordNumber(part.count + 1));
    } else {
      history = SalesHistoryRecord(file.Read(part.record, where));
    }
    history.SetCustomerCode(document.customer_code);
    history.SetBillToCode(document.bill_to_code);
    const double sales = lib::RoundToPlaces(document.rate * document.sales, 2);
    const double sign = document.credit ? -1.0 : 1.0;
    history.SetBucket(part.bucket, lib::RoundToPlaces(history.Sales(part.bucket) + sign * sales, 2),
                      lib::RoundToPlaces(history.Cost(part.bucket) + sign * document.cost, 2));
    WriteUpdateRecord(file, part.record, history.Record(), where);  // see (2)
    if (is_new) {
      lib::RecordView header(static_cast<size_t>(kSalesHistoryRecordLength));
      header.SetText(1, kSalesHistoryRecordLength, "");
      header.SetInt16(1, static_cast<int16_t>(part.count + 1));
      WriteUpdateRecord(file, 1, header, where);  // see (2)
      ReopenLocked(file, where);
      lib::RecordView customer = customers.Read(r, where);
      customer::SetSalesRecord(customer, part.y, part.record);
      WriteUpdateRecord(customers, r, customer, where);  // see (2)
    }
    if (part.owned) {
      file.Unlock(where);
      file.Close();
    }
    (part.y == y ? result.record : result.next_year_record) = part.record;
  }
  return result;
}

platform::Result<int> AppendProfitRecord(lib::DataFile& profit, const ProfitRecord& record,
                                         std::source_location where) {
  return lib::AppendRecord(profit, record.Record(), where);
}

}  // namespace posting
