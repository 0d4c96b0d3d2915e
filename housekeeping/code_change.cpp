// Changing a customer code everywhere; the order is in code_change.h.
#include "housekeeping/code_change.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "customers/customer_file.h"
#include "customers/order_files.h"
#include "housekeeping/code_positions.h"
#include "lib/spdate.h"
#include "lib/sphelp.h"
#include "posting/gl_files.h"
#include "posting/ledger_file.h"
#include "posting/sales_history.h"

namespace housekeeping {

namespace {

using Replace = std::function<bool(lib::RecordView&)>;

// One pass over a file: records 2..n+1 (or every record of a file without a header).
void PassOverFile(std::string_view name, int record_length, RecordCountKind count,
                  platform::OpenMode mode, const Replace& replace, const FileProgress& progress) {
  lib::DataFile file;
  file.Open(name, record_length, mode);
  if (file.RecordCount() == 0) {
    file.Close();
    return;
  }
  file.Lock();
  int first = 2;
  int last = 0;
  switch (count) {
    case RecordCountKind::kHeader16:
      last = HeaderCount16(file) + 1;
      break;
    case RecordCountKind::kHeader32:
      last = HeaderCount32(file) + 1;
      break;
    case RecordCountKind::kNoHeader:
      first = 1;
      last = static_cast<int>(file.RecordCount());
      break;
  }
  for (int r = first; r <= last; ++r) {
    lib::RecordView record = file.Read(r);
    if (progress) progress(lib::PadRight(name, 8), r);
    if (replace(record)) file.Write(r, record);
  }
  file.Unlock();
  file.Close();
}

void PassOverLayout(const CodeFileLayout& layout, std::string_view old_code,
                    std::string_view new_code, const FileProgress& progress) {
  PassOverFile(
      layout.name, layout.record_length, layout.count, platform::OpenMode::kMustExist,
      [&](lib::RecordView& r) { return ReplaceCodeInRecord(layout, r, old_code, new_code); },
      progress);
}

}  // namespace

bool CodeIsOnFile(MasterFiles& files, std::string_view code) {
  const lib::CodeLookUp look_up =
      lib::LookUpCode(lib::kCodeKeyWidth, 0, files.index, files.overflow, code);
  return look_up.found();
}

void ChangeCustomerCodeEverywhere(MasterFiles& files, std::string_view old_code_in,
                                  std::string_view new_code_in,
                                  const std::array<lib::FiscalYearRecord, 3>& years,
                                  const FileProgress& progress) {
  const std::string old_code = lib::PadRight(old_code_in, kCodeWidth);
  const std::string new_code = lib::PadRight(new_code_in, kCodeWidth);
  if (old_code == new_code) return;
  files.index.Lock();
  files.overflow.Lock();
  files.customers.Lock();

  // See (1).
  std::vector<std::string> entries;
  const int index_count = lib::ReadIndexEntryCount(files.index);
  for (int k = 1; k <= index_count; ++k) {
    customers::CustomerIndexEntry e(files.index.Read(k + 1));
    if (progress) progress("ARINDEX ", k + 1);
    if (e.IsDeletedInIndex()) continue;
    if (e.Key() == old_code) e.SetKey(new_code);
    entries.push_back(e.Bytes());
  }
  const int overflow_count = lib::ReadIndexEntryCount(files.overflow);
  for (int k = 1; k <= overflow_count; ++k) {
    customers::CustomerIndexEntry e(files.overflow.Read(k + 1));
    if (progress) progress("AROVER  ", k + 1);
    if (e.IsDeletedInOverflow()) continue;
    if (e.Key() == old_code) e.SetKey(new_code);
    entries.push_back(e.Bytes());
  }
  if (entries.size() > 32766) {
    Must(platform::Status(platform::MakeError(platform::DosCode::kBadRecordNumber,
                                              "ARINDEX: too many entries to rebuild")));
  }
  std::stable_sort(entries.begin(), entries.end(), [](const std::string& a, const std::string& b) {
    return a.compare(0, kCodeWidth, b, 0, kCodeWidth) < 0;
  });
  lib::RecordView header = files.index.Read(1);
  header.SetInt16(1, static_cast<int16_t>(entries.size()));
  {
    lib::DataFile new_index;
    CreateRebuildFile(new_index, customers::kCustomerIndexFileName,
                      customers::kCustomerIndexRecordLength);
    for (size_t k = 0; k < entries.size(); ++k) {
      new_index.Write(static_cast<int64_t>(k) + 2, lib::RecordView(entries[k]));
    }
    new_index.Write(1, header);
    new_index.Close();
  }
  // See (2): our own descriptor goes first, a replacement is refused while any has the file.
  files.index.Unlock();
  files.index.Close();
  lib::ReplaceDataFile(customers::kCustomerIndexFileName);
  customers::OpenCustomerIndex(files.index);
  files.index.Lock();
  files.overflow.Truncate(0);  // see (3)

  // See (4).
  const int customers_on_file = customers::CustomerRecordsOnFile(files.customers);
  for (int r = customers::kFirstCustomerRecord; r <= customers_on_file + 1; ++r) {
    customers::CustomerRecord c(files.customers.Read(r));
    if (progress) progress("ARCUSTS ", r);
    bool changed = false;
    if (c.CustomerCode() == old_code) {
      c.SetCustomerCode(new_code);
      changed = true;
    }
    if (c.BillToCode() == old_code) {
      c.SetBillToCode(new_code);
      changed = true;
    }
    if (changed) files.customers.Write(r, c.Record());
  }
  files.customers.Unlock();
  files.overflow.Unlock();
  files.index.Unlock();
  files.ledger.Close();

  // See (5).
  const CodeFileLayout ledger{std::string(posting::kLedgerFileName),
                              posting::kLedgerRecordLength,
                              RecordCountKind::kHeader16,
                              {{1}, {7}}};
  PassOverFile(
      ledger.name, ledger.record_length, ledger.count, platform::OpenMode::kCreate,
      [&](lib::RecordView& r) { return ReplaceCodeInRecord(ledger, r, old_code, new_code); },
      progress);
  for (int y = 0; y < 3; ++y) {
    if (auto code = years[static_cast<size_t>(y)].CheckedYearCode()) {
      PassOverLayout(SalesHistoryLayout("ARSALE" + *code), old_code, new_code, progress);
    }
  }
  for (int p = 1; p <= lib::kFiscalPeriods; ++p) {
    PassOverLayout(ProfitLayout(posting::ProfitFileName(p)), old_code, new_code, progress);
  }
  const CodeFileLayout gl{
      "", posting::kGlEntryRecordLength, RecordCountKind::kHeader16, {{63}, {69}}};
  for (int p = 1; p <= lib::kFiscalPeriods; ++p) {
    PassOverFile(
        posting::GlEntryFileName(p), gl.record_length, gl.count, platform::OpenMode::kMustExist,
        [&](lib::RecordView& r) {
          const std::string_view journal = r.TextView(75, 2);
          if (journal != "SJ" && journal != "CJ") return false;
          return ReplaceCodeInRecord(gl, r, old_code, new_code);
        },
        progress);
  }
  PassOverFile(
      customers::kInvoiceHistoryFileName, customers::kInvoiceHistoryRecordLength,
      RecordCountKind::kHeader32, platform::OpenMode::kMustExist,
      [&](lib::RecordView& r) {
        customers::InvoiceHistoryRecord h(r);
        if (!h.ReplaceCustomerCode(old_code, new_code)) return false;
        r = h.Record();
        return true;
      },
      progress);
  PassOverLayout(CommissionHistoryLayout(), old_code, new_code, progress);
  PassOverFile(
      customers::kOrderFileName, customers::kOrderRecordLength, RecordCountKind::kHeader16,
      platform::OpenMode::kMustExist,
      [&](lib::RecordView& r) {
        customers::OrderHeaderRecord o(r);
        if (!o.ReplaceCustomerCode(old_code, new_code)) return false;
        r = o.Record();
        return true;
      },
      progress);
  PassOverFile(
      customers::kOrderLineFileName, customers::kOrderLineRecordLength, RecordCountKind::kHeader32,
      platform::OpenMode::kMustExist,
      [&](lib::RecordView& r) {
        customers::OrderLineRecord l(r);
        if (!l.ReplaceCustomerCode(old_code, new_code)) return false;
        r = l.Record();
        return true;
      },
      progress);
  PassOverLayout(SpecialPriceLayout(), old_code, new_code, progress);
  for (int p = 1; p <= lib::kFiscalPeriods; ++p) {
    PassOverLayout(DutyLayout(lib::PeriodFileSuffix(static_cast<int16_t>(p))), old_code, new_code,
                   progress);
  }
  PassOverLayout(ContractHeaderLayout(), old_code, new_code, progress);
  PassOverLayout(ContractLineLayout(), old_code, new_code, progress);
  PassOverLayout(JobLayout(), old_code, new_code, progress);
  PassOverLayout(JobInvoiceLayout(), old_code, new_code, progress);
  PassOverLayout(PointOfSaleLayout(), old_code, new_code, progress);

  files.CloseAll();
  files.OpenAll();
  files.IndexRebuilt();
}

}  // namespace housekeeping
