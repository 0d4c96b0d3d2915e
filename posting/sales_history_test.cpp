/*
 * Runs the sales-history update and the profit append against files in a test data directory and
 * checks the bytes and fields that end up on disk. Years builds the fiscal calendar, Update locks
 * the customer file around one call, and Record reads the result back from disk, past the code
 * that wrote it. Most cases post in period 17, which falls in year 2: (17 - 1) / 12 + 1 = 2,
 * bucket 17 - 12 + 1 = 6, with year 3 taking the same amounts in bucket 1. Expected records are
 * laid out by hand, so a shifted field position shows up here.
 */
#include "posting/sales_history.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "lib/counted_file.h"
#include "posting/customer_fields.h"
#include "posting/data_dir_fixture.h"
#include "posting/posting_fixture.h"

namespace posting {
namespace {

std::array<lib::FiscalYearRecord, 3> Years(std::string_view code1, std::string_view code2,
                                           std::string_view code3) {
  std::array<lib::FiscalYearRecord, 3> years;
  const std::string_view codes[] = {code1, code2, code3};
  for (int y = 0; y < 3; ++y) {
    // An empty code leaves the year as constructed, which is how a test gets a year that is not
    // set up.
    if (codes[y].empty()) continue;
    std::array<std::string, 12> ends;
    for (int m = 0; m < 12; ++m)
      ends[static_cast<size_t>(m)] = "9" + std::to_string(1 + y) + "0131";
    years[static_cast<size_t>(y)].SetUp(ends);
    // The code is stored straight into the record, so a test can plant one such as "9." and see it
    // refused later.
    years[static_cast<size_t>(y)].Record().SetText(lib::FiscalYearRecord::kYearCodePos, 2,
                                                   codes[y]);
  }
  return years;
}

// A record of S1 (bill-to C1) with one bucket filled, laid out by hand: bucket i at 13 + 16(i-1).
[[gnu::noinline]] std::string SalesBytes(int bucket, double sales, double cost) {
  // 12 bytes of codes and 13 buckets of 16 zero bytes make 220. Bucket 6 puts its sales at offset
  // 12 + 80 = 92, position 93 of the record, and its cost eight bytes on.
  std::string bytes = "S1    C1    " + std::string(208, '\0');
  lib::StoreDouble(bytes.data() + 12 + 16 * (bucket - 1), sales);
  lib::StoreDouble(bytes.data() + 20 + 16 * (bucket - 1), cost);
  return bytes;
}

class SalesHistoryTest : public fixtures::DataDirTest {
 protected:
  void SetUp() override {
    DataDirTest::SetUp();
    // Record 1 is the header, so C1 is record 2 and S1, which is billed to C1, is record 3.
    dir_.Write("ARCUSTS.RND", fixtures::CustomerFile({fixtures::Customer("C1", "C1"),
                                                      fixtures::Customer("S1", "C1")}));
    customers_.Open(customer::kFileName, customer::kRecordLength);
  }
  platform::Result<SalesHistoryUpdate> Update(const std::array<lib::FiscalYearRecord, 3>& years,
                                              int period, double sales, double cost,
                                              bool credit = false, double rate = 1.0) {
    // Positional initialisation: the order must follow the members of SalesDocument, where rate
    // stands between sales and cost. The 3 is the record of S1.
    SalesDocument doc{3, "S1", "C1", period, credit, sales, rate, cost};
    // UpdateSalesHistory asserts that the customer file is locked by its caller.
    customers_.Lock();
    auto result = UpdateSalesHistory(customers_, years, doc);
    customers_.Unlock();
    return result;
  }
  SalesHistoryRecord Record(std::string_view file, int r) {
    return SalesHistoryRecord(lib::RecordView(dir_.Read(file).substr(
        static_cast<size_t>((r - 1) * kSalesHistoryRecordLength), kSalesHistoryRecordLength)));
  }
  lib::DataFile customers_;
};

TEST_F(SalesHistoryTest, FirstDocumentOfACustomerWritesGoldenBytes) {
  auto update = Update(Years("91", "92", "93"), 17, 100.0, 60.0);
  ASSERT_TRUE(update.ok()) << update.error().detail;
  EXPECT_EQ(update->record, 2);
  EXPECT_EQ(update->next_year_record, 2);

  // The expected header is blank apart from the count, which is 1 after the first record.
  lib::RecordView header(static_cast<size_t>(kSalesHistoryRecordLength));
  header.SetText(1, kSalesHistoryRecordLength, "");
  header.SetInt16(1, 1);
  EXPECT_EQ(dir_.Read("ARSALE92.RND"), header.bytes() + SalesBytes(6, 100.0, 60.0));
  EXPECT_EQ(dir_.Read("ARSALE93.RND"), header.bytes() + SalesBytes(1, 100.0, 60.0));

  const lib::RecordView customer = customers_.Read(3);
  // The posting is in year 2, so the field for year 1 stays 0 while years 2 and 3 both point at
  // record 2.
  EXPECT_EQ(customer::SalesRecord(customer, 1), 0);
  EXPECT_EQ(customer::SalesRecord(customer, 2), 2);
  EXPECT_EQ(customer::SalesRecord(customer, 3), 2);
}

TEST_F(SalesHistoryTest, LaterDocumentsAddToTheBucketConvertingOnlyTheSales) {
  const auto years = Years("91", "92", "93");
  ASSERT_TRUE(Update(years, 17, 100.0, 60.0).ok());
  ASSERT_TRUE(Update(years, 17, 100.0, 10.0, false, 1.25).ok());
  ASSERT_TRUE(Update(years, 17, 20.0, 5.0, true).ok());
  const SalesHistoryRecord r = Record("ARSALE92.RND", 2);
  // 100 + 1.25 * 100 - 20 = 205, while the cost takes no rate: 60 + 10 - 5 = 65. The count stays 1
  // because the later documents reuse the customer's record.
  EXPECT_DOUBLE_EQ(r.Sales(6), 205.0);
  EXPECT_DOUBLE_EQ(r.Cost(6), 65.0);
  EXPECT_EQ(lib::LoadInt16(dir_.Read("ARSALE92.RND").data()), 1);
}

TEST_F(SalesHistoryTest, TheLastFiscalYearAloneChangesOnlyItsOwnFile) {
  ASSERT_TRUE(Update(Years("91", "92", "93"), 30, 10.0, 1.0).ok());
  EXPECT_EQ(dir_.Read("ARSALE92.RND"), "");
  // Period 30 lies in year 3, bucket 30 - 24 + 1 = 7, and no fourth year exists to carry it into.
  EXPECT_DOUBLE_EQ(Record("ARSALE93.RND", 2).Sales(7), 10.0);
}

TEST_F(SalesHistoryTest, AFollowingYearThatIsNotSetUpIsLeftOutNeverWrittenWithoutACode) {
  auto update = Update(Years("91", "92", ""), 17, 10.0, 1.0);
  ASSERT_TRUE(update.ok());
  EXPECT_TRUE(update->next_year_skipped);
  EXPECT_FALSE(std::filesystem::exists(dir_.File("ARSALE.RND")));
  EXPECT_DOUBLE_EQ(Record("ARSALE92.RND", 2).Sales(6), 10.0);
}

TEST_F(SalesHistoryTest, BadYearCodesAreRefusedBeforeAnyWrite) {
  const std::string before = dir_.Read("ARCUSTS.RND");
  // In turn: a bad code in the posting year, a bad one in the following year, and two years that
  // would share one file.
  for (const auto& years :
       {Years("91", "9.", "93"), Years("91", "92", "/x"), Years("91", "92", "92")}) {
    auto update = Update(years, 17, 10.0, 1.0);
    EXPECT_FALSE(update.ok());
  }
  EXPECT_EQ(dir_.Read("ARCUSTS.RND"), before);
  EXPECT_EQ(dir_.Read("ARSALE92.RND"), "");
  EXPECT_FALSE(Update(Years("91", "92", "93"), 37, 10.0, 1.0).ok());
  EXPECT_EQ(SalesHistoryFileName(Years("91", "9 ", "93"), 2), std::nullopt);
}

TEST_F(SalesHistoryTest, AStoredRecordNumberBeyondTheFileIsRefused) {
  lib::RecordView customer = customers_.Read(3);
  // The new file counts 0 records, so the highest number allowed is 0 + 1 and 40 is refused before
  // year 3 is opened.
  customer::SetSalesRecord(customer, 2, 40);
  customers_.Write(3, customer);
  EXPECT_FALSE(Update(Years("91", "92", "93"), 17, 10.0, 1.0).ok());
  EXPECT_EQ(dir_.Read("ARSALE93.RND"), "");
}

TEST_F(SalesHistoryTest, ProfitRecordsAppendKeepingTheHeaderAndComputeTheirAmounts) {
  // The filler 'H' shows whether an append touches header bytes beyond the two of the count.
  std::string header(kProfitRecordLength, 'H');
  header[0] = 0;
  header[1] = 0;
  dir_.Write("ARPROF05.RND", header);
  lib::DataFile profit;
  OpenProfitFile(profit, 5);
  EXPECT_EQ(profit.Name(), "ARPROF05");
  ProfitRecord r;
  r.SetCustomerCode("S1");
  r.SetBillToCode("C1");
  r.SetDivision("01");
  r.SetProfitCentre("02");
  r.SetDocumentNumber("  1234");
  r.SetCustomerName("Sample Ltd");
  r.SetDate("930115");
  r.SetSalesrepCode("JS");
  // Invoice 1.25 * 113 = 141.25, taxes 1.25 * 8 = 10 and 1.25 * 5 = 6.25. Other charges are 113 -
  // 100 - 8 - 5 = 0, less the cost of 60.
  SetProfitAmounts(r, {113.0, 1.25, 8.0, 5.0, 100.0, 60.0, 0.0});
  EXPECT_DOUBLE_EQ(r.InvoiceAmount(), 141.25);
  EXPECT_FLOAT_EQ(r.Tax1(), 10.0f);
  EXPECT_FLOAT_EQ(r.Tax2(), 6.25f);
  EXPECT_DOUBLE_EQ(r.Cost(), 60.0);
  EXPECT_DOUBLE_EQ(r.OtherCharges(), 0.0 - 60.0);
  auto n = AppendProfitRecord(profit, r);
  ASSERT_TRUE(n.ok());
  EXPECT_EQ(*n, 1);
  const std::string bytes = dir_.Read("ARPROF05.RND");
  EXPECT_EQ(bytes.substr(0, kProfitRecordLength),
            std::string("\x01\x00", 2) + std::string(kProfitRecordLength - 2, 'H'));
  lib::RecordView want(static_cast<size_t>(kProfitRecordLength));
  want.SetBytes(1, "S1    C1    0102  1234Sample Ltd                         930115JS ");
  want.SetDouble(67, 141.25);
  want.SetSingle(75, 10.0f);
  want.SetSingle(79, 6.25f);
  want.SetDouble(83, 60.0);
  want.SetDouble(91, 0.0);
  want.SetDouble(99, -60.0);
  EXPECT_EQ(bytes.substr(kProfitRecordLength), want.bytes());
  EXPECT_EQ(ProfitFileName(0), "");
}

}  // namespace
}  // namespace posting
