// The index merge: drops the deleted entries of ARINDEX, merges the live AROVER entries into it in
// key order, empties AROVER and sets the customer count to the number of entries. It works in
// place in ARINDEX from the end backwards, each record read once and written once, with only the
// overflow entries in memory; no entry is overwritten before it has been read.
//
// The merge is one update through the journal: all three files stay locked from the start to
// the commit, and ARINDEX's old entries and the two headers go into the journal, in one flush,
// before the first write; a stop at any point ends with the old index pair or the merged one,
// every code in exactly one of them.
//
// Write-ordering rules of the merge (they keep each file readable within the update as well):
//  (1) AROVER keeps its entries until ARINDEX's count covers the merged entries, so a new code is
//      in one of the two files at every moment.
//  (2) AROVER is emptied in place under its lock: the count first, then the file truncated. It is
//      never deleted: other stations keep it open, and an entry they append after the merge must
//      land in the file this station reads, not in an unlinked one.
//  (3) CustomerCount is set after ARINDEX holds the entries it counts.
#include <algorithm>

#include "customers/cmnt/cmnt.h"
#include "customers/index_pair_check.h"
#include "lib/common.h"
#include "lib/counted_file.h"
#include "lib/spheap.h"
#include "lib/spmessage.h"
#include "lib/update.h"
#include "platform/console.h"
#include "platform/recovery.h"

namespace cmnt {
namespace {

using customers::CustomerIndexEntry;

constexpr int kProgressRow = 24;

void ShowPass(int pass) {
  auto& console = platform::TheConsole();
  console.Locate(kProgressRow, 44);
  console.Print(std::to_string(pass));
}
void ShowKey(const std::string& entry) {
  auto& console = platform::TheConsole();
  console.Locate(kProgressRow, 54);
  console.Print(entry.substr(0, customers::kCustomerCodeWidth));
}

}  // namespace

bool MergeWanted(Maintenance& m) {
  if (m.overflow_count >= kMergeThreshold) return true;
  const lib::FilePass pass({&m.index});
  const int n = lib::ReadIndexEntryCount(m.index);
  for (int i = 1; i <= n; ++i) {
    if (CustomerIndexEntry(m.index.Read(lib::DataRecordNumber(i))).RecordNumber() < 1) return true;
  }
  return false;
}

void ShuffleIndices(Maintenance& m) {
  lib::WholeFileLock(m.index);
  lib::WholeFileLock(m.overflow);
  lib::WholeFileLock(m.customers);
  // The check and the merge read the three files whole, in one pass; a file leaves the pass at
  // its first write.
  const lib::FilePass pass({&m.index, &m.overflow, &m.customers});
  // A damaged pair is never merged: entries would be dropped or counted wrong.
  if (const lib::DamageCheck damage = customers::CheckIndexPair(
          m.index, m.overflow, m.customers, customers::PairCheck::kWhileOthersWork)) {
    lib::ReopenAfterWrite(m.customers);
    lib::ReopenAfterWrite(m.overflow);
    lib::ReopenAfterWrite(m.index);
    lib::ShowFileDamage(*damage);
    return;
  }
  int p = lib::ReadIndexEntryCount(m.index);
  int q = lib::ReadIndexEntryCount(m.overflow);
  lib::Update update({&m.index, &m.overflow, &m.customers});
  for (int i = 0; i <= p + q; ++i) update.Keep(m.index, lib::DataRecordNumber(i));
  update.Keep(m.overflow, 1);
  update.Keep(m.customers, 1);
  platform::TheConsole().Colour(lib::Common().ColourText);
  platform::TheConsole().Locate(kProgressRow, 19);
  platform::TheConsole().Print("Shuffling indices, pass [1] index [      ]");

  // Pass 1: the deleted entries of ARINDEX dropped, the rest moved down in order.
  int k = 0;
  for (int i = 1; i <= p; ++i) {
    const lib::RecordView bytes = m.index.Read(lib::DataRecordNumber(i));
    const CustomerIndexEntry entry(bytes);
    if (entry.RecordNumber() > 0) {
      ++k;
      if (k != i) m.index.Write(lib::DataRecordNumber(k), bytes);
      ShowKey(entry.Key());
    }
  }
  p = k;

  // Pass 2: the live overflow entries collected.
  ShowPass(2);
  std::vector<std::string> work;
  for (int i = 1; i <= q; ++i) {
    const CustomerIndexEntry entry(m.overflow.Read(lib::DataRecordNumber(i)));
    if (!entry.IsDeletedInOverflow()) {
      work.push_back(entry.Bytes());
      ShowKey(entry.Key());
    }
  }
  q = static_cast<int>(work.size());
  if (p + q > lib::kMaxDataRecords) {
    // Cannot happen while every entry names its own record; refused before any merge write.
    platform::Recover([] {
      return platform::Status(platform::MakeError(platform::DosCode::kBadRecordNumber,
                                                  "ARINDEX: more entries than records"));
    });
  }

  // Pass 3: the overflow entries sorted by key.
  ShowPass(3);
  lib::HeapSortStrings(1, customers::kCustomerCodeWidth, static_cast<int16_t>(q), work);

  // Pass 4: the backward merge. On equal keys the ARINDEX entry goes to the higher position.
  ShowPass(4);
  int a = q, b = p, t = p + q;
  while (a > 0 && b > 0) {
    const lib::RecordView bytes = m.index.Read(lib::DataRecordNumber(b));
    const std::string key = bytes.Text(1, customers::kCustomerCodeWidth);
    ShowKey(key);
    const std::string& over = work[static_cast<size_t>(a - 1)];
    if (over.substr(0, customers::kCustomerCodeWidth) > key) {
      m.index.Write(lib::DataRecordNumber(t), lib::RecordView(over));
      --a;
    } else {
      m.index.Write(lib::DataRecordNumber(t), bytes);
      --b;
    }
    --t;
  }
  while (a > 0) {
    const std::string& over = work[static_cast<size_t>(a - 1)];
    ShowKey(over);
    m.index.Write(lib::DataRecordNumber(t), lib::RecordView(over));
    --a;
    --t;
  }
  // What is left of ARINDEX already stands in its place.
  p += q;
  lib::RecordView header_bytes(std::string(customers::kCustomerIndexRecordLength, ' '));
  header_bytes.SetInt16(1, static_cast<int16_t>(p));
  m.index.Write(1, header_bytes);  // see (1)
  // Entries beyond the count are left over from before the compaction.
  if (m.index.RecordCount() > lib::DataRecordNumber(p)) m.index.Truncate(lib::DataRecordNumber(p));

  const customers::CustomerFileHeader file_header = customers::ReadCustomerFileHeader(m.customers);
  platform::Recover([&] {
    return customers::RewriteCustomerCounts(m.customers, file_header.RecordCount(), p);
  });  // see (3)

  platform::Recover([&] { return lib::WriteRecordCount(m.overflow, 0); });  // see (1), (2)
  m.overflow.Truncate(0);                                                   // see (2)
  update.Commit();
  m.overflow_count = 0;
  m.overflow_list.clear();
  lib::ReopenAfterWrite(m.customers);
  lib::ReopenAfterWrite(m.overflow);

  lib::ReopenAfterWrite(m.index);
  m.index_count = p;
  lib::ClearLine(kProgressRow);
}

}  // namespace cmnt
