// The chart's files as LDGM writes them, read back through the posting programs' own look-ups and
// layouts; the starter chart and a G/L batch posted on it.
#include "suite/chart_files.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <unistd.h>

#include "lib/common.h"
#include "lib/spindex.h"
#include "platform/update_journal.h"
#include "posting/gl_files.h"
#include "suite/kestovan.h"
#include "suite/starter_chart.h"
#include "suite/suite_fixture.h"
#include "suite/torv_accounts.h"

namespace suite {
namespace {

using posting::AccountPeriodRecord;
using posting::AccountRecord;

// Shortens the test data. A change made without slots or kinds is a posting account that gets no
// GLBUDGET record, and the record number in each slot stays 0 because the writer assigns it.
ChartChange Change(std::string number, std::string description,
                   std::vector<std::pair<std::string, std::string>> slots = {},
                   std::string kind = " ", std::string balance = " ") {
  ChartChange change;
  change.number = std::move(number);
  change.description = std::move(description);
  change.kind = std::move(kind);
  change.balance_kind = std::move(balance);
  for (auto& [division, centre] : slots) change.new_slots.push_back({division, centre, 0});
  return change;
}

// The tests write through files_, while Find, Account and Balances open the files anew through the
// posting programs' openers. A check therefore sees what reached the disk in the layout the
// postings read, not what the writer's handles hold.
class ChartFilesTest : public suite_testing::SuiteProgramTest {
 protected:
  // The base class goes first, so nothing in its set-up can replace the block assigned here.
  void SetUp() override {
    SuiteProgramTest::SetUp();
    lib::Common() = HandedBlock();
  }
  // Undone in the reverse order of SetUp: the files are closed before the base class takes down
  // its part.
  void TearDown() override {
    files_.Close();
    SuiteProgramTest::TearDown();
  }
  // The GLACCTS record of an account as TRNP, CRCP and MCSH find it.
  int Find(std::string_view account) {
    lib::DataFile index, accounts;
    posting::OpenAccountIndexFile(index);
    posting::OpenAccountFile(accounts);
    // The entry count is read from the index header on each call, so a look-up after a write
    // searches the grown index. The result is 0 for an account that is not there.
    return posting::LookUpAccount(index, lib::ReadIndexEntryCount(index), accounts, account);
  }
  AccountRecord Account(int record) {
    lib::DataFile accounts;
    posting::OpenAccountFile(accounts);
    return AccountRecord(accounts.Read(record));
  }
  // Takes the number a slot holds in budget_record, not the number of a GLACCTS record.
  AccountPeriodRecord Balances(int record) {
    lib::DataFile budget;
    posting::OpenAccountPeriodFile(budget);
    return AccountPeriodRecord(budget.Read(record));
  }
  std::string Bytes(std::string_view name) { return dir_.Read(std::string(name) + ".RND"); }

  ChartFiles files_;
};

TEST_F(ChartFilesTest, AccountsAddedInAnyOrderAreFoundByThePostingsLookUp) {
  files_.Open(true);
  // The higher number comes first, so entries written in the order given would leave GLINDEX
  // unsorted.
  ASSERT_EQ(WriteChartChanges(files_, {Change("400000", "Sales", {{"01", "01"}}, " ", "I"),
                                       Change("100000", "Bank", {{"01", "01"}, {"02", "  "}})}),
            "");
  // Falls between the two entries already there: 400000 has to move from offset 16 to 24 before
  // 250000 can take its place.
  ASSERT_EQ(WriteChartChanges(files_, {Change("250000", "Heading", {}, "H")}), "");

  // GLINDEX: three entries in number order behind the count.
  const std::string index = Bytes("GLINDEX");
  // The header takes 8 bytes and each entry 8 more, the 6 characters of the key and a 2-byte
  // record number: 8 + 3 * 8 = 32.
  ASSERT_EQ(index.size(), 4u * 8u);
  // The count is stored low byte first. The length is given because the text holds a zero byte, at
  // which a plain literal would end.
  EXPECT_EQ(index.substr(0, 2), std::string("\x03\x00", 2));
  EXPECT_EQ(index.substr(8, 6), "100000");
  EXPECT_EQ(index.substr(16, 6), "250000");
  EXPECT_EQ(index.substr(24, 6), "400000");

  const int bank = Find("100000");
  const int sales = Find("400000");
  const int heading = Find("250000");
  ASSERT_GT(bank, 0);
  ASSERT_GT(sales, 0);
  ASSERT_GT(heading, 0);
  // A number lying between two entries must give 0, not the record of a neighbour.
  EXPECT_EQ(Find("300000"), 0);

  const AccountRecord s = Account(sales);
  EXPECT_EQ(s.AccountNumber(), "400000");
  // The record gives the description at its full width of 30, unlike ChartAccount, which drops
  // trailing blanks.
  EXPECT_EQ(s.Description(), lib::PadRight("Sales", 30));
  EXPECT_TRUE(s.IsPostingAccount());
  EXPECT_EQ(s.BalanceKind(), "I");
  EXPECT_FALSE(Account(heading).IsPostingAccount());

  // The slot the postings choose leads to a balance record of the account's key.
  const posting::SlotChoice choice = posting::ChooseAccountSlot(Account(bank), "02", "  ", false);
  // Has to hold before the slot is used, as the next read takes its record number from it.
  ASSERT_TRUE(choice.exact);
  const AccountPeriodRecord balances = Balances(choice.slot.budget_record);
  // The key is account, division and profit centre run together: 100000, 02 and two blanks.
  EXPECT_EQ(balances.Key(), "10000002  ");
  for (int p = 1; p <= posting::kPeriods; ++p) {
    EXPECT_EQ(balances.Balance(p), 0.0);
    EXPECT_EQ(balances.FirstEntry(p), 0);
    EXPECT_EQ(balances.LastEntry(p), 0);
  }
  // One slot for 400000, two for 100000 and none for the heading make three records.
  EXPECT_EQ(Bytes("GLBUDGET").size(), 3u * posting::kAccountPeriodRecordLength);
  // A slot not in use reads as record 0, which no GLBUDGET record has, since they count from 1.
  EXPECT_EQ(Account(heading).Slot(1).budget_record, 0);
}

TEST_F(ChartFilesTest, AChangeKeepsTheBytesItDoesNotOwnAndAddsOnlyNewSlots) {
  files_.Open(true);
  ASSERT_EQ(WriteChartChanges(files_, {Change("100000", "Bank", {{"01", "01"}})}), "");
  // Another module's flags and first slot area, and a posted balance.
  std::string accounts = Bytes("GLACCTS");
  // Both replacements keep the length, so all later bytes of the record stay where they were.
  accounts.replace(37, 3, "xyz");
  accounts.replace(41, 8, "pqRSTUVW");
  dir_.Write("GLACCTS.RND", accounts);
  std::string budget = Bytes("GLBUDGET");
  // The first 642 bytes are record 1, the balance record of the account's one slot.
  AccountPeriodRecord posted(lib::RecordView(budget.substr(0, 642)));
  posted.SetBalance(15, 250.0);
  posted.SetFirstEntry(15, 2);
  budget.replace(0, 642, posted.Record().bytes());
  dir_.Write("GLBUDGET.RND", budget);
  // Reopened so that the next update starts from the bytes just put on the disk and not from
  // anything the old handles may hold.
  files_.Close();
  files_.Open(true);

  // Slot 01/01 is there already and is skipped; 03/01 is new and gets GLBUDGET record 2.
  // Description and both kinds change in the same update.
  ASSERT_EQ(WriteChartChanges(files_, {Change("100000", "Bank, main", {{"01", "01"}, {"03", "01"}},
                                              "T", "I")}),
            "");
  const std::string after = Bytes("GLACCTS");
  ASSERT_EQ(after.size(), 253u);  // changed in place, never added again
  EXPECT_EQ(after.substr(37, 3), "xyz");
  EXPECT_EQ(after.substr(41, 8), "pqRSTUVW");
  const AccountRecord changed = Account(1);
  EXPECT_EQ(changed.Description(), lib::PadRight("Bank, main", 30));
  EXPECT_EQ(changed.AccountKind(), "T");
  EXPECT_EQ(changed.BalanceKind(), "I");
  EXPECT_EQ(changed.Slot(1).budget_record, 1);
  EXPECT_EQ(changed.Slot(2).division, "03");
  EXPECT_EQ(changed.Slot(2).budget_record, 2);
  EXPECT_EQ(Balances(1).Balance(15), 250.0);  // the slot it had keeps its balances
  EXPECT_EQ(Balances(1).FirstEntry(15), 2);
  EXPECT_EQ(Balances(2).Key(), "1000000301");
  // The account was in the chart, so the index gains no entry and its count stays 1.
  EXPECT_EQ(Bytes("GLINDEX").substr(0, 2), std::string("\x01\x00", 2));
}

TEST_F(ChartFilesTest, AnUpdateThatCannotBeWholeWritesNothing) {
  files_.Open(true);
  std::vector<std::pair<std::string, std::string>> slots;
  // Fills all 34 slots with divisions 11 to 44, so division 99 further down is a 35th slot and not
  // one to be skipped.
  for (int k = 1; k <= kMaxSlots; ++k) slots.push_back({std::to_string(10 + k), "01"});
  ASSERT_EQ(WriteChartChanges(files_, {Change("100000", "Bank", slots)}), "");
  const std::string index = Bytes("GLINDEX"), accounts = Bytes("GLACCTS"),
                    budget = Bytes("GLBUDGET");

  // A 35th slot, together with a new account: neither is written.
  EXPECT_EQ(WriteChartChanges(files_, {Change("200000", "Loan", {{"01", "01"}}),
                                       Change("100000", "Bank", {{"99", "01"}})}),
            "Account 100000 has all its 34 divisions.");
  // The change that cannot be made stands second in the list. Had the first been written before
  // the second was checked, account 200000 would show up in these bytes.
  EXPECT_EQ(Bytes("GLINDEX"), index);
  EXPECT_EQ(Bytes("GLACCTS"), accounts);
  EXPECT_EQ(Bytes("GLBUDGET"), budget);

  // An index entry naming a record GLACCTS does not hold.
  std::string damaged = index;
  // The first entry starts at offset 8 and its key takes 6 bytes, so offset 14 is the low byte of
  // its record number. The entry now names record 9 of a file that holds one.
  damaged[14] = 9;
  dir_.Write("GLINDEX.RND", damaged);
  // Asks for a reason of some kind, not for its wording.
  EXPECT_NE(WriteChartChanges(files_, {Change("200000", "Loan", {{"01", "01"}})}), "");
  EXPECT_EQ(Bytes("GLACCTS"), accounts);
  EXPECT_EQ(Bytes("GLBUDGET"), budget);
}

// Set in the child after the fork, so each round counts down its own copy and the parent's stays
// 0.
int g_steps_left = 0;
// _exit ends the process on the spot: no destructor runs and no buffer is flushed, so the files
// stay as a stopped station leaves them. Status 42 tells this end from 0 (written) and 3
// (refused).
void StopAtStep(platform::FileStep, const std::string&) {
  if (--g_steps_left == 0) _exit(42);
}

// A station stopped after any single step of adding an account in the middle of the index: the
// next station finds the chart as it was or with the account whole, never in between.
TEST_F(ChartFilesTest, AnAddStoppedAtAnyStepLeavesTheOldChartOrTheNew) {
  const std::vector<ChartChange> before = {Change("100000", "Bank", {{"01", "01"}}),
                                           Change("200000", "Loan", {{"01", "01"}}),
                                           Change("300000", "Capital", {{"01", "01"}})};
  bool finished = false;
  // Each round lets the child get one step further. The round in which it ends before its k-th
  // step shows that all steps have been tried; the bound of 200 ends the loop if that never
  // happens.
  for (int k = 1; !finished && k < 200; ++k) {
    SCOPED_TRACE(testing::Message() << "stopped after step " << k);
    // Each round builds the old chart from nothing, so an account added in one round cannot be
    // found in the next.
    for (const char* name : {"GLINDEX.RND", "GLACCTS.RND", "GLBUDGET.RND"}) {
      std::filesystem::remove(dir_.path() / name);
    }
    files_.Open(true);
    ASSERT_EQ(WriteChartChanges(files_, before), "");
    files_.Close();
    // files_ is closed before the fork, so parent and child share no open chart file.
    const pid_t pid = fork();
    if (pid == 0) {
      // Counter and hook are set before the child opens its files, so steps taken in opening them
      // count too.
      g_steps_left = k;
      platform::SetFileStepHook(StopAtStep);
      ChartFiles files;
      files.Open(true);
      const bool ok = WriteChartChanges(files, {Change("150000", "Petty cash", {{"02", "01"}})})
                          .empty();
      // The child must not return into the test, or it would run the rest of the loop and report
      // results a second time.
      _exit(ok ? 0 : 3);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    // A refusal would leave the old chart in place and pass the checks below, so it is ruled out
    // here.
    ASSERT_NE(WEXITSTATUS(status), 3);
    finished = WEXITSTATUS(status) == 0;

    files_.Open(false);
    const std::vector<ChartEntry> entries = ReadChartIndex(files_);
    const int added = FindChartAccount(files_, "150000");
    // Index and look-up have to agree: three entries when 150000 is not found, four when it is.
    ASSERT_EQ(entries.size(), added == 0 ? 3u : 4u);
    if (finished) {
      EXPECT_GT(added, 0);
    }
    for (const char* number : {"100000", "200000", "300000"}) {
      EXPECT_GT(FindChartAccount(files_, number), 0) << number;
    }
    // Entries are moved by copying, so a move cut short can leave one twice, such as 200000 in two
    // places. Strictly rising keys exclude that as well as a wrong order.
    for (size_t i = 1; i < entries.size(); ++i) EXPECT_LT(entries[i - 1].key, entries[i].key);
    if (added > 0) {
      const ChartAccount account = ReadChartAccount(files_, added);
      ASSERT_EQ(account.slots.size(), 1u);
      // The new account's slot must lead to a record that exists and carries its key: 150000, 02,
      // 01.
      EXPECT_EQ(Balances(account.slots[0].budget_record).Key(), "1500000201");
    } else {
      // With the old chart nothing may be left over at the end of the data files either, so both
      // hold exactly three records.
      EXPECT_EQ(Bytes("GLACCTS").size(), 3u * posting::kAccountRecordLength);
      EXPECT_EQ(Bytes("GLBUDGET").size(), 3u * posting::kAccountPeriodRecordLength);
    }
    files_.Close();
  }
  // Fails when the loop ran into its bound, as the later steps would then be untested.
  EXPECT_TRUE(finished);
}

TEST(ChartTexts, AccountNumbersAndSlotCodes) {
  EXPECT_TRUE(IsAccountNumber("100000", 6));
  EXPECT_TRUE(IsAccountNumber("0100", 4));
  EXPECT_FALSE(IsAccountNumber("000000", 6));
  EXPECT_FALSE(IsAccountNumber("10000", 6));
  EXPECT_FALSE(IsAccountNumber("1000A0", 6));
  // Seven digits are refused even when seven are asked for, because a GLINDEX key holds six
  // characters.
  EXPECT_FALSE(IsAccountNumber("1000000", 7));
  EXPECT_TRUE(IsSlotCode("01"));
  EXPECT_TRUE(IsSlotCode("  "));
  EXPECT_TRUE(IsSlotCode("A9"));
  EXPECT_FALSE(IsSlotCode("a9"));
  EXPECT_FALSE(IsSlotCode("1"));
  // A code is either two characters or two blanks; one of each is refused.
  EXPECT_FALSE(IsSlotCode("1 "));
}

TEST(StarterChart, NumbersFollowTheAccountDigits) {
  // The numbers keep their leading digits: 100000 becomes 1000 with four digits, and 790000
  // becomes 79 with two.
  EXPECT_EQ(StarterChartChanges("U", 6, "  ", "  ").front().number, "100000");
  EXPECT_EQ(StarterChartChanges("U", 4, "  ", "  ").front().number, "1000");
  EXPECT_EQ(StarterChartChanges("U", 2, "  ", "  ").back().number, "79");
  EXPECT_TRUE(StarterChartFits(2));
  // With one digit, accounts such as 100000 and 120000 would both become 1.
  EXPECT_FALSE(StarterChartFits(1));
  EXPECT_EQ(StarterChartChanges("C", 6, "01", "02")[3].description, "PST payable");
}

// A new installation that takes the starter chart, then an invoice's G/L batch as TRNP writes
// it: the special accounts and every line's account and slot are found, and the batch balances.
TEST_F(ChartFilesTest, ANewInstallationWithTheStarterChartTakesAFullPosting) {
  auto settings = lib::SuiteSettings::Parse("data.drive = K\ndata.directory = DATA\n");
  ASSERT_TRUE(settings.ok());
  KestovanSides sides;
  // Login and date are fixed here, so the result depends neither on the user nor on the day the
  // test runs.
  sides.login = [] { return std::optional<std::string>("anna"); };
  sides.today = [] { return CalendarDate{2025, 3, 15}; };
  // Has to exist beforehand, as KestovanMain refuses a data directory that is not there.
  std::filesystem::create_directories(dir_.path() / "DATA");
  // The y accepts the starter chart and the blank answers the closing message.
  Keys({"y", " "});
  Run(
      "KESTOVAN", [&] { KestovanMain(*settings, "kestovan.conf", sides); }, std::nullopt);
  ASSERT_EQ(LastStart()->target, "MENU");
  EXPECT_NE(Row(13).find("Starter chart: 11 accounts"), std::string::npos);
  lib::Common() = CarriedBlock();
  EXPECT_NE(WriteStarterChart("U", 6, "  ", "  "), "");  // only on an empty chart
  // The next start asks nothing more.
  Run(
      "KESTOVAN", [&] { KestovanMain(*settings, "kestovan.conf", sides); }, std::nullopt);
  // The second start was given no keys, so it must have come through without a question.
  EXPECT_TRUE(KeysUsedUp());
  lib::Common() = CarriedBlock();

  lib::DataFile special;
  posting::OpenSpecialAccountFile(special);
  using posting::SpecialAccount;
  const auto account = [&](SpecialAccount which) {
    // A missing special account shows as "none" in the failed comparison.
    return posting::ReadSpecialAccount(special, which).value_or("none");
  };
  EXPECT_EQ(account(SpecialAccount::kBankAccount1), "100000");
  EXPECT_EQ(account(SpecialAccount::kReceivableAccount), "120000");
  EXPECT_EQ(account(SpecialAccount::kDiscountAccount), "450000");
  EXPECT_EQ(account(SpecialAccount::kTax1Account), "230000");
  EXPECT_EQ(account(SpecialAccount::kTax2Account), "240000");
  EXPECT_EQ(account(SpecialAccount::kFinanceChargeAccount), "410000");
  EXPECT_EQ(account(SpecialAccount::kOtherChargesAccount), "420000");
  EXPECT_EQ(account(SpecialAccount::kExchangeAccount), "790000");
  EXPECT_EQ(account(SpecialAccount::kDepositAccount), "210000");
  const std::vector<posting::ReservedAccountPair> pairs = posting::ReadReservedAccountPairs(special);
  ASSERT_EQ(pairs.size(), 1u);
  EXPECT_EQ(pairs[0].first_account, "400000");
  EXPECT_EQ(pairs[0].second_account, "500000");
  for (const ChartChange& c : StarterChartChanges("U", 6, "  ", "  ")) {
    const int record = Find(c.number);
    ASSERT_GT(record, 0) << c.number;
    EXPECT_TRUE(Account(record).IsPostingAccount());
    // The chart was made with blank division and profit centre, so exactly that slot must be
    // found, not a substitute.
    EXPECT_TRUE(posting::ChooseAccountSlot(Account(record), "  ", "  ", false).exact);
  }

  lib::DataFile index, accounts, budget, entries;
  posting::OpenAccountIndexFile(index);
  posting::OpenAccountFile(accounts);
  posting::OpenAccountPeriodFile(budget);
  posting::OpenGlEntryFile(entries, 15);
  posting::GlBatch batch;
  batch.period = 15;
  batch.journal = posting::GlJournal::kSales;
  batch.date = "250315";
  batch.currency = "U";
  batch.reference = "C1    C1    ";
  batch.transaction_type = 1;
  const auto line = [](std::string number, double amount) {
    posting::GlBatchLine l;
    l.account = std::move(number);
    l.division = "  ";
    l.profit_centre = "  ";
    l.amount = amount;
    l.description = "C1 Invoice 1001.";
    return l;
  };
  // The amounts add up to zero, -100 - 13 + 113. They are whole numbers, which a double holds
  // exactly, so the sum can be compared with 0.0.
  batch.lines = {line("400000", -100), line("230000", -13), line("120000", 113)};
  // GLBUDGET is locked first, as it heads the global lock order, and released last.
  budget.Lock();
  entries.Lock();
  const auto result = posting::WriteGlBatch(
      {index, lib::ReadIndexEntryCount(index), accounts, budget, entries}, batch);
  entries.Unlock();
  budget.Unlock();
  ASSERT_TRUE(result.ok());
  // A line whose account or slot was not found would be missing from the entries and the balances.
  EXPECT_EQ(result->skipped, 0);
  EXPECT_EQ(result->entries.size(), 3u);
  EXPECT_EQ(result->sum, 0.0);
  const AccountRecord sales = Account(Find("400000"));
  EXPECT_EQ(Balances(sales.Slot(1).budget_record).Balance(15), -100.0);
  EXPECT_EQ(Balances(sales.Slot(1).budget_record).Balance(25), 0.0);  // "I": the year only
  const AccountRecord receivable = Account(Find("120000"));
  // Not an "I" account: the amount posted in period 15 is carried through to period 36, the last
  // of the three years.
  EXPECT_EQ(Balances(receivable.Slot(1).budget_record).Balance(36), 113.0);
}

}  // namespace
}  // namespace suite
