/*
 * Builds small customer, index and overflow files in memory, writes them to a data directory and
 * checks what the customer calls read from them and write back. Record 1 of ARCUSTS is the header,
 * so the first customer a builder adds is record 2. A code is looked up in ARINDEX and then in
 * AROVER, and the record number found there leads to the customer in ARCUSTS. Ship-to customers
 * hang off their bill-to as a chain of record numbers. Damaged record numbers and links must come
 * back as kBadRecordNumber errors, and rewrites are compared byte for byte with the whole file.
 */
#include "customers/customer_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "customers/customer_fixture.h"
#include "customers/data_dir_fixture.h"

namespace customers {
namespace {

using fixtures::BillTo;
using fixtures::CustomerFileBuilder;
using fixtures::CustomerIndexBuilder;
using fixtures::ShipTo;

// Every field of a customer record given a value of its own.
CustomerRecord EveryField() {
  CustomerRecord c = BillTo("ACME  ", "Acme Tools Ltd.");
  c.SetAddress1("12 Main Street");
  c.SetAddress2("Suite 4");
  c.SetAddress3("Springfield");
  c.SetPostalCode("K1A 0B1");
  c.SetTelephone("555-1234");
  c.SetTerritory("NE ");
  c.SetContact("R. Smith");
  c.SetSalesrepCode("JS ");
  c.SetTypeNumber(3);
  c.SetTermsNumber(2);
  c.SetCreditLimit(5000);
  c.SetTaxStatus1("E");
  c.SetTaxStatus2("I");
  c.SetTaxRate2(7.5f);
  c.SetStatementOption("2");
  c.SetCurrency("C");
  c.SetDelivery("PPD");
  c.SetShipVia("Courier");
  c.SetComment("Pays late");
  c.SetBalance(1234.56);
  c.SetReserved24(24);
  c.SetNextShipTo(5);
  c.SetLedgerHead(6);
  c.SetOrderHead(7);
  c.SetShipToTail(8);
  c.SetContractHead(9);
  c.SetSalesRecordLastYear(10);
  c.SetSalesRecordCurrentYear(11);
  c.SetSalesRecordNextYear(12);
  c.SetFax("555-9999");
  c.SetReserved34(34);
  // Needs more than 16 bits: cut to two bytes, 70000 would read back as 4464.
  c.SetHistoryHead(70000);
  c.SetReserved36(-36);
  // Seven nonzero bytes fill the unused tail, so a writer that blanks or zeroes it is noticed.
  c.Record().SetBytes(CustomerRecord::kUnused344Pos, "\x01\x02\x03\x04\x05\x06\x07");
  return c;
}

class CustomerFileTest : public fixtures::DataDirTest {};

// Pins offsets in the 350-byte record first, then sends the same record through a file. The
// offsets count from 0, so the tail checked at 343 is the one called 344-350 below.
TEST_F(CustomerFileTest, EveryFieldSitsAtItsPositionAndRoundTripsByteExact) {
  const CustomerRecord c = EveryField();
  const std::string& b = c.Bytes();
  ASSERT_EQ(b.size(), 350u);
  // A bill-to carries its own code in both of the leading six-byte fields.
  EXPECT_EQ(b.substr(0, 12), "ACME  ACME  ");
  // Telephone and fax are 14 bytes wide and right-justified, so eight characters are stored behind
  // six blanks.
  EXPECT_EQ(b.substr(146, 14), "      555-1234");
  EXPECT_EQ(b.substr(160, 3), "NE ");
  EXPECT_EQ(b.substr(228, 2), "2C");
  EXPECT_EQ(b.substr(319, 14), "      555-9999");
  EXPECT_EQ(lib::LoadInt16(b.data() + 303), 5);
  EXPECT_EQ(lib::LoadU32(b.data() + 335), 70000u);
  EXPECT_EQ(b.substr(343), "\x01\x02\x03\x04\x05\x06\x07");

  CustomerFileBuilder builder;
  builder.Add(c);
  WriteFile("ARCUSTS", builder.Bytes());
  lib::DataFile file;
  OpenCustomerFile(file);
  // The only customer added is record 2, directly after the header record.
  auto read = ReadCustomer(file, 2);
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(read->Bytes(), c.Bytes());
  EXPECT_EQ(read->Telephone(), "555-1234");
  EXPECT_EQ(read->Fax(), "555-9999");
  EXPECT_DOUBLE_EQ(read->Balance(), 1234.56);
  EXPECT_DOUBLE_EQ(read->CreditLimit(), 5000);
  EXPECT_EQ(read->HistoryHead(), 70000);
  EXPECT_EQ(read->Reserved36(), -36);
  EXPECT_TRUE(read->IsBillTo());

  // A rewrite of one field keeps every other byte, the unused 344-350 included.
  CustomerRecord changed = *read;
  changed.SetName("Acme Tools Inc.");
  ASSERT_TRUE(WriteCustomer(file, 2, changed).ok());
  // Closed before the bytes are fetched, so the comparison sees the finished file and not a state
  // still held by the open one.
  file.Close();
  const std::string on_disk = ReadFile("ARCUSTS");
  std::string expected = builder.Bytes();
  // Record 2 starts at byte 350 and the name lies 12 bytes in, after the two codes, so the 30
  // bytes from 362 on are the only ones allowed to differ.
  expected.replace(350 + 12, 30, changed.Name());
  EXPECT_EQ(on_disk, expected);
}

TEST_F(CustomerFileTest, TelephoneIsStoredRightJustifiedAndShownWithoutLeadingBlanks) {
  const struct {
    const char* typed;
    const char* stored;
    const char* shown;
  } cases[] = {
      {"555-1234", "      555-1234", "555-1234"},
      {"555-1234   ", "      555-1234", "555-1234"},
      {"", "              ", ""},
      {"(613) 555-0123", "(613) 555-0123", "(613) 555-0123"},
  };
  // Trailing blanks are dropped before justifying: the 11 characters of "555-1234   " are stored
  // exactly like the 8 of "555-1234". A 14-character number fills the field and has no blanks to
  // strip, and an empty one is stored as all blanks yet shown as empty.
  for (const auto& c : cases) {
    CustomerRecord r;
    r.SetTelephone(c.typed);
    EXPECT_EQ(r.StoredTelephone(), c.stored) << c.typed;
    EXPECT_EQ(r.Telephone(), c.shown) << c.typed;
  }
}

// The two counts take the first four bytes of the header, and the tax registration number takes
// ten bytes from offset 14. Each rewrite may touch its own bytes only.
TEST_F(CustomerFileTest, HeaderRewritesKeepBytesFiveToTheEnd) {
  CustomerFileHeader header = FirstRunCustomerFileHeader("R123456789");
  EXPECT_EQ(header.RecordCount(), 2);
  EXPECT_EQ(header.CustomerCount(), 2);
  EXPECT_FLOAT_EQ(header.Reserved5(), 1.0f);
  EXPECT_EQ(header.Bytes().substr(8, 6), "      ");
  EXPECT_EQ(header.TaxRegistrationNumber(), "R123456789");
  // Something in the unused bytes that a rewrite must not lose.
  lib::RecordView bytes = header.Record();
  bytes.SetBytes(30, "kept by every writer");
  CustomerFileBuilder builder;
  builder.Header(CustomerFileHeader(bytes));
  builder.Add(BillTo("CASH  "));
  builder.Add(BillTo("HOUSE "));
  WriteFile("ARCUSTS", builder.Bytes());
  const std::string before = ReadFile("ARCUSTS");

  lib::DataFile file;
  OpenCustomerFile(file);
  file.Lock();
  ASSERT_TRUE(RewriteCustomerCounts(file, 2, 1).ok());
  RewriteTaxRegistrationNumber(file, "GST1");
  // Both counts are 16-bit signed, so -1 and 40000 (above 32767) are refused. The file comparison
  // at the end also proves that the refused calls wrote nothing, not even the valid count of the
  // pair.
  EXPECT_FALSE(RewriteCustomerCounts(file, -1, 0).ok());
  EXPECT_FALSE(RewriteCustomerCounts(file, 2, 40000).ok());
  file.Unlock();
  file.Close();
  std::string expected = before;
  // The record count stays 2, so of the first four bytes only the customer count at offset 2
  // changes, from 2 to 1.
  lib::StoreInt16(expected.data() + 2, 1);
  // A short number is padded with blanks to ten bytes, so nothing of the longer R123456789 stays
  // behind it.
  expected.replace(14, 10, "GST1      ");
  EXPECT_EQ(ReadFile("ARCUSTS"), expected);
}

TEST_F(CustomerFileTest, EmptyFileReadsAsNoCustomersAndRecordNumbersAreChecked) {
  lib::DataFile file;
  OpenCustomerFile(file);
  EXPECT_EQ(ReadCustomerFileHeader(file).RecordCount(), 0);
  EXPECT_EQ(ReadCustomerFileHeader(file).CustomerCount(), 0);
  EXPECT_EQ(CustomerRecordsOnFile(file), 0);
  EXPECT_FALSE(ReadCustomer(file, 2).ok());
  file.Close();

  CustomerFileBuilder builder;
  builder.Add(BillTo("CASH  "));
  builder.RecordCount(9);  // damaged: more than the file holds
  WriteFile("ARCUSTS", builder.Bytes());
  OpenCustomerFile(file);
  // The count is limited by what the file really holds, here one customer, whatever the header
  // claims.
  EXPECT_EQ(CustomerRecordsOnFile(file), 1);
  // With one customer only record 2 is valid. 1 is the header, 3 is the first number past the end
  // though within the header's count of 9, and 32767 is the largest 16-bit value.
  for (const int n : {-3, 0, 1, 3, 32767}) {
    auto r = ReadCustomer(file, n);
    ASSERT_FALSE(r.ok()) << n;
    EXPECT_EQ(r.error().code, platform::DosCode::kBadRecordNumber);
  }
  // Writing just past the last record is refused too, so WriteCustomer replaces records and does
  // not extend the file.
  EXPECT_FALSE(WriteCustomer(file, 3, BillTo("NEW   ")).ok());
  EXPECT_TRUE(ReadCustomer(file, 2).ok());
}

// The look-up table: where the code is, what is found.
class CustomerLookUpTest : public fixtures::DataDirTest {
 protected:
  // Writes the three files and leaves them open in the members. The customers are always ALPHA 2,
  // BRAVO 3, DELTA 4 and ECHO 5; the index and overflow given by the test may disagree with that
  // on purpose.
  void Build(const CustomerIndexBuilder& index, const CustomerIndexBuilder& overflow) {
    CustomerFileBuilder file;
    for (const char* code : {"ALPHA ", "BRAVO ", "DELTA ", "ECHO  "}) file.Add(BillTo(code));
    WriteFile("ARCUSTS", file.Bytes());
    WriteFile("ARINDEX", index.Bytes());
    WriteFile("AROVER", overflow.Bytes());
    OpenCustomerIndex(index_);
    OpenCustomerOverflow(overflow_);
    OpenCustomerFile(customers_);
  }
  lib::DataFile index_, overflow_, customers_;
};

TEST_F(CustomerLookUpTest, FindsInTheIndexThenOnlyOtherwiseInTheOverflow) {
  // The two files mark a deletion differently: the index entry keeps its code and gets a negative
  // record number, while the overflow entry has its code replaced by the marker and keeps the
  // number.
  Build(CustomerIndexBuilder().Entry("ALPHA ", 2).DeletedIndexEntry("BRAVO ", 3).Entry("ECHO  ", 5),
        CustomerIndexBuilder().Entry("DELTA ", 4).DeletedOverflowEntry(6).Entry("BRAVO ", 3));
  const struct {
    const char* code;
    bool in_index;
    bool in_overflow;
    int position;
    int record;
  } cases[] = {
      {"ALPHA ", true, false, 2, 2},   // main index only
      {"  ECHO", true, false, 4, 5},   // leading blanks dropped before the search
      {"DELTA ", false, true, 2, 4},   // overflow only
      {"BRAVO ", false, true, 4, 3},   // deleted in the index, added again in the overflow
      {"ZULU  ", false, false, 0, 0},  // nowhere
      {"*@*@*@", false, false, 0, 0},  // the marker is never a code
  };
  for (const auto& c : cases) {
    const CustomerLookUp found = LookUpCustomer(index_, overflow_, c.code);
    EXPECT_EQ(found.found_in_index, c.in_index) << c.code;
    EXPECT_EQ(found.found_in_overflow, c.in_overflow) << c.code;
    // Positions count the header as 1, so the first entry is at 2 and ECHO, the third index entry,
    // is at 4. Deleted entries keep their place: BRAVO is at 4 in the overflow because the deleted
    // entry before it still counts. 0 means not found.
    EXPECT_EQ(found.position, c.position) << c.code;
    EXPECT_EQ(found.record_number, c.record) << c.code;
    // The count takes in the deleted BRAVO entry.
    EXPECT_EQ(found.index_count, 3) << c.code;
    // The overflow is searched only when the index gives no live entry, which is how BRAVO,
    // deleted in the index, is still found.
    EXPECT_EQ(found.overflow_searched, !c.in_index) << c.code;
  }
}

TEST_F(CustomerLookUpTest, DeletedInEitherFileAndAnEmptyPairAreNotOnFile) {
  Build(CustomerIndexBuilder().DeletedIndexEntry("ALPHA ", 2),
        CustomerIndexBuilder().DeletedOverflowEntry(3));
  EXPECT_FALSE(LookUpCustomer(index_, overflow_, "ALPHA").found());
  EXPECT_FALSE(LookUpCustomer(index_, overflow_, "BRAVO").found());
  // An unknown or deleted code is a successful result without a value; errors are kept for damaged
  // data.
  auto found = FindCustomer(index_, overflow_, customers_, "ALPHA");
  ASSERT_TRUE(found.ok());
  EXPECT_FALSE(found->has_value());
  index_.Close();
  overflow_.Close();

  // Zero-length files, without even a header, must read as having no entries.
  WriteFile("ARINDEX", "");
  WriteFile("AROVER", "");
  OpenCustomerIndex(index_);
  OpenCustomerOverflow(overflow_);
  const CustomerLookUp empty = LookUpCustomer(index_, overflow_, "ALPHA");
  EXPECT_FALSE(empty.found());
  EXPECT_EQ(empty.index_count, 0);
  EXPECT_EQ(empty.overflow_count, 0);
}

TEST_F(CustomerLookUpTest, FindCustomerReadsTheRecordAndRefusesADamagedEntry) {
  // ALPHA and DELTA point at their own records; the other two entries are damaged.
  Build(CustomerIndexBuilder().Entry("ALPHA ", 2).Entry("BRAVO ", 5).Entry("ECHO  ", 40),
        CustomerIndexBuilder().Entry("DELTA ", 4));
  auto alpha = FindCustomer(index_, overflow_, customers_, "ALPHA");
  ASSERT_TRUE(alpha.ok());
  ASSERT_TRUE(alpha->has_value());
  EXPECT_EQ((*alpha)->record.Name(), "Customer ALPHA                ");
  auto delta = FindCustomer(index_, overflow_, customers_, "DELTA");
  ASSERT_TRUE(delta.ok() && delta->has_value());
  EXPECT_TRUE((*delta)->look_up.found_in_overflow);

  // BRAVO's entry points at ECHO's record, ECHO's beyond the file.
  for (const char* code : {"BRAVO", "ECHO"}) {
    // Record 5 exists, so BRAVO fails only because the code in the record read differs from the
    // code asked for. Record 40 fails because the file ends at 5.
    auto bad = FindCustomer(index_, overflow_, customers_, code);
    ASSERT_FALSE(bad.ok()) << code;
    EXPECT_EQ(bad.error().code, platform::DosCode::kBadRecordNumber);
  }
}

class ShipToChainTest : public fixtures::DataDirTest {
 protected:
  // Reduces a chain to its codes, in chain order, so that one comparison checks both members and
  // order.
  std::vector<std::string> Codes(const std::vector<ChainCustomer>& members) {
    std::vector<std::string> codes;
    for (const ChainCustomer& m : members) codes.push_back(m.record.CustomerCode());
    return codes;
  }
};

TEST_F(ShipToChainTest, WalksTheChainInOrderSkippingDeletedMembers) {
  CustomerFileBuilder file;
  const int bill = file.Add(BillTo("ACME  "));
  const int s1 = file.Add(ShipTo("ACME1 ", "ACME  "));
  const int s2 = file.Add(ShipTo("ACME3 ", "ACME  "));
  const int s3 = file.Add(ShipTo("ACME5 ", "ACME  "));
  // The deleted member stays linked, so a walk has to pass through it to reach ACME5.
  file.At(s2).MarkDeleted();
  // The records are 2 for the bill-to and 3, 4 and 5 for the ship-tos, giving the chain 2 -> 3 ->
  // 4 -> 5. The last link is left unset, which ends the chain.
  file.Link(bill, s1).Link(s1, s2).Link(s2, s3);
  const int lone = file.Add(BillTo("LONE  "));
  WriteFile("ARCUSTS", file.Bytes());
  lib::DataFile customers;
  OpenCustomerFile(customers);
  const CustomerRecord bill_to = *ReadCustomer(customers, bill);

  auto live = ReadShipToChain(customers, bill_to);
  ASSERT_TRUE(live.ok());
  EXPECT_EQ(Codes(*live), (std::vector<std::string>{"ACME1 ", "ACME5 "}));
  auto all = ReadShipToChain(customers, bill_to, DeletedMembers::kKeep);
  ASSERT_TRUE(all.ok());
  EXPECT_EQ(Codes(*all), (std::vector<std::string>{"ACME1 ", "ACME3 ", "ACME5 "}));
  EXPECT_EQ((*all)[1].record_number, s2);

  auto none = ReadShipToChain(customers, *ReadCustomer(customers, lone));
  ASSERT_TRUE(none.ok());
  EXPECT_TRUE(none->empty());

  // Insert points: at the head, between (past a deleted member), at the end.
  EXPECT_EQ(*FindShipToInsertPoint(customers, bill_to, "ACME0"), 0);
  EXPECT_EQ(*FindShipToInsertPoint(customers, bill_to, "ACME3"), s1);  // equal code stops
  // The deleted ACME3 still counts as a predecessor; skipping it would give s1.
  EXPECT_EQ(*FindShipToInsertPoint(customers, bill_to, "ACME4"), s2);
  EXPECT_EQ(*FindShipToInsertPoint(customers, bill_to, "ACME9"), s3);
}

// Records are 2 for the bill-to and 3 and 4 for the ship-tos, so a good link is 3, 4 or the
// closing 0. A loop has to be detected, since each of its links on its own names a record that
// exists.
TEST_F(ShipToChainTest, ALoopingOrOutOfRangeChainEndsWithTheError) {
  const struct {
    const char* what;
    int first_link;  // bill-to -> first ship-to
    int last_link;   // last ship-to -> ?
  } cases[] = {
      {"loop back to the first ship-to", 3, 3},
      {"loop back to the bill-to", 3, 2},
      {"bill-to linked to itself", 2, 0},
      {"link beyond the file", 3, 99},
      {"link to the header", 3, 1},
      {"negative link", -4, 0},
  };
  for (const auto& c : cases) {
    CustomerFileBuilder file;
    const int bill = file.Add(BillTo("ACME  "));
    const int s1 = file.Add(ShipTo("ACME01", "ACME  "));
    const int s2 = file.Add(ShipTo("ACME02", "ACME  "));
    file.Link(bill, c.first_link).Link(s1, s2).Link(s2, c.last_link);
    WriteFile("ARCUSTS", file.Bytes());
    lib::DataFile customers;
    OpenCustomerFile(customers);
    const CustomerRecord bill_to = *ReadCustomer(customers, bill);
    auto walked = ReadShipToChain(customers, bill_to, DeletedMembers::kKeep);
    ASSERT_FALSE(walked.ok()) << c.what;
    EXPECT_EQ(walked.error().code, platform::DosCode::kBadRecordNumber) << c.what;
    EXPECT_NE(walked.error().detail.find("ACME"), std::string::npos) << walked.error().detail;
    // ZZZZZZ sorts after each code in the chain, so the search cannot stop early and must run into
    // the bad link.
    EXPECT_FALSE(FindShipToInsertPoint(customers, bill_to, "ZZZZZZ").ok()) << c.what;
  }
}

// The index is in code order but the overflow is in order of entry, so the walk has to merge the
// two. BRAVO is deleted in the index as record 3 and comes out once, as record 5 from the
// overflow.
TEST_F(CustomerFileTest, CodeWalkGivesEveryLiveCustomerInCodeOrder) {
  WriteFile("ARINDEX", CustomerIndexBuilder()
                           .Entry("ALPHA ", 2)
                           .DeletedIndexEntry("BRAVO ", 3)
                           .Entry("DELTA ", 4)
                           .Bytes());
  WriteFile("AROVER", CustomerIndexBuilder()
                          .Entry("ECHO  ", 6)
                          .DeletedOverflowEntry(7)
                          .Entry("BRAVO ", 5)
                          .Entry("CHARLY", 8)
                          .Bytes());
  lib::DataFile index, overflow;
  OpenCustomerIndex(index);
  OpenCustomerOverflow(overflow);
  // The walk works from the two index files alone; no ARCUSTS is written here.
  CustomerCodeWalk walk(index, overflow);
  std::vector<std::pair<std::string, int>> seen;
  while (auto step = walk.Next()) seen.emplace_back(step->code, step->record_number);
  EXPECT_EQ(seen, (std::vector<std::pair<std::string, int>>{
                      {"ALPHA ", 2}, {"BRAVO ", 5}, {"CHARLY", 8}, {"DELTA ", 4}, {"ECHO  ", 6}}));
}

TEST_F(CustomerFileTest, IndexEntriesCarryTheDeletionMarksOfEachFile) {
  CustomerIndexEntry entry("ACME", 12);
  // An entry is a six-byte padded code and a 16-bit record number, low byte first: 12 is 0c 00.
  // The length is given because the zero byte would otherwise end the string.
  EXPECT_EQ(entry.Bytes(), std::string("ACME  \x0c\x00", 8));
  entry.MarkDeletedInIndex();
  EXPECT_EQ(entry.RecordNumber(), -12);
  EXPECT_TRUE(entry.IsDeletedInIndex());
  entry.MarkDeletedInIndex();  // twice stays deleted, never live again
  EXPECT_EQ(entry.RecordNumber(), -12);
  CustomerIndexEntry over("ACME", 12);
  over.MarkDeletedInOverflow();
  // The record number survives the deletion here and stays positive; only the code is lost.
  EXPECT_EQ(over.Bytes(), std::string("*@*@*@\x0c\x00", 8));

  // The header tail survives a round trip through the builder.
  const std::string bytes = CustomerIndexBuilder().HeaderTail("abcdef").Entry("A", 2).Bytes();
  // Two bytes of entry count, then the six-byte tail. The literal is split because the hex escape
  // would otherwise take in the letters that follow it.
  EXPECT_EQ(bytes.substr(0, 8), std::string("\x01\x00"
                                            "abcdef",
                                            8));
}

}  // namespace
}  // namespace customers
