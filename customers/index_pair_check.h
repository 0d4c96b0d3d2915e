// The customer index pair checked against the customer file before anything acts on it: a
// housekeeping rebuild that walks the index, a merge of AROVER into ARINDEX, an addition. An
// index that leads to the wrong record, past the customers or misses customers would make those
// updates remove live customers, copy one over another or point entries past the count.
//
// What is damage:
//  - ARCUSTS, ARINDEX or AROVER with a count that does not fit the file (CountDamage);
//  - ARCUSTS's CustomerCount negative or above its RecordCount;
//  - an ARINDEX entry out of key order, or with record number -1, 0 or 1 (a deleted entry holds
//    the negated record number of a customer, which is 2 or more);
//  - a live entry (ARINDEX's number above 0, AROVER's key not "*@*@*@") whose record is not a
//    customer record on file or holds another code, or a code live in two entries;
//  - live entries that number other than CustomerCount. While other stations work the two may
//    differ for a while (an addition in progress has its entry before the count that covers it,
//    and a merge counts that entry), so there only an index without live entries beside a
//    count above 0 is damage (kWhileOthersWork); a housekeeping run, which has the system to
//    itself, wants them equal (kAlone).
// ARCUSTS's own count damaged calls for the backup; the rest (CustomerCount included, which the
// rebuild sets anew) calls for the rebuild from the customer records (housekeeping's removal of
// deleted customers).
#pragma once

#include <cstdint>
#include <source_location>
#include <string>
#include <vector>

#include "customers/customer_file.h"
#include "lib/file_damage.h"

namespace customers {

enum class PairCheck { kAlone, kWhileOthersWork };

inline constexpr std::string_view kRebuildIndexAdvice =
    "Run housekeeping's Remove deleted customer records.";

// What the check reads, as plain data (the files' data records in order).
struct IndexPairPicture {
  std::vector<CustomerIndexEntry> index;
  std::vector<CustomerIndexEntry> overflow;
  std::vector<std::string> codes;  // CustomerCode of ARCUSTS records 2..RecordCount+1
  int record_count = 0;
  int customer_count = 0;
};

lib::DamageCheck CheckIndexPicture(const IndexPairPicture& picture, PairCheck mode);

// The three files' counts against their lengths, the entries of both index files not more than
// ARCUSTS's records, ARCUSTS's CustomerCount; only the headers are read (an addition calls it,
// so it must not grow with the file).
lib::DamageCheck CheckCustomerCounts(lib::DataFile& index, lib::DataFile& overflow,
                                     lib::DataFile& customers,
                                     std::source_location where = std::source_location::current());

// What a program that only reads the customers checks at its start (cheap: the counts and the
// index entries, no customer record): the counts as above, an index without entries beside
// customers on file (IndexLostDamage), a CustomerCount of 0 beside live entries. Such damage
// would show as an empty report or a customer that cannot be found. An empty customer file is
// left to the reader's own message.
lib::DamageCheck CheckIndexForReading(lib::DataFile& index, lib::DataFile& overflow,
                                      lib::DataFile& customers,
                                      std::source_location where = std::source_location::current());
lib::FileDamage IndexLostDamage();

// The whole check over the open files (the caller holds their locks or accepts a moving
// picture): CheckCustomerCounts, then the picture read and checked.
lib::DamageCheck CheckIndexPair(lib::DataFile& index, lib::DataFile& overflow,
                                lib::DataFile& customers, PairCheck mode,
                                std::source_location where = std::source_location::current());

// The customers the file itself holds, for a rebuild that must not trust the index: every record
// 2..RecordCount+1 with a code that is not blank and not marked deleted, in code order. A code
// held by two such records is resolved by the live index entry that reaches one of them; with no
// such entry it is damage. A record that only deleted entries lead to (an abandoned addition,
// whose entry is marked deleted and whose record is not) is left out, as the index walk leaves
// it out; where the index says nothing of a record, the record is kept.
struct CustomerOnFile {
  std::string code;
  int record_number = 0;
  bool indexed = false;  // a live entry of the pair reaches it
};
struct CustomersOnFile {
  std::vector<CustomerOnFile> customers;
  int left_out = 0;  // records left out: other copies of a code, abandoned additions
  int past_end = 0;  // live entries that lead past the customer records
  lib::DamageCheck damage;
};
CustomersOnFile ListCustomersOnFile(lib::DataFile& index, lib::DataFile& overflow,
                                    lib::DataFile& customers,
                                    std::source_location where = std::source_location::current());

}  // namespace customers
