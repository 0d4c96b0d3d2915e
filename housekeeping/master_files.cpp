// The housekeeping run's open files and counts.
#include "housekeeping/master_files.h"

#include <algorithm>

#include "customers/customer_file.h"
#include "lib/record_view.h"
#include "posting/ledger_file.h"

namespace housekeeping {

// Opens and closes the four shared files, keeps the counts and overflow list in step with them,
// and creates the empty work files that rebuilds write to. Opening ends by taking the counts, so a
// reopen also refreshes them. Record 1 of a counted file is its header, so a count never exceeds
// the records minus one: 12 stored in a file of 10 records gives 9.
int HeaderCount16(lib::DataFile& file) {
  const int64_t records = file.RecordCount();
  if (records < 1) return 0;
  const int n = file.Read(1).Int16(1);
  return static_cast<int>(std::clamp<int64_t>(n, 0, records - 1));
}

// The cast to signed comes before the widening, so stored FFFFFFFF reads as -1 and is clipped to
// 0, not to the top.
int HeaderCount32(lib::DataFile& file) {
  const int64_t records = file.RecordCount();
  if (records < 1) return 0;
  const int64_t n = static_cast<int32_t>(lib::LoadU32(file.Read(1).data()));
  return static_cast<int>(std::clamp<int64_t>(n, 0, records - 1));
}

void MasterFiles::OpenAll() {
  customers::OpenCustomerIndex(index);
  customers::OpenCustomerOverflow(overflow);
  customers::OpenCustomerFile(customers);
  posting::OpenLedgerFile(ledger);
  TakeCounts();
}

void MasterFiles::CloseAll() {
  index.Close();
  overflow.Close();
  customers.Close();
  ledger.Close();
}

void MasterFiles::TakeCounts() {
  index_count = lib::ReadIndexEntryCount(index);
  record_count = customers::CustomerRecordsOnFile(customers);
  customer_count = customers::ReadCustomerFileHeader(customers).CustomerCount();
  ledger_count = HeaderCount16(ledger);
  // The lock spans both count and load, so the list matches the count it was loaded with.
  overflow.Lock();
  overflow_count = lib::ReadIndexEntryCount(overflow);
  overflow_list.clear();
  if (overflow_count > 0) {
    lib::LoadOverflowIndex(lib::kCodeKeyWidth, 0, overflow, overflow_count, overflow_list);
  }
  overflow.Unlock();
}

void MasterFiles::IndexRebuilt() {
  index_count = lib::ReadIndexEntryCount(index);
  overflow_count = 0;
  // The old entries go too, or the list would outlive its count.
  overflow_list.clear();
  record_count = customers::CustomerRecordsOnFile(customers);
  customer_count = customers::ReadCustomerFileHeader(customers).CustomerCount();
}

void CreateRebuildFile(lib::DataFile& file, std::string_view name, int record_length) {
  file.Close();
  lib::RemoveWorkFile(name);
  file.Open(name, record_length, platform::OpenMode::kCreate, lib::FileKind::kWork);
  file.Truncate(0);
}

}  // namespace housekeeping
