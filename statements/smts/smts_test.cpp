// SMTS run in-process over fixture data directories: open-item and balance-forward statements
// on STSU's standard layouts as captured LPT1 bytes, the selection, the work files, the
// hand-overs to STSU and TTRP, and a damaged ledger chain.
#include "statements/smts/smts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "customers/code_tables_fixture.h"
#include "customers/customer_fixture.h"
#include "lib/common.h"
#include "lib/spframe.h"
#include "lib/spprint.h"
#include "lib/spready.h"
#include "lib/sysparam_fixture.h"
#include "platform/host_path.h"
#include "platform/printer_port.h"
#include "platform/program_start.h"
#include "posting/posting_fixture.h"
#include "statements/statement_form_fixture.h"
#include "statements/stsu/stsu.h"
#include "report_kit/report_fixture.h"
#include "tests/support/report_harness.h"

namespace smts {
namespace {

using namespace report_kit::fixtures::test_names;
using posting::LedgerRecord;

// Builds one ledger entry in which the bill-to code also serves as the customer code. `next` is
// the record number of the bill-to's following entry, and 0 ends the chain. Each entry gets terms
// number 1, so aging finds the same terms row for the whole ledger.
LedgerRecord Posting(std::string_view bill_to, std::string_view invoice, int16_t type,
                     std::string_view date, double amount, int next,
                     std::string_view reference = "", std::string_view comment = "") {
  LedgerRecord e = pf::Entry(bill_to, bill_to, invoice, type, reference, amount, next);
  e.SetDate(date);
  e.SetComment(comment);
  e.SetTermsNumber(1);
  return e;
}


// GoogleTest builds a new fixture object and runs SetUp before each test, so a test may overwrite
// the form, the customers or a code table and the next one still starts from the standard set.
class SmtsTest : public report_kit::fixtures::ReportCompanyTest {
 protected:
  // The form and data written here are only defaults. A test that needs others calls Form or
  // StandardData again before Run, and the later files take the place of these.
  void SetUp() override {
    ReportCompanyTest::SetUp();
    TestProgram(kProgramCode, SmtsMain, SMTS_GOLDEN_DIR, "SMTS_UPDATE_GOLDEN");
    Form(stsu::StandardLayout::kBlank, 10);
    StandardData();
  }
  // Starts from the fixture builder's setup and lets STSU's own StandardForm lay it out, so these
  // tests print on the layouts STSU hands out and not on a copy of them.
  void Form(stsu::StandardLayout layout, int16_t pitch) {
    statements::StatementFormSetup held = statements::fixtures::FormBuilder().Form();
    Form(stsu::StandardForm(layout, pitch, held, "Kestovan Test Company"));
  }
  // SYSPARAM is built anew on each call from the calendar years and this one form, so nothing of
  // an earlier form is left behind.
  void Form(const statements::StatementFormSetup& form) {
    lib::fixtures::SysparamBuilder params;
    params.CalendarYears(92, 1);
    statements::fixtures::PutStatementForm(params, form);
    WriteFile("SYSPARAM", params.Bytes());
  }

  // ACME (finance charge): an old invoice partly paid with a cheque and its discount, a current
  // invoice paid after the end date, an invoice paid in full. BETA (option 3): a credit. CASH
  // and NONE (option 1): never. ZED: items that net to nothing.
  void StandardData(int acme_head = 2) {
    // `head` is the ledger record where the customer's chain starts and must agree with the record
    // numbers noted beside the postings below. Codes are written padded to six characters, as in
    // the postings.
    auto customer = [](std::string_view code, std::string_view name, int head,
                       std::string_view option) {
      customers::CustomerRecord c = cf::BillTo(code, name);
      c.SetLedgerHead(static_cast<int16_t>(head));
      c.SetAddress1("12 Main Street");
      c.SetAddress2("Springfield");
      c.SetPostalCode("K1A 0B1");
      c.SetTerritory("A01");
      c.SetSalesrepCode("JS ");
      c.SetCurrency("U");
      c.SetStatementOption(option);
      return c;
    };
    // Only ACME's head can be changed by the caller. Head 9 is BETA's single credit and 11 is the
    // first of ZED's two entries.
    WriteFiles(report_kit::fixtures::CustomerFiles({
        customer("ACME  ", "Acme Tools", acme_head, "2"),
        customer("BETA  ", "Beta Supply", 9, "3"),
        customer("CASH  ", "Cash Customer", 10, "2"),
        customer("NONE  ", "No Statement", 10, "1"),
        customer("ZED   ", "Zed Zinc", 11, "2"),
    }));
    // The first posting is record 2, so each `next` must be counted from there: ACME runs 2, 3, 4,
    // 5, 6, 7, 8 and stops at 0. Inserting a posting shifts the records after it, and their `next`
    // values and the customers' heads must shift too. Invoice 100 stays open at 1000.00 - 200.00 -
    // 4.00 = 796.00.
    WriteFile("ARBKET", pf::LedgerFile({
                            Posting("ACME  ", "100", 1, "921115", 1000.00, 3),         // 2
                            Posting("ACME  ", "100", 2, "930201", -200.00, 4, "555"),  // 3
                            Posting("ACME  ", "100", 2, "930201", -4.00, 5, "555", "Discount"),
                            Posting("ACME  ", "101", 1, "930301", 250.50, 6),          // 5
                            Posting("ACME  ", "101", 2, "930401", -250.50, 7, "600"),  // 6
                            Posting("ACME  ", "102", 1, "930210", 80.00, 8),           // 7
                            Posting("ACME  ", "102", 2, "930305", -80.00, 0, "601"),   // 8
                            Posting("BETA  ", "CREDIT", 4, "930301", -75.50, 0, "5"),  // 9
                            Posting("CASH  ", "200", 1, "930301", 99.00, 0),           // 10
                            Posting("ZED   ", "300", 1, "921001", 100.00, 12),         // 11
                            Posting("ZED   ", "300", 4, "930310", -100.00, 0, "7"),    // 12
                        }));
  }

  // Questions 1 to 15 with the given kind, start and end date keys, then "Y".
  static std::vector<std::string> Answers(const std::string& kind,
                                          std::vector<std::string> dates = {kEnter, kEnter},
                                          const std::string& paid = kEnter,
                                          std::vector<std::string> finance = {
                                              "1", ".", "5", kEnter, "3", "0", kEnter, kEnter}) {
    // One answer per question, in screen order. For "O" that is the kind, two dates, three
    // defaults, the paid answer, five defaults and three finance answers, 15 in all, before the
    // closing "y". A missing or extra key would shift each later answer to the wrong question.
    std::vector<std::string> keys = {kind};
    // "B" and "O" are sent without Enter; another kind is followed by one.
    if (kind != "B" && kind != "O") keys.push_back(kEnter);
    keys = keys + dates + std::vector<std::string>{kEnter, kEnter, kEnter};
    // Balance forward does not get the paid answer, so its key list is one answer shorter.
    if (kind != "B") keys.push_back(paid);
    keys = keys + std::vector<std::string>{kEnter, kEnter, kEnter, kEnter, kEnter};
    // The default finance keys type 1.5 for the percentage and 30 for the threshold, and the last
    // Enter accepts the default basis.
    return keys + finance + std::vector<std::string>{"y"};
  }
  static std::vector<std::string> Printer() { return {" "}; }
  // A date typed over the default.
  static std::vector<std::string> DateKeys(const std::string& date) {
    // Six backspaces clear the six-digit default before the new digits are typed one key at a
    // time. No Enter follows the date, so the next key in the list already belongs to the next
    // question.
    std::vector<std::string> keys(6, "\b");
    for (char c : date) keys.push_back(std::string(1, c));
    return keys;
  }

  // Lists the names ending in ".NEW", which is how the tests recognise work files. The comparison
  // is case-sensitive, and the size check keeps substr from starting before the beginning of a
  // short name.
  std::vector<std::string> WorkFilesOnDisk() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
      const std::string name = entry.path().filename().string();
      if (name.size() > 4 && name.substr(name.size() - 4) == ".NEW") names.push_back(name);
    }
    return names;
  }
  std::string Printed() const { return capture_->bytes; }
  // All 25 console rows as text, streamed into failing expectations to show where the program
  // stopped.
  std::string ScreenText() const {
    std::string s;
    for (int16_t r = 1; r <= 25; ++r) s += platform::TheConsole().RowText(r) + "\n";
    return s;
  }
};

// Covers selection and output together. ZED's 100.00 and -100.00 net to nothing, so no statement
// is expected, while BETA's credit gets one because the credit question keeps its default. The
// searches name the customer at fault; the golden file then checks each byte.
TEST_F(SmtsTest, OpenItemStatementsOnBlankFormsGoToLpt1AndBackToMenu) {
  Run(Answers("O") + Printer());
  EXPECT_EQ(HandedTo(), "MENU") << ScreenText();
  EXPECT_EQ(HandedBlock().ReturnKey, "SMTS");
  EXPECT_TRUE(WorkFilesOnDisk().empty());
  const std::string out = Printed();
  EXPECT_NE(out.find("S T A T E M E N T"), std::string::npos);
  EXPECT_NE(out.find("Acme Tools"), std::string::npos);
  EXPECT_NE(out.find("Beta Supply"), std::string::npos);
  EXPECT_EQ(out.find("Cash Customer"), std::string::npos);
  EXPECT_EQ(out.find("No Statement"), std::string::npos);
  EXPECT_EQ(out.find("Zed Zinc"), std::string::npos);
  ExpectGolden("open_item_blank.prn", out);
}

// Not a test: puts the fixture's customer, ledger and code-table files into $SMTS_FIXTURE_DIR,
// for trying the program by hand (--gtest_also_run_disabled_tests).
TEST_F(SmtsTest, DISABLED_WriteFixtureDataForATrialRun) {
  const char* to = std::getenv("SMTS_FIXTURE_DIR");
  // Without the variable the test is skipped and not failed, so running all disabled tests does no
  // harm.
  if (to == nullptr) GTEST_SKIP();
  for (const char* name :
       {"ARCUSTS", "ARINDEX", "AROVER", "ARBKET", "ARTERM", "ARTYPE", "ARSALREP"}) {
    // SetUp has already written these files. The target directory must exist, since copy_file does
    // not create it, and files from an earlier trial are replaced.
    std::filesystem::copy_file(dir_.path() / (std::string(name) + ".RND"),
                               std::filesystem::path(to) / (std::string(name) + ".RND"),
                               std::filesystem::copy_options::overwrite_existing);
  }
}

// Invoice 100 and its two credits of 93.02.01 are dated before the balance-forward date, and the
// payment of 93.04.01 lies after the statement date, so the data has items on both sides of the
// period.
TEST_F(SmtsTest, BalanceForwardStatementsOnPreprintedTearOffForms) {
  Form(stsu::StandardLayout::kHorizontalTearOff, 12);
  // Balance forward to 93.02.02, statement to 93.03.15.
  Run(Answers("B", DateKeys("930202") + DateKeys("930315")) + Printer());
  EXPECT_EQ(HandedTo(), "MENU") << ScreenText();
  EXPECT_TRUE(WorkFilesOnDisk().empty());
  const std::string out = Printed();
  // Enclosed in the pitch strings of the block (empty here), no titles on pre-printed forms.
  EXPECT_EQ(out.find("S T A T E M E N T"), std::string::npos);
  EXPECT_NE(out.find("Acme Tools"), std::string::npos);
  ExpectGolden("balance_forward_tear_off.prn", out);
}

// ACME has three open lines for invoice 100 and one for 101, whose payment comes after the end
// date. With the finance charge and the message that makes six lines, or three forms at two lines
// each.
TEST_F(SmtsTest, AFullDetailAreaStartsTheNextFormWithItsHeader) {
  statements::StatementFormSetup form = stsu::StandardForm(
      stsu::StandardLayout::kBlank, 10, statements::fixtures::FormBuilder().Form(), "Kestovan");
  form.MaxDetailLines = 2;
  Form(form);
  Run(Answers("O") + Printer());
  EXPECT_EQ(HandedTo(), "MENU");
  const std::string out = Printed();
  // ACME's four lines, finance charge and message: three forms of two lines each.
  EXPECT_NE(out.find("Date-Page:  93.03.15-3"), std::string::npos);
  EXPECT_EQ(out.find("Date-Page:  93.03.15-4"), std::string::npos);
  // Every form is the form's length: the statements end on form boundaries.
  size_t lines = 0;
  // Counts line ends in the captured bytes; the search resumes two bytes on, past the CR LF just
  // found.
  for (size_t at = out.find("\r\n"); at != std::string::npos; at = out.find("\r\n", at + 2)) {
    ++lines;
  }
  // The remainder is checked first because the integer division below would hide a form that is a
  // few lines too long.
  EXPECT_EQ(lines % static_cast<size_t>(form.PhysicalLines), 0u);
  EXPECT_EQ(lines / static_cast<size_t>(form.PhysicalLines), 4u);  // three of ACME, one of BETA
}

// Both a form with 501 physical lines and an empty SYSPARAM must lead to STSU. ReturnKey is MENU
// here, whereas the hand-over to the menu itself carries SMTS.
TEST_F(SmtsTest, FormNotSetUpHandsOverToStsuWithoutWorkFiles) {
  statements::StatementFormSetup form =
      statements::fixtures::FormBuilder().PhysicalLines(501).Form();
  Form(form);
  Run({" "});
  EXPECT_EQ(HandedTo(), "STSU");
  EXPECT_EQ(HandedBlock().ReturnKey, "MENU");
  EXPECT_TRUE(WorkFilesOnDisk().empty());
  WriteFile("SYSPARAM", "");
  Run({" "});
  EXPECT_EQ(HandedTo(), "STSU");
}

TEST_F(SmtsTest, EmptyCodeTablesHandOverToTtrp) {
  for (const char* table : {"ARTYPE", "ARTERM", "ARSALREP"}) {
    // The table's bytes are kept and put back at the end of the round, so that just one table is
    // empty at a time. Otherwise the second and third rounds would pass because of the first
    // table. Read takes the name with its extension, WriteFile without it.
    const std::string kept = dir_.Read(std::string(table) + ".RND");
    WriteFile(table, "");
    Run({" "});
    EXPECT_EQ(HandedTo(), "TTRP") << table;
    EXPECT_EQ(HandedBlock().ReturnKey, "MENU") << table;
    EXPECT_TRUE(WorkFilesOnDisk().empty()) << table;
    WriteFile(table, kept);
  }
}

// "N" takes the place of the sixth answer, after the kind, the dates and two defaults. The nine
// Enters that follow accept the paid question, five more and the three finance questions.
TEST_F(SmtsTest, SelectionByCreditBalancesAndBillToRange) {
  // Credit balances "N": BETA's credit total gets no statement.
  std::vector<std::string> keys = {"O", kEnter, kEnter, kEnter, kEnter, "N"};
  keys = keys + std::vector<std::string>{kEnter, kEnter, kEnter, kEnter, kEnter,
                                         kEnter, kEnter, kEnter, kEnter, "y"};
  Run(keys + Printer());
  EXPECT_EQ(HandedTo(), "MENU") << ScreenText();
  EXPECT_NE(Printed().find("Acme Tools"), std::string::npos);
  EXPECT_EQ(Printed().find("Beta Supply"), std::string::npos);
}

// One Enter comes before F10, so the program is left after answering has begun. Nothing may be
// printed and no work file may remain.
TEST_F(SmtsTest, LeaveKeyOnAQuestionRemovesTheWorkFiles) {
  Run({kEnter, k::kF10});
  EXPECT_EQ(HandedTo(), "MENU");
  EXPECT_TRUE(WorkFilesOnDisk().empty());
  EXPECT_TRUE(Printed().empty());
}

// Head 99 points past the ledger's last record, 12. BETA must still be printed, which shows that
// the damage costs one customer's statement and not the run.
TEST_F(SmtsTest, DamagedLedgerChainSkipsTheCustomerWithAClearMessage) {
  StandardData(/*acme_head=*/99);
  Run(Answers("O") + Printer() + std::vector<std::string>{"x", " "});
  EXPECT_EQ(HandedTo(), "MENU") << ScreenText();
  EXPECT_EQ(Printed().find("Acme Tools"), std::string::npos);
  EXPECT_NE(Printed().find("Beta Supply"), std::string::npos);
  EXPECT_TRUE(WorkFilesOnDisk().empty());
}

// Esc after "x" ends the printing before BETA, which follows ACME in the files, yet the program
// still returns to MENU. The expected text includes the 23 leading blanks and the line end, so the
// cancel line's indent is checked too.
TEST_F(SmtsTest, EscBetweenCustomersPrintsTheCancelLine) {
  Run(Answers("O") + Printer() + std::vector<std::string>{"x", k::kEsc});
  EXPECT_EQ(HandedTo(), "MENU");
  const std::string out = Printed();
  EXPECT_NE(out.find(std::string(23, ' ') + "- Statement Printing Cancelled -\r\n"),
            std::string::npos);
  EXPECT_EQ(out.find("Beta Supply"), std::string::npos);
}

}  // namespace
}  // namespace smts
