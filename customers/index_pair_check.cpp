// The customer index pair checked against the customer file; the rules are in the header.
#include "customers/index_pair_check.h"

#include <algorithm>
#include <map>

#include "lib/counted_file.h"

namespace customers {
namespace {

// Ties one piece of damage to the file it shows in and fixes the advice to the index rebuild.
// Damage that calls for the backup therefore must not be built here: ListCustomersOnFile fills its
// own FileDamage for a code held twice.
lib::FileDamage IndexDamage(std::string_view file, std::string what) {
  return {std::string(file), std::move(what), std::string(kRebuildIndexAdvice)};
}

// Codes are stored padded to their field; in messages "TWIN  " reads 'TWIN'.
std::string Shown(std::string code) { return lib::QuotedCode(std::move(code)); }

// Reads the whole file into memory, deleted entries included, so that element k is data record k +
// 1. The count sizes the reserve and bounds the loop, so callers run CheckCountedFile on the file
// first, directly or through CheckCustomerCounts.
std::vector<CustomerIndexEntry> Entries(lib::DataFile& file, std::source_location where) {
  const int n = lib::CountedRecords(file, where);
  std::vector<CustomerIndexEntry> entries;
  entries.reserve(static_cast<size_t>(n));
  for (int i = 1; i <= n; ++i) entries.emplace_back(lib::ReadDataRecord(file, i, where));
  return entries;
}

}  // namespace

// Works on plain data without touching a file and stops at the first damage found. The walk over
// ARINDEX comes first, so a code live in both files is reported against AROVER.
lib::DamageCheck CheckIndexPicture(const IndexPairPicture& p, PairCheck mode) {
  std::map<std::string, std::string> live;  // code -> where its entry is
  int live_count = 0;
  const auto reaches = [&](std::string_view file, int i, const CustomerIndexEntry& e,
                           int record) -> lib::DamageCheck {
    const std::string entry = "entry " + std::to_string(i) + " " + Shown(e.Key());
    // This range test must stay ahead of the codes lookup below, which has no bounds check of its
    // own. With 3 customers on file, records 2 to 4 pass, while 5, 0 and negative numbers are
    // damage.
    if (record < kFirstCustomerRecord || record > p.record_count + 1) {
      return IndexDamage(file, entry + " points past the customers");
    }
    if (p.codes[static_cast<size_t>(record - kFirstCustomerRecord)] != e.Key()) {
      return IndexDamage(file, entry + " leads to another customer's record");
    }
    // By now the entry is known to match its record, so a failed emplace means a second live entry
    // for the code, whether both name one record or two records carry the same code.
    if (!live.emplace(e.Key(), std::string(file)).second) {
      return IndexDamage(file, "customer " + Shown(e.Key()) + " is in the index twice");
    }
    ++live_count;
    return std::nullopt;
  };
  for (size_t k = 0; k < p.index.size(); ++k) {
    const CustomerIndexEntry& e = p.index[k];
    const int i = static_cast<int>(k) + 1;
    // Only a key below its predecessor is damage; equal neighbours pass here, and two live ones
    // are caught by the map. Deleted entries keep their key and so take part in the order test
    // too.
    if (k > 0 && e.Key() < p.index[k - 1].Key()) {
      return IndexDamage(kCustomerIndexFileName, "entry " + std::to_string(i) + " is out of order");
    }
    const int r = e.RecordNumber();
    if (r >= -1 && r <= 1) {
      return IndexDamage(kCustomerIndexFileName, "entry " + std::to_string(i) + " " +
                                                     Shown(e.Key()) + " holds record " +
                                                     std::to_string(r));
    }
    // A deleted entry, -2 or lower at this point, is neither followed to its record nor counted as
    // live.
    if (r < 0) continue;
    if (auto d = reaches(kCustomerIndexFileName, i, e, r)) return d;
  }
  for (size_t k = 0; k < p.overflow.size(); ++k) {
    const CustomerIndexEntry& e = p.overflow[k];
    // AROVER has no order test, and a deleted entry here is known by its key rather than by its
    // sign. A live entry with a negative number falls to the range test in reaches.
    if (e.IsDeletedInOverflow()) continue;
    if (auto d = reaches(kCustomerOverflowFileName, static_cast<int>(k) + 1, e, e.RecordNumber())) {
      return d;
    }
  }
  // With 2 live entries and a customer count of 3, kAlone reports damage and kWhileOthersWork does
  // not; with no live entry and a count of 3, both do.
  const bool counts_agree = mode == PairCheck::kAlone
                                ? live_count == p.customer_count
                                : live_count > 0 || p.customer_count == 0;
  if (!counts_agree) {
    return IndexDamage(kCustomerIndexFileName, "it holds " + std::to_string(live_count) +
                                                   " customers, ARCUSTS counts " +
                                                   std::to_string(p.customer_count));
  }
  return std::nullopt;
}

lib::DamageCheck CheckCustomerCounts(lib::DataFile& index, lib::DataFile& overflow,
                                     lib::DataFile& customers, std::source_location where) {
  // ARCUSTS is tested first and its damage goes out with the advice it came with. For the two
  // index files the advice is replaced, since both can be rebuilt from the customer records.
  if (auto d = lib::CheckCountedFile(customers, where)) return d;
  for (lib::DataFile* f : {&index, &overflow}) {
    if (auto d = lib::CheckCountedFile(*f, where)) {
      d->advice = kRebuildIndexAdvice;
      return d;
    }
  }
  const CustomerFileHeader header = ReadCustomerFileHeader(customers, where);
  // Every entry, deleted or not, names a record of its own, and records are only given back by
  // a housekeeping rebuild: more entries than records means entries past the customers.
  const int entries = lib::CountedRecords(index, where) + lib::CountedRecords(overflow, where);
  // Both files are added up, deleted entries included: 3 entries in ARINDEX and 2 in AROVER
  // against 4 records is damage.
  if (entries > header.RecordCount()) {
    return IndexDamage(kCustomerIndexFileName,
                       std::to_string(entries) + " entries, but ARCUSTS holds " +
                           std::to_string(header.RecordCount()) + " records");
  }
  // Stands before the range test on the customer count, so a pair without entries is reported as
  // lost even when that count is also too high.
  if (entries == 0 && header.CustomerCount() > 0) return IndexLostDamage();
  if (header.CustomerCount() < 0 || header.CustomerCount() > header.RecordCount()) {
    return lib::FileDamage{std::string(kCustomerFileName),
                           "customer count " + std::to_string(header.CustomerCount()) + ", but " +
                               std::to_string(header.RecordCount()) + " records allocated",
                           std::string(kRebuildIndexAdvice)};
  }
  return std::nullopt;
}

lib::FileDamage IndexLostDamage() {
  return IndexDamage(kCustomerIndexFileName, "it is empty but customers are on file");
}

lib::DamageCheck CheckIndexForReading(lib::DataFile& index, lib::DataFile& overflow,
                                      lib::DataFile& customers, std::source_location where) {
  // An empty customer file is the reader's own message ("The customer file is empty.").
  if (customers.LengthBytes(where) == 0) return std::nullopt;
  // The counts must hold before Entries relies on them below.
  if (auto d = CheckCustomerCounts(index, overflow, customers, where)) return d;
  int live = 0;
  // The two files mark deletion differently, hence the two tests: a number not above 0 here, the
  // marker key in AROVER. Entries are counted without looking at the records they lead to.
  for (const CustomerIndexEntry& e : Entries(index, where)) live += e.RecordNumber() > 0 ? 1 : 0;
  for (const CustomerIndexEntry& e : Entries(overflow, where)) {
    live += e.IsDeletedInOverflow() ? 0 : 1;
  }
  const CustomerFileHeader header = ReadCustomerFileHeader(customers, where);
  const int entries = lib::CountedRecords(index, where) + lib::CountedRecords(overflow, where);
  // CheckCustomerCounts lets an empty pair through when the customer count is 0. Here the record
  // count decides: 3 records, a count of 0 and no entries is still a lost index.
  if (entries == 0 && header.RecordCount() > 0) return IndexLostDamage();
  if (header.CustomerCount() == 0 && header.RecordCount() > 0 && live > 0) {
    return IndexDamage(kCustomerFileName,
                       "its customer count is 0, but " + std::to_string(live) + " are indexed");
  }
  return std::nullopt;
}

lib::DamageCheck CheckIndexPair(lib::DataFile& index, lib::DataFile& overflow,
                                lib::DataFile& customers, PairCheck mode,
                                std::source_location where) {
  if (auto d = CheckCustomerCounts(index, overflow, customers, where)) return d;
  IndexPairPicture p;
  p.index = Entries(index, where);
  p.overflow = Entries(overflow, where);
  const CustomerFileHeader header = ReadCustomerFileHeader(customers, where);
  p.record_count = header.RecordCount();
  p.customer_count = header.CustomerCount();
  p.codes.reserve(static_cast<size_t>(p.record_count));
  // Data record i becomes codes[i - 1], which CheckIndexPicture looks up as record number less 2:
  // customer record 5 is data record 4 and codes[3]. Skipping a record, even a deleted one, would
  // shift every later code.
  for (int i = 1; i <= p.record_count; ++i) {
    p.codes.push_back(CustomerRecord(lib::ReadDataRecord(customers, i, where)).CustomerCode());
  }
  return CheckIndexPicture(p, mode);
}

CustomersOnFile ListCustomersOnFile(lib::DataFile& index, lib::DataFile& overflow,
                                    lib::DataFile& customers, std::source_location where) {
  CustomersOnFile found;
  const int records = CustomerRecordsOnFile(customers, where);
  // The records that live entries reach with their own code, and those deleted entries lead to.
  std::vector<bool> indexed(static_cast<size_t>(records) + 2, false);
  // Both vectors are indexed by record number, the highest being records + 1, hence the size of
  // records + 2.
  std::vector<bool> retired(static_cast<size_t>(records) + 2, false);
  // The range is tested before the read, so a wild entry never causes one. Callers also rely on a
  // true result to use r as a subscript.
  const auto holds = [&](int r, const std::string& key) {
    return r >= kFirstCustomerRecord && r <= records + 1 &&
           CustomerRecord(customers.Read(r, where)).CustomerCode() == key;
  };
  // An index file with a damaged count is passed over instead of ending the listing; its entries
  // then explain nothing, and the records they would have named are judged without them.
  if (!lib::CheckCountedFile(index, where)) {
    for (const CustomerIndexEntry& e : Entries(index, where)) {
      const int r = e.RecordNumber();
      if (r > 0 && holds(r, e.Key())) indexed[static_cast<size_t>(r)] = true;
      if (r > records + 1) ++found.past_end;
      if (r < 0 && holds(-r, e.Key())) retired[static_cast<size_t>(-r)] = true;
    }
  }
  if (!lib::CheckCountedFile(overflow, where)) {
    for (const CustomerIndexEntry& e : Entries(overflow, where)) {
      const int r = e.RecordNumber();
      if (!e.IsDeletedInOverflow() && holds(r, e.Key())) indexed[static_cast<size_t>(r)] = true;
      if (!e.IsDeletedInOverflow() && r > records + 1) ++found.past_end;
      // The marker has replaced the key, so there is no code to compare and the range alone must
      // do. In ARINDEX a deleted entry still has its key and must match the record.
      if (e.IsDeletedInOverflow() && r >= kFirstCustomerRecord && r <= records + 1) {
        retired[static_cast<size_t>(r)] = true;
      }
    }
  }
  std::map<std::string, CustomerOnFile> by_code;
  for (int r = kFirstCustomerRecord; r <= records + 1; ++r) {
    const CustomerRecord record(customers.Read(r, where));
    const std::string code = record.CustomerCode();
    if (record.IsDeleted() || code.find_first_not_of(' ') == std::string::npos) continue;
    // A live entry outweighs a deleted one for the same record, so a record with both is kept.
    if (retired[static_cast<size_t>(r)] && !indexed[static_cast<size_t>(r)]) {
      ++found.left_out;
      continue;
    }
    const CustomerOnFile here{code, r, indexed[static_cast<size_t>(r)]};
    auto [at, added] = by_code.emplace(code, here);
    if (added) continue;
    ++found.left_out;
    // Both reached or neither reached leaves nothing to choose by. The return comes before the
    // customers are copied out, so with damage set the list is empty and must not be taken for a
    // file without customers.
    if (at->second.indexed == here.indexed) {
      found.damage = lib::FileDamage{std::string(kCustomerFileName),
                                     "customer " + Shown(code) + " is in records " +
                                         std::to_string(at->second.record_number) + " and " +
                                         std::to_string(r),
                                     std::string(lib::kRestoreAdvice)};
      return found;
    }
    // Exactly one of the two is indexed here. With TWIN in records 5 and 6 and an entry for 6,
    // record 6 replaces 5; had the entry named 5, the earlier one would stay. Either way one copy
    // was counted as left out.
    if (here.indexed) at->second = here;
  }
  for (auto& [code, c] : by_code) found.customers.push_back(c);
  return found;
}

}  // namespace customers
