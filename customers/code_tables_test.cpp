/*
 * Checks loading, lookup and rewriting of the code tables against files whose bytes are built in
 * memory. A typical test writes a file, opens it with its own open routine, loads it and compares
 * the rows with the records that went in. Offsets into Bytes() count from 0, so each is one less
 * than the position in the record layout. A test that replaces a file or reads it back closes the
 * DataFile first.
 */
#include "customers/code_tables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "customers/code_tables_fixture.h"
#include "customers/data_dir_fixture.h"

namespace customers {
namespace {

using fixtures::TableBuilder;

class CodeTablesTest : public fixtures::DataDirTest {};

TEST_F(CodeTablesTest, TermsRowsRoundTripAndNumbersOutsideTheTableAreNotOnFile) {
  const TermsRecord net30 = fixtures::Terms("Net 30 Days", 0, 0, 30, 0);
  const TermsRecord due15 = fixtures::Terms("2% 10 Due 15", 2, 10, 0, 15);
  // This description fills all 12 characters, so an overrun would spoil the discount percent that
  // starts at offset 12.
  EXPECT_EQ(due15.Bytes().substr(0, 12), "2% 10 Due 15");
  EXPECT_EQ(lib::LoadSingle(due15.Bytes().data() + 12), 2.0f);
  EXPECT_EQ(lib::LoadInt16(due15.Bytes().data() + 16), 10);
  EXPECT_EQ(lib::LoadInt16(due15.Bytes().data() + 20), 15);
  WriteFile("ARTERM",
            TableBuilder(kTermsRecordLength).Record(net30.Record()).Record(due15.Record()).Bytes());

  lib::DataFile file;
  OpenTermsFile(file);
  const TermsTable terms = LoadTermsTable(file);
  // Stops the test on a wrong count, since Row() would return nullptr and the next lines
  // dereference it.
  ASSERT_EQ(terms.Count(), 2);
  EXPECT_EQ(terms.Row(1)->Bytes(), net30.Bytes());
  EXPECT_EQ(terms.Row(2)->Bytes(), due15.Bytes());
  EXPECT_EQ(terms.Row(2)->DueDay(), 15);
  EXPECT_EQ(terms.Description(1), "Net 30 Days ");
  // With two rows, 3 is the first number past the end and 0 the last before the start; the final
  // two are the limits of a 16-bit integer.
  for (const int number : {0, -1, 3, 33, 32767, -32768}) {
    EXPECT_EQ(terms.Row(number), nullptr) << number;
    EXPECT_FALSE(terms.Description(number).has_value()) << number;
  }
  // The trailing blank of "Net 30 Days " stays, because the description is returned at its full
  // width of 12.
  EXPECT_EQ(terms.PickTexts(), (std::vector<std::string>{"1 Net 30 Days ", "2 2% 10 Due 15"}));
}

TEST_F(CodeTablesTest, MissingEmptyOrShortTablesLoadOnlyWhatTheFileHolds) {
  lib::DataFile file;
  OpenCustomerTypeFile(file);  // missing: created empty, not set up
  EXPECT_TRUE(LoadTypeTable(file).empty());
  file.Close();

  // A count of 5 over two rows: two rows, never a read of rows the file does not hold.
  WriteFile("ARTYPE", TableBuilder(kCustomerTypeRecordLength)
                          .Record(fixtures::Type("Retailers", "2", 5, 0, 0, 0, 0, "2").Record())
                          .Record(fixtures::Type("Wholesale", "1").Record())
                          .Count(5)
                          .Bytes());
  OpenCustomerTypeFile(file);
  const TypeTable types = LoadTypeTable(file);
  EXPECT_EQ(types.Count(), 2);
  EXPECT_EQ(types.Row(3), nullptr);
  file.Close();

  // A negative count must load as no rows; passed on as it stands, it would turn into a huge size
  // in the reserve call of ReadRows.
  WriteFile("ARTYPE", TableBuilder(kCustomerTypeRecordLength).Count(-2).Bytes());
  OpenCustomerTypeFile(file);
  EXPECT_TRUE(LoadTypeTable(file).empty());
}

TEST_F(CodeTablesTest, TypeRowsKeepTheirFieldsAndTheBaseSevenInteger) {
  // The five numbers all differ, so a field stored at another's position shows up in the checks
  // below.
  CustomerTypeRecord steps = fixtures::Type("Volume", "5", 2, 1000, 3, 5000, 4.5f, "3");
  const std::string& b = steps.Bytes();
  EXPECT_EQ(b.substr(12, 1), "5");
  EXPECT_EQ(lib::LoadSingle(b.data() + 13), 2.0f);
  EXPECT_EQ(lib::LoadDouble(b.data() + 17), 1000.0);
  EXPECT_EQ(lib::LoadSingle(b.data() + 25), 3.0f);
  EXPECT_EQ(lib::LoadDouble(b.data() + 29), 5000.0);
  EXPECT_EQ(lib::LoadSingle(b.data() + 37), 4.5f);
  EXPECT_EQ(b.substr(41, 1), "3");

  const CustomerTypeRecord special = fixtures::SpecialPriceType("Contract", 1234);
  EXPECT_TRUE(special.HasSpecialPrices());
  EXPECT_EQ(special.PricingTag(), 1234);
  // The fixture first stores a four-byte Discount1 at 14-17, then the tag over 14-15.
  // SetPricingTag has to blank 16-17, or the rest of that number would remain.
  EXPECT_EQ(special.Bytes().substr(15, 2), "  ");
  WriteFile("ARTYPE", TableBuilder(kCustomerTypeRecordLength)
                          .Record(steps.Record())
                          .Record(special.Record())
                          .Bytes());
  lib::DataFile file;
  OpenCustomerTypeFile(file);
  const TypeTable types = LoadTypeTable(file);
  EXPECT_EQ(types.Row(1)->Bytes(), steps.Bytes());
  EXPECT_EQ(types.Row(2)->Bytes(), special.Bytes());
  EXPECT_EQ(types.Row(2)->PricingTag(), 1234);
}

TEST_F(CodeTablesTest, SalesrepTableSkipsDeletedLinesAndKeepsTheHeaderTail) {
  const SalesrepRecord joe1 = fixtures::Salesrep("JOE", "Joe Bloggs", "2", "A??", 5);
  SalesrepRecord joe2 = fixtures::Salesrep("JOE", "Joe Bloggs", "2", "???", 3);
  joe2.SetFigure(8, 25);
  const SalesrepRecord amy = fixtures::Salesrep("AMY", "Amy Pond", "3", "???", 4);
  const SalesrepRecord gone = fixtures::Salesrep("*@*", "Gone", "1", "???");
  // Figure 8 starts at 33 + 4 * 7 = 61, offset 60, and takes the last four bytes of the 64-byte
  // record.
  EXPECT_EQ(lib::LoadSingle(joe2.Bytes().data() + 60), 25.0f);
  // A ninth figure would start at position 65, past the end of the record, so it reads as 0.
  EXPECT_EQ(joe2.Figure(9), 0.0f);
  // 62 is the 64-byte header less the two count bytes.
  const std::string tail(62, 'h');
  WriteFile("ARSALREP", TableBuilder(kSalesrepRecordLength)
                            .HeaderBytes(3, tail)
                            .Record(joe1.Record())
                            .Record(gone.Record())
                            .Record(amy.Record())
                            .Record(joe2.Record())
                            .Bytes());
  lib::DataFile file;
  OpenSalesrepFile(file);
  // The header counts the deleted record as well, so it says 4 while the loaded table has 3 lines.
  EXPECT_EQ(ReadSalesrepHeader(file).RecordCount(), 4);
  EXPECT_EQ(ReadSalesrepHeader(file).Bytes().substr(2), tail);
  const SalesrepTable reps = LoadSalesrepTable(file);
  ASSERT_EQ(reps.Lines().size(), 3u);
  // Index 2 is the fourth data record: dropping the deleted second one moved the later lines up.
  EXPECT_EQ(reps.Lines()[2].Bytes(), joe2.Bytes());
  const std::vector<SalesrepRecord> firsts = reps.Salesreps();
  ASSERT_EQ(firsts.size(), 2u);
  // AMY comes after JOE in the file, so this order can only come from the sort.
  EXPECT_EQ(firsts[0].SalesrepCode(), "AMY");
  EXPECT_EQ(firsts[1].ProductLine(), "A??");  // the first line of JOE
  EXPECT_TRUE(firsts[0].PaidWhenPaidInFull());
  EXPECT_FALSE(firsts[1].PaidWhenPaidInFull());
  EXPECT_EQ(reps.LinesOf("JOE").size(), 2u);
  // Deleted lines are dropped at loading, so even their own code finds nothing.
  EXPECT_EQ(reps.Find("*@*"), nullptr);
  EXPECT_EQ(reps.Find("ZED"), nullptr);
  ASSERT_NE(reps.Find("AMY"), nullptr);
}

TEST_F(CodeTablesTest, SpecialPricesAreRekeyedInPlaceKeepingThePricingProgramsBytes) {
  // 58 is the 70-byte record less its two six-character keys.
  const std::string price(58, 'p');
  const SpecialPriceRecord type5 = fixtures::SpecialPrice(kTypePriceKey, TypePriceKey(5), price);
  const SpecialPriceRecord cust = fixtures::SpecialPrice("ACME  ", "ACME  ", price);
  const SpecialPriceRecord other = fixtures::SpecialPrice("BETA  ", "ACME  ", price);
  EXPECT_EQ(TypePriceKey(5), "TYPE05");
  EXPECT_TRUE(type5.IsPriceOfType(5));
  // "TYPE05" and "TYPE50" differ only in the order of their digits, which the leading zero keeps
  // apart.
  EXPECT_FALSE(type5.IsPriceOfType(50));
  const std::string header_tail(68, 'x');
  const std::string bytes = TableBuilder(kSpecialPriceRecordLength)
                                .HeaderBytes(3, header_tail)
                                .Record(type5.Record())
                                .Record(cust.Record())
                                .Record(other.Record())
                                .Bytes();
  WriteFile("IVSPCUST", bytes);

  lib::DataFile file;
  OpenSpecialPriceFile(file);
  std::vector<SpecialPriceRecord> prices = ReadSpecialPrices(file);
  ASSERT_EQ(prices.size(), 3u);
  for (int i = 1; i <= 3; ++i) {
    SpecialPriceRecord& p = prices[static_cast<size_t>(i - 1)];
    // The type price returns false here, so only data records 2 and 3 are written.
    if (p.ReplaceCustomerCode("ACME", "ZETA")) {
      ASSERT_TRUE(WriteSpecialPrice(file, i, p).ok());
    }
  }
  // The file holds three data records, so 4 is refused; the comparison at the end also shows that
  // nothing was appended.
  EXPECT_FALSE(WriteSpecialPrice(file, 4, prices[0]).ok());
  file.Close();
  std::string expected = bytes;
  // The header takes offsets 0-69 and the type price 70-139, so the ACME record starts at 140 and
  // both its keys change. The BETA record starts at 210; only its Key2, at 216, changes.
  expected.replace(140, 12, "ZETA  ZETA  ");
  expected.replace(216, 6, "ZETA  ");
  EXPECT_EQ(ReadFile("IVSPCUST"), expected);
}

TEST_F(CodeTablesTest, TheSpecialPriceFileOfAModuleNotInstalledIsNotCreated) {
  lib::DataFile file;
  // Opening a missing file must leave the DataFile usable, as the read that follows expects no
  // rows and no failure.
  OpenSpecialPriceFile(file);
  EXPECT_TRUE(ReadSpecialPrices(file).empty());
  file.Close();
  EXPECT_FALSE(FileExists("IVSPCUST"));
}

}  // namespace
}  // namespace customers
