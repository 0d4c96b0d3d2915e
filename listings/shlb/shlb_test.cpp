// SHLB: the delivery form, the labels per carton, the alignment question, the ways out.
#include "listings/shlb/shlb.h"

#include <gtest/gtest.h>

#include "lib/sysparam_fixture.h"
#include "listings/listings_fixture.h"

namespace shlb {
namespace {

using namespace listings::testing;
namespace f = customers::fixtures;

// Drives ShlbMain with scripted keys and checks the printed bytes, the screen and the hand-over at
// the end. SetUp writes three customers, of which ACME is the one with an address, and Form turns
// five answers into the keys for fields 1 to 12, so a test that uses it appends just the keys for
// the confirmation and what follows. Keys must stand in the order in which the program asks, and
// UsedUp shows whether the whole script was taken. The expected output is built from kAcmeLabel,
// whose six lines exactly fill a 1-inch label.
class ShlbTest : public ListingsTest {
 protected:
  void SetUp() override {
    ListingsTest::SetUp();
    WriteCustomers({f::BillTo("CASH  ", "Cash customer"), f::BillTo("HOUSE ", "In-house"),
                    Addressed(f::BillTo("ACME  "), "Acme Tools", "12 Main St", "", "Springfield",
                              "12345", "Joe Buyer")});
  }
  int RunShlb() { return Run("SHLB", ShlbMain, "CLST"); }
  // The form filled from ACME: cartons, labels per carton, length, skip lines, count flag.
  static std::vector<std::string> Form(const std::string& cartons, const std::string& per,
                                       const std::string& length, const std::string& skip,
                                       const std::string& flag) {
    // The six Enter keys accept attention to postal code as ACME filled them. An empty length
    // sends no text, so the offered default is accepted. The flag is a single key without Enter.
    return Typed("ACME") + Repeat(kEnter, 6) + Typed("\t" + cartons) + Typed("\t" + per) +
           Typed(length.empty() ? "" : "\t" + length) + Typed(skip) +
           std::vector<std::string>{flag};
  }
};

// Nine blanks put the text at column 10. The empty second address line leaves no gap, while the
// blank line after the attention belongs to the label.
const std::string kAcmeLabel =
    "         Joe Buyer\r\n"
    "\r\n"
    "         Acme Tools\r\n"
    "         12 Main St\r\n"
    "         Springfield\r\n"
    "         12345\r\n";

TEST_F(ShlbTest, TwoCartonsGiveTwoLabelsWithoutTheAlignmentQuestion) {
  ReportKeyboard& keys =
      Script(Form("2", "1", "1.5", "3", "Y") + std::vector<std::string>{"Y", " "});
  EXPECT_EQ(RunShlb(), lib::kExitHandedOver);
  EXPECT_TRUE(keys.UsedUp());
  // The carton line makes seven lines, so two empty ones fill the label up to nine.
  const std::string label = kAcmeLabel + "         Number of cartons  2\r\n" + "\r\n" + "\r\n";
  EXPECT_EQ(Printed(), "\r\n\r\n\r\n" + label + label);  // 1.5 inches: 9 lines a label
  EXPECT_EQ(HandedTo(), "MENU");
  EXPECT_EQ(HandedBlock().ReturnKey, "STICKERS");
  EXPECT_GT(HandedBlock().PrinterType, 0);
}

TEST_F(ShlbTest, AlignmentQuestionComesBeforeTheThirdLabelAndNStartsOver) {
  // "Y" confirms the form, the blank answers the printer dialog, "N" rejects the first two labels,
  // the second blank answers the dialog again and the last "Y" accepts.
  ReportKeyboard& keys =
      Script(Form("3", "1", "1", "1", "N") + std::vector<std::string>{"Y", " ", "N", " ", "Y"});
  EXPECT_EQ(RunShlb(), lib::kExitHandedOver);
  EXPECT_TRUE(keys.UsedUp());
  // Seven text lines on a 1-inch label (6 lines): printed whole, no padding.
  const std::string pass = "\r\n" + kAcmeLabel + kAcmeLabel;
  // Each pass feeds its skipped line and prints two labels; after "Y" the third follows directly,
  // so five labels come out for a total of three.
  EXPECT_EQ(Printed(), pass + pass + kAcmeLabel);
  EXPECT_TRUE(keys.Saw(23, "Are the labels correct"));
}

TEST_F(ShlbTest, CartonsTimesLabelsPerCartonAndZeroPrintsNone) {
  Script(Form("1", "2", "1", "0", "N") + std::vector<std::string>{"Y", " "});
  RunShlb();
  EXPECT_EQ(Printed(), kAcmeLabel + kAcmeLabel);

  Script(Form("0", "2", "1", "0", "N") + std::vector<std::string>{"Y", " "});
  // The second run shares the process with the first, so the print state and destinations are
  // reset before it starts.
  lib::ResetPrintStateForTests();
  platform::ResetPrinterDestinations();
  RunShlb();
  EXPECT_EQ(HandedTo(), "MENU");
}

TEST_F(ShlbTest, EscBeforeALabelEndsTheLabels) {
  ReportKeyboard& keys =
      Script(Form("2", "1", "1", "0", "N") + std::vector<std::string>{"Y", " ", kEsc});
  keys.esc_after_polls = 1;  // seen before the second label
  RunShlb();
  EXPECT_TRUE(keys.UsedUp());
  // The check before the first label finds nothing and the one before the second finds Esc, so one
  // whole label of the two is printed.
  EXPECT_EQ(Printed(), kAcmeLabel);
  EXPECT_EQ(HandedTo(), "MENU");
}

TEST_F(ShlbTest, TypedAddressWithEveryLineBlankHoldsAttentionAndCartonLines) {
  // No customer: attention typed, the other lines left empty.
  Script(std::vector<std::string>{kEnter} + Typed("Dock 4") + Repeat(kEnter, 5) + Typed("\t2") +
         Typed("\t1") + Typed("\t1") + Typed("") + std::vector<std::string>{"Y", "Y", " "});
  RunShlb();
  // Attention, its blank line and the carton line make three lines, and three empty ones fill the
  // 1-inch label to six. Two cartons with one label each give it twice.
  const std::string label = "         Dock 4\r\n\r\n         Number of cartons  2\r\n\r\n\r\n\r\n";
  EXPECT_EQ(Printed(), label + label);
}

TEST_F(ShlbTest, AnswerNToTheFormEmptiesItAndStartsAtTheFirstField) {
  // After "N" the form is back at field 1, where F10 serves as the leave key.
  ReportKeyboard& keys = Script(Form("1", "1", "1", "0", "Y") + std::vector<std::string>{"N"} +
                                std::vector<std::string>{k::kF10});
  RunShlb();
  EXPECT_TRUE(keys.UsedUp());
  // Offset 39 is screen column 40, where the entries begin, and row 8 holds the name.
  EXPECT_EQ(Row(8).substr(39, 10), "          ");  // the name emptied
  EXPECT_EQ(Printed(), "");
  EXPECT_EQ(HandedTo(), "MENU");
  EXPECT_EQ(HandedBlock().ReturnKey, "STICKERS");
}

TEST_F(ShlbTest, ScreenReportLeavesForTheViewer) {
  // F9 and "o" take the place of the blank in the printer dialog and send the report to the
  // screen, so the printer capture stays empty.
  Script(Form("1", "1", "1", "0", "N") + std::vector<std::string>{"Y", k::kF9, "o"});
  RunShlb();
  EXPECT_EQ(HandedTo(), "SCRV");
  EXPECT_EQ(HandedBlock().ReturnKey, "STICKERS");
  EXPECT_NE(ScreenReport().find("         Acme Tools\r\n"), std::string::npos);
  EXPECT_EQ(Printed(), "");
}

TEST_F(ShlbTest, NoPrinterChosenYetCanStillReportToTheScreen) {
  block_.PrinterType = 0;  // as a new installation leaves it
  Script(Form("1", "1", "1", "0", "N") + std::vector<std::string>{"Y", k::kF9, "o"});
  RunShlb();
  EXPECT_EQ(HandedTo(), "SCRV");
  // The 0 has become the first printer, and the number is positive again at the hand-over.
  EXPECT_EQ(HandedBlock().PrinterType, 1);
}

TEST_F(ShlbTest, EmptyCodeTableHandsOverToTtrpWithReturnKeyKept) {
  struct Case {
    std::string file;
    int length;
    std::string message;
  };
  for (const Case& c :
       {Case{"ARTERM", customers::kTermsRecordLength, "Customer terms are not set up."},
        Case{"ARTYPE", customers::kCustomerTypeRecordLength, "Customer types are not set up."},
        Case{"ARSALREP", customers::kSalesrepRecordLength,
             "Sales representatives are not set up."}}) {
    SCOPED_TRACE(c.file);
    // Each table is put back at the end of its round. The tables are tested in a fixed order, so
    // an ARTERM left empty would hide the messages of the other two.
    const std::string saved = ReadFile(c.file);
    WriteFile(c.file, f::TableBuilder(c.length).Bytes());
    // Differs from STICKERS, so the check below shows that this stop leaves the key alone.
    block_.ReturnKey = "MENU";
    ReportKeyboard& keys = Script({" "});
    RunShlb();
    EXPECT_TRUE(keys.Saw(24, c.message));
    EXPECT_EQ(HandedTo(), "TTRP");
    EXPECT_EQ(HandedBlock().ReturnKey, "MENU");
    WriteFile(c.file, saved);
  }
}

TEST_F(ShlbTest, EmptyCustomerFileIsNoticedAndLeaves) {
  WriteCustomers({});
  // The single blank acknowledges the message; no form key is needed because no field is asked.
  ReportKeyboard& keys = Script({" "});
  RunShlb();
  EXPECT_TRUE(keys.Saw(24, "The customer file is empty."));
  EXPECT_EQ(HandedTo(), "MENU");
}

TEST(ShlbLabelDefault, OffersTheStoredLengthFromOneToTen) {
  EXPECT_EQ(LabelLengthDefault("1.5 "), "1.5");
  EXPECT_EQ(LabelLengthDefault("10  "), "10");
  // 12 and 0.5 lie just outside the range on either side and fall back to "1", as blanks do.
  EXPECT_EQ(LabelLengthDefault("12  "), "1");
  EXPECT_EQ(LabelLengthDefault("0.5 "), "1");
  EXPECT_EQ(LabelLengthDefault("    "), "1");
}

TEST_F(ShlbTest, LabelDefaultOfSysparamIsTheLengthOffered) {
  // Written before the run, since the program reads its default once at the start.
  WriteFile("SYSPARAM", lib::fixtures::SysparamBuilder().LabelLength("2").Bytes());
  // Length accepted as offered: 12 lines a label.
  Script(Form("1", "1", "", "0", "N") + std::vector<std::string>{"Y", " "});
  RunShlb();
  // Two inches are 12 lines: six of text and six empty.
  EXPECT_EQ(Printed(), kAcmeLabel + std::string("\r\n\r\n\r\n\r\n\r\n\r\n"));
}

}  // namespace
}  // namespace shlb
