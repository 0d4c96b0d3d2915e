// Zero key amounts, zero one balance.
#include "housekeeping/zero_amounts.h"

#include <cstdio>

#include "customers/customer_file.h"
#include "customers/order_files.h"
#include "lib/update.h"
#include "platform/shared_file.h"
#include "posting/ledger_file.h"

namespace housekeeping {

void DeleteDataFile(std::string_view name) {
  const std::string path = lib::DataFileHostPath(name);
  platform::Recover([&]() -> platform::Status {
    platform::Status s = platform::DeleteFile(path);
    // A missing file becomes success before Recover sees it. ZeroKeyAmounts depends on this when
    // it runs through names of which only some may exist.
    if (!s.ok() && s.error().code == platform::DosCode::kFileNotFound) return {};
    return s;
  });
}

void ZeroKeyAmounts(MasterFiles& files, const ZeroOptions& options,
                    const std::array<lib::FiscalYearRecord, 3>& years,
                    const std::function<void(const std::string&)>& progress) {
  const auto& yes = options.yes;
  if (options.Any()) {
    files.customers.Lock();
    lib::Update update({&files.customers});
    const int on_file = customers::CustomerRecordsOnFile(files.customers);
    customers::CustomerCodeWalk walk(files.index, files.overflow);
    while (auto step = walk.Next()) {
      customers::CustomerRecord c =
          Must(customers::ReadCustomer(files.customers, step->record_number, on_file));
      if (progress) progress(c.BillToCode());
      if (yes[0]) c.SetSalesRecordLastYear(0);
      if (yes[1]) c.SetSalesRecordCurrentYear(0);
      if (yes[2]) c.SetSalesRecordNextYear(0);
      if (yes[3]) c.SetOrderHead(0);
      if (yes[4]) c.SetContractHead(0);
      // Index 5, the profit margin records, has no customer field to clear; its only work is
      // deleting the ARPROF files below.
      if (yes[6]) {
        c.SetLedgerHead(0);
        c.SetBalance(0);
      }
      // This link is cleared on every customer walked, whichever question was answered yes.
      c.SetShipToTail(0);
      Must(customers::WriteCustomer(files.customers, step->record_number, c));
    }
    update.Commit();
    files.customers.Unlock();

    for (int y = 0; y < 3; ++y) {
      if (!yes[static_cast<size_t>(y)]) continue;
      // A year record that gives no checked code deletes nothing, so no file name is built from a
      // bad code.
      if (auto code = years[static_cast<size_t>(y)].CheckedYearCode()) {
        DeleteDataFile("ARSALE" + *code);
      }
    }
    if (yes[3]) {
      DeleteDataFile(customers::kOrderFileName);
      DeleteDataFile(customers::kOrderLineFileName);
    }
    if (yes[4]) {
      DeleteDataFile("RBTOP");
      DeleteDataFile("RBBODY");
    }
    if (yes[5]) {
      // The two-digit format gives 100 names, ARPROF00 to ARPROF99. Each takes 8 characters and
      // the closing zero, well within the buffer.
      for (int p = 0; p <= 99; ++p) {
        char name[16];
        std::snprintf(name, sizeof name, "ARPROF%02d", p);
        DeleteDataFile(name);
      }
    }
    if (yes[6]) {
      // The ledger is open in this program too, so it is closed before its file is deleted;
      // OpenAll below opens it again.
      files.ledger.Close();
      DeleteDataFile(posting::kLedgerFileName);
    }
  }
  // This runs even when no question was answered yes, so the caller gets freshly opened files
  // either way.
  files.CloseAll();
  files.OpenAll();
}

int ZeroOneBalance(MasterFiles& files, int record) {
  files.customers.Lock();
  files.ledger.Lock();
  lib::Update update({&files.customers, &files.ledger});
  customers::CustomerRecord c = Must(customers::ReadCustomer(files.customers, record));
  const std::string code = c.CustomerCode();
  c.SetBalance(0);
  c.SetLedgerHead(0);
  c.SetShipToTail(0);
  Must(customers::WriteCustomer(files.customers, record, c));
  int retired = 0;
  const int n = HeaderCount16(files.ledger);
  // Record 1 is the header, so a count of 3 covers records 2 to 4.
  for (int r = 2; r <= n + 1; ++r) {
    posting::LedgerRecord e(files.ledger.Read(r));
    // Items already retired are passed over and not counted, so a second run for the same bill-to
    // gives 0.
    if (e.BillToCode() != code || e.IsRetired()) continue;
    e.SetTransactionType(posting::kRetired);
    files.ledger.Write(r, e.Record());
    ++retired;
  }
  // The commit comes before either unlock, so no other station can take the locks between the
  // customer's change and the ledger's.
  update.Commit();
  files.ledger.Unlock();
  files.customers.Unlock();
  files.ledger.ReopenAfterWrite();
  files.customers.ReopenAfterWrite();
  files.TakeCounts();
  return retired;
}

}  // namespace housekeeping
