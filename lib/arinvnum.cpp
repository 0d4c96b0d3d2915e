// ARINVNUM: reading the rows and the first-run seed.
#include "lib/arinvnum.h"

#include "lib/counted_file.h"

namespace lib {

void OpenInvoiceNumberFile(DataFile& file, std::source_location where) {
  file.Open(kInvoiceNumberFileName, kInvoiceNumberRecordLength, platform::OpenMode::kCreate,
            FileKind::kData, where);
}

std::vector<InvoiceNumberRecord> ReadInvoiceNumberRows(DataFile& file, std::source_location where) {
  const int n = CountedRecords(file, where);
  std::vector<InvoiceNumberRecord> rows;
  rows.reserve(static_cast<size_t>(n));
  for (int i = 1; i <= n; ++i) rows.emplace_back(ReadDataRecord(file, i, where));
  return rows;
}

InvoiceNumberRecord FirstInvoiceNumberRow() { return InvoiceNumberRecord("??", "??", 1.0f); }

bool SeedInvoiceNumbers(DataFile& file, std::source_location where) {
  // A cheap look first: a running installation is not locked at every start.
  if (ReadRecordCount(file, where).stored != 0) return false;
  file.Lock(where);
  // Inside the lock again: another station may have seeded (or posted) since the look.
  bool seeded = false;
  if (ReadRecordCount(file, where).stored == 0) {
    // Row 2 before the count that covers it (the counted file's append order).
    seeded = AppendRecord(file, FirstInvoiceNumberRow().Record(), where).ok();
  }
  file.Unlock(where);
  return seeded;
}

}  // namespace lib
