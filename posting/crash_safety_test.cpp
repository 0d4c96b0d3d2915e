// A process killed right after any single write of an update leaves files whose chains hold
// every record that was reachable before, in order, and a later update still works on them.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "lib/counted_file.h"
#include "lib/spindex.h"
#include "posting/customer_fields.h"
#include "posting/data_dir_fixture.h"
#include "posting/gl_files.h"
#include "posting/ledger_file.h"
#include "posting/posting_fixture.h"

namespace posting {
namespace {

using fixtures::Entry;

// True when every element of before appears in after, in the same order.
bool KeepsInOrder(const std::vector<int>& before, const std::vector<int>& after) {
  auto at = after.begin();
  for (int r : before) {
    at = std::find(at, after.end(), r);
    if (at == after.end()) return false;
  }
  return true;
}

class LedgerCrashTest : public fixtures::DataDirTest {
 protected:
  // C1 (record 2) owns the chain 100 -> 200 -> 300 (records 2, 3, 4); C2 (record 3) owns 150
  // (record 5); C3 (record 4) has no ledger.
  void WriteFiles() {
    dir_.Write("ARCUSTS.RND", fixtures::CustomerFile({fixtures::Customer("C1", "C1", 2),
                                                      fixtures::Customer("C2", "C2", 5),
                                                      fixtures::Customer("C3", "C3", 0)}));
    dir_.Write("ARBKET.RND", fixtures::LedgerFile({Entry("C1", "C1", "100", kInvoice, "", 0, 3),
                                                   Entry("C1", "C1", "200", kInvoice, "", 0, 4),
                                                   Entry("C1", "C1", "300", kInvoice),
                                                   Entry("C2", "C2", "150", kInvoice)}));
  }
  // The chains of the three customers as record numbers; fails the test on a damaged chain.
  std::map<int, std::vector<int>> Chains() {
    lib::DataFile customers, ledger;
    customers.Open(customer::kFileName, customer::kRecordLength);
    OpenLedgerFile(ledger);
    std::map<int, std::vector<int>> chains;
    for (int c = 2; c <= 4; ++c) {
      auto chain = ReadLedgerChain(ledger, customer::LedgerHead(customers.Read(c)), true);
      EXPECT_TRUE(chain.ok()) << chain.error().detail;
      if (!chain.ok()) continue;
      std::string last;
      for (const ChainEntry& e : *chain) {
        EXPECT_LE(last, e.entry.InvoiceNumber());
        last = e.entry.InvoiceNumber();
        chains[c].push_back(e.record);
      }
    }
    return chains;
  }
  static bool Post(int customer_record, const std::string& invoice) {
    lib::DataFile customers, ledger;
    customers.Open(customer::kFileName, customer::kRecordLength);
    OpenLedgerFile(ledger);
    const std::string code = "C" + std::to_string(customer_record - 1);
    return PostLedgerRecord(customers, ledger, customer_record, customer_record,
                            Entry(code, code, invoice, kInvoice, "", 1.0), 'I')
        .ok();
  }
};

TEST_F(LedgerCrashTest, EveryWriteOfAnInsertionLeavesTheReachableRecordsReachable) {
  const struct {
    int customer_record;
    std::string invoice;
  } insertions[] = {{2, "50"}, {2, "250"}, {2, "400"}, {4, "10"}};
  for (const auto& insertion : insertions) {
    SCOPED_TRACE("insert " + insertion.invoice + " for record " +
                 std::to_string(insertion.customer_record));
    int writes = 0;
    for (int k = 1;; ++k) {
      ASSERT_LE(k, 10) << "the insertion never finished";
      WriteFiles();
      const auto before = Chains();
      const int status = fixtures::RunKilledAfterWrite(
          k, [&] { return Post(insertion.customer_record, insertion.invoice); });
      ASSERT_TRUE(status == fixtures::kChildKilled || status == fixtures::kChildDone) << status;
      const auto after = Chains();
      for (const auto& [c, chain] : before) {
        EXPECT_TRUE(KeepsInOrder(chain, after.at(c))) << "customer record " << c << ", k " << k;
      }
      // The files stay fit for the next posting, which finds its place among all of them.
      ASSERT_TRUE(Post(insertion.customer_record, "275"));
      const auto later = Chains();
      for (const auto& [c, chain] : after) EXPECT_TRUE(KeepsInOrder(chain, later.at(c)));
      if (status == fixtures::kChildDone) break;
      writes = k;
    }
    EXPECT_EQ(writes, 4);  // record, count, link, balance
  }
}

class GlCrashTest : public fixtures::DataDirTest {
 protected:
  void WriteFiles() {
    const fixtures::Chart chart = fixtures::MakeChart(
        {{"100000", " ", {{"01", "01", 1}}}, {"200000", " ", {{"01", "01", 2}}}}, 2);
    dir_.Write("GLINDEX.RND", chart.index);
    dir_.Write("GLACCTS.RND", chart.accounts);
    dir_.Write("GLBUDGET.RND", chart.budget);
    std::remove(dir_.File("GLBKET14.RND").c_str());
    ASSERT_TRUE(Batch({{"100000", 5.0}, {"200000", -5.0}}));
  }
  static bool Batch(const std::vector<std::pair<std::string, double>>& lines) {
    lib::DataFile index, accounts, budget, entries;
    OpenAccountIndexFile(index);
    OpenAccountFile(accounts);
    OpenAccountPeriodFile(budget);
    OpenGlEntryFile(entries, 14);
    budget.Lock();
    entries.Lock();
    GlBatch batch;
    batch.period = 14;
    batch.date = "930215";
    for (const auto& [account, amount] : lines) {
      GlBatchLine line;
      line.account = account;
      line.division = "01";
      line.profit_centre = "01";
      line.amount = amount;
      batch.lines.push_back(line);
    }
    const GlFiles files{index, lib::ReadIndexEntryCount(index), accounts, budget, entries};
    return WriteGlBatch(files, batch).ok();
  }
  std::map<int, std::vector<int>> Chains() {
    lib::DataFile budget, entries;
    OpenAccountPeriodFile(budget);
    OpenGlEntryFile(entries, 14);
    std::map<int, std::vector<int>> chains;
    for (int b = 1; b <= 2; ++b) {
      auto chain = ReadGlEntryChain(entries, AccountPeriodRecord(budget.Read(b)).FirstEntry(14));
      EXPECT_TRUE(chain.ok()) << chain.error().detail;
      if (chain.ok()) chains[b] = *chain;
    }
    return chains;
  }
};

TEST_F(GlCrashTest, EveryWriteOfABatchLeavesTheReachableEntriesReachable) {
  const std::vector<std::pair<std::string, double>> lines = {
      {"100000", 3.0}, {"100000", 4.0}, {"200000", -7.0}};
  int writes = 0;
  for (int k = 1;; ++k) {
    ASSERT_LE(k, 20) << "the batch never finished";
    WriteFiles();
    const auto before = Chains();
    const int status = fixtures::RunKilledAfterWrite(k, [&] { return Batch(lines); });
    ASSERT_TRUE(status == fixtures::kChildKilled || status == fixtures::kChildDone) << status;
    const auto after = Chains();
    for (const auto& [b, chain] : before) {
      EXPECT_TRUE(KeepsInOrder(chain, after.at(b))) << "budget record " << b << ", k " << k;
    }
    // A later batch links behind the true tail, also when the crash came between the tail's
    // link and the period record.
    ASSERT_TRUE(Batch({{"100000", 1.0}, {"200000", -1.0}}));
    const auto later = Chains();
    for (const auto& [b, chain] : after) {
      EXPECT_TRUE(KeepsInOrder(chain, later.at(b))) << "budget record " << b << ", k " << k;
      EXPECT_EQ(later.at(b).size(), chain.size() + 1);
    }
    if (status == fixtures::kChildDone) break;
    writes = k;
  }
  // The header, then per line the entry, the count, the tail's link and the period record.
  EXPECT_EQ(writes, 1 + 3 * 4);
}

}  // namespace
}  // namespace posting
