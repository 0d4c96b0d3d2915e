// TTRP run in-process on the headless console with key scripts, a data directory of its own and
// the hand-over recorded.
#include "customers/ttrp/ttrp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "customers/code_tables_fixture.h"
#include "customers/crash_fixture.h"
#include "lib/common_block.h"
#include "lib/counted_file.h"
#include "lib/spframe.h"
#include "lib/sphelp.h"
#include "lib/spprint.h"
#include "lib/spready.h"
#include "platform/keyboard.h"
#include "platform/printer_port.h"
#include "platform/program_start.h"
#include "platform/shared_file.h"
#include "tests/support/data_dir_fixture.h"
#include "tests/support/program_run.h"
#include "tests/support/screen_fixture.h"

namespace ttrp {
namespace {

namespace k = platform::keys;
namespace fx = customers::fixtures;
using customers::kCustomerTypeRecordLength;
using customers::kSalesrepRecordLength;
using customers::kSpecialPriceRecordLength;
using customers::kTermsRecordLength;

// Gives each test a data directory, a captured printer port and a common block of its own. A test
// writes tables as bytes, queues keys, calls Run and then compares the files, the hand-over target
// and the screen.
class TtrpTest : public testing_support::ScreenDataDirTest {
 protected:
  void SetUp() override {
    ScreenDataDirTest::SetUp();
    saved_dir_ = std::filesystem::current_path();
    // The current directory moves into the test's data directory because SCREEN.REP is read back
    // by its bare name. TearDown moves it back before the base class takes its own steps.
    std::filesystem::current_path(dir_.path());
    capture_ = std::make_shared<platform::PrinterCapture>();
    platform::SetPrinterDestination(platform::PrinterPortName::kLpt1,
                                    platform::PrinterDestination::Captured(capture_));
    // Print and printer-ready state live outside the fixture, so they are reset here and again in
    // TearDown; otherwise one test's listing could influence the next.
    lib::ResetPrintStateForTests();
    lib::ResetPrinterReadyForTests();
    block_ = testing_support::StandardBlock();
    block_.DataDrive = "K";
    block_.CompanyName = "Kestovan Test Company";
    block_.AccountingDate = "930105";
    block_.PrinterType = 1;
    // With "MENU" as the caller the set-up menu is shown. The TLBK test overrides this field, and
    // others override PrinterType or LinesPerPage, before they call Run.
    block_.ReturnKey = "MENU";
  }
  void TearDown() override {
    lib::ResetPrinterReadyForTests();
    lib::ResetPrintStateForTests();
    platform::ResetPrinterDestinations();
    std::filesystem::current_path(saved_dir_);
    ScreenDataDirTest::TearDown();
  }

  void Write(std::string_view name, const std::string& bytes) { dir_.WriteFile(name, bytes); }
  std::string Read(std::string_view name) const { return dir_.ReadFile(name); }

  // Runs TTRP with the keys queued; true when it handed over.
  void Run() {
    lib::ProgramSpec program_spec;
    program_spec.code = "TTRP";
    program_spec.report_program = true;
    status_ = runs_.Run(program_spec, TtrpMain, block_, testing_support::BlankScreen());
  }
  // Gives "(none)" when no hand-over was recorded, so a script that ended early shows up as a
  // wrong target.
  std::string Target() const { return runs_.Target("(none)"); }
  lib::CommonBlock Handed() const { return runs_.ExpectCarried(); }
  // Joins the 25 screen rows, mainly as the text of a failed expectation, so that the report shows
  // where the key script stopped.
  std::string Screen() const {
    std::string text;
    for (int r = 1; r <= 25; ++r) text += Row(r) + "\n";
    return text;
  }

  static std::string TermsFile(const std::vector<customers::TermsRecord>& rows) {
    fx::TableBuilder b(kTermsRecordLength);
    for (const auto& r : rows) b.Record(r.Record());
    return b.Bytes();
  }
  static std::string TypesFile(const std::vector<customers::CustomerTypeRecord>& rows) {
    fx::TableBuilder b(kCustomerTypeRecordLength);
    for (const auto& r : rows) b.Record(r.Record());
    return b.Bytes();
  }
  // Header positions count from 1: position 3 is offset 2, the first byte behind the two-byte
  // record count. The tests use it to see whether a rebuild keeps the rest of the header.
  static std::string SalesrepFile(const std::vector<customers::SalesrepRecord>& rows,
                                  std::string_view header_rest = "") {
    fx::TableBuilder b(kSalesrepRecordLength);
    for (const auto& r : rows) b.Record(r.Record());
    if (!header_rest.empty()) b.HeaderBytes(3, header_rest);
    return b.Bytes();
  }
  std::vector<std::string> TermsDescriptions() {
    std::vector<std::string> names;
    const std::string bytes = Read("ARTERM");
    const int n = lib::LoadInt16(bytes.data());
    for (int i = 1; i <= n; ++i) {
      // Record 0 is the header, so row i starts at i times the record length. For a blank
      // description find_last_not_of gives npos, npos + 1 wraps to 0, and the name becomes empty.
      std::string d = bytes.substr(static_cast<size_t>(i * kTermsRecordLength), 12);
      d.erase(d.find_last_not_of(' ') + 1);
      names.push_back(d);
    }
    return names;
  }
  std::vector<std::string> PriceKeys() {
    std::vector<std::string> keys;
    const std::string bytes = Read("IVSPCUST");
    // Starts behind the header record and goes by the file's size instead of a count, so each
    // whole record on file is seen, marked as deleted or not. The first 12 bytes are the key, such
    // as "><><><" followed by "TYPE02".
    for (size_t at = kSpecialPriceRecordLength; at + kSpecialPriceRecordLength <= bytes.size();
         at += kSpecialPriceRecordLength) {
      keys.push_back(bytes.substr(at, 12));
    }
    return keys;
  }
  void TypeText(const std::string& text) { Type(text); }

  std::filesystem::path saved_dir_;
  std::shared_ptr<platform::PrinterCapture> capture_;
  lib::CommonBlock block_;
  testing_support::ProgramRuns runs_;
  int status_ = -1;
};

// Each row gets its own number as description and as net days, so a lost, doubled or shifted row
// changes the file's bytes.
std::vector<customers::TermsRecord> NumberedTerms(int n) {
  std::vector<customers::TermsRecord> rows;
  for (int i = 1; i <= n; ++i) {
    rows.push_back(fx::Terms("Terms " + std::to_string(i), 0, 0, static_cast<int16_t>(i), 0));
  }
  return rows;
}

// ---- the terms editor -------------------------------------------------------------------

TEST_F(TtrpTest, ANewTermsRowIsSavedAsItsBytesAndTheMenuLeavesForMenu) {
  Type("1");
  Type("Net 30 Days");
  Keys({k::kEnter});
  Type("2");
  Keys({k::kEnter});
  Type("10");
  Keys({k::kEnter});
  Type("30");
  Keys({k::kEnter});  // the due day is not asked with net days
  // F10 ends the editor, "y" saves, "n" declines the listing, and the second F10 leaves the menu.
  // No renumbering notice comes in between, as no row existed before.
  Keys({k::kF10, "y", "n", k::kF10});
  Run();
  const customers::TermsRecord expected = fx::Terms("Net 30 Days", 2, 10, 30, 0);
  // The header is a record of blanks whose first two bytes hold the count, low byte first: 1 and 0
  // for one row.
  std::string header(kTermsRecordLength, ' ');
  header[0] = 1;
  header[1] = 0;
  EXPECT_EQ(Read("ARTERM"), header + expected.Bytes());
  EXPECT_EQ(Target(), "MENU");
  // The block came in with "MENU" as caller; the hand-over replaces it with this program's own
  // code for the target to read.
  EXPECT_EQ(Handed().ReturnKey, "TTRP");
  EXPECT_GT(Handed().PrinterType, 0);
  EXPECT_EQ(Row(24), lib::CentredText("Returning to accounts receivable reports menu. Please "
                                      "wait ..."));
}

TEST_F(TtrpTest, MInTheMenuAsksForTheMasterMenu) {
  // A small letter is enough, though TtrpMain compares with "M". The target stays MENU; what sets
  // this way out apart is the CallingModule value.
  Keys({"m"});
  Run();
  EXPECT_EQ(Target(), "MENU");
  EXPECT_EQ(Handed().CallingModule, "TOPBOARD");
  EXPECT_EQ(Handed().ReturnKey, "TTRP");
  EXPECT_EQ(Row(24), lib::CentredText("Loading master menu. Please wait ..."));
}

TEST_F(TtrpTest, UpOnLineTwoOfPageTwoShowsRowSeventeenOnPageOneAndRowsBeyondAreKept) {
  const std::string before = TermsFile(NumberedTerms(20));
  Write("ARTERM", before);
  // Starts on page 2 (the page of row 21), line 2 = row 18.
  Type("1");
  Keys({k::kUp});
  Keys({k::kF10, "y", "n", k::kF10});
  Run();
  // The editor shows at most 17 rows at a time, so byte equality also proves that rows outside the
  // shown page pass through the save unchanged.
  EXPECT_EQ(Read("ARTERM"), before);
  EXPECT_EQ(Target(), "MENU");
}

TEST_F(TtrpTest, PagingShowsTheRowsOfEachPage) {
  Write("ARTERM", TermsFile(NumberedTerms(20)));
  Type("1");
  // Up on line 2 of page 2 goes to page 1, line 17; the screen is checked when the keyboard
  // runs dry.
  Keys({k::kUp});
  Run();  // the script ends inside the editor: the frame reports it, nothing is written
  EXPECT_NE(Row(1).find(" 17"), std::string::npos) << Screen();
  EXPECT_NE(Row(1).find(" 1"), std::string::npos);
  EXPECT_NE(Row(21).find("Terms 17"), std::string::npos) << Screen();
  EXPECT_NE(Row(5).find("Terms 1 "), std::string::npos) << Screen();
}

TEST_F(TtrpTest, PageDownFromPageOneShowsRowsSeventeenToThirtyThree) {
  Write("ARTERM", TermsFile(NumberedTerms(20)));
  Type("1");
  // Home comes first because the editor opens on page 2 with 20 rows on file. Row 17 belongs to
  // both pages: it is the last line of page 1 and the first of page 2, so row 20 lands on screen
  // row 8.
  Keys({k::kHome, k::kPageDown});
  Run();
  EXPECT_NE(Row(5).find("Terms 17"), std::string::npos) << Screen();
  EXPECT_NE(Row(8).find("Terms 20"), std::string::npos) << Screen();
  EXPECT_EQ(Row(9).find("Terms"), std::string::npos) << Screen();
}

// Each row starts with no requested line: a line asked for by one move is not reused by the next.
TEST_F(TtrpTest, EveryRowForgetsTheLineTheLastMoveAskedFor) {
  // The row number is matched as the heading prints it, right-aligned in three places: " 18" or "
  // 1".
  struct Case {
    std::vector<std::string> keys;
    std::string row_number;
  };
  const std::vector<Case> cases = {
      {{k::kPageDown, k::kUp, k::kUp, k::kPageDown}, " 18"},  // page 2, line 2
      {{k::kPageDown, k::kUp, k::kUp, k::kPageDown, k::kHome}, "  1"},
      {{k::kEnd, k::kPageUp}, "  1"},
  };
  for (const Case& c : cases) {
    // The table is written anew for each case, and the keys run out inside the editor, so the
    // heading read afterwards is the one the last move left.
    Write("ARTERM", TermsFile(NumberedTerms(19)));
    Type("1");
    Keys(c.keys);
    Run();
    EXPECT_NE(Row(1).find("Update Terms " + c.row_number), std::string::npos) << Screen();
  }
}

TEST_F(TtrpTest, InsertAndDeleteMoveTheRowsAndTheRenumberingIsAskedFirst) {
  Write("ARTERM", TermsFile({fx::Terms("Alpha", 0, 0, 10, 0), fx::Terms("Bravo", 0, 0, 20, 0),
                             fx::Terms("Charlie", 0, 0, 30, 0)}));
  Type("1");
  Keys({k::kF1});  // a blank row in front of Alpha
  Type("New");
  Keys({k::kEnter, k::kEnter, k::kEnter, k::kEnter, k::kEnter});  // net 0: the due day is asked
  Keys({k::kDown});                                               // Alpha -> Bravo
  Keys({k::kF2});                                                 // Bravo goes
  // After "y" for the save, the blank answers the notice that existing rows get other numbers
  // (Alpha goes from 1 to 2) and the second "y" agrees. "n" then declines the listing and F10
  // leaves the menu.
  Keys({k::kF10, "y", " ", "y", "n", k::kF10});
  Run();
  EXPECT_EQ(TermsDescriptions(), (std::vector<std::string>{"New", "Alpha", "Charlie"}));
  EXPECT_EQ(Target(), "MENU");
}

TEST_F(TtrpTest, TheRenumberingNoticeFitsItsRow) {
  Write("ARTERM", TermsFile({fx::Terms("Alpha", 0, 0, 10, 0), fx::Terms("Bravo", 0, 0, 20, 0)}));
  Type("1");
  Keys({k::kF2, k::kF10, "y"});  // the keys run out while the notice waits
  Run();
  // The run stops while the notice is still on the screen, so its end, "other rows.", can be
  // looked for. A text too long for the row would lose that end or pass the 79 characters.
  EXPECT_NE(Row(23).find("other rows."), std::string::npos) << Screen();
  EXPECT_LE(Row(23).size(), 79u) << Screen();
}

TEST_F(TtrpTest, RefusingTheRenumberingGoesBackToTheEditor) {
  Write("ARTERM", TermsFile({fx::Terms("Alpha", 0, 0, 10, 0), fx::Terms("Bravo", 0, 0, 20, 0)}));
  Type("1");
  Keys({k::kF2});                  // Alpha goes: Bravo would become 1
  Keys({k::kF10, "y", " ", "n"});  // not saved: back in the editor
  // The deletion is still in the editor after the refusal, so the same F10 raises the notice once
  // more, and this time "y" lets Bravo be saved as row 1.
  Keys({k::kF10, "y", " ", "y", "n", k::kF10});
  Run();
  EXPECT_EQ(TermsDescriptions(), (std::vector<std::string>{"Bravo"}));
}

TEST_F(TtrpTest, DeletingTheOnlyRowSavesABareHeaderAndTheFileIsCut) {
  Write("ARTERM", TermsFile({fx::Terms("Only", 0, 0, 10, 0)}));
  Type("1");
  // No blank for a notice is needed here: with the only row gone, no remaining row gets another
  // number.
  Keys({k::kF2, k::kF10, "y", "n", k::kF10});
  Run();
  std::string header(kTermsRecordLength, ' ');
  header[0] = 0;
  header[1] = 0;
  // Equality with a single record also checks the truncation; a stale row behind the header would
  // make the file longer.
  EXPECT_EQ(Read("ARTERM"), header);
}

TEST_F(TtrpTest, InsertWithThirtyThreeTermsDoesNothing) {
  const std::string full = TermsFile(NumberedTerms(33));
  Write("ARTERM", full);
  Type("1");
  // 33 rows are the table's limit. Home puts the cursor on row 1, where an insert that did take
  // effect would shift each row and change the file's bytes.
  Keys({k::kHome, k::kF1, k::kF10, "y", "n", k::kF10});
  Run();
  EXPECT_EQ(Read("ARTERM"), full);
}

// ---- the checks -------------------------------------------------------------------------

FieldValues TermsValues(float pct, int16_t discount_days, int16_t net_days) {
  const EditorScreen s = TermsScreen();
  // The values come from a real record split by the screen's own layout, so the rules get them in
  // the form the editor passes. The due day is 0.
  return SplitRow(s, fx::Terms("X", pct, discount_days, net_days, 0).Bytes());
}

TEST(TtrpChecks, Terms) {
  TermsRules rules;
  // Fields count from 1: 2 is the discount, 3 the discount days, 4 the net days, 5 the due day.
  // Net days are checked against the row's discount days: with 15 of these, 10 is refused, 15
  // passes, and 0 passes as no net days at all.
  struct Case {
    int field;
    double value;
    int16_t discount_days;
    bool accepted;
  } cases[] = {
      {2, 0, 0, true},   {2, 100, 0, true}, {2, 100.5, 0, false}, {2, -1, 0, false},
      {3, 0, 0, true},   {3, -1, 0, false}, {4, 10, 15, false},   {4, 0, 15, true},
      {4, 15, 15, true}, {5, 31, 0, true},  {5, 32, 0, false},    {5, -1, 0, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rules.Check(c.field, c.value, "", TermsValues(0, c.discount_days, 0)), c.accepted)
        << "field " << c.field << " value " << c.value;
  }
  FieldValues net30 = TermsValues(0, 0, 30);
  // Before gives the field to go to, or 0 to ask the one it was called for. The row has five
  // fields, so 6 means it is complete.
  EXPECT_EQ(rules.Before(5, net30), 6);  // due day not asked, 0 stored
  EXPECT_EQ(FieldNumber(TermsScreen().fields[4], net30[4]), 0);
  FieldValues net0 = TermsValues(0, 0, 0);
  EXPECT_EQ(rules.Before(5, net0), 0);
}

TEST(TtrpChecks, TypesRulesAndChecks) {
  TypesRules rules;
  const EditorScreen s = TypesScreen();
  auto values = [&](const customers::CustomerTypeRecord& t) { return SplitRow(s, t.Bytes()); };
  // Base 1: everything zero and price level 0, whatever was there.
  FieldValues v = values(fx::Type("Retail", "1", 5, 1000, 6, 2000, 7, "3"));
  // 9 lies behind the eighth and last field: with base 1 nothing more is asked. The record is
  // joined again afterwards to show that the old figures were cleared in the stored bytes and not
  // just skipped.
  EXPECT_EQ(rules.Before(3, v), 9);
  const customers::CustomerTypeRecord one(lib::RecordView(JoinRow(s, v)));
  EXPECT_EQ(one.Discount1(), 0);
  EXPECT_EQ(one.SalesOver2(), 0);
  EXPECT_EQ(one.PriceLevel(), "0");
  // Base 7 keeps the pricing program's integer, followed by two blanks.
  v = values(fx::SpecialPriceType("Special", 1234));
  // The integer takes bytes 13 and 14, right behind the 12-byte description and the base. It has
  // to survive the editor unchanged, because the user neither sees nor enters it.
  EXPECT_EQ(rules.Before(3, v), 9);
  const customers::CustomerTypeRecord seven(lib::RecordView(JoinRow(s, v)));
  EXPECT_EQ(seven.PricingTag(), 1234);
  EXPECT_EQ(seven.Bytes().substr(15, 2), "  ");
  EXPECT_TRUE(rules.ShownBlank(3, v));
  // Base 2 skips to the price level; base 3 also locks it.
  v = values(fx::Type("Basic", "2", 5, 1000));
  // Field 8 is the price level. Under base 2 it is still asked; under base 3 the result is 9, and
  // the level "2" on file is replaced by "0".
  EXPECT_EQ(rules.Before(4, v), 8);
  v = values(fx::Type("Quantity", "3", 5, 1000, 0, 0, 0, "2"));
  EXPECT_EQ(rules.Before(4, v), 9);
  EXPECT_EQ(v[7], "0");
  // Base 4 with sales over 1 of 0 ends at the price level.
  v = values(fx::Type("Value", "4", 5, 0, 6));
  // A sales limit of 0 means there is no further step, so the second discount of 6 is not offered
  // and the cursor goes on to field 8.
  EXPECT_EQ(rules.Before(5, v), 8);
  // Checked against a row with 5 over 1000 and 6 over 2000. A later discount may not fall below
  // the one before: 4 is refused and 5 accepted for field 5, 5.5 refused for field 7. The second
  // sales limit may be 0 or at least 1000, so 500 is refused.
  struct Case {
    int field;
    double number;
    std::string text;
    bool accepted;
  } cases[] = {
      {2, 0, "8", false},  {2, 0, "0", false},      {2, 0, "4", true},         {3, 100, "", true},
      {3, 101, "", false}, {4, 99999999, "", true}, {4, 100000000, "", false}, {5, 4, "", false},
      {5, 5, "", true},    {6, 500, "", false},     {6, 0, "", true},          {6, 1000, "", true},
      {7, 5.5, "", false}, {8, 0, "4", true},       {8, 0, "5", false},
  };
  const FieldValues base = values(fx::Type("Value", "4", 5, 1000, 6, 2000, 0, "1"));
  for (const Case& c : cases) {
    EXPECT_EQ(rules.Check(c.field, c.number, c.text, base), c.accepted)
        << "field " << c.field << " " << c.number << " '" << c.text << "'";
  }
}

TEST(TtrpChecks, CommissionLinesByStructure) {
  const EditorScreen s = CommissionScreen();
  // The screen holds just the line part of a record, so the first 29 bytes are cut off: 3 of code,
  // 25 of name and 1 of structure. Field 1 is then the product line, and field n holds figure n -
  // 1.
  auto line = [&](float base, float d1, float c1, float d2) {
    customers::SalesrepRecord r = fx::Salesrep("A", "N", "2", "ABC", base);
    r.SetFigure(2, d1);
    r.SetFigure(3, c1);
    r.SetFigure(4, d2);
    return SplitRow(s, r.Bytes().substr(29));
  };
  // The line has base commission 5, discount 1 of 10 and commission 1 of 3. Under "2" commission 1
  // may not exceed the base, so 6 is refused and 5 passes; discount 2 must be 0 or lie above 10.
  // Structures "5" and "7" accept 500 where "2" and "6" stop below 100.
  struct Case {
    std::string structure;
    int field;
    double number;
    bool accepted;
  } cases[] = {
      {"2", 2, 99, true},  {"2", 2, 100, false}, {"5", 2, 500, true},  {"2", 4, 6, false},
      {"2", 4, 5, true},   {"6", 4, 99, true},   {"6", 4, 100, false}, {"7", 4, 500, true},
      {"2", 5, 5, false},  {"2", 5, 0, true},    {"2", 5, 15, true},   {"4", 4, 50, true},
      {"2", 9, 100, true}, {"2", 9, 101, false}, {"2", 1, 0, true},
  };
  for (const Case& c : cases) {
    CommissionRules rules(c.structure);
    EXPECT_EQ(rules.Check(c.field, c.number, c.field == 1 ? "ABC" : "", line(5, 10, 3, 0)),
              c.accepted)
        << c.structure << " field " << c.field << " " << c.number;
  }
  CommissionRules two("2");
  EXPECT_FALSE(two.Check(1, 0, "   ", line(5, 10, 3, 0)));
  FieldValues v = line(5, 0, 3, 0);
  // 9 is the maximum discount. With no first discount the lower commissions have no condition to
  // apply to, so the 3 on file is cleared while the cursor skips ahead.
  EXPECT_EQ(two.Before(4, v), 9);  // discount 1 of 0: the lower commissions go
  EXPECT_EQ(FieldNumber(s.fields[3], v[3]), 0);
  CommissionRules six("6");
  v = line(5, 0, 3, 0);
  EXPECT_EQ(six.Before(4, v), 0);  // commission 1 still entered under "6"
  // The help text takes in discount 1 of the line being edited, set six places wide: 12.5 appears
  // as " 12.50", hence the two blanks.
  EXPECT_EQ(two.Help(4, line(5, 12.5f, 3, 0), s.fields[3].help),
            "Enter the commission paid when the price discount exceeds  12.50%.");
}

// ---- types and their special prices ------------------------------------------------------

std::string Prices(const std::vector<customers::SpecialPriceRecord>& prices) {
  fx::TableBuilder b(kSpecialPriceRecordLength);
  for (const auto& p : prices) b.Record(p.Record());
  return b.Bytes();
}

TEST_F(TtrpTest, ARowInsertedBeforeABaseSevenTypeTakesItsPricesAlong) {
  Write("ARTYPE", TypesFile({fx::Type("Retail", "2", 5), fx::SpecialPriceType("Special", 7)}));
  Write("IVSPCUST", Prices({fx::SpecialPrice("><><><", "TYPE02", "p1"),
                            fx::SpecialPrice("CUST01", "CUST01", "p2"),
                            fx::SpecialPrice("><><><", "TYPE01", "p3"),
                            fx::SpecialPrice("><><><", "TYPE02", "p4")}));
  Type("2");
  Keys({k::kF1});
  Type("Wholesale");
  Keys({k::kEnter});
  Type("4");                                // a one-place field ends when filled
  Keys({k::kEnter, k::kEnter, k::kEnter});  // discount 0, sales over 0, level 0
  // The script ends without an answer about a listing: with a type of base 7 on file, the save
  // hands over to DRIX and does not return to the menu.
  Keys({k::kF10, "y", " ", "y"});
  Run();
  EXPECT_EQ(Target(), "DRIX") << Screen();
  EXPECT_EQ(Handed().ReturnKey, "TTRP");
  // The insert makes Special type 3 instead of 2, so both TYPE02 prices become TYPE03. The
  // customer's own price keeps its key, and so does TYPE01, since Retail is not of base 7 and its
  // shift causes no move.
  EXPECT_EQ(PriceKeys(), (std::vector<std::string>{"><><><TYPE03", "CUST01CUST01", "><><><TYPE01",
                                                   "><><><TYPE03"}));
  const std::string types = Read("ARTYPE");
  // The header is record 0, so type 3 starts at three record lengths. The pricing integer is read
  // at offset 13 to show that it moved along with its row.
  EXPECT_EQ(types.substr(3 * kCustomerTypeRecordLength, 12), "Special     ");
  EXPECT_EQ(lib::LoadInt16(types.data() + 3 * kCustomerTypeRecordLength + 13), 7);
}

TEST_F(TtrpTest, ARowDeletedBeforeABaseSevenTypeTakesItsPricesAlong) {
  Write("ARTYPE", TypesFile({fx::Type("Retail", "2", 5), fx::SpecialPriceType("Special", 7)}));
  Write("IVSPCUST", Prices({fx::SpecialPrice("><><><", "TYPE02", "p1"),
                            fx::SpecialPrice("><><><", "TYPE01", "p3")}));
  Type("2");
  Keys({k::kF2, k::kF10, "y", " ", "y"});
  Run();
  EXPECT_EQ(Target(), "DRIX") << Screen();
  // Special moves up from 2 to 1 and its price follows. The price that already had TYPE01 is not
  // touched, so the same key now stands twice, in the old record order.
  EXPECT_EQ(PriceKeys(), (std::vector<std::string>{"><><><TYPE01", "><><><TYPE01"}));
}

TEST_F(TtrpTest, TwoBaseSevenTypesSwappedSwapTheirPricesInOnePass) {
  Write("ARTYPE", TypesFile({fx::SpecialPriceType("Alpha", 1), fx::SpecialPriceType("Bravo", 2)}));
  Write("IVSPCUST", Prices({fx::SpecialPrice("><><><", "TYPE01", "a"),
                            fx::SpecialPrice("><><><", "TYPE02", "b")}));
  Type("2");
  Keys({k::kF2, k::kDown});  // Alpha goes, Bravo is type 1; the new row 2 becomes Alpha
  Type("Alpha");
  Keys({k::kEnter, "7", " "});
  Keys({k::kF10, "y", " ", "y"});
  Keys({"n", "2", k::kEnter});  // old type 1's prices are not deleted: they move to type 2
  Run();
  EXPECT_EQ(Target(), "DRIX") << Screen();
  // Two passes could not do this: turning 01 into 02 and then 02 into 01 would leave both prices
  // under TYPE01. In one pass each record is matched by its old number and changed once.
  EXPECT_EQ(PriceKeys(), (std::vector<std::string>{"><><><TYPE02", "><><><TYPE01"}));
}

TEST_F(TtrpTest, ABaseSevenTypeChangedToBaseFourLosesItsPricesWithoutAQuestion) {
  Write("ARTYPE", TypesFile({fx::Type("Retail", "2", 5), fx::SpecialPriceType("Special", 7)}));
  Write("IVSPCUST", Prices({fx::SpecialPrice("><><><", "TYPE02", "p1")}));
  Type("2");
  Keys({k::kDown, k::kEnter});  // row 2, description kept
  Keys({k::kTab, "4", k::kEnter, k::kEnter, k::kEnter});
  // With no type of base 7 left there is no hand-over to DRIX, so the listing is offered and
  // declined with "n", and the menu comes back.
  Keys({k::kF10, "y", " ", "n", k::kF10});
  Run();
  EXPECT_EQ(Target(), "MENU");
  // A deleted price stays in its place in the file; the type half of its key is overwritten with
  // the mark "*@*@*@".
  EXPECT_EQ(PriceKeys(), (std::vector<std::string>{"><><><*@*@*@"}));
}

// ---- salesreps --------------------------------------------------------------------------

TEST_F(TtrpTest, TheRebuildKeepsEachSalesrepsLinesInFileOrderPastLineNine) {
  std::vector<customers::SalesrepRecord> rows;
  for (int i = 1; i <= 11; ++i) {
    rows.push_back(
        fx::Salesrep("BBB", "Bee", "2",
                     "L" + std::to_string(i % 10) + std::string(1, static_cast<char>('A' + i))));
    if (i == 3) rows.push_back(fx::Salesrep("AAA", "Ay", "2", "X01"));
    if (i == 5) rows.push_back(fx::Salesrep("*@*", "Gone", "2", "X02"));
  }
  Write("ARSALREP", SalesrepFile(rows, "KEEP THESE BYTES"));
  // SortSalesreps is called without TtrpMain, which otherwise names the work file and closes the
  // one from an earlier run, so both are done by hand here and the file is removed at the end.
  State().sort_work_file = "TTRP0001";
  State().sort_work.Close();
  EXPECT_EQ(SortSalesreps(), 12);
  const std::string bytes = Read("ARSALREP");
  // Of 13 rows written the deleted "*@*" is dropped; 12 remain and the header makes 13 records.
  ASSERT_EQ(bytes.size(), static_cast<size_t>(13 * kSalesrepRecordLength));
  EXPECT_EQ(bytes.substr(2, 16), "KEEP THESE BYTES");
  EXPECT_EQ(bytes.substr(kSalesrepRecordLength, 3), "AAA");
  for (int i = 1; i <= 11; ++i) {
    const std::string rec = bytes.substr(static_cast<size_t>((i + 1) * kSalesrepRecordLength), 64);
    EXPECT_EQ(rec.substr(0, 3), "BBB");
    EXPECT_EQ(rec.substr(29, 3),
              rows[static_cast<size_t>(i <= 3 ? i - 1 : (i <= 5 ? i : i + 1))].ProductLine())
        << i;
  }
  lib::RemoveWorkFile("TTRP0001");
}

std::vector<customers::SalesrepRecord> SixtyFourSalesreps() {
  std::vector<customers::SalesrepRecord> rows;
  for (int i = 0; i < 64; ++i) {
    // Counts through two letters: 0 gives "AA1", 25 "AZ1", 26 "BA1" and 63 "CL1". The codes are
    // distinct, already in order, and leave "ZZZ" as the 65th.
    const std::string code = {static_cast<char>('A' + i / 26), static_cast<char>('A' + i % 26),
                              '1'};
    rows.push_back(fx::Salesrep(code, "Rep " + code, "2", "???", 5));
  }
  return rows;
}

TEST_F(TtrpTest, ASixtyFifthSalesrepIsRefusedAtTheCodeAndAtTheSave) {
  const std::string file = SalesrepFile(SixtyFourSalesreps());
  Write("ARSALREP", file);
  Type("3");
  Type("ZZZ");
  Keys({k::kEnter, "y", " "});  // "Maximum 64 salesrep."
  Keys({k::kF10, "n", k::kF10});
  Run();
  EXPECT_EQ(Read("ARSALREP"), file);
  EXPECT_EQ(Target(), "MENU");
  // Another station's 64th arriving while this one edits: the save re-reads and refuses.
  Keys({" "});
  // A line is the record without its first 29 bytes: 3 bytes of product line and eight four-byte
  // figures, here zero. 29 + 3 + 32 gives the record length of 64.
  EXPECT_FALSE(SaveCommissionLines("ZZZ", "Late", "2", {"???" + std::string(32, '\0')}));
  EXPECT_EQ(Read("ARSALREP"), file);
}

TEST_F(TtrpTest, ANewSalesrepWithLinesIsSavedAndRebuilt) {
  Write("ARSALREP", SalesrepFile({fx::Salesrep("BOB", "Bob", "2", "???", 4)}, "HDR"));
  Type("3");
  Type("AL");
  Keys({k::kEnter, "y"});  // not on file: add it
  Type("Alice Smith");
  Keys({k::kEnter});
  Keys({"2"});  // percentages based on sales
  Type("P1");
  Keys({k::kEnter});
  Type("5");
  Keys({k::kEnter, k::kEnter});  // discount 1 of 0: on to the maximum discount
  Type("20");
  Keys({k::kEnter, k::kF10, "y"});
  // The "y" above saved AL's lines; this F10 at the code step starts the rebuild, and "n" declines
  // the listing that is offered after it.
  Keys({k::kF10, "n", k::kF10});
  Run();
  const std::string bytes = Read("ARSALREP");
  ASSERT_EQ(bytes.size(), static_cast<size_t>(3 * kSalesrepRecordLength));
  EXPECT_EQ(lib::LoadInt16(bytes.data()), 2);
  EXPECT_EQ(bytes.substr(2, 3), "HDR");
  // AL was added after BOB but is now record 1, which shows that the rebuild sorted by code. The
  // two-letter code is stored with a blank in third place.
  const customers::SalesrepRecord al(lib::RecordView(bytes.substr(kSalesrepRecordLength, 64)));
  EXPECT_EQ(al.SalesrepCode(), "AL ");
  EXPECT_EQ(al.Name(), lib::PadRight("Alice Smith", 25));
  EXPECT_EQ(al.CommissionStructure(), "2");
  EXPECT_EQ(al.ProductLine(), "P1 ");
  EXPECT_EQ(al.Figure(1), 5);
  EXPECT_EQ(al.Figure(8), 20);
  // BOB was never opened in the editor, so its record comes through by way of the rebuild alone.
  EXPECT_EQ(bytes.substr(2 * kSalesrepRecordLength, 3), "BOB");
}

TEST_F(TtrpTest, StructureOneGetsExactlyOneLineAndADeletedSalesrepIsGoneAfterTheRebuild) {
  Write("ARSALREP", SalesrepFile({fx::Salesrep("BOB", "Bob", "2", "AAA", 4),
                                  fx::Salesrep("BOB", "Bob", "2", "BBB", 4),
                                  fx::Salesrep("CAT", "Cat", "2", "AAA", 4)}));
  Type("3");
  Type("BOB");
  Keys({k::kEnter, "y", k::kEnter, "1"});  // update, name kept, structure 1
  Type("CAT");
  Keys({k::kEnter, "n", "y"});  // not updated: deleted
  Keys({k::kF10, "n", k::kF10});
  Run();
  const std::string bytes = Read("ARSALREP");
  // Four records went in, the header and three lines. BOB's two lines became one and CAT's was
  // dropped, so the header and a single record remain.
  ASSERT_EQ(bytes.size(), static_cast<size_t>(2 * kSalesrepRecordLength)) << Screen();
  const customers::SalesrepRecord bob(lib::RecordView(bytes.substr(kSalesrepRecordLength, 64)));
  EXPECT_EQ(bob.SalesrepCode(), "BOB");
  EXPECT_EQ(bob.CommissionStructure(), "1");
  EXPECT_EQ(bob.ProductLine(), "???");
  for (int i = 1; i <= 8; ++i) EXPECT_EQ(bob.Figure(i), 0);
}

// Tries, before every key, what another station does: open ARSALREP and lock it.
class StationKeyboard final : public platform::Keyboard {
 public:
  StationKeyboard(std::string path, std::vector<std::string> keys)
      : path_(std::move(path)), inner_(std::move(keys)) {}
  std::string ReadKey() override {
    // A key is read exactly when the program waits for the user, so a refused lock here means that
    // one was being held across a question. An open that fails counts as neither.
    auto other = platform::SharedFile::Open(path_, kSalesrepRecordLength);
    if (other.ok()) {
      const bool locked = other->Lock().ok();
      locks_taken += locked ? 1 : 0;
      locks_refused += locked ? 0 : 1;
      // Given back before the key is delivered, or the program's own lock for its next file step
      // would meet this one.
      if (locked) (void)other->Unlock();
    }
    return inner_.ReadKey();
  }
  std::string PollKey() override { return inner_.PollKey(); }
  int locks_taken = 0;
  int locks_refused = 0;

 private:
  std::string path_;
  platform::ScriptedKeyboard inner_;
};

TEST_F(TtrpTest, AnotherStationCanLockSalesrepsWhileTheUserSitsAtTheCodeStep) {
  Write("ARSALREP", SalesrepFile({fx::Salesrep("BOB", "Bob", "2", "???", 4)}));
  const std::string path = (dir_.path() / "ARSALREP.RND").string();
  // Ten keys in all. The first "n" declines updating BOB and the second declines deleting it, so
  // the path through the code step changes no record.
  std::vector<std::string> keys = {"3", "B", "O", "B", k::kEnter, "n", "n", k::kF10, "n", k::kF10};
  auto keyboard = std::make_unique<StationKeyboard>(path, keys);
  // Ownership goes to the platform in the next statement; the plain pointer is kept so that the
  // counts can be read after the run.
  StationKeyboard* station = keyboard.get();
  platform::InstallKeyboard(std::move(keyboard));
  Run();
  EXPECT_EQ(Target(), "MENU");
  EXPECT_EQ(station->locks_refused, 0);
  EXPECT_GE(station->locks_taken, 8);
}

// ---- the ways out -----------------------------------------------------------------------

TEST_F(TtrpTest, StartedFromTlbkRunsTheSalesrepSetUpAndReturnsToTlbk) {
  block_.ReturnKey = "TLBK";
  // Neither a "3" to choose the set-up nor a key to leave a menu is queued, since the menu is not
  // shown for this caller. F10 ends the code step and "n" declines the listing.
  Keys({k::kF10, "n"});
  Run();
  EXPECT_EQ(Target(), "TLBK");
  EXPECT_EQ(Handed().ReturnKey, "TTRP");
  EXPECT_EQ(Row(24),
            lib::CentredText("Returning to point of sale utilities menu. Please wait ..."));
}

// ---- the listings -----------------------------------------------------------------------

std::string Golden(const std::string& name) {
  // Opened in binary mode so that line ends and control characters are compared as they are on
  // disk.
  std::ifstream in(std::string(TTRP_TESTDATA) + "/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
std::string ScreenReport() {
  std::ifstream in("SCREEN.REP", std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
void Compare(const std::string& golden) {
  const std::string report = ScreenReport();
  // With the environment variable set, the golden file is overwritten by the current report before
  // the comparison, which then matches whatever was printed. Such a run records output and checks
  // nothing.
  if (std::getenv("TTRP_WRITE_GOLDEN") != nullptr) {
    std::ofstream(std::string(TTRP_TESTDATA) + "/" + golden, std::ios::binary) << report;
  }
  EXPECT_EQ(report, Golden(golden));
}

TEST_F(TtrpTest, TheTermsListingToTheScreenThenScrv) {
  Write("ARTERM",
        TermsFile({fx::Terms("Net 30 Days", 2, 10, 30, 0), fx::Terms("Due 15th", 0, 0, 0, 15)}));
  Type("1");
  // The first "y" saves and the second asks for the listing; F9 and "o" then send it to the screen
  // instead of the printer. Leave tells the two apart and goes to SCRV.
  Keys({k::kF10, "y", "y", k::kF9, "o"});
  Run();
  EXPECT_EQ(Target(), "SCRV");
  Compare("terms.rep");
}

// After every entry that fills a page, the last one included, the next page's heading follows.
TEST_F(TtrpTest, AFullPageIsFollowedByTheNextHeadingEvenAfterTheLastEntry) {
  block_.LinesPerPage = 10;  // the heading's 6 lines and one entry of 2 fill a page
  Write("ARTERM",
        TermsFile({fx::Terms("Net 30 Days", 2, 10, 30, 0), fx::Terms("Due 15th", 0, 0, 0, 15)}));
  Type("1");
  Keys({k::kF10, "y", "y", " "});
  Run();
  const std::string& printed = capture_->bytes;
  size_t pages = 0;
  // Counts headings by their title. The first entry fills page 1, the second fills page 2, and the
  // heading that follows it makes the third, though no entry is left.
  for (size_t at = printed.find("Customer Terms"); at != std::string::npos;
       at = printed.find("Customer Terms", at + 1)) {
    ++pages;
  }
  EXPECT_EQ(pages, 3u) << printed;
  EXPECT_NE(printed.find("Page   3"), std::string::npos) << printed;
}

TEST_F(TtrpTest, TheTypesListingToTheScreenWithNoPrinterChosenYet) {
  block_.PrinterType = 0;
  // The three rows differ in shape: a base with one discount and a price level, a base with all
  // its steps in use and discounts of the full 100, and a base without figures.
  Write("ARTYPE", TypesFile({fx::Type("Retail", "2", 5, 0, 0, 0, 0, "2"),
                             fx::Type("Volume", "4", 100, 1000, 100, 50000, 100, "1"),
                             fx::Type("Plain", "1")}));
  Type("2");
  Keys({k::kF10, "y", "y", k::kF9, "o"});
  Run();
  EXPECT_EQ(Target(), "SCRV");
  Compare("types.rep");
}

TEST_F(TtrpTest, TheSalesrepListingOfASelectionToTheScreen) {
  customers::SalesrepRecord line2 = fx::Salesrep("AL ", "Alice", "2", "B??", 4);
  line2.SetFigure(2, 10);
  line2.SetFigure(3, 2);
  line2.SetFigure(8, 25);
  Write("ARSALREP", SalesrepFile({fx::Salesrep("AL ", "Alice", "2", "A??", 5), line2,
                                  fx::Salesrep("BOB", "Bob", "6", "???", 12)}));
  Type("3");
  // The entry "A?" is padded to "A? ", which selects "AL " with its blank in third place and
  // leaves out BOB.
  Keys({k::kF10, "y", "A", "?", k::kEnter, k::kF9, "o"});
  Run();
  EXPECT_EQ(Target(), "SCRV");
  Compare("salesreps.rep");
}


// ---- saves stopped after every file step ------------------------------------------------

// After the next station's recovery every table is byte for byte as before the save or as after
// it (for the salesreps also as after the save of the lines, before the rebuild).
class TtrpCrashTest : public TtrpTest {
 protected:
  using Script = std::function<void()>;
  void SetUp() override {
    TtrpTest::SetUp();
    Write("ARTERM", TermsFile({fx::Terms("Alpha", 0, 0, 10, 0), fx::Terms("Bravo", 0, 0, 20, 0),
                               fx::Terms("Charlie", 0, 0, 30, 0)}));
    Write("ARTYPE", TypesFile({fx::Type("Retail", "2", 5), fx::SpecialPriceType("Special", 7)}));
    Write("IVSPCUST", Prices({fx::SpecialPrice("><><><", "TYPE02", "p1"),
                              fx::SpecialPrice("CUST01", "CUST01", "p2"),
                              fx::SpecialPrice("><><><", "TYPE01", "p3")}));
    customers::SalesrepRecord line2 = fx::Salesrep("BOB", "Bob", "2", "B??", 4);
    // AL stands between BOB's two lines, so the rebuild has real work to do and its result differs
    // from the file before it.
    Write("ARSALREP", SalesrepFile({fx::Salesrep("BOB", "Bob", "2", "A??", 5),
                                    fx::Salesrep("AL ", "Alice", "2", "???", 3), line2},
                                   "HDR"));
    original_ = fx::Snapshot(Dir());
    // Starting and leaving through the menu is a run of its own; what it leaves on disk is kept,
    // so that traces of the start-up are not taken for those of a save.
    untouched_ = Finished([&] { Type("4"); });
  }
  std::filesystem::path Dir() const { return dir_.path(); }
  // Plays the script to its end in a child, with step 0 meaning that it is not stopped, and
  // returns the files it left. The directory is restored before and after, so callers find the
  // original tables again.
  fx::DirectoryBytes Finished(const Script& keys) {
    fx::Restore(Dir(), original_);
    EXPECT_EQ(fx::RunStoppedAfterStep(0, [&] { keys(), Run(); }), fx::kFinishedChild);
    fx::DirectoryBytes files = fx::Snapshot(Dir(), &fx::DataFileOrJournal);
    fx::Restore(Dir(), original_);
    return files;
  }
  // Stops the script after each file step in turn and accepts three states: as before, as after a
  // run without a save, and as after the whole save. A script that passes through a further valid
  // state names it in also.
  int ExpectAllOrNothing(const Script& keys, const std::vector<fx::DirectoryBytes>& also = {}) {
    std::vector<fx::DirectoryBytes> allowed = {fx::Snapshot(Dir(), &fx::DataFileOrJournal),
                                               untouched_, Finished(keys)};
    allowed.insert(allowed.end(), also.begin(), also.end());
    // Entry 2 is the finished state. If it equalled the untouched one, the script would have saved
    // nothing and each stop would pass without proving a thing.
    EXPECT_NE(allowed[2], untouched_) << "the save wrote nothing";
    const int stops = fx::StopAfterEveryStep(
        Dir(), original_, allowed, [&] { keys(), Run(); },
        [](int k, const fx::DirectoryBytes&) { ADD_FAILURE() << "stopped after step " << k; },
        &fx::DataFileOrJournal);
    EXPECT_GT(stops, 2);
    RecordProperty("stops", stops);
    return stops;
  }
  fx::DirectoryBytes original_;
  fx::DirectoryBytes untouched_;
};

TEST_F(TtrpCrashTest, TheTermsSavedWithARowDeleted) {
  ExpectAllOrNothing([&] {
    Type("1");
    Keys({k::kF2, k::kF10, "y", " ", "y", "n", k::kF10});
  });
}

TEST_F(TtrpCrashTest, TheTypesSavedWithTheirSpecialPricesRekeyed) {
  // Types and prices are two files saved in one update. New types beside old price keys, or the
  // reverse, match none of the accepted states, so a stop between the two writes has to be undone
  // or completed.
  ExpectAllOrNothing([&] {
    Type("2");
    Keys({k::kF2, k::kF10, "y", " ", "y"});  // Retail goes: Special's prices move to type 1
  });
}

TEST_F(TtrpCrashTest, ASalesrepsLinesSavedAndTheFileRebuiltInOrder) {
  // Ends after the "y" that saves the lines. Run alone, it leaves the new lines on file with the
  // rebuild not yet started, which is the state in between that the test accepts.
  const Script lines = [&] {
    Type("3");
    Type("CY");
    Keys({k::kEnter, "y"});  // not on file: add it
    Type("Cy Young");
    Keys({k::kEnter, "2"});  // percentages based on sales
    Type("P1");
    Keys({k::kEnter});
    Type("5");
    Keys({k::kEnter, k::kEnter});
    Type("20");
    Keys({k::kEnter, k::kF10, "y"});
  };
  // The save of the lines and the rebuild are separate updates, so a stop between them may leave
  // CY on file but not yet sorted in. The longer script adds the F10 that starts the rebuild.
  ExpectAllOrNothing(
      [&] {
        lines();
        Keys({k::kF10, "n", k::kF10});
      },
      {Finished(lines)});
}
}  // namespace
}  // namespace ttrp
