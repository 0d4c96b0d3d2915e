// LBLC: the label rows across and down, the alignment question, the postal order through the
// spilled runs, the filters, the cancel line and the ways out.
#include "listings/lblc/lblc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "lib/sphelp.h"
#include "listings/label_layout.h"
#include "listings/listings_fixture.h"
#include "listings/sort_runs.h"
#include "posting/posting_fixture.h"

namespace lblc {
namespace {

using namespace listings::testing;
namespace f = customers::fixtures;

// Pads the left label to 35 characters, so the right one starts at column 36, the second column at
// the default width of 3.5 inches.
std::string Side(const std::string& a, const std::string& b) { return lib::PadRight(a, 35) + b; }
// The expected print of one label row: each line ended by CR LF, then empty lines up to the label
// height.
std::string Lines(const std::vector<std::string>& lines, int height) {
  std::string out;
  for (const std::string& l : lines) out += l + "\r\n";
  for (int i = static_cast<int>(lines.size()); i < height; ++i) out += "\r\n";
  return out;
}

// Gives each test a small customer file and a script of keys for the whole dialog. ACME and BETA
// are bill-to customers and ACME01 is a ship-to customer of ACME; cash, house and GONE are there
// to be left out.
class LblcTest : public ListingsTest {
 protected:
  void SetUp() override {
    ListingsTest::SetUp();
    acme_ = Addressed(f::BillTo("ACME  "), "Acme Tools", "12 Main St", "", "Springfield", "12345",
                      "Joe Buyer");
    acme01_ = Addressed(f::ShipTo("ACME01", "ACME  "), "Acme Warehouse", "4 Dock Rd", "",
                        "Springfield", "12346");
    // The postal code 00500 is the lowest although BETA is the last code printed, so the two sort
    // orders give different output.
    beta_ = Addressed(f::BillTo("BETA  "), "Beta Corp", "1 Elm St", "", "Shelbyville", "00500");
    // The one customer given type 2, which the type filter test picks out.
    beta_.SetTypeNumber(2);
    customers::CustomerRecord gone = f::Customer("GONE  ", "*@*@*@", "Gone");
    WriteCustomers(
        {f::BillTo("CASH  ", "Cash"), f::BillTo("HOUSE ", "House"), acme_, acme01_, beta_, gone},
        {{4, 5}});
  }
  int RunLblc() { return Run("LBLC", LblcMain); }
  // Questions 1 to 15: width, length, across, skip, balance, bill-to only, then Enter for the
  // range, codes, attention, the tables and territory, and the sort letter.
  static std::vector<std::string> Answers(const std::string& across, const std::string& skip,
                                          const std::string& balance, const std::string& sort,
                                          const std::string& codes = "Y") {
    std::vector<std::string> keys = {kEnter, kEnter, across};
    keys = keys + Typed(skip) + std::vector<std::string>{balance};
    // Question 6 reads no key when a balance filter is set, so an N here would be taken as the
    // answer to question 7.
    if (balance == "B") keys.push_back("N");
    // Enter twice for the range, then codes and attention, and four Enters for type, terms,
    // salesrep and territory. The final Y confirms the answers.
    keys = keys + std::vector<std::string>{kEnter, kEnter, codes, "Y"} + Repeat(kEnter, 4) +
           std::vector<std::string>{sort, "Y"};
    return keys;
  }
  customers::CustomerRecord acme_, acme01_, beta_;
};

// Six lines: the blank address line is dropped, and the contact adds an attention line that the
// other two customers lack.
const std::vector<std::string> kAcme = {"[ACME  ]",   "Acme Tools",  "Attn: Joe Buyer",
                                        "12 Main St", "Springfield", "12345"};
const std::vector<std::string> kAcme01 = {"[ACME01]", "Acme Warehouse", "4 Dock Rd", "Springfield",
                                          "12346"};
const std::vector<std::string> kBeta = {"[BETA  ]", "Beta Corp", "1 Elm St", "Shelbyville",
                                        "00500"};

TEST_F(LblcTest, TwoAcrossInCodeOrderWithTheAlignmentQuestionAfterTheSecondRow) {
  // After the answers, the space is for the printer dialog and the Y for the alignment question.
  ReportKeyboard& keys = Script(Answers("2", "2", "B", "S") + std::vector<std::string>{" ", "Y"});
  EXPECT_EQ(RunLblc(), lib::kExitHandedOver);
  EXPECT_TRUE(keys.UsedUp());
  std::vector<std::string> row1;
  // ACME has six lines and ACME01 five, so the sixth stands alone without trailing blanks.
  for (size_t i = 0; i < kAcme.size(); ++i) {
    row1.push_back(i < kAcme01.size() ? Side(kAcme[i], kAcme01[i]) : kAcme[i]);
  }
  // 1.5 inches: 9 lines a label; cash, in-house and deleted customers never appear.
  EXPECT_EQ(Printed(), "\r\n\r\n" + Lines(row1, 9) + Lines(kBeta, 9));
  EXPECT_TRUE(keys.Saw(23, "Are the labels correct"));
  EXPECT_EQ(HandedTo(), "MENU");
  EXPECT_EQ(HandedBlock().ReturnKey, "STICKERS");
}

TEST_F(LblcTest, AnswerNPrintsTheTwoSavedRowsAgain) {
  // One across gives three rows. The question comes after ACME01, and N brings back ACME and
  // ACME01 before BETA is printed.
  Script(Answers("1", "0", "B", "S") + std::vector<std::string>{" ", "N", "Y"});
  RunLblc();
  // Row 2 ended to the label height, rows 1 and 2 again, then the last row.
  EXPECT_EQ(Printed(), Lines(kAcme, 9) + Lines(kAcme01, 9) + Lines(kAcme, 9) + Lines(kAcme01, 9) +
                           Lines(kBeta, 9));
}

TEST_F(LblcTest, FourAcrossColumnsFollowTheWidth) {
  // The fourth column at 3.5 inches is 3 x 35 + 1 = 106.
  EXPECT_EQ(listings::LabelColumns(3.5), (std::array<int, 4>{1, 36, 71, 106}));
  EXPECT_EQ(listings::LabelColumns(4), (std::array<int, 4>{1, 41, 81, 121}));
  EXPECT_EQ(listings::LinesPerLabel(1.5), 9);
  EXPECT_EQ(listings::LinesPerLabel(1), 6);
}

TEST_F(LblcTest, ZipOrderSortsByPostalCode) {
  // With codes switched off each label loses its first line, which no_code removes from the
  // expected text.
  Script(Answers("1", "0", "B", "Z", "N") + std::vector<std::string>{" ", "Y"});
  RunLblc();
  auto no_code = [](std::vector<std::string> v) {
    v.erase(v.begin());
    return v;
  };
  EXPECT_EQ(Printed(),
            Lines(no_code(kBeta), 9) + Lines(no_code(kAcme), 9) + Lines(no_code(kAcme01), 9));
}

TEST_F(LblcTest, PostalLetterIsRefusedInTheUsAndZipOutsideIt) {
  // "P" beeps in the US; "Z" is then taken.
  Script(std::vector<std::string>{kEnter, kEnter, "1"} + Typed("") +
         std::vector<std::string>{"B", "N", kEnter, kEnter, "Y", "Y"} + Repeat(kEnter, 4) +
         std::vector<std::string>{"P", "Z", "Y", " ", "Y"});
  RunLblc();
  // Tests for at least one beep, so others during the dialog would not fail it.
  EXPECT_GE(Bells(), 1);
  EXPECT_NE(Printed().find("00500"), std::string::npos);
}

TEST_F(LblcTest, OutstandingBalanceFilterForcesBillToOnlyAndReadsTheLedger) {
  namespace p = posting::fixtures;
  // ACME owes 100.00 (an item after the accounting date does not count); BETA owes nothing.
  std::vector<posting::LedgerRecord> ledger = {
      p::Entry("ACME  ", "ACME  ", "1001", 1, "", 100.0, 3),
      p::Entry("ACME  ", "ACME  ", "1002", 1, "", 50.0, 0),
      p::Entry("BETA  ", "BETA  ", "1003", 1, "", 75.0, 5),
      p::Entry("BETA  ", "BETA  ", "1003", 2, "", -75.0, 0)};
  // Dates the 50.00 item past the accounting date. BETA's 75.00 and -75.00 cancel out to 0.
  ledger[1].SetDate("950401");
  WriteFile("ARBKET", p::LedgerFile(ledger));
  acme_.SetLedgerHead(2);
  beta_.SetLedgerHead(4);
  WriteCustomers({f::BillTo("CASH  ", "Cash"), f::BillTo("HOUSE ", "House"), acme_, acme01_, beta_},
                 {{4, 5}});
  // Bill-to only drops ACME01 and the balance drops BETA, which leaves a single row. The alignment
  // question needs a second row, so no Y follows the space.
  ReportKeyboard& keys = Script(Answers("1", "0", "O", "S") + std::vector<std::string>{" "});
  RunLblc();
  EXPECT_TRUE(keys.UsedUp());
  EXPECT_TRUE(keys.Saw(9, "Print bill to customers only."));
  EXPECT_EQ(Printed(), Lines(kAcme, 9));

  Script(Answers("1", "0", "N", "S") + std::vector<std::string>{" "});
  // The second run in this test starts from a fresh print state, not from what the first one left
  // behind.
  lib::ResetPrintStateForTests();
  RunLblc();
  EXPECT_NE(Printed().find("Beta Corp"), std::string::npos);
}

TEST_F(LblcTest, TypeFilterTakesThePickedRow) {
  std::vector<std::string> keys = {kEnter, kEnter, "1"};
  // The 2 is typed at the type question. One matching customer means one row, so the script ends
  // with the space for the printer dialog.
  keys = keys + Typed("") + std::vector<std::string>{"B", "N", kEnter, kEnter, "Y", "Y"} +
         Typed("2") + Repeat(kEnter, 3) + std::vector<std::string>{"S", "Y", " "};
  ReportKeyboard& keyboard = Script(keys);
  RunLblc();
  EXPECT_TRUE(keyboard.Saw(16, "Print report for type 'Wholesale'."));
  EXPECT_EQ(Printed(), Lines(kBeta, 9));
}

TEST_F(LblcTest, EscDuringTheWalkPrintsTheCancelLineAndNotThePendingRow) {
  ReportKeyboard& keys = Script(Answers("2", "0", "B", "S") + std::vector<std::string>{" ", kEsc});
  // With two across, ACME is still waiting for a neighbour when the escape is noticed, so its row
  // must not appear.
  keys.esc_after_polls = 1;  // noticed after the first label
  RunLblc();
  EXPECT_EQ(Printed(), "- Label Printing Cancelled -\r\n");
  EXPECT_EQ(HandedTo(), "MENU");
}

TEST_F(LblcTest, ManyCustomersInPostalOrderSpillRunsAndMergeThem) {
  std::vector<customers::CustomerRecord> records = {f::BillTo("CASH  ", "Cash")};
  const int n = 1700;
  for (int i = 0; i < n; ++i) {
    char code[8];
    std::snprintf(code, sizeof code, "C%05d", i);
    char postal[8];
    // 7919 and 1700 have no common factor, so the 1700 postal codes are all different and out of
    // code order: customer 0 gets 00000 and customer 1 gets 01119.
    std::snprintf(postal, sizeof postal, "%05d", (i * 7919) % n);
    // The name repeats the postal code, so the order of the labels can be read from the printed
    // names.
    customers::CustomerRecord c = f::BillTo(code, std::string("Name ") + postal);
    c.SetPostalCode(postal);
    records.push_back(c);
  }
  WriteCustomers(records);
  // Length 1: six lines a label, one across, no codes, no attention.
  Script(std::vector<std::string>{kEnter} + Typed("\t1") + std::vector<std::string>{"1"} +
         Typed("") + std::vector<std::string>{"B", "N", kEnter, kEnter, "N", "N"} +
         Repeat(kEnter, 4) + std::vector<std::string>{"Z", "Y", " ", "Y"});
  RunLblc();
  const std::string out = Printed();
  std::vector<std::string> postals;
  size_t at = 0;
  while ((at = out.find("Name ", at)) != std::string::npos) {
    postals.push_back(out.substr(at + 5, 5));
    at += 5;
  }
  // Shows that no label was lost or doubled on the way through the runs, and that the cash
  // customer stayed out.
  ASSERT_EQ(postals.size(), static_cast<size_t>(n));
  EXPECT_TRUE(std::is_sorted(postals.begin(), postals.end()));
  // The run file is gone.
  for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
    // The names of the run files begin with MS, so one left in the directory would show here.
    EXPECT_NE(entry.path().filename().string().substr(0, 2), "MS") << entry.path();
  }
}

TEST_F(LblcTest, SortRunsMergeOneFullRunAloneAndBreakTiesByRun) {
  // Keys of 4 characters, sorted by the first 2.
  listings::SortRuns sort(4, 2, "101010");
  for (int i = 0; i < 800; ++i)
    sort.Add(std::string(i % 2 ? "BB" : "AA") + (i < 10 ? "0" : "1") + "x");
  sort.Finish();
  // The 800 keys fill exactly one run, leaving nothing in memory, so the merge has to work from
  // the file alone.
  EXPECT_EQ(sort.Runs(), 1);
  EXPECT_EQ(sort.InMemory(), 0);
  EXPECT_TRUE(Exists("MS101010.RND"));
  int count = 0;
  std::string previous;
  sort.Merge([&](const std::string& key) {
    // Compares the sorted part alone. previous starts empty, which is not greater than any first
    // key.
    EXPECT_LE(previous.substr(0, 2), key.substr(0, 2));
    previous = key;
    ++count;
    return true;
  });
  EXPECT_EQ(count, 800);

  // A second sort in the same second takes the next name.
  listings::SortRuns other(4, 2, "101010");
  for (int i = 0; i < 800; ++i) other.Add("ZZZZ");
  // The first sort still has its file at this point, so the name MS101010 is taken.
  EXPECT_EQ(other.FileName(), "MS101011");
  other.Remove();
  sort.Remove();
  EXPECT_FALSE(Exists("MS101010.RND"));
  EXPECT_FALSE(Exists("MS101011.RND"));
}

TEST_F(LblcTest, LeaveKeyInAQuestionLeavesWithStickers) {
  // F10 comes at question 2, before any print job is opened.
  Script({kEnter, k::kF10});
  RunLblc();
  EXPECT_EQ(HandedTo(), "MENU");
  EXPECT_EQ(HandedBlock().ReturnKey, "STICKERS");
  EXPECT_EQ(Printed(), "");
}

TEST_F(LblcTest, ScreenReportGoesToTheViewer) {
  // F9 and o take the place of the space at the printer dialog; the Y is again for the alignment
  // question.
  Script(Answers("1", "0", "B", "S") + std::vector<std::string>{k::kF9, "o", "Y"});
  RunLblc();
  EXPECT_EQ(HandedTo(), "SCRV");
  EXPECT_NE(ScreenReport().find("Acme Tools"), std::string::npos);
}

TEST_F(LblcTest, PrinterDialogCancelledGoesToTheMenuWithTheReturnKeyUnchanged) {
  // Set to something other than STICKERS, so the test can tell that this way out leaves it alone.
  block_.ReturnKey = "MENU";
  Script(Answers("1", "0", "B", "S") + std::vector<std::string>{k::kEsc});
  RunLblc();
  EXPECT_EQ(HandedTo(), "MENU");
  EXPECT_EQ(HandedBlock().ReturnKey, "MENU");
  EXPECT_GT(HandedBlock().PrinterType, 0);
  EXPECT_EQ(Printed(), "");
}

TEST_F(LblcTest, EmptySalesrepTableHandsOverToTtrp) {
  WriteFile("ARSALREP", f::TableBuilder(customers::kSalesrepRecordLength).Bytes());
  // The space answers the message; the program leaves before the first question.
  ReportKeyboard& keys = Script({" "});
  RunLblc();
  EXPECT_TRUE(keys.Saw(24, "Sales representatives are not set up."));
  EXPECT_EQ(HandedTo(), "TTRP");
}

TEST(LabelLines, BlankCustomerGivesOnlyTheCodeLine) {
  customers::CustomerRecord c = f::BillTo("EMPTY ", " ");
  c.SetName("");
  // A blank customer still has its code line, padded to six characters in the brackets. With codes
  // off there are no lines at all.
  EXPECT_EQ(listings::AddressLabelLines(c, true, true), std::vector<std::string>{"[EMPTY ]"});
  EXPECT_TRUE(listings::AddressLabelLines(c, false, true).empty());
}

}  // namespace
}  // namespace lblc
