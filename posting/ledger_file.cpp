// The ledger chains: the bounded walk, the position test and the insertion.
//
// Write-ordering rules of an insertion (ARCUSTS and ARBKET locked by the caller throughout):
//  (1) Everything the insertion decides on is read inside the locks and checked before the first
//      write: the head and count are those of the position test, the ledger has room for one
//      more record, every record number is inside its file.
//  (2) The new record is written with its own link (NextRecord = the record it will precede)
//      before anything points at it: until the last write it is simply not reachable.
//  (3) The count that covers the new record is written after the record and before the link
//      that makes it reachable, so a reachable record always lies inside the count.
//  (4) ARBKET is re-opened before the link is written, so the record is in the file system
//      before any chain leads to it.
//  (5) One write makes it reachable: NextRecord of the previous record, or the bill-to's
//      LedgerHead. Before that write every chain is as it was; after it the insertion is whole.
//  (6) The customer balance is written after the record it sums.
// A process killed after any single write therefore leaves every record that was reachable
// before reachable, in order; at worst one counted record that no chain reaches.
#include "posting/ledger_file.h"

#include <array>
#include <cassert>

#include "lib/counted_file.h"
#include "lib/money_damage.h"
#include "posting/customer_fields.h"
#include "posting/write_hook.h"

namespace posting {
namespace {

platform::DosError Refusal(const lib::DataFile& file, const std::string& why,
                           std::source_location where) {
  return platform::MakeError(platform::DosCode::kBadRecordNumber, file.Name() + ": " + why, where);
}

// Customer record r checked against ARCUSTS's count.
bool IsCustomerRecord(lib::DataFile& customers, int r, std::source_location where) {
  return r >= 2 && r <= lib::CountedRecords(customers, where) + 1;
}

void WriteLedgerCount(lib::DataFile& ledger, int count, std::source_location where) {
  LedgerFileHeader header(ledger.RecordCount(where) == 0
                              ? lib::RecordView(static_cast<size_t>(kLedgerRecordLength))
                              : ledger.Read(1, where));
  header.SetRecordCount(static_cast<int16_t>(count));
  WriteUpdateRecord(ledger, 1, header.Record(), where);
}

}  // namespace

std::string TransactionTypeName(int code, std::string_view country_code) {
  static constexpr std::array<std::string_view, 14> kNames = {
      "Invoice",      "Payment",    "Debit Adjustmt", "Credit Adjust", "Ck Reversal",
      "Overpayment",  "Deposit",    "NSF Cheque",     "G/L Posting",   "Repeat Post",
      "Reverse Post", "Correction", "Deposit",        "Receiving"};
  if (code < 1 || code > 14) return "";
  if (code == kNsfCheque && country_code.substr(0, 1) == "U") return "NSF Check";
  return std::string(kNames[static_cast<size_t>(code - 1)]);
}

int16_t TransactionTypeOfLetter(char letter) {
  constexpr std::string_view kLetters = "IPDC";
  const size_t at = kLetters.find(letter);
  return at == std::string_view::npos ? int16_t{0} : static_cast<int16_t>(at + 1);
}

std::string RightJustifiedNumber(std::string_view typed) {
  size_t end = typed.size();
  while (end > 0 && typed[end - 1] == ' ') --end;
  return lib::PadLeft(typed.substr(0, end), LedgerRecord::kNumberWidth);
}

void OpenLedgerFile(lib::DataFile& file, std::source_location where) {
  file.Open(kLedgerFileName, kLedgerRecordLength, platform::OpenMode::kCreate, lib::FileKind::kData,
            where);
}

platform::Result<int> WalkLedgerChain(
    lib::DataFile& ledger, int head,
    const std::function<bool(int record, const LedgerRecord& entry)>& visit,
    std::source_location where) {
  int count = lib::CountedRecords(ledger, where);
  int visited = 0;
  // One record read into again and again: the walk takes no allocation per record.
  LedgerRecord entry;
  for (int r = head; r != 0;) {
    // The count read at the start may be older than the link: another station may have
    // appended the record and linked to it since. Only the count as it stands now decides.
    if (r > count + 1 || visited == count) count = lib::CountedRecords(ledger, where);
    if (r < 2 || r > count + 1) {
      return Refusal(ledger, "bad chain link to record " + std::to_string(r), where);
    }
    if (visited == count) {
      return Refusal(ledger, "chain loops at record " + std::to_string(r), where);
    }
    ledger.ReadInto(r, entry.RecordToFill(), where);
    // A money field that is not a number would read as 0: the chain is damaged, not empty.
    if (!entry.IsRetired() &&
        (!lib::IsFiniteField(entry.Record().Bytes(LedgerRecord::kAmountPos, 8)) ||
         !lib::IsFiniteField(entry.Record().Bytes(LedgerRecord::kOriginalAmountPos, 8)))) {
      return Refusal(ledger, "bad amount in record " + std::to_string(r), where);
    }
    ++visited;
    const int next = entry.NextRecord();
    ledger.Prefetch(next);  // fetched while the visitor deals with this record
    if (!visit(r, entry)) break;
    r = next;
  }
  return visited;
}

platform::Result<std::vector<ChainEntry>> ReadLedgerChain(lib::DataFile& ledger, int head,
                                                          bool include_retired,
                                                          std::source_location where) {
  std::vector<ChainEntry> chain;
  auto walked = WalkLedgerChain(
      ledger, head,
      [&](int record, const LedgerRecord& entry) {
        if (include_retired || !entry.IsRetired()) chain.push_back({record, entry});
        return true;
      },
      where);
  if (!walked.ok()) return walked.error();
  return chain;
}

// Position test steps 1-3: read the head and the count again, then walk, noting the match and
// the place. The walk stops at the first record that the new one sorts before.
platform::Result<LedgerPosition> TestLedgerPosition(lib::DataFile& customers, lib::DataFile& ledger,
                                                    int bill_to_record, int customer_record,
                                                    std::string_view invoice_number,
                                                    std::string_view reference, char letter,
                                                    std::source_location where) {
  if (!IsCustomerRecord(customers, bill_to_record, where) ||
      !IsCustomerRecord(customers, customer_record, where)) {
    return Refusal(customers, "customer record outside the file", where);
  }
  const lib::RecordView bill_to = customers.Read(bill_to_record, where);
  const std::string posted_to_code = customer::CustomerCode(customers.Read(customer_record, where));
  const bool posted_to_bill_to = customer_record == bill_to_record;

  LedgerPosition position;
  position.bill_to_record = bill_to_record;
  position.head = customer::LedgerHead(bill_to);
  const lib::RecordCountInfo count = lib::ReadRecordCount(ledger, where);
  if (count.stored < 0) return Refusal(ledger, "the record count is damaged", where);
  position.count = count.count;

  const std::string e = std::string(invoice_number);
  const std::string r = std::string(reference);
  const bool e_is_credit = e == kCreditInvoice;
  std::string last_number;
  auto walked = WalkLedgerChain(
      ledger, position.head,
      [&](int record, const LedgerRecord& entry) {
        const int16_t t = entry.TransactionType();
        const std::string_view number = entry.InvoiceNumberView();
        if (t != kRetired && e == number) {
          const bool match = t == kInvoice || (e_is_credit && letter == 'C') ||
                             (e_is_credit && letter == 'D' && r == entry.ReferenceView()) ||
                             (t == kNsfCheque && number != last_number);
          if (match) {
            position.found = true;
            position.matched_salesrep = entry.SalesrepCode();
          }
        }
        if (position.found && (posted_to_bill_to || entry.CustomerCode() == posted_to_code)) {
          position.found_for_customer = true;
        }
        const bool step_past =
            (number != kCreditInvoice && e >= number) ||
            (e_is_credit && number == kCreditInvoice && r >= entry.ReferenceView());
        if (step_past) {
          position.previous = record;
          position.next = entry.NextRecord();
        } else {
          position.next = record;
          return false;
        }
        if (t != kRetired) last_number = std::string(number);
        return true;
      },
      where);
  if (!walked.ok()) return walked.error();
  if (position.previous == 0) position.next = position.head;
  return position;
}

platform::Result<int> InsertLedgerRecord(lib::DataFile& customers, lib::DataFile& ledger,
                                         const LedgerPosition& position, LedgerRecord record,
                                         std::source_location where) {
  assert(customers.IsLocked() && ledger.IsLocked());
  // See (1).
  if (!IsCustomerRecord(customers, position.bill_to_record, where)) {
    return Refusal(customers, "customer record outside the file", where);
  }
  lib::RecordView bill_to = customers.Read(position.bill_to_record, where);
  const lib::RecordCountInfo count = lib::ReadRecordCount(ledger, where);
  if (const lib::DamageCheck damage = lib::CheckCountedFile(ledger, where)) {
    return Refusal(ledger, damage->what, where);
  }
  if (customer::LedgerHead(bill_to) != position.head || count.count != position.count) {
    return Refusal(ledger, "the chain changed since its position test", where);
  }
  if (count.count >= lib::kMaxDataRecords) {
    return Refusal(ledger, "the file is full (32,766 records)", where);
  }
  if (position.previous != 0 && (position.previous < 2 || position.previous > count.count + 1)) {
    return Refusal(ledger, "bad chain link to record " + std::to_string(position.previous), where);
  }
  const int n = count.count + 1;
  const int new_record = static_cast<int>(lib::DataRecordNumber(n));

  record.SetNextRecord(position.next);
  WriteUpdateRecord(ledger, new_record, record.Record(), where);  // see (2)
  WriteLedgerCount(ledger, n, where);                             // see (3)
  ReopenLocked(ledger, where);                                    // see (4)
  if (position.previous > 0) {
    LedgerRecord previous(ledger.Read(position.previous, where));
    assert(previous.NextRecord() == position.next);
    previous.SetNextRecord(new_record);
    WriteUpdateRecord(ledger, position.previous, previous.Record(), where);  // see (5)
  } else {
    bill_to = customers.Read(position.bill_to_record, where);
    customer::SetLedgerHead(bill_to, new_record);
    WriteUpdateRecord(customers, position.bill_to_record, bill_to, where);  // see (5)
  }
  return new_record;
}

lib::DamageCheck CheckBeforePosting(lib::DataFile& customers, lib::DataFile& ledger,
                                    std::initializer_list<int> customer_records,
                                    std::source_location where) {
  if (auto d = lib::CheckCountedFile(customers, where)) return d;
  if (auto d = lib::CheckCountedFile(ledger, where)) return d;
  for (const int r : customer_records) {
    if (!IsCustomerRecord(customers, r, where)) continue;  // the position test refuses it
    const lib::RecordView record = customers.Read(r, where);
    if (!lib::IsFiniteField(record.Bytes(customer::kBalancePos, 8))) {
      return lib::FileDamage{customers.Name(),
                             "the balance of customer " +
                                 lib::QuotedCode(customer::CustomerCode(record)) +
                                 " is not a number",
                             std::string(lib::kRestoreAdvice)};
    }
  }
  return std::nullopt;
}

void AddToCustomerBalance(lib::DataFile& customers, int customer_record, double change,
                          std::source_location where) {
  assert(customers.IsLocked());
  lib::RecordView posted_to = customers.Read(customer_record, where);
  customer::SetBalance(posted_to, lib::RoundToPlaces(customer::Balance(posted_to) + change, 2));
  WriteUpdateRecord(customers, customer_record, posted_to, where);  // see (6)
}

platform::Result<LedgerPosting> PostLedgerRecord(lib::DataFile& customers, lib::DataFile& ledger,
                                                 int bill_to_record, int customer_record,
                                                 const LedgerRecord& record, char letter,
                                                 std::source_location where) {
  customers.Lock(where);
  ledger.Lock(where);
  LedgerPosting posting;
  platform::Status status;
  auto position = TestLedgerPosition(customers, ledger, bill_to_record, customer_record,
                                     record.InvoiceNumber(), record.Reference(), letter, where);
  if (position.ok()) {
    posting.position = *position;
    auto inserted = InsertLedgerRecord(customers, ledger, *position, record, where);
    if (inserted.ok()) {
      posting.record = *inserted;
      AddToCustomerBalance(customers, customer_record, record.Amount(), where);
    } else {
      status = inserted.error();
    }
  } else {
    status = position.error();
  }
  ledger.ReopenAfterWrite(where);
  customers.ReopenAfterWrite(where);
  if (!status.ok()) return status.error();
  return posting;
}

}  // namespace posting
