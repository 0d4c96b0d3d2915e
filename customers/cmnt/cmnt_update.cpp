// Adding, changing and deleting customers: the code look-ups of the main loop, the allocation of a
// new customer with its overflow entry and its place in the ship-to chain, the update that keeps
// what the posting programs maintain, and the deletion with its refusals.
//
// Write-ordering rules of the updates here (a crash after any one write leaves the files readable
// and nothing reachable lost):
//  (1) A record is written before the count that covers it: a new customer before ARCUSTS's
//      RecordCount, an overflow entry before AROVER's EntryCount.
//  (2) A customer record is written before the index entry that reaches it.
//  (3) A record's own link is written before the link that makes it reachable: a new ship-to's
//      NextShipTo before its predecessor's NextShipTo points at it.
//  (4) CustomerCount changes after the records it counts: after the confirmed record, after the
//      deletion marks.
//  (5) Everything an update decides on (the code free, the counts in range, the refusals) is
//      checked inside its locks before its first write; a question to the user comes between two
//      lockings, never inside one.
//  (6) Each update is one journal update (lib/update.h), all its writes or none: the allocation
//      (record, counts, overflow entry), the confirmation (record, chain link, customer count),
//      the abandonment, the change and the deletion (index mark, record, count). The journal
//      begins after the checks of (5) and commits before the locks go.
// Locks are taken in the order ARINDEX, AROVER, ARCUSTS, IVTOP and let go in reverse.
#include <cassert>

#include "customers/chain_walk.h"
#include "customers/cmnt/cmnt.h"
#include "customers/index_pair_check.h"
#include "customers/order_files.h"
#include "lib/common.h"
#include "lib/counted_file.h"
#include "lib/sphelp.h"
#include "lib/spmessage.h"
#include "lib/update.h"
#include "platform/console.h"
#include "platform/recovery.h"

namespace cmnt {
namespace {

using customers::CustomerFileHeader;
using customers::CustomerIndexEntry;
using customers::CustomerRecord;

// A failed read or write of a damaged file goes to the error handler, which reports it.
template <class T>
T Checked(platform::Result<T> result) {
  return platform::Recover([&]() -> platform::Result<T> { return result; });
}
void Checked(platform::Status status) {
  platform::Recover([&]() -> platform::Status { return status; });
}

// The code's entry searched in both index files under the locks the caller holds.
struct EntryFound {
  bool in_index = false;
  bool in_overflow = false;
  int position = 0;
  int record_number = 0;
  int index_count = 0;
  int overflow_count = 0;
  bool found() const { return in_index || in_overflow; }
};
EntryFound SearchUnderLocks(Maintenance& m, const std::string& code) {
  EntryFound e;
  e.index_count = lib::ReadIndexEntryCount(m.index);
  e.overflow_count = lib::ReadIndexEntryCount(m.overflow);
  const lib::IndexSearch main = lib::BinarySearchIndex(kKeyWidth, 0, e.index_count, m.index, code);
  if (main.found) {
    e.in_index = true;
    e.position = main.position;
    e.record_number = main.record_number;
    return e;
  }
  const lib::IndexSearch over =
      lib::LinearSearchIndex(kKeyWidth, 0, e.overflow_count, m.overflow, code);
  if (over.found) {
    e.in_overflow = true;
    e.position = over.position;
    e.record_number = over.record_number;
  }
  return e;
}

void LockAll(Maintenance& m) {
  lib::WholeFileLock(m.index);
  lib::WholeFileLock(m.overflow);
  lib::WholeFileLock(m.customers);
}
void UnlockAll(Maintenance& m) {
  lib::ReopenAfterWrite(m.customers);
  lib::ReopenAfterWrite(m.overflow);
  lib::ReopenAfterWrite(m.index);
}

CodeFound Find(Maintenance& m, const std::string& code) {
  CodeFound f;
  auto found = Checked(customers::FindCustomer(m.index, m.overflow, m.customers, code));
  if (!found) return f;
  f.in_index = found->look_up.found_in_index;
  f.in_overflow = found->look_up.found_in_overflow;
  f.record_number = found->look_up.record_number;
  m.record = found->record;
  return f;
}

// The system fields of a new customer in the work copy (AddCustomer's preparation).
void SetNewCustomerSystemFields(Maintenance& m, bool with_fax) {
  m.work[1] = m.current_ship_to;
  m.work[2] = m.current_bill_to;
  m.work[23] = DoubleBytes(0);
  for (int n = 24; n <= 32; ++n) m.work[static_cast<size_t>(n)] = Int16Bytes(0);
  if (with_fax) m.work[33] = std::string(14, ' ');
  m.work[34] = Int16Bytes(0);
  m.work[35] = Int32Bytes(0);
  m.work[36] = Int32Bytes(0);
}

// What stands in the way of a deletion, decided under the locks.
struct DeletionCheck {
  EntryFound entry;
  CustomerRecord record;
  std::string refusal;
  bool history = false;
};
DeletionCheck CheckDeletion(Maintenance& m) {
  DeletionCheck c;
  c.entry = SearchUnderLocks(m, m.current_ship_to);
  if (!c.entry.found()) return c;
  c.record = Checked(customers::ReadCustomer(m.customers, c.entry.record_number));
  if (c.record.CustomerCode() != m.current_ship_to) {
    Checked(platform::Status(platform::MakeError(
        platform::DosCode::kBadRecordNumber, "ARCUSTS record " +
                                                 std::to_string(c.entry.record_number) +
                                                 " does not hold '" + m.current_ship_to + "'")));
  }
  // Each later test replaces the message of an earlier one.
  if (c.record.IsBillTo() && c.record.NextShipTo() > 0) {
    if (!Checked(customers::ReadShipToChain(m.customers, c.record)).empty()) {
      c.refusal = "There are ship to codes.";
    }
  }
  if (c.record.LedgerHead() > 0) c.refusal = "There are entries in ledger.";
  if (c.record.OrderHead() > 0 && m.orders.IsOpen() &&
      Checked(customers::HasUnprocessedOrder(m.orders, c.record.OrderHead()))) {
    c.refusal = "There are un-processed order entries.";
  }
  c.history = c.record.SalesRecordLastYear() > 0 || c.record.SalesRecordCurrentYear() > 0 ||
              c.record.SalesRecordNextYear() > 0;
  return c;
}

void LockForDeletion(Maintenance& m) {
  LockAll(m);
  if (m.orders.IsOpen()) lib::WholeFileLock(m.orders);
}
void UnlockAfterDeletion(Maintenance& m) {
  if (m.orders.IsOpen()) m.orders.Unlock();
  UnlockAll(m);
}

void NoLongerOnFile(const std::string& code) {
  lib::PressSpaceMessage("'" + code + "' is no longer on file.", lib::kPromptLine,
                         lib::Common().ColourMessage);
}

}  // namespace

CodeFound FindBillToRecord(Maintenance& m) {
  CodeFound f = Find(m, m.current_bill_to);
  if (f.found()) {
    m.bill_to_record = f.record_number;
    WorkCopy saved = m.work;
    SaveCustomerFields(m);
    for (int n = 9; n <= kLastFormField; ++n) {
      m.bill_to_defaults[static_cast<size_t>(n)] = m.work[static_cast<size_t>(n)];
    }
    m.work = saved;
  }
  return f;
}

CodeFound FindCustomerRecord(Maintenance& m) {
  CodeFound f = Find(m, m.current_ship_to);
  if (f.found()) m.ship_to_record = f.record_number;
  return f;
}

Allocation AllocateCustomer(Maintenance& m) {
  SetNewCustomerSystemFields(m, true);
  LockAll(m);
  // (5) The code searched again inside the locks: another station may have added it since the
  // look-up of the main loop.
  // (5) Nothing is added into a damaged file (see index_pair_check.h).
  if (const lib::DamageCheck damage =
          customers::CheckCustomerCounts(m.index, m.overflow, m.customers)) {
    UnlockAll(m);
    lib::ShowFileDamage(*damage);
    return Allocation::kDamaged;
  }
  const EntryFound e = SearchUnderLocks(m, m.current_ship_to);
  const CustomerFileHeader header = customers::ReadCustomerFileHeader(m.customers);
  const int record_count = header.RecordCount();
  if (e.found()) {
    UnlockAll(m);
    return Allocation::kAlreadyOnFile;
  }
  // (5) Record numbers and counts are 16-bit: the new record must be at most 32,767.
  if (record_count < 0 || record_count >= lib::kMaxDataRecords ||
      e.overflow_count >= lib::kMaxDataRecords) {
    UnlockAll(m);
    return Allocation::kFileFull;
  }
  const int new_record = record_count + 2;
  CustomerRecord record(lib::RecordView(std::string(customers::kCustomerRecordLength, ' ')));
  RestoreCustomerFields(m, record);
  lib::Update update({&m.overflow, &m.customers});  // see (6)
  m.customers.Write(new_record, record.Record());  // see (1), (2)
  Checked(customers::RewriteCustomerCounts(m.customers, record_count + 1,
                                           header.CustomerCount()));  // see (1)
  const CustomerIndexEntry entry(m.current_ship_to, static_cast<int16_t>(new_record));
  // An overflow emptied by a merge or by housekeeping has no header: it is written anew, blank
  // past its count, before the entry that would leave a hole of NUL bytes in its place.
  if (m.overflow.RecordCount() == 0) m.overflow.Write(1, customers::CustomerIndexHeader().Record());
  m.overflow.Write(lib::DataRecordNumber(e.overflow_count + 1), entry.Record());  // see (1), (2)
  Checked(lib::WriteRecordCount(m.overflow, e.overflow_count + 1));               // see (1)
  update.Commit();
  UnlockAll(m);
  m.overflow_count = e.overflow_count + 1;
  m.index_count = e.index_count;
  lib::InsertOverflowElement(kKeyWidth, m.current_ship_to, static_cast<int16_t>(new_record),
                             m.overflow_list);
  m.ship_to_record = new_record;
  return Allocation::kAllocated;
}

void ConfirmNewCustomer(Maintenance& m) {
  lib::WholeFileLock(m.customers);
  const CustomerFileHeader header = customers::ReadCustomerFileHeader(m.customers);
  CustomerRecord record = Checked(customers::ReadCustomer(m.customers, m.ship_to_record));
  SetNewCustomerSystemFields(m, false);  // the edited fax stays
  RestoreCustomerFields(m, record);
  lib::Update update;
  if (m.current_ship_to != m.current_bill_to) {
    CustomerRecord bill_to = Checked(customers::ReadCustomer(m.customers, m.bill_to_record));
    const int after =
        Checked(customers::FindShipToInsertPoint(m.customers, bill_to, m.current_ship_to));
    CustomerRecord predecessor =
        after > 0 ? Checked(customers::ReadCustomer(m.customers, after)) : bill_to;
    const int predecessor_record = after > 0 ? after : m.bill_to_record;
    update.Attach(m.customers);  // see (6): the chain read and checked, nothing written yet
    int next = predecessor.NextShipTo();
    if (next == m.ship_to_record) next = 0;
    record.SetNextShipTo(static_cast<int16_t>(next));
    Checked(customers::WriteCustomer(m.customers, m.ship_to_record, record));  // see (3)
    predecessor.SetNextShipTo(
        static_cast<int16_t>(predecessor_record == m.ship_to_record ? 0 : m.ship_to_record));
    Checked(customers::WriteCustomer(m.customers, predecessor_record, predecessor));  // see (3)
  } else {
    update.Attach(m.customers);  // see (6)
    Checked(customers::WriteCustomer(m.customers, m.ship_to_record, record));
  }
  const CustomerFileHeader now = customers::ReadCustomerFileHeader(m.customers);
  Checked(customers::RewriteCustomerCounts(m.customers, now.RecordCount(),
                                           now.CustomerCount() + 1));  // see (4)
  update.Commit();
  (void)header;
  lib::ReopenAfterWrite(m.customers);
  lib::ReopenAfterWrite(m.overflow);
}

void AbandonNewCustomer(Maintenance& m) {
  lib::WholeFileLock(m.index);
  lib::WholeFileLock(m.overflow);
  // Another station's merge may have moved the entry into ARINDEX while the user edited.
  const EntryFound e = SearchUnderLocks(m, m.current_ship_to);
  if (e.found() && e.record_number == m.ship_to_record) {
    lib::Update update({&m.index, &m.overflow});  // see (6)
    if (e.in_overflow) {
      CustomerIndexEntry entry(m.overflow.Read(e.position));
      entry.MarkDeletedInOverflow();
      m.overflow.Write(e.position, entry.Record());
    } else {
      CustomerIndexEntry entry(m.index.Read(e.position));
      entry.MarkDeletedInIndex();
      m.index.Write(e.position, entry.Record());
    }
    update.Commit();
  }
  lib::ReopenAfterWrite(m.overflow);
  lib::ReopenAfterWrite(m.index);
  lib::MarkOverflowElementsDeleted(kKeyWidth, m.current_ship_to, m.overflow_list);
}

namespace {

// The form of a new customer. The program ended from inside it (a hang-up, an end signal, a
// fatal error, a restart of the suite) abandons the addition too, so that no live entry is left
// for a record that was never confirmed.
bool EditedOrAbandoned(Maintenance& m) {
  try {
    return EditCustomerFields(m);
  } catch (const platform::ProgramEnded&) {
    AbandonNewCustomer(m);
    throw;
  } catch (const platform::SuiteRestartRequested&) {
    AbandonNewCustomer(m);
    throw;
  }
}

}  // namespace

void AddCustomer(Maintenance& m) {
  const Allocation allocation = AllocateCustomer(m);
  if (allocation == Allocation::kDamaged) {
    // The damage notice was shown; nothing was written.
  } else if (allocation != Allocation::kAllocated) {
    platform::TheConsole().Bell();
    lib::PressSpaceMessage(
        std::string(allocation == Allocation::kAlreadyOnFile ? kAlreadyOnFileText : kFileFullText),
        lib::kPromptLine, lib::Common().ColourMessage);
  } else if (EditedOrAbandoned(m)) {
    AbandonNewCustomer(m);
  } else {
    ConfirmNewCustomer(m);
  }
  m.work[1].clear();
  m.work[2].clear();
  if (MergeWanted(m)) ShuffleIndices(m);
}

void UpdateCustomer(Maintenance& m) {
  if (EditCustomerFields(m)) return;
  LockAll(m);
  const EntryFound e = SearchUnderLocks(m, m.current_ship_to);
  if (!e.found()) {
    UnlockAll(m);
    NoLongerOnFile(m.current_ship_to);
    return;
  }
  CustomerRecord record = Checked(customers::ReadCustomer(m.customers, e.record_number));
  // Everything the other programs maintain is taken from the record as it is now.
  m.work[1] = m.current_ship_to;
  m.work[2] = m.current_bill_to;
  const WorkCopy edited = m.work;
  m.record = record;
  SaveCustomerFields(m);
  const WorkCopy now = m.work;
  m.work = edited;
  m.work[23] = now[23];
  for (int n = 24; n <= 32; ++n) m.work[static_cast<size_t>(n)] = now[static_cast<size_t>(n)];
  for (int n = 34; n <= 36; ++n) m.work[static_cast<size_t>(n)] = now[static_cast<size_t>(n)];
  RestoreCustomerFields(m, record);
  lib::Update update({&m.customers});  // see (6)
  Checked(customers::WriteCustomer(m.customers, e.record_number, record));
  update.Commit();
  UnlockAll(m);
}

void DeleteCustomer(Maintenance& m) {
  const lib::CommonBlock& b = lib::Common();
  LockForDeletion(m);
  DeletionCheck first = CheckDeletion(m);
  UnlockAfterDeletion(m);
  if (!first.entry.found()) {
    NoLongerOnFile(m.current_ship_to);
    return;
  }
  if (!first.refusal.empty()) {
    platform::TheConsole().Bell();
    lib::PressSpaceMessage(first.refusal, lib::kPromptLine, b.ColourMessage);
    return;
  }
  if (first.history) lib::PressSpaceMessage("Historical data will be lost.", lib::kPromptLine, 0);
  int16_t column = 0;
  std::string answer;
  lib::AskYesNo("Are you certain you want to delete this ship to code", lib::kPromptLine, column, 1,
                answer, 0);
  if (answer != "Y") {
    lib::ClearLine(lib::kPromptLine);
    return;
  }
  // (5) Everything checked again: the user took time over the question.
  LockForDeletion(m);
  const DeletionCheck again = CheckDeletion(m);
  if (!again.entry.found() || again.entry.record_number != first.entry.record_number ||
      !again.refusal.empty()) {
    UnlockAfterDeletion(m);
    if (!again.entry.found() || again.entry.record_number != first.entry.record_number) {
      NoLongerOnFile(m.current_ship_to);
    } else {
      platform::TheConsole().Bell();
      lib::PressSpaceMessage(again.refusal, lib::kPromptLine, b.ColourMessage);
    }
    return;
  }
  lib::Update update({&m.index, &m.overflow, &m.customers});  // see (6)
  if (again.entry.in_index) {
    CustomerIndexEntry entry(m.index.Read(again.entry.position));
    entry.MarkDeletedInIndex();
    m.index.Write(again.entry.position, entry.Record());
  } else {
    CustomerIndexEntry entry(m.overflow.Read(again.entry.position));
    entry.MarkDeletedInOverflow();
    m.overflow.Write(again.entry.position, entry.Record());
  }
  CustomerRecord record = again.record;
  record.MarkDeleted();
  Checked(customers::WriteCustomer(m.customers, again.entry.record_number, record));
  const CustomerFileHeader header = customers::ReadCustomerFileHeader(m.customers);
  Checked(customers::RewriteCustomerCounts(m.customers, header.RecordCount(),
                                           std::max(0, header.CustomerCount() - 1)));  // see (4)
  update.Commit();
  if (again.entry.in_overflow) {
    lib::MarkOverflowElementsDeleted(kKeyWidth, m.current_ship_to, m.overflow_list);
  }
  UnlockAfterDeletion(m);
  lib::PressSpaceMessage("Customer '" + m.current_ship_to + "' has been deleted.",
                         lib::kPromptLine, 0);
  lib::ClearLine(lib::kPromptLine);
}

}  // namespace cmnt
