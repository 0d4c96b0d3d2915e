/*
 * Posts small batches to the general ledger files of a scratch data directory and checks both the
 * returned result and the bytes left on disk. The fixture lays down an index, accounts and budget
 * records, and its helpers build a batch, open the entry file of the batch's period and post under
 * locks. Entries are then followed from the budget record, which holds a period's balance with its
 * first and last entry, into the entry file. The last test needs no files: it lists division and
 * centre codes from an account record in memory.
 */
#include "posting/gl_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lib/counted_file.h"
#include "lib/spindex.h"
#include "posting/data_dir_fixture.h"
#include "posting/posting_fixture.h"

namespace posting {
namespace {

class GlFilesTest : public fixtures::DataDirTest {
 protected:
  void SetUp() override {
    DataDirTest::SetUp();
    // Each slot is division, centre and budget record number, and the closing 5 is the number of
    // budget records. Account records start at 2, budget records at 1, so account 100000 is
    // account record 2 but budget record 1.
    const fixtures::Chart chart = fixtures::MakeChart(
        {{"100000", " ", {{"01", "01", 1}}},
         {"200000", "I", {{"01", "01", 2}}},
         {"300000", " ", {{"  ", "  ", 7}, {"01", "01", 3}, {"03", "02", 4}}},
         {"400000", " ", {{"09", "09", 9}}}},  // budget record 9 is beyond GLBUDGET
        5);
    dir_.Write("GLINDEX.RND", chart.index);
    dir_.Write("GLACCTS.RND", chart.accounts);
    dir_.Write("GLBUDGET.RND", chart.budget);
    OpenAccountIndexFile(index_);
    OpenAccountFile(accounts_);
    OpenAccountPeriodFile(budget_);
  }
  platform::Result<GlBatchResult> Write(const GlBatch& batch) {
    // Each period has its own entry file, so the file is opened anew for the batch's period before
    // the locks are taken.
    OpenGlEntryFile(entries_, batch.period);
    budget_.Lock();
    entries_.Lock();
    const GlFiles files{index_, lib::ReadIndexEntryCount(index_), accounts_, budget_, entries_};
    auto result = WriteGlBatch(files, batch);
    entries_.Unlock();
    budget_.Unlock();
    return result;
  }
  // The default slot 01/01 exists in accounts 100000, 200000 and 300000, so a test names a
  // division and centre only when it wants another slot or none.
  static GlBatchLine Line(std::string account, double amount, std::string division = "01",
                          std::string centre = "01") {
    GlBatchLine line;
    line.account = std::move(account);
    line.division = std::move(division);
    line.profit_centre = std::move(centre);
    line.amount = amount;
    line.description = "Receipt C1";
    line.aux_text = "000000";
    return line;
  }
  static GlBatch Receipt(int period, std::vector<GlBatchLine> lines) {
    GlBatch batch;
    batch.period = period;
    batch.journal = GlJournal::kCash;
    batch.date = "930215";
    batch.currency = "C";
    batch.reference = "S1    C1    ";
    batch.transaction_type = 2;
    batch.cheque_number = "4711";
    batch.fallback_slot = true;
    batch.lines = std::move(lines);
    return batch;
  }
  AccountPeriodRecord Budget(int record) { return AccountPeriodRecord(budget_.Read(record)); }

  lib::DataFile index_, accounts_, budget_, entries_;
};

TEST_F(GlFilesTest, AccountLookUpGoesThroughTheSortedIndex) {
  const int count = lib::ReadIndexEntryCount(index_);
  EXPECT_EQ(LookUpAccount(index_, count, accounts_, "100000"), 2);
  EXPECT_EQ(LookUpAccount(index_, count, accounts_, "300000"), 4);
  EXPECT_EQ(LookUpAccount(index_, count, accounts_, "250000"), 0);
  // With a count of 0 no index entry may be looked at, so even an account that is in the index is
  // not found.
  EXPECT_EQ(LookUpAccount(index_, 0, accounts_, "100000"), 0);
}

TEST_F(GlFilesTest, FirstBatchOfAPeriodCreatesItsFileAndWritesGoldenBytes) {
  GlBatchLine debit = Line("100000", 113.0);
  // The discount is stored with its sign turned, 2.5 as -2.5, while the credit of -1.25 keeps its
  // sign.
  debit.discount = 2.5;
  debit.credit = -1.25;
  debit.invoice_number = "1234";
  debit.aux_amount = 50.0;
  auto result = Write(Receipt(14, {debit, Line("300000", -113.0)}));
  ASSERT_TRUE(result.ok()) << result.error().detail;
  EXPECT_TRUE(result->written);
  EXPECT_DOUBLE_EQ(result->sum, 0.0);
  // Record 1 is the batch header, so the first two entries are records 2 and 3 and the file is
  // three records long.
  EXPECT_EQ(result->entries, (std::vector<int>{2, 3}));

  const std::string file = dir_.Read("GLBKET14.RND");
  ASSERT_EQ(file.size(), 3u * kGlEntryRecordLength);
  lib::RecordView header(static_cast<size_t>(kGlEntryRecordLength));
  // Two entries were written. The counters are four-byte singles from position 3 on, so counter 1
  // is at 3 and counter 4 at 15; a cash batch raises both.
  header.SetInt16(1, 2);
  header.SetSingle(3, 1.0f);
  header.SetSingle(15, 1.0f);
  header.SetText(31, 122, "");
  EXPECT_EQ(file.substr(0, kGlEntryRecordLength), header.bytes());

  lib::RecordView entry(static_cast<size_t>(kGlEntryRecordLength));
  // Account, division and centre run together as the ten-byte key, followed by the currency and,
  // at the end, the batch date.
  entry.SetBytes(1, "1000000101C AR930215");
  entry.SetSingle(21, 1.0f);
  entry.SetDouble(25, 113.0);
  entry.SetText(33, 30, "Receipt C1");
  entry.SetBytes(63, "S1    C1    CJ");
  entry.SetSingle(77, 1.0f);
  // Invoice and cheque number are each right-justified in six bytes.
  entry.SetBytes(81, "  1234  4711");
  entry.SetInt16(93, 2);
  entry.SetDouble(95, -2.5);
  entry.SetBytes(103, "000000");
  entry.SetDouble(109, 50.0);
  entry.SetDouble(117, -1.25);
  entry.SetText(141, 10, "");
  entry.SetInt16(151, 0);
  EXPECT_EQ(file.substr(kGlEntryRecordLength, kGlEntryRecordLength), entry.bytes());

  // The period record: its key, reserved bytes and the 8 reserved bytes of each later area kept.
  const std::string budget = dir_.Read("GLBUDGET.RND").substr(0, kAccountPeriodRecordLength);
  // Starting from an untouched budget record makes the comparison cover every byte the posting
  // must leave alone.
  lib::RecordView want(fixtures::MakeChart({}, 1).budget);
  for (int p = 14; p <= 36; ++p) want.SetDouble(AccountPeriodRecord::BalancePos(p), 113.0);
  // The first and last entry numbers follow the eight-byte balance of their period. Both are 2
  // because this account got a single entry, and later periods get the balance but no entry
  // numbers.
  want.SetInt16(AccountPeriodRecord::BalancePos(14) + 8, 2);
  want.SetInt16(AccountPeriodRecord::BalancePos(14) + 10, 2);
  EXPECT_EQ(budget, want.bytes());
}

TEST_F(GlFilesTest, SecondEntryOfAKeyIsChainedBehindTheFirstAcrossBatches) {
  ASSERT_TRUE(Write(Receipt(14, {Line("100000", 10.0), Line("100000", 5.0)})).ok());
  ASSERT_TRUE(Write(Receipt(14, {Line("100000", 1.0)})).ok());
  const AccountPeriodRecord b = Budget(1);
  EXPECT_EQ(b.FirstEntry(14), 2);
  EXPECT_EQ(b.LastEntry(14), 4);
  auto chain = ReadGlEntryChain(entries_, b.FirstEntry(14));
  ASSERT_TRUE(chain.ok());
  // The first batch wrote records 2 and 3, the second record 4. The new entry is linked behind the
  // last one, so the chain keeps posting order.
  EXPECT_EQ(*chain, (std::vector<int>{2, 3, 4}));
  EXPECT_DOUBLE_EQ(b.Balance(14), 16.0);
  EXPECT_DOUBLE_EQ(b.Balance(13), 0.0);
  const GlBatchHeader header(entries_.Read(1));
  // Counters rise once per batch, not per line: three lines in two batches give 2, and the entry
  // of the second batch carries that number.
  EXPECT_EQ(header.Counter(1), 2.0f);
  EXPECT_EQ(header.Counter(4), 2.0f);
  EXPECT_EQ(GlEntryRecord(entries_.Read(4)).EntryNumber(), 2.0f);
}

TEST_F(GlFilesTest, BalancesCarryToTheYearEndOrToPeriod36) {
  ASSERT_TRUE(Write(Receipt(5, {Line("200000", 7.0)})).ok());
  ASSERT_TRUE(Write(Receipt(14, {Line("100000", 3.0)})).ok());
  const AccountPeriodRecord year_end = Budget(2);
  for (int p = 1; p <= 36; ++p) {
    // Account 200000 is of type "I", so an amount posted in period 5 is carried to period 12 and
    // stops there. The blank type of account 100000 carries it on to 36.
    EXPECT_DOUBLE_EQ(year_end.Balance(p), p >= 5 && p <= 12 ? 7.0 : 0.0) << p;
  }
  const AccountPeriodRecord run_on = Budget(1);
  for (int p = 1; p <= 36; ++p) EXPECT_DOUBLE_EQ(run_on.Balance(p), p >= 14 ? 3.0 : 0.0) << p;
  // Years are blocks of twelve periods: 13 to 24 is the second and 25 to 36 the third.
  EXPECT_EQ(LastCarriedPeriod(13, "I"), 24);
  EXPECT_EQ(LastCarriedPeriod(36, "I"), 36);
}

TEST_F(GlFilesTest, FallbackSlotTakesTheLinesProfitCentreAndMarksTheDescription) {
  // Account 300000 has no slot 01/02. The fallback finds slot 03/02, which shares centre 02, and
  // posts to its budget record 4; the slot asked for is kept as *0102* in the last six of the
  // description's 30 characters.
  auto result = Write(Receipt(14, {Line("300000", 20.0, "01", "02")}));
  ASSERT_TRUE(result.ok());
  const GlEntryRecord entry(entries_.Read(2));
  EXPECT_EQ(entry.AccountKey(), "3000000302");
  EXPECT_EQ(entry.Description(), "Receipt C1              *0102*");
  EXPECT_DOUBLE_EQ(Budget(4).Balance(14), 20.0);

  // The transaction posting has no fallback: the line is skipped.
  GlBatch sales = Receipt(14, {Line("300000", 20.0, "01", "02")});
  sales.fallback_slot = false;
  sales.journal = GlJournal::kSales;
  auto skipped = Write(sales);
  ASSERT_TRUE(skipped.ok());
  EXPECT_FALSE(skipped->written);
  EXPECT_EQ(skipped->skipped, 1);
  EXPECT_EQ(GlBatchHeader(entries_.Read(1)).Counter(3), 1.0f);  // the journal number is used up
}

TEST_F(GlFilesTest, SkippedLinesWriteNoEntry) {
  auto result =
      Write(Receipt(14, {Line("100000", 0.004), Line("250000", 9.0), Line("100000", 2.0)}));
  ASSERT_TRUE(result.ok());
  EXPECT_EQ(result->skipped, 2);
  EXPECT_EQ(result->entries, (std::vector<int>{2}));
  EXPECT_DOUBLE_EQ(result->sum, 2.0);
}

TEST_F(GlFilesTest, ABudgetRecordBeyondTheFileRefusesTheWholeBatchBeforeAnyWrite) {
  const std::string budget_before = dir_.Read("GLBUDGET.RND");
  // The first line is good by itself and comes first, so a check made line by line while writing
  // would already have left an entry and a changed balance.
  auto result = Write(Receipt(14, {Line("100000", 5.0), Line("400000", -5.0, "09", "09")}));
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(dir_.Read("GLBKET14.RND"), "");
  EXPECT_EQ(dir_.Read("GLBUDGET.RND"), budget_before);
}

TEST_F(GlFilesTest, ABatchForAnotherPeriodsFileIsRefused) {
  // The helper would open the file of the batch's own period, so the mismatch of 13 and 14 has to
  // be set up by hand.
  OpenGlEntryFile(entries_, 13);
  budget_.Lock();
  entries_.Lock();
  const GlFiles files{index_, lib::ReadIndexEntryCount(index_), accounts_, budget_, entries_};
  EXPECT_FALSE(WriteGlBatch(files, Receipt(14, {Line("100000", 5.0)})).ok());
  EXPECT_EQ(GlEntryFileName(0), "");
  EXPECT_EQ(GlEntryFileName(7), "GLBKET07");
}

TEST_F(GlFilesTest, LedgerRecordsAreStampedWithTheBatchNumberKeepingTheirTag) {
  dir_.Write("ARBKET.RND", fixtures::LedgerFile({fixtures::Entry("C1", "C1", "100", 2)}));
  lib::DataFile ledger;
  OpenLedgerFile(ledger);
  GlBatch batch = Receipt(14, {Line("100000", 5.0)});
  // The batch only points to the ledger file, which must stay open until the posting is done.
  batch.ledger = &ledger;
  batch.ledger_records = {2};
  ASSERT_TRUE(Write(batch).ok());
  const LedgerRecord stamped(ledger.Read(2));
  EXPECT_EQ(stamped.PostingNumber(), 1.0f);
  EXPECT_EQ(stamped.SourceTag(), "TRNS");
}

TEST_F(GlFilesTest, SpecialAccountsCountOnlyWhenSetUp) {
  std::string file(static_cast<size_t>(kSpecialAccountRecordLength) * 51, ' ');
  lib::RecordView header(file.substr(0, kSpecialAccountRecordLength));
  // Pairs start at record 50 and the file ends at 51, so a third pair would lie past the end;
  // reading stops at the file's end whatever the header says.
  header.SetInt16(1, 3);  // three pairs, but the file holds two
  file.replace(0, kSpecialAccountRecordLength, header.bytes());
  auto put = [&](int record, std::string_view bytes) {
    file.replace(static_cast<size_t>((record - 1) * kSpecialAccountRecordLength), bytes.size(),
                 bytes);
  };
  // An account counts only with "@" in front and a number behind it: record 8 lacks the mark and
  // record 9 the number.
  put(7, "@120000");
  put(8, "X130000");
  put(9, "@      ");
  put(50, "   400000410000");
  put(51, "   500000510000");
  dir_.Write("GLSPACCT.RND", file);
  lib::DataFile special;
  OpenSpecialAccountFile(special);
  EXPECT_EQ(ReadSpecialAccount(special, SpecialAccount::kReceivableAccount), "120000");
  EXPECT_EQ(ReadSpecialAccount(special, SpecialAccount::kDiscountAccount), std::nullopt);
  EXPECT_EQ(ReadSpecialAccount(special, SpecialAccount::kTax1Account), std::nullopt);
  const auto pairs = ReadReservedAccountPairs(special);
  ASSERT_EQ(pairs.size(), 2u);
  EXPECT_EQ(pairs[1].first_account, "500000");
  EXPECT_EQ(pairs[1].second_account, "510000");
}

TEST_F(GlFilesTest, ZeroDiscountAndCreditAreStoredAsPositiveZero) {
  GlBatchLine debit = Line("100000", 10.0);  // discount 0 and credit 0, stored negated
  // Negative zero equals zero in a comparison but has its sign bit set, so only the stored bytes
  // can show the difference.
  debit.credit = -0.0;
  auto result = Write(Receipt(14, {debit, Line("300000", -10.0)}));
  ASSERT_TRUE(result.ok()) << result.error().detail;
  const std::string file = dir_.Read("GLBKET14.RND");
  const lib::RecordView entry(file.substr(kGlEntryRecordLength, kGlEntryRecordLength));
  EXPECT_EQ(entry.Bytes(GlEntryRecord::kDiscountPos, 8), std::string(8, '\0'));
  EXPECT_EQ(entry.Bytes(GlEntryRecord::kCreditPos, 8), std::string(8, '\0'));
}

// The balance changes by the amount alone: the sum is rounded, not the stored balance first.
TEST_F(GlFilesTest, PeriodBalanceIsTheStoredBalancePlusTheAmountRounded) {
  std::string budget = dir_.Read("GLBUDGET.RND");
  lib::RecordView first(budget.substr(0, kAccountPeriodRecordLength));
  // Both -0.125 and 0.875 are exact in binary, so the halves are true ties and the two orders of
  // rounding really give different cents. Every period to 36 is set because the amount is carried
  // into each.
  for (int p = 14; p <= 36; ++p) first.SetDouble(AccountPeriodRecord::BalancePos(p), -0.125);
  budget.replace(0, kAccountPeriodRecordLength, first.bytes());
  dir_.Write("GLBUDGET.RND", budget);
  auto result = Write(Receipt(14, {Line("100000", 1.0), Line("300000", -1.0)}));
  ASSERT_TRUE(result.ok()) << result.error().detail;
  // -0.125 + 1.00 = 0.875, which rounds to 0.88; rounding -0.125 first would give 0.87.
  EXPECT_DOUBLE_EQ(Budget(1).StoredBalance(14), 0.88);
  EXPECT_DOUBLE_EQ(Budget(1).StoredBalance(36), 0.88);
}

// The division and profit-centre questions of CRCP and MCSH offer these lists.
TEST(AccountSlotLists, DistinctCodesOfSlotsInUseInSlotOrder) {
  AccountRecord account;
  account.SetSlot(1, "02", "01", 1);
  account.SetSlot(2, "01", "05", 2);
  account.SetSlot(3, "02", "01", 3);  // the same pair again
  // Budget record 0 marks a slot as unused, so division 03 appears in no list although its codes
  // are filled in.
  account.SetSlot(4, "03", "09", 0);  // not in use
  account.SetSlot(5, "01", "07", 5);
  account.SetSlot(6, "02", "03", 6);
  // Codes keep the order of their first slot and are not sorted: 02 from slot 1 comes before 01
  // from slot 2, and its repeats in slots 3 and 6 add nothing.
  EXPECT_EQ(SlotDivisions(account), (std::vector<std::string>{"02", "01"}));
  EXPECT_EQ(SlotCentres(account, "02"), (std::vector<std::string>{"01", "03"}));
  EXPECT_EQ(SlotCentres(account, "01"), (std::vector<std::string>{"05", "07"}));
  EXPECT_TRUE(SlotCentres(account, "03").empty());
  EXPECT_TRUE(SlotDivisions(AccountRecord()).empty());
}

}  // namespace
}  // namespace posting
