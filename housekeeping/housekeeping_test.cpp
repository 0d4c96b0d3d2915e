// The housekeeping file work over fixture data directories: the bytes each utility leaves.
#include <gtest/gtest.h>

#include <filesystem>

#include "customers/customer_fixture.h"
#include "customers/order_files_fixture.h"
#include "housekeeping/code_change.h"
#include "housekeeping/code_positions.h"
#include "housekeeping/paid_invoices.h"
#include "housekeeping/remove_deleted.h"
#include "housekeeping/tax_rates.h"
#include "housekeeping/zero_amounts.h"
#include "lib/sysparam_fixture.h"
#include "posting/data_dir_fixture.h"
#include "posting/posting_fixture.h"

namespace housekeeping {
namespace {

namespace cfx = customers::fixtures;
namespace pfx = posting::fixtures;
using customers::CustomerRecord;

// Shared ground for the tests below, which write small data files, run one utility on them and
// compare the bytes left behind. The helpers cut one record out of a whole file read as a string.
class HousekeepingTest : public pfx::DataDirTest {
 protected:
  // Record numbers count from 1 and a customer record is 350 bytes, so record 2 starts at offset
  // 350.
  CustomerRecord CustomerAt(const std::string& bytes, int record) {
    return CustomerRecord(
        lib::RecordView(bytes.substr(static_cast<size_t>(record - 1) * 350, 350)));
  }
  // An index entry is 8 bytes: the six-character code, then the customer's record number as a
  // 16-bit integer.
  std::string EntryAt(const std::string& bytes, int record) {
    return bytes.substr(static_cast<size_t>(record - 1) * 8, 8);
  }
  std::array<lib::FiscalYearRecord, 3> NoYears() { return {}; }
};

// ---- remove deleted customers -------------------------------------------------------------

class RemoveDeletedTest : public HousekeepingTest {
 protected:
  // Records are added out of code order and cover the cases of the run: a deleted customer, a
  // ship-to known only to the overflow file, and a ship-to whose bill-to GONE does not exist. The
  // numbers at the right are the record numbers the index entries rely on.
  void SetUp() override {
    HousekeepingTest::SetUp();
    cfx::CustomerFileBuilder file;
    customers::CustomerFileHeader header = customers::FirstRunCustomerFileHeader("GST1234567");
    file.Header(header);
    const int acme = file.Add(cfx::BillTo("ACME  ", "Acme Tools"));    // 2
    const int zed = file.Add(cfx::ShipTo("ZED01 ", "ACME  ", "Zed"));  // 3
    CustomerRecord gone = cfx::BillTo("DEL   ", "Deleted one");
    gone.MarkDeleted();
    const int del = file.Add(gone);                                          // 4
    const int acme01 = file.Add(cfx::ShipTo("ACME01", "ACME  ", "Acme 1"));  // 5 (overflow)
    const int orphan = file.Add(cfx::ShipTo("ORPH01", "GONE  ", "Orphan"));  // 6
    file.Link(acme, zed);  // the old chain, with the overflow ship-to not yet in it
    // A leftover value that the run must clear; the first test expects 0 in each kept record.
    file.At(zed).SetShipToTail(7);
    WriteFile("ARCUSTS", file.Bytes());
    WriteFile("ARINDEX", cfx::CustomerIndexBuilder()
                             .Entry("ACME  ", acme)
                             .Entry("DEL   ", del)
                             .DeletedIndexEntry("OLD   ", 9)
                             .Entry("ORPH01", orphan)
                             .Entry("ZED01 ", zed)
                             .HeaderTail("ABCDEF")
                             .Bytes());
    WriteFile("AROVER",
              cfx::CustomerIndexBuilder().Entry("ACME01", acme01).DeletedOverflowEntry(4).Bytes());
    files_.OpenAll();
  }
  void TearDown() override {
    files_.CloseAll();
    HousekeepingTest::TearDown();
  }
  MasterFiles files_;
};

// Old records 2, 5, 6 and 3 become 2, 3, 4 and 5: the order is that of the codes, and deleted
// record 4 is gone. The result, 4, is the number of customers kept.
TEST_F(RemoveDeletedTest, KeptCustomersInCodeOrderWithNewChainsAndEmptyOverflow) {
  EXPECT_EQ(RemoveDeletedCustomerRecords(files_), 4);
  const std::string index = ReadFile("ARINDEX");
  ASSERT_EQ(index.size(), 5u * 8);
  EXPECT_EQ(lib::LoadInt16(index.data()), 4);
  EXPECT_EQ(index.substr(2, 6), "ABCDEF");
  const char* codes[] = {"ACME  ", "ACME01", "ORPH01", "ZED01 "};
  for (int k = 0; k < 4; ++k) {
    const std::string e = EntryAt(index, k + 2);
    EXPECT_EQ(e.substr(0, 6), codes[k]);
    // Index and customer file are in the same order, so the entry in record n points at customer
    // record n.
    EXPECT_EQ(lib::LoadInt16(e.data() + 6), k + 2);
  }
  const std::string cust = ReadFile("ARCUSTS");
  ASSERT_EQ(cust.size(), 5u * 350);
  customers::CustomerFileHeader header(lib::RecordView(cust.substr(0, 350)));
  EXPECT_EQ(header.RecordCount(), 4);
  EXPECT_EQ(header.CustomerCount(), 4);
  EXPECT_EQ(header.TaxRegistrationNumber(), "GST1234567");
  // ACME -> ACME01 -> ZED01 -> end; the orphan is in no chain; no work link left.
  EXPECT_EQ(CustomerAt(cust, 2).NextShipTo(), 3);
  EXPECT_EQ(CustomerAt(cust, 3).NextShipTo(), 5);
  EXPECT_EQ(CustomerAt(cust, 5).NextShipTo(), 0);
  EXPECT_EQ(CustomerAt(cust, 4).NextShipTo(), 0);
  for (int r = 2; r <= 5; ++r) {
    EXPECT_EQ(CustomerAt(cust, r).CustomerCode(), codes[r - 2]);
    EXPECT_EQ(CustomerAt(cust, r).ShipToTail(), 0);
  }
  EXPECT_EQ(ReadFile("AROVER").size(), 0u);
  // The open MasterFiles must describe the new files as well, not only the disk.
  EXPECT_EQ(files_.index_count, 4);
  EXPECT_TRUE(files_.overflow_list.empty());
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "ARCUSTS.NEW"));
}

// With nothing deleted, the overflow empty and the codes already in order, the rewrite must
// reproduce both files byte for byte.
TEST_F(RemoveDeletedTest, ASecondRunChangesNothing) {
  RemoveDeletedCustomerRecords(files_);
  const std::string cust = ReadFile("ARCUSTS");
  const std::string index = ReadFile("ARINDEX");
  RemoveDeletedCustomerRecords(files_);
  EXPECT_EQ(ReadFile("ARCUSTS"), cust);
  EXPECT_EQ(ReadFile("ARINDEX"), index);
}

// The second descriptor keeps ARCUSTS open, so it cannot be replaced. EndAtOnce turns the refusal
// into ProgramEnded, and the three files must be as they were before.
TEST_F(RemoveDeletedTest, RefusedWhileAnotherStationHasTheCustomerFileOpen) {
  const std::string cust = ReadFile("ARCUSTS");
  const std::string index = ReadFile("ARINDEX");
  const std::string over = ReadFile("AROVER");
  lib::DataFile other;  // another station's descriptor
  customers::OpenCustomerFile(other);
  testing_support::EndAtOnce policy;
  platform::InstallErrorPolicy(&policy);
  EXPECT_THROW(RemoveDeletedCustomerRecords(files_), platform::ProgramEnded);
  EXPECT_EQ(policy.seen.code, platform::DosCode::kPermissionDenied);
  EXPECT_EQ(ReadFile("ARCUSTS"), cust);
  EXPECT_EQ(ReadFile("ARINDEX"), index);
  EXPECT_EQ(ReadFile("AROVER"), over);
}

TEST_F(RemoveDeletedTest, AStopAfterAnyWriteLeavesTheOldFilesOrTheNewOnesWhole) {
  const std::string old_cust = ReadFile("ARCUSTS");
  const std::string old_index = ReadFile("ARINDEX");
  files_.CloseAll();
  // Each round kills a child process one write later than the round before. The loop ends at the
  // first k that exceeds the writes of the whole run, when the child finishes; the bound of 100
  // keeps a run that never finishes from looping forever.
  for (int k = 1;; ++k) {
    // Fresh files for every stop.
    std::filesystem::remove(dir_.path() / "ARCUSTS.NEW");
    std::filesystem::remove(dir_.path() / "ARINDEX.NEW");
    WriteFile("ARCUSTS", old_cust);
    WriteFile("ARINDEX", old_index);
    const int status = pfx::RunKilledAfterWrite(k, [] {
      MasterFiles f;
      f.OpenAll();
      RemoveDeletedCustomerRecords(f);
      return true;
    });
    if (status == pfx::kChildDone) {
      EXPECT_EQ(lib::LoadInt16(ReadFile("ARCUSTS").data()), 4);
      break;
    }
    ASSERT_EQ(status, pfx::kChildKilled) << k;
    EXPECT_EQ(ReadFile("ARCUSTS"), old_cust) << k;
    EXPECT_EQ(ReadFile("ARINDEX"), old_index) << k;
    ASSERT_LT(k, 100);
  }
}

// ---- remove paid invoices -----------------------------------------------------------------

posting::LedgerRecord Item(std::string_view code, std::string_view invoice, int16_t type,
                           double amount, std::string_view date, int next,
                           std::string_view reference = "") {
  // The bill-to code is always C1 here; entries of another bill-to have it set afterwards.
  posting::LedgerRecord e = pfx::Entry(code, "C1    ", invoice, type, reference, amount, next);
  e.SetDate(date);
  return e;
}

class PaidInvoicesTest : public HousekeepingTest {
 protected:
  // Element i of ledger_ is ledger record i + 2, the number given at the right, and the next links
  // use those record numbers.
  void SetUp() override {
    HousekeepingTest::SetUp();
    // C1's chain: 100 paid on the cut-off, 101 paid after it, 102 open, two credits summing 0.
    ledger_ = {
        Item("C1", "100", 1, 100, "930110", 3),          // 2
        Item("C1", "100", 2, -100, "930131", 4),         // 3
        Item("C1", "101", 1, 50, "930105", 5),           // 4
        Item("C1S1", "101", 2, -50, "930201", 6),        // 5
        Item("C1", "102", 1, 30, "930120", 7),           // 6
        Item("C1", "CREDIT", 4, -20, "930110", 8, "5"),  // 7
        Item("C1", "CREDIT", 4, 20, "930115", 0, "6"),   // 8
        Item("C2", "200", 1, 10, "930101", 10),          // 9
        Item("C2", "200", 2, -10, "930102", 0),          // 10
    };
    ledger_[7].SetBillToCode("C2    ");
    ledger_[8].SetBillToCode("C2    ");
    WriteFile("ARBKET", pfx::LedgerFile(ledger_));
    cfx::CustomerFileBuilder file;
    CustomerRecord c1 = cfx::BillTo("C1    ");
    c1.SetLedgerHead(2);
    // The balance equals the sum of the chain, 100 - 100 + 50 - 50 + 30 - 20 + 20 = 30, so
    // removing groups that net to zero leaves it right.
    c1.SetBalance(30);
    CustomerRecord c2 = cfx::BillTo("C2    ");
    c2.SetLedgerHead(9);
    file.Add(c1);
    file.Add(cfx::ShipTo("C1S1  ", "C1    "));
    file.Add(c2);
    WriteFile("ARCUSTS", file.Bytes());
    WriteFile("ARINDEX",
              cfx::CustomerIndexBuilder({{"C1    ", 2}, {"C1S1  ", 3}, {"C2    ", 4}}).Bytes());
    files_.OpenAll();
    work1_.Open("HSKP1X", 18, platform::OpenMode::kCreate, lib::FileKind::kWork);
    work2_.Open("HSKP2X", 4, platform::OpenMode::kCreate, lib::FileKind::kWork);
  }
  void TearDown() override {
    files_.CloseAll();
    work1_.Close();
    work2_.Close();
    HousekeepingTest::TearDown();
  }
  std::vector<posting::LedgerRecord> ledger_;
  MasterFiles files_;
  lib::DataFile work1_, work2_;
};

// A group is expected to go when it nets to zero and was settled no later than the cut-off.
// Invoice 100 was settled on 930131 itself and goes, 101 was settled on 930201 and stays, 102 is
// open and stays; the credits and C2's invoice go. Three entries are left.
TEST_F(PaidInvoicesTest, PaidGroupsGoAndTheRestKeepTheirOrderAndBalance) {
  EXPECT_EQ(RemovePaidInvoiceRecords(files_, work1_, work2_, "930131", "Test Co"), 3);
  const std::string ledger = ReadFile("ARBKET");
  ASSERT_EQ(ledger.size(), 4u * 103);
  EXPECT_EQ(lib::LoadInt16(ledger.data()), 3);
  auto at = [&](int r) {
    return posting::LedgerRecord(
        lib::RecordView(ledger.substr(static_cast<size_t>(r - 1) * 103, 103)));
  };
  // 101 with its later payment, then 102: old bytes but the links.
  for (int r = 2; r <= 4; ++r) {
    // New record r was old record r + 2, which is element r of ledger_: record 2 is compared with
    // element 2, the invoice 101.
    posting::LedgerRecord expected = ledger_[static_cast<size_t>(r + 0)];
    expected.SetNextRecord(r < 4 ? r + 1 : 0);
    EXPECT_EQ(at(r).Bytes(), expected.Bytes()) << r;
  }
  const std::string cust = ReadFile("ARCUSTS");
  EXPECT_EQ(CustomerAt(cust, 2).LedgerHead(), 2);
  EXPECT_EQ(CustomerAt(cust, 2).Balance(), 30);  // balances are not touched
  EXPECT_EQ(CustomerAt(cust, 3).LedgerHead(), 0);
  EXPECT_EQ(CustomerAt(cust, 4).LedgerHead(), 0);  // C2 had only a paid invoice
  double kept = 0;
  for (int r = 2; r <= 4; ++r) kept += at(r).Amount();
  EXPECT_DOUBLE_EQ(kept, 30);
}

// The wait for a replace that another station refuses (it sits in a screen with ARBKET open):
// the run's locks stay, so nobody posts meanwhile; giving up leaves the heads and the ledger as
// they were, and no work file or journal behind.
class GiveUpOnFileInUse final : public platform::ErrorPolicy {
 public:
  // Called while the run waits for the refused replace. It plays a station that tries to post: the
  // shared lock on the customer file must fail because the run still holds its own locks. Asking
  // for a suite restart then gives up the wait.
  platform::Recovery Decide(const platform::DosError& error) override {
    seen = error;
    lib::DataFile poster;  // another station that would post
    customers::OpenCustomerFile(poster);
    auto shared = poster.Shared().Lock();
    poster_locked = shared.ok();
    return platform::Recovery::kRestartSuite;
  }
  platform::DosError seen;
  // Starts true so that the test also fails if Decide is never reached.
  bool poster_locked = true;
};

TEST_F(PaidInvoicesTest, GivingUpOnTheReplaceLeavesEverythingAsItWas) {
  const std::string cust = ReadFile("ARCUSTS");
  const std::string ledger = ReadFile("ARBKET");
  lib::DataFile inquiry;  // another station in CINQ
  posting::OpenLedgerFile(inquiry);
  GiveUpOnFileInUse policy;
  platform::InstallErrorPolicy(&policy);
  EXPECT_THROW(RemovePaidInvoiceRecords(files_, work1_, work2_, "930131", "Test Co"),
               platform::SuiteRestartRequested);
  EXPECT_EQ(policy.seen.code, platform::DosCode::kPermissionDenied);
  EXPECT_FALSE(policy.poster_locked);
  files_.CloseAll();
  EXPECT_EQ(ReadFile("ARCUSTS"), cust);
  EXPECT_EQ(ReadFile("ARBKET"), ledger);
  for (const auto& e : std::filesystem::directory_iterator(dir_.path())) {
    EXPECT_NE(e.path().extension(), ".JNL");
    EXPECT_NE(e.path().filename(), "ARBKET.NEW");
  }
}

// The payment of 930131 now falls after the cut-off, so invoice 100 stays with it: two entries for
// 100, two for 101 and one for 102 make 5. The credits and C2's invoice still go.
TEST_F(PaidInvoicesTest, ACutOffOneDayEarlierKeepsThePaymentOnItsDay) {
  RemovePaidInvoiceRecords(files_, work1_, work2_, "930130", "Test Co");
  const std::string ledger = ReadFile("ARBKET");
  EXPECT_EQ(lib::LoadInt16(ledger.data()), 5);  // 100 and its payment stay
  EXPECT_EQ(ledger.substr(103 + 25, 6), "   100");
}

// Numbers the items from record 2 as in a ledger file; the grouping gets them as a ready list,
// which is why the tests can leave the next links at 0.
std::vector<posting::ChainEntry> Chain(const std::vector<posting::LedgerRecord>& items) {
  std::vector<posting::ChainEntry> chain;
  for (size_t i = 0; i < items.size(); ++i) chain.push_back({static_cast<int>(i) + 2, items[i]});
  return chain;
}

// 40 - 40 + 40 leaves 40 owing, so the group is kept although it was paid once. The values first
// and last are positions in the chain, counted from 0, not record numbers.
TEST(GroupLedgerItems, NsfChequeOfTheSameInvoiceJoinsItsGroup) {
  const auto g = GroupLedgerItems(
      Chain({Item("C1", "300", 1, 40, "930101", 0), Item("C1", "300", 2, -40, "930102", 0),
             Item("C1", "300", 8, 40, "930103", 0)}),
      "930131", false);
  ASSERT_EQ(g.kept.size(), 1u);
  EXPECT_EQ(g.kept[0].first, 0);
  EXPECT_EQ(g.kept[0].last, 2);
  EXPECT_DOUBLE_EQ(g.kept[0].balance, 40);
}

// All credits together give -7, not 0, so each reference is weighed alone: reference 5 nets to
// zero and goes, reference 6 stays at position 2. The list retired_credits stays empty although a
// pair was dropped.
TEST(GroupLedgerItems, CreditsThatDoNotSumToZeroAreJudgedByReference) {
  const auto g = GroupLedgerItems(Chain({Item("C1", "CREDIT", 4, -20, "930110", 0, "5"),
                                         Item("C1", "CREDIT", 3, 20, "930111", 0, "5"),
                                         Item("C1", "CREDIT", 4, -7, "930112", 0, "6")}),
                                  "930131", false);
  EXPECT_TRUE(g.retired_credits.empty());
  ASSERT_EQ(g.kept.size(), 1u);
  EXPECT_EQ(g.kept[0].first, 2);
}

// Both invoices are dated after the cut-off. With the flag set, 4.99 is dropped all the same and
// 5.01 is kept, so the limit lies between the two; the name is matched here in lower case and with
// a suffix.
TEST(GroupLedgerItems, OddMarloDropsSmallBalancesWhateverTheDate) {
  const auto g = GroupLedgerItems(
      Chain({Item("C1", "400", 1, 4.99, "930601", 0), Item("C1", "401", 1, 5.01, "930601", 0)}),
      "930131", IsOddMarloCompany("odd marlo ltd"));
  ASSERT_EQ(g.kept.size(), 1u);
  EXPECT_EQ(g.kept[0].first, 1);
}

TEST(DefaultCutOff, LastDayOfThePreviousMonth) {
  EXPECT_EQ(DefaultCutOff("930115"), "921231");
  EXPECT_EQ(DefaultCutOff("920310"), "920229");
  EXPECT_EQ(DefaultCutOff("930310"), "930228");
  EXPECT_EQ(DefaultCutOff("930901"), "930831");
}

// ---- change customer code -----------------------------------------------------------------

class CodeChangeTest : public HousekeepingTest {
 protected:
  // Fills the record with a pattern that depends on the seed, so a byte changed outside the code
  // fields shows up in the comparisons.
  static std::string Padded(int length, int seed) { return cfx::Patterned(length, seed).bytes(); }
  static std::string WithCodes(std::string record,
                               std::initializer_list<std::pair<int, const char*>> at) {
    // Positions count from 1 as in the layouts. Each code must be exactly six characters, since
    // replacing six bytes by fewer would shorten the record.
    for (auto [pos, code] : at) record.replace(static_cast<size_t>(pos - 1), 6, code);
    return record;
  }
  static std::string Counted(int length, const std::vector<std::string>& records) {
    return pfx::CountedFile(length, records);
  }
};

// Each file written here gets at least one field with the old code, and several get a neighbour
// that must stay: another customer's code, "SAME  ", or a journal that is not covered. Most
// expected records are built from the originals with just the code fields replaced, so untouched
// bytes are compared too.
TEST_F(CodeChangeTest, EveryFileThatHoldsTheCodeGetsTheNewOne) {
  cfx::CustomerFileBuilder file;
  file.Add(cfx::BillTo("ACME  "));
  file.Add(cfx::ShipTo("ACME01", "ACME  "));
  WriteFile("ARCUSTS", file.Bytes());
  WriteFile("ARINDEX", cfx::CustomerIndexBuilder()
                           .Entry("ACME  ", 2)
                           .DeletedIndexEntry("ACMD  ", 5)
                           .Entry("ACME01", 3)
                           .Bytes());
  WriteFile("ARBKET", pfx::LedgerFile({pfx::Entry("ACME01", "ACME  ", "1", 1)}));
  // G/L: a sales-journal entry changes, a general-journal entry keeps the old code.
  std::string sj = WithCodes(Padded(152, 4), {{63, "ACME01"}, {69, "ACME  "}});
  sj.replace(74, 2, "SJ");
  std::string gj = WithCodes(Padded(152, 5), {{63, "ACME  "}, {69, "ACME  "}});
  gj.replace(74, 2, "GJ");
  WriteFile("GLBKET01", Counted(152, {sj, gj}));
  const std::string ivtop = WithCodes(Padded(780, 1), {{21, "ACME  "}, {181, "SAME  "}});
  WriteFile("IVTOP", Counted(780, {ivtop}));
  const std::string rbtop = WithCodes(Padded(704, 2), {{10, "ACME  "}, {170, "ACME  "}});
  WriteFile("RBTOP", Counted(704, {rbtop}));
  const std::string comm = WithCodes(Padded(46, 3), {{27, "ACME  "}});
  WriteFile("INSECOMM", Counted(46, {comm}));
  const std::string duty = WithCodes(Padded(169, 6), {{19, "ACME  "}, {25, "OTHER "}});
  WriteFile("IVDUTY07", Counted(169, {duty}));
  const std::string job_invoice = WithCodes(Padded(150, 7), {{120, "ACME  "}});
  // With no header record, the file is just two data records. ACMEX shares its first four letters
  // with the old code and must not change, as the comparison takes all six characters.
  WriteFile("JCINVOIC", job_invoice + WithCodes(Padded(150, 8), {{120, "ACMEX "}}));
  const std::string pos = WithCodes(Padded(80, 9), {{74, "ACME  "}});
  WriteFile("PSBDY", Counted(80, {pos}));
  const std::string price = WithCodes(Padded(70, 10), {{1, "ACME  "}, {7, "ACME01"}});
  WriteFile("IVSPCUST", Counted(70, {price}));

  MasterFiles files;
  files.OpenAll();
  ASSERT_TRUE(CodeIsOnFile(files, "ACME01"));
  ASSERT_FALSE(CodeIsOnFile(files, "NEWCO "));
  ChangeCustomerCodeEverywhere(files, "ACME", "NEWCO", NoYears());

  const std::string index = ReadFile("ARINDEX");
  EXPECT_EQ(lib::LoadInt16(index.data()), 2);  // the deleted entry is dropped
  // NEWCO sorts after ACME01, so the renamed entry has moved to the end while still pointing at
  // customer record 2.
  EXPECT_EQ(EntryAt(index, 2).substr(0, 6), "ACME01");
  EXPECT_EQ(EntryAt(index, 3).substr(0, 6), "NEWCO ");
  EXPECT_EQ(lib::LoadInt16(EntryAt(index, 3).data() + 6), 2);
  const std::string cust = ReadFile("ARCUSTS");
  EXPECT_EQ(CustomerAt(cust, 2).CustomerCode(), "NEWCO ");
  EXPECT_EQ(CustomerAt(cust, 2).BillToCode(), "NEWCO ");
  EXPECT_EQ(CustomerAt(cust, 3).BillToCode(), "NEWCO ");  // the ship-to follows
  EXPECT_EQ(ReadFile("ARBKET").substr(103, 12), "ACME01NEWCO ");
  const std::string gl = ReadFile("GLBKET01");
  EXPECT_EQ(gl.substr(152, 152), WithCodes(sj, {{69, "NEWCO "}}));
  EXPECT_EQ(gl.substr(304, 152), gj);
  EXPECT_EQ(ReadFile("IVTOP").substr(780), WithCodes(ivtop, {{21, "NEWCO "}}));
  EXPECT_EQ(ReadFile("RBTOP").substr(704), WithCodes(rbtop, {{10, "NEWCO "}, {170, "NEWCO "}}));
  EXPECT_EQ(ReadFile("INSECOMM").substr(46), WithCodes(comm, {{27, "NEWCO "}}));
  EXPECT_EQ(ReadFile("IVDUTY07").substr(169), WithCodes(duty, {{19, "NEWCO "}}));
  EXPECT_EQ(ReadFile("JCINVOIC").substr(0, 150), WithCodes(job_invoice, {{120, "NEWCO "}}));
  EXPECT_EQ(ReadFile("JCINVOIC").substr(150, 150).substr(119, 6), "ACMEX ");
  EXPECT_EQ(ReadFile("PSBDY").substr(80), WithCodes(pos, {{74, "NEWCO "}}));
  EXPECT_EQ(ReadFile("IVSPCUST").substr(70), WithCodes(price, {{1, "NEWCO "}}));
  // Files that were missing stay missing.
  EXPECT_FALSE(FileExists("ARPROF01"));
  EXPECT_FALSE(FileExists("GLBKET02"));
  EXPECT_FALSE(FileExists("JCMASTER"));
  EXPECT_FALSE(FileExists("IVDUTY36"));
  // Asked through the same MasterFiles, so this also shows that the change left them open on the
  // new index.
  EXPECT_TRUE(CodeIsOnFile(files, "NEWCO "));
  EXPECT_FALSE(CodeIsOnFile(files, "ACME  "));
  files.CloseAll();
}

// The old code is "SAME  " itself, the one case where keep_same decides: position 10 changes,
// position 170 does not, and the result is true because of the first.
TEST(CodePositions, SameIsNeverChanged) {
  lib::RecordView r(std::string(704, '.'));
  r.SetText(10, 6, "SAME  ");
  r.SetText(170, 6, "SAME  ");
  EXPECT_TRUE(ReplaceCodeInRecord(ContractHeaderLayout(), r, "SAME  ", "X     "));
  EXPECT_EQ(r.Text(10, 6), "X     ");
  EXPECT_EQ(r.Text(170, 6), "SAME  ");
}

// ---- zero amounts, zero one balance, tax rates ---------------------------------------------

class ZeroTest : public HousekeepingTest {
 protected:
  // C1 has nonzero values in the links and totals that the utilities clear, so a field left alone
  // can be told from a field set to 0. Its balance of 70 is the sum of its two ledger entries, 50
  // and 20.
  void SetUp() override {
    HousekeepingTest::SetUp();
    cfx::CustomerFileBuilder file;
    CustomerRecord c1 = cfx::BillTo("C1    ");
    c1.SetLedgerHead(2);
    c1.SetBalance(70);
    c1.SetSalesRecordCurrentYear(4);
    c1.SetOrderHead(3);
    c1.SetShipToTail(9);
    file.Add(c1);
    file.Add(cfx::ShipTo("C1S1  ", "C1    "));
    CustomerRecord c2 = cfx::BillTo("C2    ");
    c2.SetTaxStatus2("E");
    c2.SetTaxRate2(7);
    file.Add(c2);
    CustomerRecord c3 = cfx::BillTo("C3    ");
    c3.SetTaxStatus2("EXEMPT");
    c3.SetTaxRate2(7);
    file.Add(c3);
    WriteFile("ARCUSTS", file.Bytes());
    WriteFile("ARINDEX", cfx::CustomerIndexBuilder(
                             {{"C1    ", 2}, {"C1S1  ", 3}, {"C2    ", 4}, {"C3    ", 5}})
                             .Bytes());
    WriteFile("ARBKET", pfx::LedgerFile({pfx::Entry("C1", "C1", "1", 1, "", 50, 3),
                                         pfx::Entry("C1S1", "C1", "2", 1, "", 20, 0),
                                         pfx::Entry("C2", "C2", "3", 1, "", 5, 0)}));
    WriteFile("ARPROF01", Counted());
    WriteFile("ARPROF36", Counted());
    files_.OpenAll();
  }
  void TearDown() override {
    files_.CloseAll();
    HousekeepingTest::TearDown();
  }
  static std::string Counted() { return pfx::CountedFile(106, {}); }
  MasterFiles files_;
};

TEST_F(ZeroTest, OnlyTheProfitQuestionRemovesTheProfitFilesAndTheWorkLinks) {
  const std::string before = ReadFile("ARCUSTS");
  ZeroOptions options;
  options.yes[5] = true;
  ZeroKeyAmounts(files_, options, NoYears());
  EXPECT_FALSE(FileExists("ARPROF01"));
  EXPECT_FALSE(FileExists("ARPROF36"));
  const std::string after = ReadFile("ARCUSTS");
  // The expected record is the old one with the ship-to tail cleared and nothing else.
  CustomerRecord c1 = CustomerAt(before, 2);
  c1.SetShipToTail(0);
  EXPECT_EQ(CustomerAt(after, 2).Bytes(), c1.Bytes());
  EXPECT_EQ(after.substr(700), before.substr(700));
  EXPECT_TRUE(FileExists("ARBKET"));
}

TEST_F(ZeroTest, LedgerQuestionClearsHeadsAndBalancesAndEmptiesTheLedger) {
  ZeroOptions options;
  options.yes[6] = true;
  options.yes[3] = true;
  ZeroKeyAmounts(files_, options, NoYears());
  const std::string after = ReadFile("ARCUSTS");
  EXPECT_EQ(CustomerAt(after, 2).LedgerHead(), 0);
  EXPECT_EQ(CustomerAt(after, 2).Balance(), 0);
  EXPECT_EQ(CustomerAt(after, 2).OrderHead(), 0);
  EXPECT_EQ(CustomerAt(after, 2).SalesRecordCurrentYear(), 4);
  EXPECT_EQ(ReadFile("ARBKET").size(), 0u);  // opened again empty
}

// The argument 2 is C1's record number and the result is the number of ledger entries retired.
// C1S1's entry goes too, being next in C1's chain; C2's is left at type 1.
TEST_F(ZeroTest, OneBalanceRetiresTheChainOfTheBillToAndItsShipTos) {
  EXPECT_EQ(ZeroOneBalance(files_, 2), 2);
  const std::string after = ReadFile("ARCUSTS");
  EXPECT_EQ(CustomerAt(after, 2).Balance(), 0);
  EXPECT_EQ(CustomerAt(after, 2).LedgerHead(), 0);
  EXPECT_EQ(CustomerAt(after, 2).ShipToTail(), 0);
  const std::string ledger = ReadFile("ARBKET");
  // The type is the 16-bit integer at offset 23 of a 103-byte record; 9 marks a retired entry.
  auto type = [&](int r) { return lib::LoadInt16(ledger.data() + (r - 1) * 103 + 23); };
  EXPECT_EQ(type(2), 9);
  EXPECT_EQ(type(3), 9);
  EXPECT_EQ(type(4), 1);
}

TEST_F(ZeroTest, TaxRateChangeSkipsExemptAndOutOfRangeCustomers) {
  // An old rate of 0 matches whatever rate the customer has: C2 goes from 7 to 8.5. C1 and C1S1
  // are in the range as well but do not count as changed, so the result is 1.
  TaxRateChange change{"C1", "C2", 0, 8.5f};
  const int n = ChangeDefaultTaxRate(files_.index, files_.overflow, files_.customers, change);
  EXPECT_EQ(n, 1);
  const std::string after = ReadFile("ARCUSTS");
  EXPECT_FLOAT_EQ(CustomerAt(after, 4).TaxRate2(), 8.5f);  // C2 "E"
  EXPECT_FLOAT_EQ(CustomerAt(after, 5).TaxRate2(), 7.0f);  // C3 out of range, exempt
  EXPECT_FLOAT_EQ(CustomerAt(after, 2).TaxRate2(), 0.0f);  // C1 blank status: exempt text
  // With an old rate that does not match nothing changes; Esc stops before the first.
  TaxRateChange other{"C1", "C3", 6, 1};
  EXPECT_EQ(ChangeDefaultTaxRate(files_.index, files_.overflow, files_.customers, other), 0);
  // C2 would qualify here, so the result of 0 comes from the callback, which returns true before
  // the first change.
  TaxRateChange all{"C1", "C3", 0, 1};
  EXPECT_EQ(ChangeDefaultTaxRate(files_.index, files_.overflow, files_.customers, all,
                                 [] { return true; }),
            0);
}

}  // namespace
}  // namespace housekeeping
