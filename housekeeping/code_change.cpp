// Changing a customer code everywhere; the order is in code_change.h.
#include "housekeeping/code_change.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "customers/customer_file.h"
#include "customers/order_files.h"
#include "housekeeping/code_positions.h"
#include "lib/spdate.h"
#include "lib/sphelp.h"
#include "lib/update.h"
#include "posting/gl_files.h"
#include "posting/ledger_file.h"
#include "posting/sales_history.h"

namespace housekeeping {

namespace {

using Replace = std::function<bool(lib::RecordView&)>;

// One file of the change, opened and locked before the first write and walked in its turn.
struct CodeFile {
  std::unique_ptr<lib::DataFile> file;  // nullptr: missing or empty, nothing to change
  std::string name;
  RecordCountKind count = RecordCountKind::kHeader16;
  // Edits the record in place and returns true only when something changed; PassOverFile writes
  // the record back on true alone.
  Replace replace;
};

// Opens and locks a file of the change and puts it in the update; a missing or empty file is
// left alone (and not created).
std::unique_ptr<lib::DataFile> OpenForChange(lib::Update& update, std::string_view name,
                                             int record_length, platform::OpenMode mode) {
  auto file = std::make_unique<lib::DataFile>();
  file->Open(name, record_length, mode);
  // Returning here drops the DataFile before it is locked or attached, so the caller holds nullptr
  // and the passes step over it.
  if (file->RecordCount() == 0) return nullptr;
  file->Lock();
  update.Attach(*file);
  return file;
}

// One pass over a file: records 2..n+1 (or every record of a file without a header).
void PassOverFile(lib::DataFile& file, std::string_view name, RecordCountKind count,
                  const Replace& replace, const FileProgress& progress) {
  // With a header, a count of n puts the last data record at n+1: a count of 3 walks records 2, 3
  // and 4, and a count of 0 gives last = 1, so the loop does not run.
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
  // Padding comes first so that "ACME" and "ACME  " count as the same code, and because the field
  // comparisons below are between exact six-character strings. Equal codes leave before any file
  // is opened or locked.
  const std::string old_code = lib::PadRight(old_code_in, kCodeWidth);
  const std::string new_code = lib::PadRight(new_code_in, kCodeWidth);
  if (old_code == new_code) return;
  const auto in_layout = [&](const CodeFileLayout& layout) -> Replace {
    // The layout is captured by value because some callers pass a temporary, such as a
    // ProfitLayout result, that is gone when the pass runs. The two codes are captured by
    // reference, so a Replace must not outlive this call.
    return [&, layout](lib::RecordView& r) {
      return ReplaceCodeInRecord(layout, r, old_code, new_code);
    };
  };
  // Opens and locks at the moment it is called, so the sequence of calls below is itself the lock
  // order; moving one moves its lock.
  const auto layout_file = [&](lib::Update& update, const CodeFileLayout& layout) {
    return CodeFile{OpenForChange(update, layout.name, layout.record_length,
                                  platform::OpenMode::kMustExist),
                    layout.name, layout.count, in_layout(layout)};
  };

  // See (0): every file locked, in the global lock order, before the first write.
  lib::Update update;
  const CodeFileLayout gl{
      "", posting::kGlEntryRecordLength, RecordCountKind::kHeader16, {{63}, {69}}};
  std::vector<CodeFile> gl_files;
  for (int p = 1; p <= lib::kFiscalPeriods; ++p) {
    const std::string name = posting::GlEntryFileName(p);
    gl_files.push_back(
        {OpenForChange(update, name, gl.record_length, platform::OpenMode::kMustExist), name,
         gl.count, [&, gl](lib::RecordView& r) {
           // Bytes 75-76 hold the journal. Returning false for other journals leaves the record
           // unwritten even when its code fields match.
           const std::string_view journal = r.TextView(75, 2);
           if (journal != "SJ" && journal != "CJ") return false;
           return ReplaceCodeInRecord(gl, r, old_code, new_code);
         }});
  }
  // These four are already open in MasterFiles and are only locked here, after the G/L files and
  // before the profit files. The index is not attached to the update: it is only read below, and
  // its new contents arrive as a whole file through ReplaceFiles.
  files.index.Lock();
  files.overflow.Lock();
  files.customers.Lock();
  files.ledger.Lock();
  update.Attach(files.overflow);
  update.Attach(files.customers);
  update.Attach(files.ledger);
  std::vector<CodeFile> profit_files;
  for (int p = 1; p <= lib::kFiscalPeriods; ++p) {
    profit_files.push_back(layout_file(update, ProfitLayout(posting::ProfitFileName(p))));
  }
  std::vector<CodeFile> sales_files;
  for (int y = 0; y < 3; ++y) {
    if (auto code = years[static_cast<size_t>(y)].CheckedYearCode()) {
      sales_files.push_back(layout_file(update, SalesHistoryLayout("ARSALE" + *code)));
    }
  }
  std::vector<CodeFile> other_files;
  other_files.push_back(
      {OpenForChange(update, customers::kInvoiceHistoryFileName,
                     customers::kInvoiceHistoryRecordLength, platform::OpenMode::kMustExist),
       std::string(customers::kInvoiceHistoryFileName), RecordCountKind::kHeader32,
       [&](lib::RecordView& r) {
         customers::InvoiceHistoryRecord h(r);
         if (!h.ReplaceCustomerCode(old_code, new_code)) return false;
         // PassOverFile writes r, so the edited record has to be put back into it.
         r = h.Record();
         return true;
       }});
  other_files.push_back(layout_file(update, CommissionHistoryLayout()));
  other_files.push_back({OpenForChange(update, customers::kOrderFileName,
                                       customers::kOrderRecordLength,
                                       platform::OpenMode::kMustExist),
                         std::string(customers::kOrderFileName), RecordCountKind::kHeader16,
                         [&](lib::RecordView& r) {
                           customers::OrderHeaderRecord o(r);
                           if (!o.ReplaceCustomerCode(old_code, new_code)) return false;
                           r = o.Record();
                           return true;
                         }});
  other_files.push_back({OpenForChange(update, customers::kOrderLineFileName,
                                       customers::kOrderLineRecordLength,
                                       platform::OpenMode::kMustExist),
                         std::string(customers::kOrderLineFileName), RecordCountKind::kHeader32,
                         [&](lib::RecordView& r) {
                           customers::OrderLineRecord l(r);
                           if (!l.ReplaceCustomerCode(old_code, new_code)) return false;
                           r = l.Record();
                           return true;
                         }});
  other_files.push_back(layout_file(update, SpecialPriceLayout()));
  for (int p = 1; p <= lib::kFiscalPeriods; ++p) {
    other_files.push_back(
        layout_file(update, DutyLayout(lib::PeriodFileSuffix(static_cast<int16_t>(p)))));
  }
  for (const CodeFileLayout& layout : {ContractHeaderLayout(), ContractLineLayout(), JobLayout(),
                                       JobInvoiceLayout(), PointOfSaleLayout()}) {
    other_files.push_back(layout_file(update, layout));
  }

  // See (1).
  std::vector<std::string> entries;
  // Record 1 is the header, so entry k is read from record k+1; the overflow file below is laid
  // out the same way. Each file has its own test for a deleted entry.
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
  // Checked before any record is written. At 32766 entries the last one lands in record 32767, and
  // the count still fits the signed 16-bit header field set below.
  if (entries.size() > 32766) {
    Must(platform::Status(platform::MakeError(platform::DosCode::kBadRecordNumber,
                                              "ARINDEX: too many entries to rebuild")));
  }
  // The new code may belong elsewhere in the order and the overflow entries were appended at the
  // end, so the merged list is sorted on its six key bytes: renaming ACME to NEWCO moves the entry
  // behind ACME01. Being stable, the sort keeps index entries ahead of overflow entries with an
  // equal key.
  std::stable_sort(entries.begin(), entries.end(), [](const std::string& a, const std::string& b) {
    return a.compare(0, kCodeWidth, b, 0, kCodeWidth) < 0;
  });
  // Starts from the old header so that the bytes after the count are carried over unchanged.
  lib::RecordView header = files.index.Read(1);
  header.SetInt16(1, static_cast<int16_t>(entries.size()));
  {
    // The new index is registered with the update before it is created, and closed before
    // ReplaceFiles puts it in place.
    update.AddWorkFile(customers::kCustomerIndexFileName);
    lib::DataFile new_index;
    CreateRebuildFile(new_index, customers::kCustomerIndexFileName,
                      customers::kCustomerIndexRecordLength);
    for (size_t k = 0; k < entries.size(); ++k) {
      new_index.Write(static_cast<int64_t>(k) + 2, lib::RecordView(entries[k]));
    }
    new_index.Write(1, header);
    new_index.Close();
  }
  files.overflow.Truncate(0);  // see (2)

  // See (3).
  const int customers_on_file = customers::CustomerRecordsOnFile(files.customers);
  for (int r = customers::kFirstCustomerRecord; r <= customers_on_file + 1; ++r) {
    customers::CustomerRecord c(files.customers.Read(r));
    if (progress) progress("ARCUSTS ", r);
    // The two fields are tested apart: a bill-to customer may carry the old code in both, a
    // ship-to only in the second. One flag keeps it to a single write per record.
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

  // See (4).
  const CodeFileLayout ledger{std::string(posting::kLedgerFileName),
                              posting::kLedgerRecordLength,
                              RecordCountKind::kHeader16,
                              {{1}, {7}}};
  // An empty ledger has no header record to take a count from; the other files get the same guard
  // from OpenForChange.
  if (files.ledger.RecordCount() > 0) {
    PassOverFile(files.ledger, ledger.name, ledger.count, in_layout(ledger), progress);
  }
  // The groups exist because the passes run in another order than the locks were taken: sales
  // before profit, and G/L after both.
  for (const std::vector<CodeFile>* group : {&sales_files, &profit_files, &gl_files, &other_files}) {
    for (const CodeFile& f : *group) {
      if (f.file) PassOverFile(*f.file, f.name, f.count, f.replace, progress);
    }
  }

  // See (5), (6).
  update.ReplaceFiles({{customers::kCustomerIndexFileName, &files.index}});
  update.Commit();
  // The DataFile objects are kept alive until the commit is done.
  gl_files.clear();
  profit_files.clear();
  sales_files.clear();
  other_files.clear();
  // After the replace ARINDEX is a different file, so the run's own files are closed and opened
  // anew before IndexRebuilt is called.
  files.CloseAll();
  files.OpenAll();
  files.IndexRebuilt();
}

}  // namespace housekeeping
