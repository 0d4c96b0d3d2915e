// What a posting program left in the data directory, read back through the posting layer for a
// test to check: a customer's ledger chain, the ledger's count, the general-ledger entries of a
// period and the work files still there.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "lib/counted_file.h"
#include "lib/data_file.h"
#include "lib/sphelp.h"
#include "posting/customer_fields.h"
#include "posting/gl_files.h"
#include "posting/ledger_file.h"

namespace posting::fixtures {

// The chain of ARCUSTS record customer_record in order; a failure where it cannot be read or is
// out of invoice order.
inline std::vector<LedgerRecord> ReadCustomerChain(int customer_record) {
  lib::DataFile customers, ledger;
  customers.Open("ARCUSTS", customer::kRecordLength);
  OpenLedgerFile(ledger);
  const lib::RecordView c = customers.Read(customer_record);
  std::vector<LedgerRecord> out;
  auto chain = ReadLedgerChain(ledger, customer::LedgerHead(c), true);
  EXPECT_TRUE(chain.ok());
  if (chain.ok()) {
    std::string last;
    for (const auto& e : *chain) {
      EXPECT_LE(last, e.entry.InvoiceNumber()) << "chain out of order";
      last = e.entry.InvoiceNumber();
      out.push_back(e.entry);
    }
  }
  return out;
}
inline int ReadLedgerCount() {
  lib::DataFile ledger;
  OpenLedgerFile(ledger);
  return lib::ReadRecordCount(ledger).count;
}
inline double ReadCustomerBalance(int customer_record) {
  lib::DataFile customers;
  customers.Open("ARCUSTS", customer::kRecordLength);
  return customer::Balance(customers.Read(customer_record));
}

struct GlLine {
  std::string key;
  double amount;
  std::string description;
  std::string invoice;
  std::string journal;
  int16_t type;
  float entry_number;
};
inline std::vector<GlLine> ReadGlLines(int period) {
  lib::DataFile entries;
  OpenGlEntryFile(entries, period);
  std::vector<GlLine> out;
  const int n = lib::ReadRecordCount(entries).count;
  for (int i = 1; i <= n; ++i) {
    GlEntryRecord e(entries.Read(i + 1));
    out.push_back({e.AccountKey(), e.Amount(), e.Description(), e.InvoiceNumber(), e.Journal(),
                   e.TransactionType(), e.EntryNumber()});
  }
  return out;
}
inline double SumOf(const std::vector<GlLine>& lines) {
  double s = 0;
  for (const GlLine& e : lines) s = lib::RoundToPlaces(s + e.amount, 2);
  return s;
}

// The work files (*.NEW) left in dir, by name.
inline std::vector<std::string> WorkFileNames(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& f : std::filesystem::directory_iterator(dir)) {
    const std::string n = f.path().filename().string();
    if (n.size() > 4 && n.substr(n.size() - 4) == ".NEW") names.push_back(n);
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace posting::fixtures
