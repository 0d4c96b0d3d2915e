// CMNT as a whole: the first run's bytes, a start that must write nothing, a scripted session of
// additions, a change and deletions, and two stations adding one code.
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "customers/cmnt/cmnt_fixture.h"
#include "customers/order_files.h"
#include "customers/order_files_fixture.h"
#include "lib/arinvnum.h"
#include "lib/counted_file.h"
#include "lib/sphelp.h"

namespace cmnt::testing {
namespace {

using customers::CustomerRecord;
namespace f = customers::fixtures;

// Low byte first, as the files store 16-bit numbers: 350 is 0x015E and becomes the bytes 5E 01.
// Bits above the sixteenth are dropped.
std::string Int16(int v) {
  std::string b(2, '\0');
  b[0] = static_cast<char>(v & 0xff);
  b[1] = static_cast<char>((v >> 8) & 0xff);
  return b;
}

// The special customer exactly as the first run writes it (US, no tax rates, salesrep "AB ").
std::string SpecialCustomerBytes(const std::string& code, const std::string& name) {
  // The record starts as 350 blanks, so every position not replaced below is expected to be blank.
  // Offsets count from 0, and each replacement must be as long as the stretch it covers, or all
  // later fields would shift. That is why the codes are passed in already padded to six
  // characters.
  std::string r(350, ' ');
  r.replace(0, 6, code);
  r.replace(6, 6, code);
  r.replace(12, name.size(), name);
  r.replace(193, 3, "AB ");
  r.replace(196, 2, Int16(1));
  r.replace(198, 2, Int16(1));
  r.replace(200, 8, std::string(8, '\0'));
  r.replace(208, 3, "N/A");
  r.replace(216, 3, "N/A");
  r.replace(224, 4, std::string(4, '\0'));
  r.replace(228, 1, "1");
  r.replace(229, 1, "U");
  r.replace(230, 3, "PPC");
  r.replace(293, 8, std::string(8, '\0'));    // balance
  // Nine 16-bit fields, 301 to 318. Field 33, the 14 characters from 319 to 332, is left blank,
  // which is why the next replacement starts at 333.
  r.replace(301, 18, std::string(18, '\0'));  // fields 24 to 32
  // One 16-bit and two 32-bit numbers, 2 + 4 + 4 = 10 bytes. The last seven bytes of the record
  // stay blank.
  r.replace(333, 10, std::string(10, '\0'));  // fields 34 to 36
  return r;
}

// Builds an index file of 8-byte records: a header with the count and six blanks, then a
// six-character key and its record number for each entry. The count is passed separately and is
// not checked against the entries.
std::string IndexBytes(int count, const std::vector<std::pair<std::string, int>>& entries) {
  std::string b = Int16(count) + std::string(6, ' ');
  for (const auto& [key, record] : entries) b += key + Int16(record);
  return b;
}

// The space dismisses the notice of the first run and F10 leaves the program, which must then hand
// over to MENU.
TEST_F(CmntTest, FirstRunOnAnEmptyDirectoryWritesTheExactFiles) {
  HookedKeyboard& keys = Script({" ", k::kF10});
  EXPECT_EQ(RunCmnt(), lib::kExitHandedOver);
  EXPECT_TRUE(keys.Saw("A customer 'CASH' has been set up."));
  EXPECT_EQ(HandedTo(), "MENU");
  EXPECT_EQ(HandedBlock().ReturnKey, "CMNT");

  std::string header(350, ' ');
  // RecordCount and CustomerCount. Neither includes the header, which is itself record 1, so two
  // customers occupy records 2 and 3.
  header.replace(0, 4, Int16(2) + Int16(2));
  // The explicit length is needed because the literal begins with NUL bytes; without it the string
  // would be empty. The four bytes are the float 0x3F800000, low byte first.
  header.replace(4, 4, std::string("\x00\x00\x80\x3f", 4));  // 1.0
  EXPECT_EQ(ReadFile("ARCUSTS"),
            header + SpecialCustomerBytes("CASH  ", "This is a cash customer.") +
                SpecialCustomerBytes("HOUSE ", "This is a in-house customer."));
  // The special customers are entered in AROVER, as later additions are, so ARINDEX holds just its
  // eight-byte header with a count of 0.
  EXPECT_EQ(ReadFile("ARINDEX"), IndexBytes(0, {}));
  EXPECT_EQ(ReadFile("AROVER"), IndexBytes(2, {{"CASH  ", 2}, {"HOUSE ", 3}}));
  // Unlike the index files, this header is filled with NUL bytes after its count, not with blanks.
  EXPECT_EQ(ReadFile("ARINVNUM"),
            Int16(1) + std::string(6, '\0') + "????" + std::string("\x00\x00\x80\x3f", 4));
}

TEST_F(CmntTest, FirstRunAsksTheRegistrationNumberForCanada) {
  block_.CountryCode = "C";
  block_.TaxRate1 = 8;
  block_.TaxRate2 = 7;
  // The notice, then the number, then leaving.
  Script(std::vector<std::string>{" "} + Typed("R123") + std::vector<std::string>{k::kF10});
  RunCmnt();
  const customers::CustomerFileHeader h = CustomerHeader();
  // The four characters typed come back padded to the ten of the field.
  EXPECT_EQ(h.TaxRegistrationNumber(), "R123      ");
  EXPECT_EQ(h.RecordCount(), 2);
  const CustomerRecord cash = Customer(2);
  EXPECT_EQ(cash.TaxStatus1(), "E       ");
  EXPECT_EQ(cash.TaxStatus2(), "E       ");
  EXPECT_EQ(cash.TaxRate2(), 7.0f);
  EXPECT_EQ(cash.Currency(), "C");
}

TEST_F(CmntTest, ASecondStartWritesNothing) {
  Script({" ", k::kF10});
  RunCmnt();
  // Contents and write time are both kept: a start that rewrote identical bytes would pass a
  // comparison of the contents alone.
  std::map<std::string, std::pair<std::string, std::filesystem::file_time_type>> before;
  for (const char* name : {"ARCUSTS", "ARINDEX", "AROVER", "ARINVNUM"}) {
    before[name] = {ReadFile(name),
                    std::filesystem::last_write_time(dir_.path() / (std::string(name) + ".RND"))};
  }
  // No space is scripted this time, since no notice is expected that would have to be dismissed.
  HookedKeyboard& keys = Script({k::kF10});
  RunCmnt();
  EXPECT_FALSE(keys.Saw("has been set up"));
  for (const auto& [name, was] : before) {
    SCOPED_TRACE(name);
    EXPECT_EQ(ReadFile(name), was.first);
    EXPECT_EQ(std::filesystem::last_write_time(dir_.path() / (name + ".RND")), was.second);
  }
  EXPECT_EQ(HandedTo(), "MENU");
}

TEST_F(CmntTest, CustomersOnFileWithAnEmptyIndexAreNotSetUpAgain) {
  f::CustomerFileBuilder file;
  file.Add(f::BillTo("CASH  "));
  file.Add(f::BillTo("HOUSE "));
  file.Add(f::BillTo("ACME  "));
  WriteFile("ARCUSTS", file.Bytes());
  // An index with a valid header and a count of 0, while three customers are on file. Taking the
  // empty index alone as the sign of a first run would overwrite them.
  WriteFile("ARINDEX", f::CustomerIndexBuilder().Bytes());
  // The number 517 differs from what a first run writes, so setting up the file again would show
  // in the comparison below.
  WriteFile(
      "ARINVNUM",
      f::CountedFileBuilder(8).Record(lib::InvoiceNumberRecord("??", "??", 517).Bytes()).Bytes());
  const std::string customers_before = ReadFile("ARCUSTS");
  const std::string numbers_before = ReadFile("ARINVNUM");
  HookedKeyboard& keys = Script({" ", k::kF10});
  RunCmnt();
  EXPECT_TRUE(keys.SawOnRow23("ARINDEX is damaged: it is empty but customers are on file."));
  EXPECT_TRUE(keys.Saw("Run housekeeping's Remove deleted customer records."));
  EXPECT_FALSE(keys.Saw("has been set up"));
  EXPECT_EQ(ReadFile("ARCUSTS"), customers_before);
  EXPECT_EQ(ReadFile("ARINVNUM"), numbers_before);
  // Not even a header may be written to AROVER once the damage is found.
  EXPECT_EQ(ReadFile("AROVER"), "");
}

TEST_F(CmntTest, AnEmptyCodeTableHandsOverToTtrpBeforeAnyCustomerFileIsOpened) {
  struct Case {
    std::string table;
    std::string message;
  };
  for (const Case& c : {Case{"ARTERM", "Customer terms are not set up."},
                        Case{"ARTYPE", "Customer types are not set up."},
                        Case{"ARSALREP", "Sales representatives are not set up."}}) {
    SCOPED_TRACE(c.table);
    // Each case starts again from the fixture's state. A table emptied by an earlier case would
    // otherwise still be empty and bring up its own message first.
    SetUp();
    WriteFile(c.table, "");
    block_.ReturnKey = "MENU";
    HookedKeyboard& keys = Script({" "});
    RunCmnt();
    EXPECT_TRUE(keys.Saw(c.message));
    EXPECT_EQ(HandedTo(), "TTRP");
    // The caller's return key is passed on unchanged, whereas leaving normally for MENU puts CMNT
    // there.
    EXPECT_EQ(HandedBlock().ReturnKey, "MENU");
    // The absence of the file shows that the tables are checked before the first run creates
    // anything.
    EXPECT_FALSE(Exists("ARCUSTS"));
  }
}

// Keys that add a customer at the code prompts and confirm the form with only a name typed.
std::vector<std::string> AddBillTo(const std::string& code, const std::string& name) {
  // The code must not be on file yet: the "y" answers the question whether to add it. End and Down
  // then leave the name field, and the last "y" confirms the form.
  return Typed(code) + std::vector<std::string>{"y"} + Typed(name, {k::kEnd, k::kDown, "y"});
}
// The bill-to must already be on file, so that the program goes on to the ship-to prompt instead
// of offering to add it.
std::vector<std::string> AddShipTo(const std::string& bill, const std::string& ship,
                                   const std::string& name) {
  // Tab empties the field, which starts with the bill-to code.
  return Typed(bill) + std::vector<std::string>{"\t"} + Typed(ship) +
         std::vector<std::string>{"y"} + Typed(name, {k::kEnd, k::kDown, "y"});
}

// The ship-tos are added out of code order on purpose: ACME05 goes into an empty chain, ACME01
// before it and ACME09 at the end, so each kind of insertion point is covered.
TEST_F(CmntTest, SessionAddsShipTosInChainOrderAndAnUpdateKeepsAPostedBalance) {
  std::vector<std::string> keys = {" "};                   // the first run's notice
  keys = keys + AddBillTo("ACME", "Acme Tools");           // record 4
  keys = keys + AddShipTo("ACME", "ACME05", "Acme Five");  // record 5
  keys = keys + AddShipTo("ACME", "ACME01", "Acme One");   // record 6
  keys = keys + AddShipTo("ACME", "ACME09", "Acme Nine");  // record 7
  keys = keys + Typed("ACME") + std::vector<std::string>{"\t"} + Typed("ACME05") +
         std::vector<std::string>{kEnter};
  // The number of keys so far is also the index of the next one, the Tab that empties the name.
  // The hook set on it therefore runs after the form has loaded the old balance and before
  // anything is changed.
  const size_t update_starts = keys.size();  // the form of the update is open
  keys = keys + std::vector<std::string>{"\t"} + Typed("Acme Five Ltd", {k::kEnd, k::kDown, "y"});
  keys = keys + std::vector<std::string>{k::kF10};
  HookedKeyboard& script = Script(keys);
  // Another station posts to ACME05 while the user edits it.
  script.hooks[update_starts] = [this] {
    // A separate process stands in for the other station, so it opens and locks the file on its
    // own account. It leaves through _exit, which skips the test framework's cleanup in the child.
    const pid_t child = fork();
    if (child == 0) {
      lib::DataFile file;
      customers::OpenCustomerFile(file);
      file.Lock();
      customers::CustomerRecord r(file.Read(5));
      r.SetBalance(123.45);
      file.Write(5, r.Record());
      file.Unlock();
      _exit(0);
    }
    int status = 0;
    // Waiting here makes the order certain: the balance is on file before the user's next key is
    // handled.
    waitpid(child, &status, 0);
    ASSERT_EQ(status, 0);
  };
  RunCmnt();
  // Every scripted key was consumed, so no prompt was missing from the session.
  EXPECT_EQ(script.Used(), keys.size());
  EXPECT_EQ(HandedTo(), "MENU");

  const CustomerRecord bill = Customer(4), five = Customer(5), one = Customer(6),
                       nine = Customer(7);
  EXPECT_EQ(bill.CustomerCode(), "ACME  ");
  EXPECT_EQ(bill.BillToCode(), "ACME  ");
  // The chain in code order: ACME -> ACME01 (6) -> ACME05 (5) -> ACME09 (7) -> end.
  EXPECT_EQ(bill.Record().Bytes(304, 2), Int16(6));
  // Bytes counts positions from 1, so 304 is offset 303 in SpecialCustomerBytes: the second of the
  // nine 16-bit fields, which holds the link to the next ship-to.
  EXPECT_EQ(one.Record().Bytes(304, 2), Int16(5));
  EXPECT_EQ(five.Record().Bytes(304, 2), Int16(7));
  EXPECT_EQ(nine.Record().Bytes(304, 2), Int16(0));
  EXPECT_EQ(one.BillToCode(), "ACME  ");
  // A ship-to starts with its bill-to's values.
  EXPECT_EQ(one.StatementOption(), "2");
  EXPECT_EQ(one.SalesrepCode(), "AB ");
  // The update: the name changed, the posted balance and the chain link kept.
  EXPECT_EQ(five.Name(), lib::PadRight("Acme Five Ltd", 30));
  // The form was opened with the old balance. UpdateCustomer reads the record again under its
  // locks and takes the balance and links from there, so writing the edited fields does not undo
  // the posting.
  EXPECT_DOUBLE_EQ(five.Balance(), 123.45);
  const customers::CustomerFileHeader h = CustomerHeader();
  EXPECT_EQ(h.RecordCount(), 6);
  EXPECT_EQ(h.CustomerCount(), 6);
  // The overflow keeps the order of addition and is not sorted, so ACME05 stands before ACME01
  // here although the chain has them the other way round.
  EXPECT_EQ(ReadFile("AROVER"), IndexBytes(6, {{"CASH  ", 2},
                                               {"HOUSE ", 3},
                                               {"ACME  ", 4},
                                               {"ACME05", 5},
                                               {"ACME01", 6},
                                               {"ACME09", 7}}));
}

TEST_F(CmntTest, AbandonedAdditionKeepsTheRecordAndMarksItsEntry) {
  Script(std::vector<std::string>{" "} + Typed("NEW1") + std::vector<std::string>{"y"} +
         Typed("Nobody", {k::kEnd, k::kDown, "n", "n"}) + Typed("NEW2") +
         std::vector<std::string>{"y"} + Typed("Somebody", {k::kEnd, k::kDown, "y", k::kF10}));
  RunCmnt();
  const customers::CustomerFileHeader h = CustomerHeader();
  // AllocateCustomer raises RecordCount before the form opens, and abandoning does not lower it:
  // two special customers, NEW1 and NEW2 make 4. CustomerCount rises only on confirmation, hence
  // 3.
  EXPECT_EQ(h.RecordCount(), 4);
  EXPECT_EQ(h.CustomerCount(), 3);
  // Record 4 of the abandoned customer is not used again; NEW2 gets the next number.
  EXPECT_EQ(Customer(5).CustomerCode(), "NEW2  ");
  EXPECT_EQ(ReadFile("AROVER"),
            IndexBytes(4, {{"CASH  ", 2}, {"HOUSE ", 3}, {"*@*@*@", 4}, {"NEW2  ", 5}}));
}

TEST_F(CmntTest, AHangUpInTheFormOfANewCustomerAbandonsTheAddition) {
  const std::vector<std::string> keys =
      std::vector<std::string>{" "} + Typed("NEW1") + std::vector<std::string>{"y"} + Typed("Nob");
  HookedKeyboard& script = Script(keys);
  // The terminal hangs up while the name is typed: the key read ends the program.
  script.hooks[keys.size() - 1] = [] {
    // EditedOrAbandoned catches this exception, marks the entry as deleted and throws it on.
    // Without that step a live NEW1 entry would point to a record that was never confirmed.
    throw platform::ProgramEnded{
        platform::MakeError(platform::DosCode::kDeviceIoError, "the terminal hung up")};
  };
  // How the program ends does not matter here, so whatever is thrown is swallowed and the files
  // are judged afterwards.
  try {
    RunCmnt();
  } catch (...) {
  }
  EXPECT_EQ(CustomerHeader().CustomerCount(), 2);
  EXPECT_EQ(ReadFile("AROVER"), IndexBytes(3, {{"CASH  ", 2}, {"HOUSE ", 3}, {"*@*@*@", 4}}));
}

TEST_F(CmntTest, AnAdditionToAnEmptiedOverflowWritesItsHeaderBlank) {
  f::CustomerFileBuilder file;
  file.Add(f::BillTo("CASH  "));
  file.Add(f::BillTo("HOUSE "));
  WriteFile("ARCUSTS", file.Bytes());
  WriteFile("ARINDEX", f::CustomerIndexBuilder().Entry("CASH  ", 2).Entry("HOUSE ", 3).Bytes());
  WriteFile("AROVER", "");  // as the merge leaves it
  Script(Typed("NEW1") + std::vector<std::string>{"y"} +
         Typed("Somebody", {k::kEnd, k::kDown, "y", k::kF10}));
  RunCmnt();
  // IndexBytes expects six blanks after the count. Had the entry been written to the empty file
  // without a header first, NUL bytes would stand there.
  EXPECT_EQ(ReadFile("AROVER"), IndexBytes(1, {{"NEW1  ", 4}}));
}

TEST_F(CmntTest, ReservedCodesAreRefusedBeforeTheAddQuestion) {
  HookedKeyboard& keys =
      Script(std::vector<std::string>{" "} + Typed("?A") + std::vector<std::string>{" ", k::kF10});
  RunCmnt();
  EXPECT_TRUE(keys.Saw("A customer code cannot hold \"?\"."));
  // Still the two special customers: the refusal came before any record was allocated.
  EXPECT_EQ(CustomerHeader().RecordCount(), 2);
}

// A data directory for the deletion checks: bill-tos with and without ship-tos, ledger and
// orders, all in ARINDEX, and one customer in AROVER.
class DeletionTest : public CmntTest {
 protected:
  void SetUp() override {
    CmntTest::SetUp();
    f::CustomerFileBuilder file;
    // Add returns the record number, counted from 2 because the header is record 1. The tests
    // below use these numbers directly.
    const int b1 = file.Add(f::BillTo("B1    "));            // 2: a live ship-to
    const int s1 = file.Add(f::ShipTo("S1    ", "B1    "));  // 3
    const int b2 = file.Add(f::BillTo("B2    "));            // 4: its only ship-to deleted
    CustomerRecord gone = f::ShipTo("S2    ", "B2    ");
    // S2 stays linked to B2 but is marked as deleted, so the chain has a link and no live ship-to.
    // B2 must therefore be deletable.
    gone.MarkDeleted();
    const int s2 = file.Add(gone);  // 5
    CustomerRecord ledger = f::BillTo("LED   ");
    // CheckDeletion asks only whether the head is above 0 and does not follow it, so no ledger
    // file is needed for the 9.
    ledger.SetLedgerHead(9);
    file.Add(ledger);  // 6
    CustomerRecord orders = f::BillTo("ORD   ");
    // ORD has ledger entries as well as an open order. The order test comes later in CheckDeletion
    // and replaces the ledger message, so the order message is the one expected.
    orders.SetLedgerHead(9);
    orders.SetOrderHead(2);
    file.Add(orders);  // 7
    CustomerRecord history = f::BillTo("HIS   ");
    history.SetSalesRecordCurrentYear(3);
    file.Add(history);              // 8
    file.Add(f::BillTo("OVR   "));  // 9
    // CheckDeletion finds ship-tos through the chain and not through their bill-to code, so
    // without this link B1 would be deleted without a refusal.
    file.Link(b1, s1).Link(b2, s2);
    WriteFile("ARCUSTS", file.Bytes());
    // The entries are in key order, not record order, because ARINDEX is searched by halving. S2
    // is deleted and has no entry.
    WriteFile("ARINDEX", f::CustomerIndexBuilder({{"B1    ", 2},
                                                  {"B2    ", 4},
                                                  {"HIS   ", 8},
                                                  {"LED   ", 6},
                                                  {"ORD   ", 7},
                                                  {"S1    ", 3}})
                             .Bytes());
    // OVR is in the overflow alone, so its deletion takes the branch that marks an AROVER entry.
    WriteFile("AROVER", f::CustomerIndexBuilder().Entry("OVR   ", 9).Bytes());
    WriteFile("IVTOP", f::OrderFile().Record(f::Order("ORD   ", 2, 0).Record()).Bytes());
  }
  // The keys that reach the deletion of a bill-to: its code, Enter at the ship-to prompt, "2".
  static std::vector<std::string> Delete(const std::string& code) {
    return Typed(code) + std::vector<std::string>{kEnter, "2"};
  }
};

TEST_F(DeletionTest, RefusalsWriteNothing) {
  struct Case {
    std::string code, message;
  };
  for (const Case& c :
       {Case{"B1", "There are ship to codes."}, Case{"LED", "There are entries in ledger."},
        Case{"ORD", "There are un-processed order entries."}}) {
    SCOPED_TRACE(c.code);
    const std::string before = ReadFile("ARCUSTS") + ReadFile("ARINDEX");
    // No "y" is scripted because a refusal comes before the question; the space dismisses its
    // message.
    HookedKeyboard& keys = Script(Delete(c.code) + std::vector<std::string>{" ", k::kF10});
    RunCmnt();
    EXPECT_TRUE(keys.Saw(c.message));
    EXPECT_EQ(ReadFile("ARCUSTS") + ReadFile("ARINDEX"), before);
  }
}

TEST_F(DeletionTest, DeletionsMarkTheIndexEntryAndTheRecordAndTheMergeDropsThem) {
  // B2 (only a deleted ship-to) from ARINDEX; OVR from AROVER; HIS after the history notice;
  // then the merge on the way out drops both.
  HookedKeyboard& keys = Script(Delete("B2") + std::vector<std::string>{"y", " "} + Delete("OVR") +
                                std::vector<std::string>{"y", " "} + Delete("HIS") +
                                std::vector<std::string>{" ", "n", k::kF10});
  RunCmnt();
  EXPECT_TRUE(keys.Saw("Customer 'B2    ' has been deleted."));
  EXPECT_TRUE(keys.Saw("Historical data will be lost."));
  EXPECT_TRUE(Customer(4).IsDeleted());
  EXPECT_TRUE(Customer(9).IsDeleted());
  // The history notice is a warning and not a refusal. It was the "n" to the question that kept
  // HIS.
  EXPECT_FALSE(Customer(8).IsDeleted());
  // B2's marked entry is gone and the count has dropped from 6 to 5. OVR was marked too, so the
  // merge brings nothing over from AROVER.
  EXPECT_EQ(
      ReadFile("ARINDEX"),
      IndexBytes(5, {{"B1    ", 2}, {"HIS   ", 8}, {"LED   ", 6}, {"ORD   ", 7}, {"S1    ", 3}}));
  EXPECT_EQ(ReadFile("AROVER"), "");
  // Seven of the eight records were live, S2 being deleted from the start; the two deletions leave
  // 5.
  EXPECT_EQ(CustomerHeader().CustomerCount(), 5);
}

TEST_F(DeletionTest, AShipToTypedAtTheBillToPromptGoesToItsBillTo) {
  HookedKeyboard& keys = Script(Typed("S1") + std::vector<std::string>{" ", "3", k::kF10});
  RunCmnt();
  EXPECT_TRUE(keys.Saw("'S1    ' is not a bill to code."));
  // Three keys for the typed code, then the space, the "3" and F10, so no further prompt took a
  // key.
  EXPECT_EQ(keys.Used(), 6u);
}

TEST_F(CmntTest, TwoStationsAddingOneCodeOneSucceedsTheOtherIsRefused) {
  Script({" ", k::kF10});
  RunCmnt();
  // The pipe is a starting gate: both children block on reading it until the parent writes, so
  // that they reach the allocation at nearly the same time.
  int go[2];
  ASSERT_EQ(pipe(go), 0);
  std::vector<pid_t> children;
  for (int station = 0; station < 2; ++station) {
    const pid_t child = fork();
    if (child == 0) {
      // Closing the child's own copy of the writing end lets the read end with no data, instead of
      // hanging, should the parent die early.
      close(go[1]);
      char byte = 0;
      if (read(go[0], &byte, 1) < 0) _exit(3);
      Maintenance m;
      m.salesrep_table = {"AB Al Brown"};
      OpenCustomerFiles(m);
      m.current_bill_to = m.current_ship_to = "TWIN  ";
      const Allocation a = AllocateCustomer(m);
      // _exit runs no destructors, so the files are closed explicitly first.
      lib::CloseAllFiles();
      _exit(a == Allocation::kAllocated ? 0 : (a == Allocation::kAlreadyOnFile ? 1 : 2));
    }
    children.push_back(child);
  }
  close(go[0]);
  // One byte for each child, since each reads exactly one.
  ASSERT_EQ(write(go[1], "gg", 2), 2);
  close(go[1]);
  std::vector<int> results;
  for (pid_t child : children) {
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    results.push_back(WEXITSTATUS(status));
  }
  // Either station may win, so the results are sorted: one 0 for the addition and one 1 for the
  // code found on file. AllocateCustomer's second search, inside the locks, is what makes the
  // loser see the winner's entry.
  std::sort(results.begin(), results.end());
  EXPECT_EQ(results, (std::vector<int>{0, 1}));
  EXPECT_EQ(CustomerHeader().RecordCount(), 3);
  EXPECT_EQ(ReadFile("AROVER"), IndexBytes(3, {{"CASH  ", 2}, {"HOUSE ", 3}, {"TWIN  ", 4}}));
}

TEST_F(CmntTest, AnAdditionPastTheSixteenBitRecordCountIsRefusedBeforeAnyWrite) {
  Script({" ", k::kF10});
  RunCmnt();
  lib::DataFile file;
  customers::OpenCustomerFile(file);
  file.Lock();
  // A new record's number is the count plus 2 and may be at most 32,767, so the largest count that
  // still allows an addition is 32,765. The count set here is one above that.
  ASSERT_TRUE(customers::RewriteCustomerCounts(file, lib::kMaxDataRecords, 2).ok());
  // The records the count covers are on file (a count beyond them would be damage).
  file.Write(lib::kLastCountedRecord,
             lib::RecordView(std::string(customers::kCustomerRecordLength, ' ')));
  file.Unlock();
  file.Close();
  const std::string before = ReadFile("ARCUSTS") + ReadFile("AROVER");
  Maintenance m;
  OpenCustomerFiles(m);
  m.current_bill_to = m.current_ship_to = "FULL  ";
  // The damage check runs before the range check, so this result also shows that the full file was
  // not taken for a damaged one.
  EXPECT_EQ(AllocateCustomer(m), Allocation::kFileFull);
  lib::CloseAllFiles();
  EXPECT_EQ(ReadFile("ARCUSTS") + ReadFile("AROVER"), before);
}

}  // namespace
}  // namespace cmnt::testing
