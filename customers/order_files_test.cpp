/*
 * Builds small IVTOP, IVBODY and INBKET images in code, writes them to a data directory and reads
 * them back through the open, count and chain routines. The first two tests need no chains: they
 * pin field positions byte by byte and check which fields a code change touches. The others cover
 * absent files, well-formed chains and damaged ones. Record numbers run through all of them:
 * record 1 is the header, so the first record added to a builder is record 2, and a link of 0 ends
 * a chain.
 */
#include "customers/order_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "customers/data_dir_fixture.h"
#include "customers/order_files_fixture.h"

namespace customers {
namespace {

class OrderFilesTest : public fixtures::DataDirTest {};

// Reduces a chain to its record numbers in the order they were walked, so that one vector
// comparison checks both which records were visited and in what sequence.
template <class Record>
std::vector<int> Numbers(const std::vector<ChainRecord<Record>>& chain) {
  std::vector<int> numbers;
  for (const auto& r : chain) numbers.push_back(r.record_number);
  return numbers;
}

TEST_F(OrderFilesTest, FieldsSitAtTheirPositionsAndUnknownBytesSurvive) {
  const OrderHeaderRecord order = fixtures::Order("ACME  ", 2, 7, "BILL  ", 70000);
  const std::string& o = order.Bytes();
  EXPECT_EQ(lib::LoadInt16(o.data()), 2);
  // Offsets into the raw bytes are the 1-based layout positions less one: CustomerCode at position
  // 21 starts at offset 20. Reading raw bytes rather than using the getters catches a getter and
  // setter that share the same wrong position.
  EXPECT_EQ(o.substr(20, 6), "ACME  ");
  EXPECT_EQ(o.substr(180, 6), "BILL  ");
  EXPECT_EQ(o.substr(356, 6), "240115");
  EXPECT_EQ(lib::LoadInt16(o.data() + 764), 7);
  EXPECT_EQ(lib::LoadU32(o.data() + 766), 70000u);
  // Positions 9 to 20 belong to order entry. They must still hold the pattern made with the same
  // length and seed, which shows that the setters on either side did not spill into them.
  EXPECT_EQ(o.substr(8, 12), fixtures::Patterned(kOrderRecordLength, 1).Text(9, 12));

  const OrderLineRecord line = fixtures::OrderLine("ACME  ", "Bolts", 3, 19.99, 9);
  EXPECT_EQ(line.Bytes().substr(12, 6), "ACME  ");
  EXPECT_EQ(line.Bytes().substr(32, 5), "Bolts");
  EXPECT_EQ(lib::LoadSingle(line.Bytes().data() + 67), 3.0f);
  EXPECT_EQ(lib::LoadDouble(line.Bytes().data() + 113), 19.99);
  EXPECT_EQ(lib::LoadU32(line.Bytes().data() + 155), 9u);

  const InvoiceHistoryRecord h = fixtures::History("ACME  ", "IV", 4);
  // One eight-byte slice spans ModuleCode and CustomerCode, so it also proves that the two fields
  // touch at positions 17 to 24.
  EXPECT_EQ(h.Bytes().substr(16, 8), "IVACME  ");
  EXPECT_EQ(h.Bytes().substr(54, 6), "240201");
  EXPECT_EQ(lib::LoadDouble(h.Bytes().data() + 64), 12.5);
  EXPECT_EQ(h.Bytes().substr(151, 6), "  1001");
  EXPECT_EQ(lib::LoadU32(h.Bytes().data() + 187), 4u);

  WriteFile("IVTOP", fixtures::OrderFile().Record(order.Record()).Bytes());
  WriteFile("IVBODY", fixtures::OrderLineFile().Record(line.Record()).Bytes());
  WriteFile("INBKET", fixtures::InvoiceHistoryFile().Record(h.Record()).Bytes());
  lib::DataFile ivtop, ivbody, inbket;
  OpenOrderFile(ivtop);
  OpenOrderLineFile(ivbody);
  OpenInvoiceHistoryFile(inbket);
  // Comparing whole records after a trip through the file covers the bytes without a getter as
  // well.
  EXPECT_EQ(OrderHeaderRecord(ivtop.Read(2)).Bytes(), order.Bytes());
  EXPECT_EQ(OrderLineRecord(ivbody.Read(2)).Bytes(), line.Bytes());
  EXPECT_EQ(InvoiceHistoryRecord(inbket.Read(2)).Bytes(), h.Bytes());
  EXPECT_EQ(OrderLineRecordsOnFile(ivbody), 1);
  EXPECT_EQ(InvoiceHistoryRecordsOnFile(inbket), 1);
}

TEST_F(OrderFilesTest, CodeChangeRewritesOnlyTheCustomerCodeFields) {
  struct Case {
    const char* what;
    std::string bill_to;
    bool bill_to_changes;
  };
  // BillToCode must follow the customer only when it holds the old code. "SAME  " and another
  // customer's code both stay, while CustomerCode changes in all three cases.
  for (const Case& c : {Case{"own bill-to", "SAME  ", false}, Case{"other bill-to", "ACME  ", true},
                        Case{"unrelated bill-to", "BETA  ", false}}) {
    OrderHeaderRecord order = fixtures::Order("ACME  ", 1, 0, c.bill_to);
    std::string expected = order.Bytes();
    // The expected image is the original with just the six-byte code fields replaced, so a change
    // to any other byte fails the comparison.
    expected.replace(20, 6, "ZETA  ");
    if (c.bill_to_changes) expected.replace(180, 6, "ZETA  ");
    // The codes are passed unpadded here: "ACME" has to match the stored "ACME  ", and "ZETA" has
    // to be stored as "ZETA  ".
    EXPECT_TRUE(order.ReplaceCustomerCode("ACME", "ZETA")) << c.what;
    EXPECT_EQ(order.Bytes(), expected) << c.what;
  }
  OrderLineRecord line = fixtures::OrderLine("ACME  ", "Bolts", 1, 1, 0);
  std::string expected_line = line.Bytes();
  expected_line.replace(12, 6, "ZETA  ");
  EXPECT_TRUE(line.ReplaceCustomerCode("ACME  ", "ZETA"));
  EXPECT_EQ(line.Bytes(), expected_line);
  // The line already holds ZETA after the first call, so a second change from ACME finds nothing
  // and must return false.
  EXPECT_FALSE(line.ReplaceCustomerCode("ACME  ", "ZETA"));

  // The customer code is the same in each entry, so the module code alone decides: "GL" and blank
  // entries keep ACME and report no change.
  for (const char* module : {"IV", "BM", "JC", "PS", "GL", "  "}) {
    InvoiceHistoryRecord h = fixtures::History("ACME  ", module, 0);
    const bool ours = std::string(module) != "GL" && std::string(module) != "  ";
    EXPECT_EQ(h.ReplaceCustomerCode("ACME", "ZETA"), ours) << module;
    EXPECT_EQ(h.CustomerCode(), ours ? "ZETA  " : "ACME  ") << module;
  }
}

TEST_F(OrderFilesTest, FilesOfAModuleNotInstalledReadEmptyAndAreNotCreated) {
  lib::DataFile ivtop, ivbody, inbket;
  OpenOrderFile(ivtop);
  OpenOrderLineFile(ivbody);
  OpenInvoiceHistoryFile(inbket);
  EXPECT_EQ(OrderRecordsOnFile(ivtop), 0);
  EXPECT_EQ(OrderLineRecordsOnFile(ivbody), 0);
  EXPECT_EQ(InvoiceHistoryRecordsOnFile(inbket), 0);
  auto orders = ReadCustomerOrders(ivtop, 2);  // a head into an empty file is a bad link
  EXPECT_FALSE(orders.ok());
  // Head 0 means a customer without orders. It succeeds with an empty list even on an absent file,
  // unlike the head of 2 above.
  auto none = ReadCustomerOrders(ivtop, 0);
  ASSERT_TRUE(none.ok());
  EXPECT_TRUE(none->empty());
  ivtop.Close();
  ivbody.Close();
  inbket.Close();
  // The check comes after the closes, so a file created at any point between open and close would
  // be noticed.
  for (const char* name : {"IVTOP", "IVBODY", "INBKET"}) EXPECT_FALSE(FileExists(name)) << name;
}

TEST_F(OrderFilesTest, ChainsAreFollowedFromTheirHeadsToZero) {
  // Orders of ACME: 3 -> 2 -> end; lines of order 3: 4 -> 2 -> end; history: 2 -> 3 -> end.
  WriteFile("IVTOP", fixtures::OrderFile()
                         .Record(fixtures::Order("ACME  ", 4, 0).Record())
                         .Record(fixtures::Order("ACME  ", 3, 2, "SAME  ", 4).Record())
                         .Bytes());
  // Record 3 belongs to BETA and no link leads to it. The walk from 4 goes straight to 2, so a
  // reader that scanned the file in sequence would fail.
  WriteFile("IVBODY", fixtures::OrderLineFile()
                          .Record(fixtures::OrderLine("ACME  ", "B", 1, 2, 0).Record())
                          .Record(fixtures::OrderLine("BETA  ", "x", 1, 2, 0).Record())
                          .Record(fixtures::OrderLine("ACME  ", "A", 1, 2, 2).Record())
                          .Bytes());
  WriteFile("INBKET", fixtures::InvoiceHistoryFile()
                          .Record(fixtures::History("ACME  ", "IV", 3).Record())
                          .Record(fixtures::History("ACME  ", "PS", 0).Record())
                          .Bytes());
  lib::DataFile ivtop, ivbody, inbket;
  OpenOrderFile(ivtop);
  OpenOrderLineFile(ivbody);
  OpenInvoiceHistoryFile(inbket);
  auto orders = ReadCustomerOrders(ivtop, 3);
  ASSERT_TRUE(orders.ok());
  EXPECT_EQ(Numbers(*orders), (std::vector<int>{3, 2}));
  auto lines = ReadOrderLines(ivbody, (*orders)[0].record.FirstLine());
  ASSERT_TRUE(lines.ok());
  EXPECT_EQ(Numbers(*lines), (std::vector<int>{4, 2}));
  // Order 2 was built with the default first line of 0, which must give an empty list and not an
  // error.
  auto no_lines = ReadOrderLines(ivbody, (*orders)[1].record.FirstLine());
  ASSERT_TRUE(no_lines.ok());
  EXPECT_TRUE(no_lines->empty());
  auto history = ReadCustomerHistory(inbket, 2);
  ASSERT_TRUE(history.ok());
  EXPECT_EQ(Numbers(*history), (std::vector<int>{2, 3}));

  // Status 3 and 4 are processed; a chain of them has no un-processed order.
  EXPECT_FALSE(*HasUnprocessedOrder(ivtop, 3));
  EXPECT_FALSE(*HasUnprocessedOrder(ivtop, 0));
}

TEST_F(OrderFilesTest, ALoopingOrOutOfRangeChainEndsWithTheError) {
  WriteFile("IVTOP", fixtures::OrderFile()
                         .Record(fixtures::Order("ACME  ", 3, 3).Record())   // 2 -> 3
                         .Record(fixtures::Order("ACME  ", 4, 2).Record())   // 3 -> 2: loop
                         .Record(fixtures::Order("ACME  ", 2, 99).Record())  // 4 -> beyond
                         .Record(fixtures::Order("ACME  ", 1, -7).Record())  // 5 -> negative
                         .Bytes());
  WriteFile("IVBODY", fixtures::OrderLineFile()
                          .Record(fixtures::OrderLine("ACME  ", "A", 1, 1, 2).Record())  // self
                          .Count(40)  // damaged count: clipped to the one record on file
                          .Bytes());
  WriteFile("INBKET", fixtures::InvoiceHistoryFile()
                          .Record(fixtures::History("ACME  ", "IV", 1).Record())  // the header
                          .Bytes());
  lib::DataFile ivtop, ivbody, inbket;
  OpenOrderFile(ivtop);
  OpenOrderLineFile(ivbody);
  OpenInvoiceHistoryFile(inbket);
  // The header claims 40 lines but the file holds one data record, so the count is min(40, 1) = 1.
  EXPECT_EQ(OrderLineRecordsOnFile(ivbody), 1);

  // Generic because the readers return different result types. A failed ASSERT leaves only this
  // lambda, so the remaining cases still run.
  const auto expect_error = [](const auto& result, const char* what) {
    ASSERT_FALSE(result.ok()) << what;
    EXPECT_EQ(result.error().code, platform::DosCode::kBadRecordNumber) << what;
  };
  expect_error(ReadCustomerOrders(ivtop, 2), "loop");
  expect_error(ReadCustomerOrders(ivtop, 4), "beyond the file");
  expect_error(ReadCustomerOrders(ivtop, 5), "negative link");
  // Four orders occupy records 2 to 5, which makes 6 the first number past the end.
  expect_error(ReadCustomerOrders(ivtop, 6), "head beyond the file");
  expect_error(ReadOrderLines(ivbody, 2), "line linked to itself");
  // Record 1 exists in the file but is the header, so a link to it must be refused like one
  // outside the file.
  expect_error(ReadCustomerHistory(inbket, 2), "link to the header");
  // The deletion check stops at the first un-processed order, before the bad link...
  auto stops = HasUnprocessedOrder(ivtop, 4);
  ASSERT_TRUE(stops.ok());
  EXPECT_TRUE(*stops);
  // ...and reports a loop among processed ones.
  expect_error(HasUnprocessedOrder(ivtop, 2), "loop of processed orders");
}

}  // namespace
}  // namespace customers
