/*
 * Checks the ledger chain against real ARCUSTS and ARBKET files that the tests write byte for
 * byte. Most tests lay down customers with a chosen chain head and a ledger image, open both, post
 * through PostLedgerRecord or through the position test and the insertion under explicit locks,
 * and then read back the chain, the counts, the balances or the raw bytes. Others check the record
 * layout and the small text helpers in memory, or that damaged links, a full file and outdated
 * positions are refused. The last part forks a second process, so that posting and walking are
 * tried against another station's writes.
 */
#include "posting/ledger_file.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "lib/counted_file.h"
#include "posting/customer_fields.h"
#include "posting/data_dir_fixture.h"
#include "posting/posting_fixture.h"

namespace posting {
namespace {

using fixtures::Customer;
using fixtures::Entry;

// Shared state is the two open files; the disk images must be written before Open, and Head and
// ChainTexts work on what the files hold at the time of the call.
class LedgerFileTest : public fixtures::DataDirTest {
 protected:
  // Bill-to C1 (record 2) with ship-tos S1 (3) and S2 (4); the chain head given.
  void WriteCustomers(int head) {
    // The first customer is record 2, because record 1 is the header. C1 starts with a balance of
    // 10.00, which the balance check of the first posting counts on.
    dir_.Write("ARCUSTS.RND", fixtures::CustomerFile({Customer("C1", "C1", head, 10.0),
                                                      Customer("S1", "C1"), Customer("S2", "C1")}));
  }
  // ARCUSTS has to be there already, whereas a test may leave ARBKET out and get an empty ledger
  // with count 0.
  void Open() {
    customers_.Open(customer::kFileName, customer::kRecordLength);
    OpenLedgerFile(ledger_);
  }
  // Reads the customer record again on every call, so a head moved by a posting shows up.
  int Head() { return customer::LedgerHead(customers_.Read(2)); }
  // The invoice numbers (and references of CREDIT items) along the chain, "*" after the record n.
  std::vector<std::string> ChainTexts(int marked = 0) {
    // Retired records are asked for because they keep their place in the order, and the expected
    // texts show them with " r".
    auto chain = ReadLedgerChain(ledger_, Head(), true);
    EXPECT_TRUE(chain.ok());
    std::vector<std::string> texts;
    for (const ChainEntry& c : *chain) {
      std::string t = c.entry.InvoiceNumber();
      // The invoice number is the same for all credit items, so the reference is what tells them
      // apart: "CREDIT/     5".
      if (t == kCreditInvoice) t += "/" + c.entry.Reference();
      if (c.entry.IsRetired()) t += " r";
      if (c.record == marked) t += "*";
      texts.push_back(t);
    }
    return texts;
  }
  lib::DataFile customers_;
  lib::DataFile ledger_;
};

// The expected record is built from literal positions, not from the class's constants, so a
// constant that moves by a byte makes the comparison fail.
TEST(LedgerRecordLayout, FieldsLieAtTheirBytes) {
  LedgerRecord r;
  r.SetCustomerCode("S1");
  r.SetBillToCode("C1");
  r.SetDivision("01");
  r.SetTermsNumber(3);
  r.SetCurrency("C");
  r.SetDate("930115");
  r.SetTransactionType(kInvoice);
  r.SetInvoiceNumber(RightJustifiedNumber("1234"));
  r.SetPurchaseOrder("PO77");
  r.SetReference(RightJustifiedNumber("55"));
  // Stored as 113.00: the setter rounds to two decimals, which is why the expected field below
  // holds 113.0.
  r.SetAmount(113.004);
  r.SetPostingNumber(7.0f);
  r.SetSourceTag("TRNF");
  r.SetComment("Spring order");
  r.SetSalesrepCode("JS");
  r.SetOriginalAmount(100.0);
  r.SetNextRecord(9);

  lib::RecordView want(static_cast<size_t>(kLedgerRecordLength));
  want.SetBytes(1, "S1    C1    01");
  want.SetInt16(15, 3);
  want.SetBytes(17, "C930115");
  want.SetInt16(24, 1);
  // Bytes 26-44 in one piece: "  1234" (6), "PO77   " (7) and "    55" (6). Numbers are padded on
  // the left, the purchase order on the right.
  want.SetBytes(26, "  1234PO77       55");
  want.SetDouble(45, 113.0);
  want.SetSingle(53, 7.0f);
  // Bytes 57-93: the tag (4), the comment blank-filled to 30 and the salesrep code to 3.
  want.SetBytes(57, "TRNFSpring order                  JS ");
  want.SetDouble(94, 100.0);
  want.SetInt16(102, 9);
  EXPECT_EQ(r.Bytes(), want.bytes());
  EXPECT_TRUE(r.SourceTag() == "TRNF" && !r.IsLedgerOnly());
}

TEST(LedgerRecordLayout, TypeNamesAndLetters) {
  EXPECT_EQ(TransactionTypeName(8, "C"), "NSF Cheque");
  EXPECT_EQ(TransactionTypeName(8, "U"), "NSF Check");
  // Code 9 has a display name of its own, although a ledger record with that type counts as
  // retired and is skipped by displays.
  EXPECT_EQ(TransactionTypeName(9, "U"), "G/L Posting");
  EXPECT_EQ(TransactionTypeName(15, "U"), "");
  EXPECT_EQ(TransactionTypeOfLetter('I'), 1);
  EXPECT_EQ(TransactionTypeOfLetter('C'), 4);
  EXPECT_EQ(TransactionTypeOfLetter('X'), 0);
  EXPECT_EQ(RightJustifiedNumber("99  "), "    99");
  EXPECT_EQ(RightJustifiedNumber("CREDIT"), "CREDIT");
}

TEST_F(LedgerFileTest, FirstRecordOfAnEmptyFileIsRecordTwoAndTheHeaderKeepsItsRule) {
  WriteCustomers(0);
  Open();
  auto posted =
      PostLedgerRecord(customers_, ledger_, 2, 2, Entry("C1", "C1", "100", kInvoice, "", 5.5), 'I');
  ASSERT_TRUE(posted.ok()) << posted.error().detail;
  EXPECT_EQ(posted->record, 2);
  const std::string bytes = dir_.Read("ARBKET.RND");
  ASSERT_EQ(bytes.size(), 2u * kLedgerRecordLength);
  // The count 1 is stored low byte first, followed by four blanks. The explicit length 6 is needed
  // because the text contains a zero byte, where a plain literal would end.
  EXPECT_EQ(bytes.substr(0, 6), std::string("\x01\x00    ", 6));
  EXPECT_EQ(bytes.substr(6, 97), std::string(97, '\0'));
  EXPECT_EQ(Head(), 2);
  EXPECT_EQ(LedgerRecord(ledger_.Read(2)).NextRecord(), 0);
  // The opening 10.00 plus the posted 5.50.
  EXPECT_DOUBLE_EQ(customer::Balance(customers_.Read(2)), 15.5);
}

TEST_F(LedgerFileTest, HeaderBytesBeyondTheCountFieldAreKept) {
  WriteCustomers(2);
  std::string file = fixtures::LedgerFile({Entry("C1", "C1", "100", kInvoice)});
  // Index 2 is byte 3, so the blanks of the count field are overwritten too. The posting must turn
  // bytes 3-6 back into blanks and leave the X's from byte 7 on.
  for (size_t i = 2; i < kLedgerRecordLength; ++i) file[i] = 'X';
  dir_.Write("ARBKET.RND", file);
  Open();
  ASSERT_TRUE(
      PostLedgerRecord(customers_, ledger_, 2, 2, Entry("C1", "C1", "200", kInvoice), 'I').ok());
  const std::string header = dir_.Read("ARBKET.RND").substr(0, kLedgerRecordLength);
  EXPECT_EQ(header, std::string("\x02\x00    ", 6) + std::string(97, 'X'));
}

// One row of the insertion table. The flag found is the position test's answer, which is separate
// from the place: a record can be inserted between others without matching a document.
struct InsertionCase {
  std::string name;
  std::vector<LedgerRecord> chain;  // records 2, 3, ... linked in this order
  LedgerRecord added;
  char letter;
  std::vector<std::string> want;  // chain texts, the new record marked "*"
  bool found;
};

TEST_F(LedgerFileTest, InsertionKeepsTheChainInInvoiceOrder) {
  // Places follow from comparing 6-byte texts: "    99" is below "   100" because a blank is below
  // "1", and "999999" is below "CREDIT" because digits are below letters. Retired records still
  // fix the place but do not count as a match, so 200 after a retired 200 gives found = false.
  // With letter 'C' a CREDIT item of another reference is a match: reference 7 is found between 5
  // and 9.
  const std::vector<InsertionCase> cases = {
      {"empty chain", {}, Entry("C1", "C1", "100", kInvoice), 'I', {"   100*"}, false},
      {"before the head",
       {Entry("C1", "C1", "200", kInvoice)},
       Entry("C1", "C1", "100", kInvoice),
       'I',
       {"   100*", "   200"},
       false},
      {"equal numbers go after the earlier posting",
       {Entry("C1", "C1", "100", kInvoice), Entry("C1", "C1", "100", kPayment),
        Entry("C1", "C1", "200", kInvoice)},
       Entry("C1", "C1", "100", kDebitAdjustment),
       'D',
       {"   100", "   100", "   100*", "   200"},
       true},
      {"99 sorts before 100",
       {Entry("C1", "C1", "100", kInvoice)},
       Entry("C1", "C1", "99", kInvoice),
       'I',
       {"    99*", "   100"},
       false},
      {"a number goes before every CREDIT item",
       {Entry("C1", "C1", "100", kInvoice), Entry("C1", "C1", "CREDIT", kCreditAdjustment, "5")},
       Entry("C1", "C1", "999999", kInvoice),
       'I',
       {"   100", "999999*", "CREDIT/     5"},
       false},
      {"CREDIT by reference",
       {Entry("C1", "C1", "100", kInvoice), Entry("C1", "C1", "CREDIT", kCreditAdjustment, "5"),
        Entry("C1", "C1", "CREDIT", kCreditAdjustment, "9")},
       Entry("C1", "C1", "CREDIT", kCreditAdjustment, "7"),
       'C',
       {"   100", "CREDIT/     5", "CREDIT/     7*", "CREDIT/     9"},
       true},
      {"equal CREDIT references in posting order",
       {Entry("C1", "C1", "CREDIT", kCreditAdjustment, "5"),
        Entry("C1", "C1", "CREDIT", kCreditAdjustment, "9")},
       Entry("C1", "C1", "CREDIT", kDebitAdjustment, "5"),
       'D',
       {"CREDIT/     5", "CREDIT/     5*", "CREDIT/     9"},
       true},
      {"a chain of retired entries",
       {Entry("C1", "C1", "100", kRetired), Entry("C1", "C1", "300", kRetired)},
       Entry("C1", "C1", "200", kInvoice),
       'I',
       {"   100 r", "   200*", "   300 r"},
       false},
      {"after retired records of the same number",
       {Entry("C1", "C1", "200", kRetired)},
       Entry("C1", "C1", "200", kInvoice),
       'I',
       {"   200 r", "   200*"},
       false},
  };
  for (const InsertionCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<LedgerRecord> records = c.chain;
    // Element i is record i + 2, so its successor is record i + 3: element 0 links to record 3.
    // The last element is left as it was built and ends the chain.
    for (size_t i = 0; i + 1 < records.size(); ++i)
      records[i].SetNextRecord(static_cast<int>(i + 3));
    WriteCustomers(records.empty() ? 0 : 2);
    dir_.Write("ARBKET.RND", fixtures::LedgerFile(records));
    Open();
    auto posted = PostLedgerRecord(customers_, ledger_, 2, 3, c.added, c.letter);
    ASSERT_TRUE(posted.ok()) << posted.error().detail;
    // The new record goes to the end of the file wherever it stands in the chain: with three
    // records there (2 to 4) it becomes record 5, and only links change around it.
    EXPECT_EQ(posted->record, static_cast<int>(records.size()) + 2);
    EXPECT_EQ(posted->position.found, c.found);
    EXPECT_EQ(ChainTexts(posted->record), c.want);
    EXPECT_EQ(lib::CountedRecords(ledger_), static_cast<int>(records.size()) + 1);
  }
}

TEST_F(LedgerFileTest, PositionTestMatchesTheDocumentAndItsCustomer) {
  // The chain is record 2, an invoice of ship-to S1, then record 3, a CREDIT item of the bill-to
  // with reference 5.
  LedgerRecord invoice = Entry("S1", "C1", "100", kInvoice);
  invoice.SetSalesrepCode("JS");
  invoice.SetNextRecord(3);
  dir_.Write("ARBKET.RND",
             fixtures::LedgerFile({invoice, Entry("C1", "C1", "CREDIT", kCreditAdjustment, "5")}));
  WriteCustomers(2);
  Open();
  // Columns: the customer posted to, invoice number, reference, letter, then the expected results.
  // A debit against CREDIT needs the same reference, while a credit does not.
  struct Case {
    int customer_record;
    std::string e, r;
    char letter;
    bool found, for_customer;
    std::string salesrep;
  } cases[] = {
      {3, "   100", "", 'D', true, true, "JS "},        // the ship-to that owns the invoice
      {4, "   100", "", 'D', true, false, "JS "},       // another ship-to of the bill-to
      {2, "   100", "", 'C', true, true, "JS "},        // the bill-to itself
      {3, "   200", "", 'D', false, false, ""},         // no such invoice
      {2, "CREDIT", "     5", 'D', true, true, "   "},  // debit against a CREDIT item
      {2, "CREDIT", "     6", 'D', false, false, ""},   // ... of another reference
      {2, "CREDIT", "     6", 'C', true, true, "   "},  // a new credit note: any CREDIT matches
  };
  // The position test expects its caller to hold both locks, taken in the posting's order:
  // ARCUSTS, then ARBKET.
  customers_.Lock();
  ledger_.Lock();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.e + "/" + c.r + " for record " + std::to_string(c.customer_record));
    auto p = TestLedgerPosition(customers_, ledger_, 2, c.customer_record, c.e, c.r, c.letter);
    ASSERT_TRUE(p.ok());
    EXPECT_EQ(p->found, c.found);
    EXPECT_EQ(p->found_for_customer, c.for_customer);
    // An unmatched test gives an empty text, while a matched record without a salesrep gives the
    // three blanks of its field.
    EXPECT_EQ(p->matched_salesrep, c.salesrep);
  }
}

TEST_F(LedgerFileTest, DamagedChainsEndTheWalkWithAnError) {
  // Record 2 links to 3 and 3 back to 2. Both links lie within the count, so the loop shows only
  // when the walk goes past n = 2 records.
  std::vector<LedgerRecord> loop = {Entry("C1", "C1", "100", kInvoice, "", 0, 3),
                                    Entry("C1", "C1", "200", kInvoice, "", 0, 2)};
  dir_.Write("ARBKET.RND", fixtures::LedgerFile(loop));
  OpenLedgerFile(ledger_);
  auto looped = ReadLedgerChain(ledger_, 2);
  ASSERT_FALSE(looped.ok());
  EXPECT_EQ(looped.error().code, platform::DosCode::kBadRecordNumber);
  EXPECT_FALSE(ReadLedgerChain(ledger_, 9).ok());   // head beyond the count
  EXPECT_FALSE(ReadLedgerChain(ledger_, -4).ok());  // negative link
  EXPECT_TRUE(ReadLedgerChain(ledger_, 0).ok());    // no ledger
}

TEST_F(LedgerFileTest, InsertionIntoADamagedChainWritesNothing) {
  // With a count of 1, record 2 is the sole valid target, so link 40 is damage. Invoice 200 sorts
  // after 100, which makes the position test follow that link.
  dir_.Write("ARBKET.RND", fixtures::LedgerFile({Entry("C1", "C1", "100", kInvoice, "", 0, 40)}));
  WriteCustomers(2);
  Open();
  const std::string before = dir_.Read("ARBKET.RND");
  EXPECT_FALSE(
      PostLedgerRecord(customers_, ledger_, 2, 2, Entry("C1", "C1", "200", kInvoice), 'I').ok());
  EXPECT_EQ(dir_.Read("ARBKET.RND"), before);
}

TEST_F(LedgerFileTest, AFullLedgerIsRefusedBeforeAnyWrite) {
  // The length has to agree with the count, since a posting checks one against the other before
  // writing. A shorter file could be refused as damaged instead of full.
  std::string file(static_cast<size_t>(lib::kLastCountedRecord) * kLedgerRecordLength, '\0');
  lib::StoreInt16(file.data(), static_cast<int16_t>(lib::kMaxDataRecords));
  dir_.Write("ARBKET.RND", file);
  // With head 0 the zero-filled records are on no chain, so the position test has nothing to walk
  // and the refusal comes from the count.
  WriteCustomers(0);
  Open();
  const std::string customers_before = dir_.Read("ARCUSTS.RND");
  auto posted = PostLedgerRecord(customers_, ledger_, 2, 2, Entry("C1", "C1", "1", kInvoice), 'I');
  ASSERT_FALSE(posted.ok());
  EXPECT_NE(posted.error().detail.find("full"), std::string::npos);
  EXPECT_EQ(dir_.Read("ARBKET.RND").size(), file.size());
  // Neither the head nor the balance may change when the ledger refuses the record.
  EXPECT_EQ(dir_.Read("ARCUSTS.RND"), customers_before);
}

TEST_F(LedgerFileTest, APositionTestThatIsNoLongerTrueIsRefused) {
  WriteCustomers(0);
  Open();
  customers_.Lock();
  ledger_.Lock();
  auto stale = TestLedgerPosition(customers_, ledger_, 2, 2, "   100", "", 'I');
  ASSERT_TRUE(stale.ok());
  ASSERT_TRUE(
      InsertLedgerRecord(customers_, ledger_, *stale, Entry("C1", "C1", "100", kInvoice)).ok());
  // The first insertion moved the head from 0 to 2 and the count from 0 to 1, so the same position
  // no longer describes the files. Using it again would take the chain to be still empty.
  EXPECT_FALSE(
      InsertLedgerRecord(customers_, ledger_, *stale, Entry("C1", "C1", "100", kInvoice)).ok());
  EXPECT_EQ(lib::CountedRecords(ledger_), 1);
}

TEST_F(LedgerFileTest, CustomerRecordsOutsideTheFileAreRefused) {
  WriteCustomers(0);
  Open();
  customers_.Lock();
  ledger_.Lock();
  // The customer file holds records 2 to 4: 9 lies beyond its count, and 1 in the next call is the
  // header.
  EXPECT_FALSE(TestLedgerPosition(customers_, ledger_, 9, 2, "   100", "", 'I').ok());
  EXPECT_FALSE(TestLedgerPosition(customers_, ledger_, 2, 1, "   100", "", 'I').ok());
}

TEST_F(LedgerFileTest, TwoProcessesInsertingIntoOneChainLeaveItSortedAndComplete) {
  WriteCustomers(0);
  constexpr int kEach = 25;
  const int ok = fixtures::RunTogether(2, [](int child) {
    // Opened inside the child, so the two processes hold their own files and locks as two stations
    // would.
    lib::DataFile customers;
    lib::DataFile ledger;
    customers.Open(customer::kFileName, customer::kRecordLength);
    OpenLedgerFile(ledger);
    for (int i = 0; i < kEach; ++i) {
      // One child posts 1000, 1002, ... 1048 and the other 1001, 1003, ... 1049, so their records
      // have to interleave in a single chain.
      const std::string number = std::to_string(1000 + 2 * i + child);
      if (!PostLedgerRecord(customers, ledger, 2, 3, Entry("S1", "C1", number, kInvoice, "", 1.0),
                            'I')
               .ok()) {
        return false;
      }
    }
    return true;
  });
  EXPECT_EQ(ok, 2);
  Open();
  auto chain = ReadLedgerChain(ledger_, Head());
  ASSERT_TRUE(chain.ok());
  ASSERT_EQ(chain->size(), 2u * kEach);
  EXPECT_EQ(lib::CountedRecords(ledger_), 2 * kEach);
  for (size_t i = 0; i < chain->size(); ++i) {
    // The merged chain must read 1000 to 1049 without a gap: a lost link would drop a number, a
    // wrong place would shift the order.
    EXPECT_EQ((*chain)[i].entry.InvoiceNumber(), RightJustifiedNumber(std::to_string(1000 + i)));
  }
  // Fifty postings of 1.00 give 50.00; an addition made from a balance read before the other
  // process's write would leave less.
  EXPECT_DOUBLE_EQ(customer::Balance(customers_.Read(3)), 2.0 * kEach);
}

}  // namespace
}  // namespace posting

namespace posting {
namespace {

// Station A walks a chain while station B (another process) appends a record and links the
// chain's last record to it: the link leads beyond the count A read first, and is sound.
TEST_F(LedgerFileTest, ALinkToARecordAnotherStationJustAppendedIsNoDamage) {
  // The chain runs 3 -> 2, so that no record of it is read ahead of the walk.
  WriteCustomers(3);
  // Record 2 is invoice 200 at the end of the chain, record 3 is invoice 100 linking to it.
  dir_.Write("ARBKET.RND", fixtures::LedgerFile({Entry("C1", "C1", "200", kInvoice, "", 20, 0),
                                                 Entry("C1", "C1", "100", kInvoice, "", 10, 2)}));
  Open();
  std::vector<int> seen;
  const auto walked = WalkLedgerChain(ledger_, Head(), [&](int record, const LedgerRecord&) {
    seen.push_back(record);
    // By the first visit the walk has read a count of 2. The other station posts now, before the
    // walk reaches record 2, whose link is about to change.
    if (seen.size() == 1) {
      const pid_t child = fork();
      if (child == 0) {
        lib::DataFile customers, ledger;
        customers.Open(customer::kFileName, customer::kRecordLength);
        OpenLedgerFile(ledger);
        const auto posted = PostLedgerRecord(customers, ledger, 2, 2,
                                             Entry("C1", "C1", "300", kInvoice, "", 30, 0), 'I');
        // _exit ends the child at once, without running the test program's exit handlers a second
        // time. Status 0 also requires record 4, the number the walk is expected to meet.
        _exit(posted.ok() && posted->record == 4 ? 0 : 1);
      }
      int status = 0;
      // Waiting here makes the order certain: the append, the new link and the count are written
      // before the walk goes on.
      waitpid(child, &status, 0);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    return true;
  });
  ASSERT_TRUE(walked.ok()) << walked.error().detail;
  // Invoice 300 follows 200, so record 2 now links to 4. That is beyond the old range 2..3, but
  // within 2..4 once the count is read again.
  EXPECT_EQ(seen, (std::vector<int>{3, 2, 4}));
}

// The counterpart of the test above: no station adds records here, so reading the count again
// still gives 1 and link 9 remains an error.
TEST_F(LedgerFileTest, ALinkBeyondTheCountAsItStandsIsStillDamage) {
  WriteCustomers(2);
  dir_.Write("ARBKET.RND", fixtures::LedgerFile({Entry("C1", "C1", "100", kInvoice, "", 10, 9)}));
  Open();
  const auto walked = ReadLedgerChain(ledger_, Head());
  ASSERT_FALSE(walked.ok());
  EXPECT_NE(walked.error().detail.find("bad chain link to record 9"), std::string::npos);
}

}  // namespace
}  // namespace posting
