// The chart of accounts: reading it and writing one update of it.
#include "suite/chart_files.h"

#include <algorithm>
#include <map>

#include "lib/counted_file.h"
#include "lib/sphelp.h"
#include "lib/spindex.h"
#include "lib/update.h"

namespace suite {
namespace {

using posting::AccountPeriodRecord;
using posting::AccountRecord;
using posting::kAccountWidth;

constexpr int kLastRecord = lib::kLastCountedRecord;  // 16-bit record numbers

// Brings a number to the full width of the index key. The maps and the index must use this same
// form, or an account that exists would be taken for a new one.
std::string Key(std::string_view number) { return lib::PadRight(number, kAccountWidth); }

// A new GLACCTS record: blank texts, every slot free.
AccountRecord FreshAccount(std::string_view number) {
  AccountRecord account(lib::RecordView(std::string(posting::kAccountRecordLength, ' ')));
  account.SetAccountNumber(number);
  // The slots are set after the blank fill because blanks are not zero: two blank bytes read as a
  // 16-bit number give 8224.
  for (int k = 1; k <= kMaxSlots; ++k) account.SetSlot(k, "  ", "  ", 0);
  return account;
}

// A new GLBUDGET record: the key, all balances and entry links 0.
AccountPeriodRecord FreshBalances(std::string_view number, const ChartSlot& slot) {
  AccountPeriodRecord balances;
  balances.SetKey(Key(number) + lib::PadRight(slot.division, 2) +
                  lib::PadRight(slot.profit_centre, 2));
  return balances;
}

// Compares the padded codes, so "" and two blanks are the same division. The budget record is left
// out, as a wanted slot has none yet.
bool SameSlot(const ChartSlot& a, const ChartSlot& b) {
  return lib::PadRight(a.division, 2) == lib::PadRight(b.division, 2) &&
         lib::PadRight(a.profit_centre, 2) == lib::PadRight(b.profit_centre, 2);
}

// An account being written: its record as it will be, and its slots to add.
struct Planned {
  // Changed in memory while planning and written as a whole in step (2).
  AccountRecord record;
  int record_number = 0;  // GLACCTS record; new accounts get theirs in (2)
  bool is_new = false;
  std::vector<std::pair<int, ChartSlot>> added;  // slot k and what it holds
};

}  // namespace

void ChartFiles::Open(bool create) {
  const auto mode = create ? platform::OpenMode::kCreate : platform::OpenMode::kMustExist;
  index.Open(posting::kAccountIndexFileName, lib::kIndexRecordLength, mode);
  accounts.Open(posting::kAccountFileName, posting::kAccountRecordLength, mode);
  budget.Open(posting::kAccountPeriodFileName, posting::kAccountPeriodRecordLength, mode);
}

void ChartFiles::Close() {
  index.Close();
  accounts.Close();
  budget.Close();
}

// Entry i is found through DataRecordNumber, since record 1 of the index is the header with the
// count. An entry is the key followed by a 16-bit GLACCTS record number. The entries come back in
// file order, which WriteChartChanges relies on being key order.
std::vector<ChartEntry> ReadChartIndex(ChartFiles& files) {
  std::vector<ChartEntry> entries;
  const int count = lib::ReadIndexEntryCount(files.index);
  entries.reserve(static_cast<size_t>(count));
  for (int i = 1; i <= count; ++i) {
    const lib::RecordView r = files.index.Read(lib::DataRecordNumber(i));
    entries.push_back({r.Text(1, kAccountWidth), r.Int16(kAccountWidth + 1)});
  }
  return entries;
}

ChartAccount ReadChartAccount(ChartFiles& files, int record) {
  ChartAccount account;
  // A record number outside GLACCTS gives an account as default-built, without a read.
  if (record < 1 || record > files.accounts.RecordCount()) return account;
  const AccountRecord r(files.accounts.Read(record));
  account.record = record;
  account.number = lib::TrimRight(r.AccountNumber());
  account.description = lib::TrimRight(r.Description());
  account.kind = r.AccountKind();
  account.balance_kind = r.BalanceKind();
  for (int k = 1; k <= kMaxSlots; ++k) {
    const posting::AccountSlot slot = r.Slot(k);
    // Free slots are passed over, so a position in slots is not the slot number k in the record.
    if (slot.InUse()) account.slots.push_back({slot.division, slot.profit_centre, slot.budget_record});
  }
  return account;
}

int FindChartAccount(ChartFiles& files, std::string_view number) {
  return posting::LookUpAccount(files.index, lib::ReadIndexEntryCount(files.index), files.accounts,
                                Key(number));
}

// The length must match exactly and at least one digit must not be 0: with 4 digits "0040" passes,
// while "40" and "0000" don't.
bool IsAccountNumber(std::string_view text, int digits) {
  if (digits < 1 || digits > kAccountWidth || static_cast<int>(text.size()) != digits) return false;
  bool nonzero = false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    nonzero = nonzero || c != '0';
  }
  return nonzero;
}

// Lower case is refused and so is a single letter with a blank; callers raise and pad the text
// first, as SlotCode does.
bool IsSlotCode(std::string_view text) {
  if (text == "  ") return true;
  if (text.size() != 2) return false;
  return std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  });
}

bool IsDescriptionText(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) {
    // Where char is signed, bytes above 127 would be negative and fail the test for 32; as
    // unsigned they pass. Empty text passes too, so ParseChartCsv tests for that itself.
    const auto u = static_cast<unsigned char>(c);
    return u >= 32 && u != 127;
  });
}

// Works out the whole update in memory, then writes it. Every refusal comes before the first
// write, so a returned reason means the three files are as they were; "" means done, or nothing
// asked. Account numbers, texts and codes are taken as given, so they must be checked beforehand.
std::string WriteChartChanges(ChartFiles& files, const std::vector<ChartChange>& changes) {
  if (changes.empty()) return "";
  // The locks come before the reading below, because new record numbers are counted from the
  // present ends of the files and another station could otherwise be given the same ones.
  lib::WholeFileLock(files.budget);
  lib::WholeFileLock(files.index);
  lib::WholeFileLock(files.accounts);
  // Each return from here on must call this first, or the files stay locked for the other
  // stations.
  const auto release = [&] {
    lib::ReopenAfterWrite(files.accounts);
    lib::ReopenAfterWrite(files.index);
    lib::ReopenAfterWrite(files.budget);
  };

  // The chart as it stands inside the locks.
  std::vector<ChartEntry> entries = ReadChartIndex(files);
  const int64_t account_records = files.accounts.RecordCount();
  const int64_t budget_records = files.budget.RecordCount();
  std::map<std::string, int> by_key;
  for (const ChartEntry& e : entries) {
    // An entry pointing outside GLACCTS would fail at the read further down or lead to the wrong
    // account, so the update stops before planning.
    if (e.record < 1 || e.record > account_records) {
      release();
      return "GLINDEX names account " + lib::TrimRight(e.key) +
             " in a record GLACCTS does not hold.";
    }
    by_key.emplace(e.key, e.record);
  }

  // Being sorted by key, the map gives new accounts their records in number order and hands the
  // merge in step (3) a sorted list.
  std::map<std::string, Planned> plan;
  int new_accounts = 0;
  int new_slots = 0;
  for (const ChartChange& change : changes) {
    const std::string key = Key(change.number);
    // Several changes for one account share one plan: their slots add up, and the last description
    // and kinds stand.
    auto at = plan.find(key);
    if (at == plan.end()) {
      Planned planned;
      const auto found = by_key.find(key);
      if (found == by_key.end()) {
        planned.record = FreshAccount(key);
        planned.is_new = true;
        ++new_accounts;
      } else {
        planned.record = AccountRecord(files.accounts.Read(found->second));
        planned.record_number = found->second;
      }
      at = plan.emplace(key, std::move(planned)).first;
    }
    Planned& p = at->second;
    // Set for an existing account as well, so a change without new slots still updates its texts.
    p.record.SetDescription(change.description);
    p.record.SetAccountKind(change.kind);
    p.record.SetBalanceKind(change.balance_kind);
    for (const ChartSlot& wanted : change.new_slots) {
      int free_slot = 0;
      bool held = false;
      // Looks through all slots even after a free one is found, since the wanted pair may be held
      // further on.
      for (int k = 1; k <= kMaxSlots; ++k) {
        const posting::AccountSlot slot = p.record.Slot(k);
        if (slot.InUse()) {
          held = held || SameSlot({slot.division, slot.profit_centre, 0}, wanted);
        } else if (free_slot == 0) {
          free_slot = k;
        }
      }
      // A pair the account has already is left alone together with its balances, so loading the
      // same chart again adds no slots.
      if (held) continue;
      if (free_slot == 0) {
        release();
        return "Account " + lib::TrimRight(key) + " has all its " + std::to_string(kMaxSlots) +
               " divisions.";
      }
      // With 120 records in GLBUDGET the first new slot gets 121 and the next 122. Nothing is
      // written yet; the number goes into both the account's slot and the plan.
      const int budget_record = static_cast<int>(budget_records) + ++new_slots;
      ChartSlot slot{lib::PadRight(wanted.division, 2), lib::PadRight(wanted.profit_centre, 2),
                     budget_record};
      p.record.SetSlot(free_slot, slot.division, slot.profit_centre, budget_record);
      p.added.emplace_back(free_slot, slot);
    }
  }
  // Tested before any write: 32,760 records and 8 new slots make 32,768, one more than a 16-bit
  // record number can hold.
  if (budget_records + new_slots > kLastRecord) {
    release();
    return "GLBUDGET is full (32,767 records).";
  }
  // GLACCTS and the index are tested apart, since their limits differ and they need not hold the
  // same number of entries.
  if (account_records + new_accounts > kLastRecord ||
      static_cast<int64_t>(entries.size()) + new_accounts > lib::kMaxDataRecords) {
    release();
    return "The chart of accounts is full.";
  }

  // All or nothing from here: a station stopped after any write leaves a journal that the next
  // station's open, read or write undoes.
  lib::Update update({&files.budget, &files.index, &files.accounts});
  // (1) the slots' balance records.
  for (const auto& [key, p] : plan) {
    for (const auto& [k, slot] : p.added) {
      files.budget.Write(slot.budget_record, FreshBalances(key, slot).Record());  // see (1)
    }
  }
  // (2) the accounts, new ones in number order behind the records there are.
  int64_t next_record = account_records;
  std::vector<ChartEntry> added_entries;
  for (auto& [key, p] : plan) {
    if (p.is_new) {
      // The number goes into the record's place and the index entry alike, which is what ties the
      // two files together.
      p.record_number = static_cast<int>(++next_record);
      added_entries.push_back({key, p.record_number});
    }
    files.accounts.Write(p.record_number, p.record.Record());  // see (2)
  }
  // (3) the index: the merged entries in key order, written back to front.
  if (!added_entries.empty()) {
    std::vector<ChartEntry> merged;
    merged.reserve(entries.size() + added_entries.size());
    std::merge(entries.begin(), entries.end(), added_entries.begin(), added_entries.end(),
               std::back_inserter(merged),
               [](const ChartEntry& a, const ChartEntry& b) { return a.key < b.key; });
    // Entries ahead of the first new key stay where they are. With 1000 and 3000 held and 2000
    // added, first_moved is 1, so entry 3 is written and then entry 2, while 1000 isn't touched.
    size_t first_moved = 0;
    while (first_moved < entries.size() && merged[first_moved].key == entries[first_moved].key) {
      ++first_moved;
    }
    // Going backwards, an old entry is copied to its higher place before its former one is
    // overwritten. The test lowers i before the body uses it, so the unsigned index never runs
    // below 0.
    for (size_t i = merged.size(); i-- > first_moved;) {
      lib::RecordView entry(static_cast<size_t>(lib::kIndexRecordLength));
      entry.SetText(1, kAccountWidth, merged[i].key);
      entry.SetInt16(kAccountWidth + 1, static_cast<int16_t>(merged[i].record));
      files.index.Write(lib::DataRecordNumber(static_cast<int>(i) + 1), entry);  // see (3)
    }
    // An index with entries keeps the rest of its header and changes just the count; an empty one
    // starts from a blank record.
    lib::RecordView header = files.index.RecordCount() >= 1 && !entries.empty()
                                 ? files.index.Read(1)
                                 : lib::RecordView(std::string(lib::kIndexRecordLength, ' '));
    header.SetInt16(1, static_cast<int16_t>(merged.size()));
    files.index.Write(1, header);  // see (3)
  }
  // The commit comes before the release, so no other station gets at the files while the update is
  // still open.
  update.Commit();
  release();
  return "";
}

}  // namespace suite
