/*
 * Checks the choice of a numbering row, the division used for numbering and the draw of the next
 * number. The first two are called on values built in memory. The draw tests write ARINVNUM.RND
 * into the test's own directory, draw through the overload that opens and locks the file itself,
 * then compare the returned number and what is left on disk. Where nothing may be written, the
 * whole file is compared byte for byte.
 */
#include "posting/document_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "lib/arinvnum_fixture.h"
#include "posting/data_dir_fixture.h"
#include "posting/posting_fixture.h"

namespace posting {
namespace {

using lib::InvoiceNumberRecord;

class DocumentNumberTest : public fixtures::DataDirTest {
 protected:
  // Row counts from 1. A fresh handle is opened, so the value comes from the file as the draw left
  // it; a row beyond the file makes at() throw and fails the test.
  float StoredNumber(int row) {
    lib::DataFile file;
    lib::OpenInvoiceNumberFile(file);
    return lib::ReadInvoiceNumberRows(file).at(static_cast<size_t>(row - 1)).NextNumber();
  }
};

TEST(ChooseNumberRow, FewestWildCardsWinTheFirstRowAmongEquals) {
  struct Case {
    std::string name;
    std::vector<std::pair<std::string, std::string>> rows;
    std::optional<size_t> want;
  } cases[] = {
      {"exact row wins", {{"??", "??"}, {"0?", "01"}, {"01", "01"}}, 2},
      {"equal wild cards: lower record", {{"??", "01"}, {"0?", "?1"}}, 0},
      {"last of several exact rows", {{"01", "01"}, {"01", "01"}}, 1},
      {"fewer wild cards later in the file", {{"??", "??"}, {"01", "??"}}, 1},
      {"deleted rows never match", {{"*@", "  "}}, std::nullopt},
      {"nothing matches", {{"02", "??"}}, std::nullopt},
      {"no rows", {}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<InvoiceNumberRecord> rows;
    for (const auto& [d, p] : c.rows) rows.emplace_back(d, p, 1.0f);
    EXPECT_EQ(ChooseNumberRow(rows, "01", "01"), c.want);
  }
}

TEST(NumberingDivision, FirstLineOfAReservedPairDecides) {
  const std::vector<ReservedAccountPair> pairs = {{"400000", "500000"}};
  EXPECT_EQ(NumberingDivision({{"120000", "01", "01"}, {"400000", "02", "03"}}, pairs, "01", "01"),
            (std::pair<std::string, std::string>{"02", "03"}));
  // Division and profit centre fall back separately: the blank division keeps the A/R value 01
  // while 03 is taken from the line.
  EXPECT_EQ(NumberingDivision({{"400000", "  ", "03"}}, pairs, "01", "01"),
            (std::pair<std::string, std::string>{"01", "03"}));
  // 500000 is only the second account of the pair, so the line does not count and both A/R values
  // stay.
  EXPECT_EQ(NumberingDivision({{"500000", "09", "09"}}, pairs, "01", "04"),
            (std::pair<std::string, std::string>{"01", "04"}));
}

TEST_F(DocumentNumberTest, DrawIssuesTheNumberAndAdvancesOnlyTheChosenRow) {
  dir_.Write("ARINVNUM.RND",
             lib::fixtures::ArinvnumBuilder().Row("??", "??", 10).Row("01", "??", 1500).Bytes());
  const std::string before = dir_.Read("ARINVNUM.RND");
  const DocumentNumber drawn = DrawDocumentNumber(kNextNumberMark, "01", "03");
  EXPECT_EQ(drawn.outcome, DocumentNumberOutcome::kIssued);
  EXPECT_EQ(drawn.number, "  1500");
  std::string want = before;
  // The 16 bytes before the second row and its four pattern characters are skipped, so only the
  // stored single differs from the earlier image.
  lib::StoreSingle(want.data() + 16 + 4, 1501.0f);
  EXPECT_EQ(dir_.Read("ARINVNUM.RND"), want);
}

TEST_F(DocumentNumberTest, TheNumberBefore999999WrapsToOne) {
  dir_.Write("ARINVNUM.RND", lib::fixtures::ArinvnumBuilder().Row("??", "??", 999998).Bytes());
  EXPECT_EQ(DrawDocumentNumber(kNextNumberMark, "01", "01").number, "999998");
  EXPECT_EQ(StoredNumber(1), 1.0f);
  EXPECT_EQ(DrawDocumentNumber(kNextNumberMark, "01", "01").number, "     1");
}

TEST_F(DocumentNumberTest, TypedNumbersAreNormalisedAndTheFileUnchanged) {
  dir_.Write("ARINVNUM.RND", lib::fixtures::ArinvnumBuilder().Row("??", "??", 10).Bytes());
  const std::string before = dir_.Read("ARINVNUM.RND");
  const DocumentNumber typed = DrawDocumentNumber("77    ", "01", "01");
  EXPECT_EQ(typed.outcome, DocumentNumberOutcome::kNormalised);
  EXPECT_EQ(typed.number, "    77");
  EXPECT_EQ(dir_.Read("ARINVNUM.RND"), before);
}

TEST_F(DocumentNumberTest, NoMatchingRowStopsThePostingEvenForATypedNumber) {
  // The row is chosen before the entry is looked at, so a typed number is stopped too, both with
  // an empty file and with a row for another division.
  for (const std::string& file :
       {std::string(), lib::fixtures::ArinvnumBuilder().Row("02", "??", 5).Bytes()}) {
    dir_.Write("ARINVNUM.RND", file);
    for (std::string_view entered : {kNextNumberMark, std::string_view("    77")}) {
      const DocumentNumber drawn = DrawDocumentNumber(entered, "01", "01");
      EXPECT_EQ(drawn.outcome, DocumentNumberOutcome::kNotInitialized);
      EXPECT_EQ(drawn.message, "Invoice numbers are not initialized.");
    }
    EXPECT_EQ(dir_.Read("ARINVNUM.RND"), file);
  }
}

TEST_F(DocumentNumberTest, AStoredNumberThatCannotGrowByOneIsRefusedNotIssuedTwice) {
  // NaN and infinity are turned into 0 before the range test, so they are refused like 0 and never
  // converted to an integer.
  for (float stored : {0.0f, -3.0f, 1000000.0f, 2.0e7f, std::numeric_limits<float>::quiet_NaN(),
                       std::numeric_limits<float>::infinity()}) {
    SCOPED_TRACE(stored);
    const std::string file = lib::fixtures::ArinvnumBuilder().Row("??", "??", stored).Bytes();
    dir_.Write("ARINVNUM.RND", file);
    const DocumentNumber drawn = DrawDocumentNumber(kNextNumberMark, "01", "01");
    EXPECT_EQ(drawn.outcome, DocumentNumberOutcome::kRefused);
    EXPECT_FALSE(drawn.ok());
    EXPECT_FALSE(drawn.message.empty());
    EXPECT_EQ(dir_.Read("ARINVNUM.RND"), file);
  }
}

TEST_F(DocumentNumberTest, TwoProcessesDrawingAtOnceNeverGetTheSameNumber) {
  dir_.Write("ARINVNUM.RND", lib::fixtures::ArinvnumBuilder().Row("??", "??", 100).Bytes());
  constexpr int kEach = 40;
  const std::string log = dir_.File("drawn.txt");
  const int ok = fixtures::RunTogether(2, [&](int child) {
    std::string drawn;
    for (int i = 0; i < kEach; ++i) {
      const DocumentNumber n = DrawDocumentNumber(kNextNumberMark, "01", "01");
      if (!n.ok()) return false;
      drawn += n.number + "\n";
    }
    // The numbers go back through a file because a forked child shares no memory with the parent.
    // The temporary stream closes at the end of this statement; the child later leaves by _exit,
    // which would not flush it.
    std::ofstream(log + std::to_string(child)) << drawn;
    return true;
  });
  ASSERT_EQ(ok, 2);
  std::set<std::string> numbers;
  for (int child = 0; child < 2; ++child) {
    std::ifstream in(log + std::to_string(child));
    for (std::string line; std::getline(in, line);)
      EXPECT_TRUE(numbers.insert(line).second) << line;
  }
  EXPECT_EQ(numbers.size(), 2u * kEach);
  // 80 draws from 100 issue 100 to 179 and leave 180, so no advance was lost.
  EXPECT_EQ(StoredNumber(1), 100.0f + 2 * kEach);
}

TEST_F(DocumentNumberTest, StoredNumber999999IsIssuedAndOneStored) {
  dir_.Write("ARINVNUM.RND", lib::fixtures::ArinvnumBuilder().Row("??", "??", 999999).Bytes());
  const DocumentNumber drawn = DrawDocumentNumber(kNextNumberMark, "01", "01");
  EXPECT_EQ(drawn.outcome, DocumentNumberOutcome::kIssued);
  EXPECT_EQ(drawn.number, "999999");
  EXPECT_EQ(StoredNumber(1), 1.0f);
}

TEST_F(DocumentNumberTest, NumbersAlreadyOnTheLedgerArePassedOver) {
  dir_.Write("ARINVNUM.RND", lib::fixtures::ArinvnumBuilder().Row("??", "??", 999998).Bytes());
  // The number on the payment entry counts as taken too, since the ledger scan does not look at
  // the entry type.
  dir_.Write("ARBKET.RND", fixtures::LedgerFile({fixtures::Entry("C1", "C1", "999998", kInvoice),
                                                 fixtures::Entry("C2", "C2", "1", kPayment),
                                                 fixtures::Entry("C2", "C2", "2", kInvoice)}));
  lib::DataFile ledger;
  OpenLedgerFile(ledger);
  const DocumentNumber drawn = DrawDocumentNumber(kNextNumberMark, "01", "01", &ledger);
  EXPECT_EQ(drawn.number, "     3");  // 999998 and then 1 and 2 are taken
  // The stored number follows the one issued, 3 + 1, not the 999998 the search began from.
  EXPECT_EQ(StoredNumber(1), 4.0f);
}

}  // namespace
}  // namespace posting
