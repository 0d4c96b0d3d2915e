// The G/L files: special accounts, the account look-up, the slot choice and the batch writer.
//
// Write-ordering rules of a G/L batch (GLBUDGET and the period's GLBKET locked by the caller):
//  (1) Every line is resolved before the first write: its account looked up, its slot chosen,
//      its budget record inside GLBUDGET and its entry chain readable, and the entry file has
//      room for every entry. A refusal writes nothing.
//  (2) The header's batch and journal counters are raised and written first: a batch number once
//      taken is never issued again, even when the batch ends early.
//  (3) Each entry is written with its own link 0 behind the counted records before the count
//      that covers it.
//  (4) The count is written, and the entry file re-opened, before the link that makes the entry
//      reachable, so a reachable entry always lies inside the count.
//  (5) The entry becomes reachable by one write: NextEntry of the chain's tail in GLBKET, or, for
//      the key's first entry of the period, FirstEntry in GLBUDGET.
//  (6) The period balances (and LastEntry) are written after the entry they sum. A crash between
//      (5) and (6) leaves LastEntry one entry short of the tail, so the tail is always found by
//      following NextEntry from LastEntry to the end, never by trusting LastEntry alone: a later
//      batch then cannot cut off the entry a crashed one linked.
//  (7) The transaction's ledger records are stamped with the batch number after its first entry.
#include "posting/gl_files.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>

#include "lib/counted_file.h"
#include "lib/spindex.h"
#include "posting/ledger_file.h"
#include "posting/write_hook.h"

namespace posting {
namespace {

platform::DosError Refusal(const lib::DataFile& file, const std::string& why,
                           std::source_location where) {
  return platform::MakeError(platform::DosCode::kBadRecordNumber, file.Name() + ": " + why, where);
}

lib::RecordView ReadHeader(lib::DataFile& file, std::source_location where) {
  if (file.RecordCount(where) == 0)
    return lib::RecordView(static_cast<size_t>(file.RecordLength()));
  return file.Read(1, where);
}

// The tail of a key's entry chain in one period file: from LastEntry (or FirstEntry when
// LastEntry is 0) along NextEntry to the end, bounded by the count (see (6)). 0 = no entry.
platform::Result<int> ChainTail(lib::DataFile& entries, int count, int first, int last,
                                std::source_location where) {
  int tail = last != 0 ? last : first;
  for (int steps = 0; tail != 0; ++steps) {
    if (tail < 2 || tail > count + 1) {
      return Refusal(entries, "bad entry link to record " + std::to_string(tail), where);
    }
    if (steps == count) {
      return Refusal(entries, "entry chain loops at record " + std::to_string(tail), where);
    }
    const int next = GlEntryRecord(entries.Read(tail, where)).NextEntry();
    if (next == 0) break;
    tail = next;
  }
  return tail;
}

// A line with its slot, as resolved before the first write (see (1)).
struct PlannedLine {
  const GlBatchLine* line = nullptr;
  double amount = 0;
  std::string key;
  std::string description;
  int budget_record = 0;
  std::string balance_kind;
};

}  // namespace

void OpenSpecialAccountFile(lib::DataFile& file, std::source_location where) {
  file.Open(kSpecialAccountFileName, kSpecialAccountRecordLength, platform::OpenMode::kMustExist,
            lib::FileKind::kData, where);
}

std::optional<std::string> ReadSpecialAccount(lib::DataFile& file, SpecialAccount which,
                                              std::source_location where) {
  const int record = static_cast<int>(which);
  if (record > file.RecordCount(where)) return std::nullopt;
  const SpecialAccountRecord special(file.Read(record, where));
  std::string account = special.Account();
  if (!special.InUse() || account.find_first_not_of(' ') == std::string::npos) {
    return std::nullopt;
  }
  return account;
}

std::vector<ReservedAccountPair> ReadReservedAccountPairs(lib::DataFile& file,
                                                          std::source_location where) {
  std::vector<ReservedAccountPair> pairs;
  const int64_t records = file.RecordCount(where);
  if (records == 0) return pairs;
  const int n = file.Read(1, where).Int16(1);
  for (int i = 0; i < n && kFirstReservedPairRecord + i <= records; ++i) {
    const lib::RecordView r = file.Read(kFirstReservedPairRecord + i, where);
    pairs.push_back({r.Text(ReservedAccountPair::kFirstAccountPos, kAccountWidth),
                     r.Text(ReservedAccountPair::kSecondAccountPos, kAccountWidth)});
  }
  return pairs;
}

AccountSlot AccountRecord::Slot(int k) const {
  const int pos = kFirstSlotPos + kSlotWidth * (k - 1);
  return AccountSlot{record_.Text(pos, 2), record_.Text(pos + 2, 2), record_.Int16(pos + 4)};
}

void AccountRecord::SetSlot(int k, std::string_view division, std::string_view profit_centre,
                            int budget_record) {
  const int pos = kFirstSlotPos + kSlotWidth * (k - 1);
  record_.SetText(pos, 2, division);
  record_.SetText(pos + 2, 2, profit_centre);
  record_.SetInt16(pos + 4, static_cast<int16_t>(budget_record));
}

std::vector<std::string> SlotDivisions(const AccountRecord& account) {
  std::vector<std::string> out;
  for (int k = 1; k <= AccountRecord::kSlots; ++k) {
    const AccountSlot slot = account.Slot(k);
    const std::string d = lib::PadRight(slot.division, 2);
    if (slot.InUse() && std::find(out.begin(), out.end(), d) == out.end()) out.push_back(d);
  }
  return out;
}

std::vector<std::string> SlotCentres(const AccountRecord& account, const std::string& division) {
  std::vector<std::string> out;
  for (int k = 1; k <= AccountRecord::kSlots; ++k) {
    const AccountSlot slot = account.Slot(k);
    const std::string c = lib::PadRight(slot.profit_centre, 2);
    if (slot.InUse() && lib::PadRight(slot.division, 2) == division &&
        std::find(out.begin(), out.end(), c) == out.end()) {
      out.push_back(c);
    }
  }
  return out;
}

SlotChoice ChooseAccountSlot(const AccountRecord& account, std::string_view division,
                             std::string_view profit_centre, bool fallback) {
  SlotChoice fallback_choice;
  bool centre_seen = false;
  for (int k = 1; k <= AccountRecord::kSlots; ++k) {
    const AccountSlot slot = account.Slot(k);
    if (slot.InUse() && slot.division == division && slot.profit_centre == profit_centre) {
      return SlotChoice{k, true, slot};
    }
    if (!fallback || !slot.IsFallbackCandidate()) continue;
    if (fallback_choice.k == 0 || (!centre_seen && slot.profit_centre == profit_centre)) {
      centre_seen = slot.profit_centre == profit_centre;
      fallback_choice = SlotChoice{k, false, slot};
    }
  }
  return fallback_choice;
}

void OpenAccountIndexFile(lib::DataFile& file, std::source_location where) {
  file.Open(kAccountIndexFileName, lib::kIndexRecordLength, platform::OpenMode::kMustExist,
            lib::FileKind::kData, where);
}
void OpenAccountFile(lib::DataFile& file, std::source_location where) {
  file.Open(kAccountFileName, kAccountRecordLength, platform::OpenMode::kMustExist,
            lib::FileKind::kData, where);
}
void OpenAccountPeriodFile(lib::DataFile& file, std::source_location where) {
  file.Open(kAccountPeriodFileName, kAccountPeriodRecordLength, platform::OpenMode::kMustExist,
            lib::FileKind::kData, where);
}

int LookUpAccount(lib::DataFile& index, int entry_count, lib::DataFile& accounts,
                  std::string_view account) {
  if (entry_count <= 0) return 0;
  const lib::IndexSearch search =
      lib::BinarySearchIndex(kAccountWidth, 0, entry_count, index, account);
  if (!search.found || search.record_number < 1 || search.record_number > accounts.RecordCount()) {
    return 0;
  }
  return search.record_number;
}

double AccountPeriodRecord::Balance(int p) const {
  return lib::FieldToRoundedDouble(record_.Bytes(BalancePos(p), 8), 2);
}

double AccountPeriodRecord::StoredBalance(int p) const {
  const double v = record_.Double(BalancePos(p));
  return std::isfinite(v) ? v : 0;
}

void AccountPeriodRecord::SetBalance(int p, double v) {
  record_.SetDouble(BalancePos(p), lib::RoundToPlaces(v, 2));
}

int LastCarriedPeriod(int p, std::string_view balance_kind) {
  if (balance_kind != "I") return kPeriods;
  return ((p - 1) / 12 + 1) * 12;
}

std::string GlEntryFileName(int period) {
  if (period < 1 || period > kPeriods) return "";
  char digits[3];
  std::snprintf(digits, sizeof digits, "%02d", period);
  return std::string(kGlEntryFilePrefix) + digits;
}

void OpenGlEntryFile(lib::DataFile& file, int period, std::source_location where) {
  file.Open(GlEntryFileName(period), kGlEntryRecordLength, platform::OpenMode::kCreate,
            lib::FileKind::kData, where);
}

platform::Result<std::vector<int>> ReadGlEntryChain(lib::DataFile& entries, int first,
                                                    std::source_location where) {
  const int count = lib::CountedRecords(entries, where);
  std::vector<int> chain;
  for (int r = first; r != 0;) {
    if (r < 2 || r > count + 1) {
      return Refusal(entries, "bad entry link to record " + std::to_string(r), where);
    }
    if (static_cast<int>(chain.size()) == count) {
      return Refusal(entries, "entry chain loops at record " + std::to_string(r), where);
    }
    chain.push_back(r);
    r = GlEntryRecord(entries.Read(r, where)).NextEntry();
  }
  return chain;
}

namespace {

// The batch's lines resolved as (1) says, with nothing written.
platform::Status PlanGlBatch(const GlFiles& files, const GlBatch& batch, GlBatchResult& result,
                             std::vector<PlannedLine>& plan, lib::RecordCountInfo& count,
                             std::source_location where) {
  const int p = batch.period;
  if (p < 1 || p > kPeriods || files.entries.Name() != GlEntryFileName(p)) {
    return Refusal(files.entries, "period " + std::to_string(p) + " is not this file's", where);
  }
  // See (1).
  count = lib::ReadRecordCount(files.entries, where);
  if (count.stored < 0) return Refusal(files.entries, "the record count is damaged", where);
  const int64_t budget_records = files.budget.RecordCount(where);
  for (const GlBatchLine& line : batch.lines) {
    PlannedLine planned;
    planned.line = &line;
    planned.amount = lib::RoundToPlaces(line.amount, 2);
    const int account_record =
        planned.amount == 0
            ? 0
            : LookUpAccount(files.index, files.index_entry_count, files.accounts, line.account);
    if (account_record == 0) {
      ++result.skipped;
      continue;
    }
    const AccountRecord account(files.accounts.Read(account_record, where));
    const SlotChoice choice =
        ChooseAccountSlot(account, line.division, line.profit_centre, batch.fallback_slot);
    if (choice.k == 0) {
      ++result.skipped;
      continue;
    }
    planned.key = lib::PadRight(line.account, kAccountWidth) +
                  lib::PadRight(choice.slot.division, 2) +
                  lib::PadRight(choice.slot.profit_centre, 2);
    planned.description = line.description;
    if (!choice.exact) {
      planned.description = lib::PadRight(line.description, 24) + "*" +
                            lib::PadRight(line.division, 2) + lib::PadRight(line.profit_centre, 2) +
                            "*";
    }
    planned.budget_record = choice.slot.budget_record;
    planned.balance_kind = account.BalanceKind();
    if (planned.budget_record > budget_records) {
      return Refusal(files.budget,
                     "account " + line.account + " names budget record " +
                         std::to_string(planned.budget_record) + " beyond the file",
                     where);
    }
    const AccountPeriodRecord balances(files.budget.Read(planned.budget_record, where));
    auto tail =
        ChainTail(files.entries, count.count, balances.FirstEntry(p), balances.LastEntry(p), where);
    if (!tail.ok()) return tail.error();
    plan.push_back(std::move(planned));
  }
  if (count.count + static_cast<int>(plan.size()) > lib::kMaxDataRecords) {
    return Refusal(files.entries, "the file is full (32,766 records)", where);
  }
  if (batch.ledger != nullptr) {
    for (int r : batch.ledger_records) {
      if (r < 2 || r > lib::CountedRecords(*batch.ledger, where) + 1) {
        return Refusal(*batch.ledger, "bad ledger record " + std::to_string(r), where);
      }
    }
  }

  return {};
}

}  // namespace

platform::Status CheckGlBatch(const GlFiles& files, const GlBatch& batch,
                              std::source_location where) {
  if (batch.lines.empty()) return {};
  GlBatchResult result;
  std::vector<PlannedLine> plan;
  lib::RecordCountInfo count;
  return PlanGlBatch(files, batch, result, plan, count, where);
}

platform::Result<GlBatchOverwrites> GlBatchRecordsToOverwrite(const GlFiles& files,
                                                              const GlBatch& batch,
                                                              std::source_location where) {
  GlBatchOverwrites out;
  if (batch.lines.empty()) return out;
  GlBatchResult result;
  std::vector<PlannedLine> plan;
  lib::RecordCountInfo count;
  if (auto planned = PlanGlBatch(files, batch, result, plan, count, where); !planned.ok()) {
    return planned.error();
  }
  out.entries.push_back(1);
  for (const PlannedLine& planned : plan) {
    out.budget.push_back(planned.budget_record);
    const AccountPeriodRecord balances(files.budget.Read(planned.budget_record, where));
    auto tail = ChainTail(files.entries, count.count, balances.FirstEntry(batch.period),
                          balances.LastEntry(batch.period), where);
    if (!tail.ok()) return tail.error();
    if (*tail > 0) out.entries.push_back(*tail);
  }
  return out;
}

platform::Result<GlBatchResult> WriteGlBatch(const GlFiles& files, const GlBatch& batch,
                                             std::source_location where) {
  assert(files.budget.IsLocked() && files.entries.IsLocked());
  GlBatchResult result;
  if (batch.lines.empty()) return result;
  const int p = batch.period;

  // See (1).
  std::vector<PlannedLine> plan;
  lib::RecordCountInfo count;
  if (auto planned = PlanGlBatch(files, batch, result, plan, count, where); !planned.ok()) {
    return planned.error();
  }
  // See (2).
  const int journal_counter = batch.journal == GlJournal::kCash
                                  ? GlBatchHeader::kCashJournalCounter
                                  : GlBatchHeader::kSalesJournalCounter;
  GlBatchHeader header(ReadHeader(files.entries, where));
  header.SetCounter(GlBatchHeader::kBatchCounter,
                    header.Counter(GlBatchHeader::kBatchCounter) + 1.0f);
  header.SetCounter(journal_counter, header.Counter(journal_counter) + 1.0f);
  header.SetRecordCount(count.count);
  header.BlankTail();
  WriteUpdateRecord(files.entries, 1, header.Record(), where);
  result.batch_number = header.Counter(GlBatchHeader::kBatchCounter);
  const float journal_number = header.Counter(journal_counter);

  size_t shown = 0;  // lines of batch.lines shown so far
  auto show_up_to = [&](const GlBatchLine* last) {
    if (!batch.show_line) return;
    while (shown < batch.lines.size()) {
      const GlBatchLine& line = batch.lines[shown++];
      batch.show_line(line);
      if (&line == last) break;
    }
  };
  for (const PlannedLine& planned : plan) {
    const GlBatchLine& line = *planned.line;
    show_up_to(&line);
    GlBatchHeader current(ReadHeader(files.entries, where));
    const int n = current.RecordCount() + 1;
    const int record = static_cast<int>(lib::DataRecordNumber(n));

    GlEntryRecord entry;
    entry.SetAccountKey(planned.key);
    entry.SetCurrency(batch.currency);
    entry.SetSource("AR");
    entry.SetDate(batch.date);
    entry.SetEntryNumber(result.batch_number);
    entry.SetAmount(planned.amount);
    entry.SetDescription(planned.description);
    entry.SetReference(batch.reference);
    entry.SetJournal(batch.journal == GlJournal::kCash ? "CJ" : "SJ");
    entry.SetJournalNumber(journal_number);
    entry.SetInvoiceNumber(line.invoice_number.empty() ? std::string()
                                                       : RightJustifiedNumber(line.invoice_number));
    entry.SetChequeNumber(batch.cheque_number.empty() ? std::string()
                                                      : RightJustifiedNumber(batch.cheque_number));
    entry.SetTransactionType(batch.transaction_type);
    entry.SetDiscount(-line.discount);
    entry.SetAuxText(line.aux_text);
    entry.SetAuxAmount(line.aux_amount);
    entry.SetCredit(line.credit);
    entry.SetReservedFields();
    entry.SetNextEntry(0);
    WriteUpdateRecord(files.entries, record, entry.Record(), where);  // see (3)
    current.SetRecordCount(n);
    WriteUpdateRecord(files.entries, 1, current.Record(), where);  // see (4)
    ReopenLocked(files.entries, where);

    AccountPeriodRecord balances(files.budget.Read(planned.budget_record, where));
    auto tail =
        ChainTail(files.entries, n - 1, balances.FirstEntry(p), balances.LastEntry(p), where);
    if (!tail.ok()) return tail.error();  // checked in (1); only a damaged file gets here
    if (*tail > 0) {
      GlEntryRecord old_tail(files.entries.Read(*tail, where));
      old_tail.SetNextEntry(record);
      WriteUpdateRecord(files.entries, *tail, old_tail.Record(), where);  // see (5)
    }
    if (balances.FirstEntry(p) == 0 || *tail == 0) balances.SetFirstEntry(p, record);
    balances.SetLastEntry(p, record);
    const int last = LastCarriedPeriod(p, planned.balance_kind);
    // A balance changes only by the amount: the stored value is added to, and the sum rounded.
    for (int q = p; q <= last; ++q) {
      balances.SetBalance(q, lib::RoundToPlaces(balances.StoredBalance(q) + planned.amount, 2));
    }
    WriteUpdateRecord(files.budget, planned.budget_record, balances.Record(), where);  // see (6)

    if (!result.written && batch.ledger != nullptr) {
      for (int r : batch.ledger_records) {
        LedgerRecord stamped(batch.ledger->Read(r, where));
        stamped.SetPostingNumber(result.batch_number);
        WriteUpdateRecord(*batch.ledger, r, stamped.Record(), where);  // see (7)
      }
    }
    result.written = true;
    result.sum = lib::RoundToPlaces(result.sum + planned.amount, 2);
    result.entries.push_back(record);
  }
  show_up_to(nullptr);
  return result;
}

}  // namespace posting
