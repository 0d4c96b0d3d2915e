// The report kit's own parts: the way out after a run with and without a screen report of its
// own, the division and profit-centre lists, the column-laid line.
#include "report_kit/report_run.h"

#include <gtest/gtest.h>

#include "lib/common.h"
#include "lib/sphelp.h"
#include "tests/support/report_harness.h"

namespace report_kit {
namespace {

// The fixture tests run a short program body through RunReport, then check which program it handed
// over to and, where it matters, the common block it passed on. The list tests need no run: they
// fill the global common block, call the pick-list functions and compare the entries. That block
// is shared by the whole process, so each list test that uses it starts from a fresh one and puts
// a fresh one back.
class ReportRunTest : public testing_support::ReportHarness {};

TEST_F(ReportRunTest, AScreenReportFlagHandedInDoesNotLeadToScrv) {
  block_.ScreenReport = -1;  // as an earlier program's screen report left it
  block_.PrinterType = 1;
  RunReport("OVDU", [] {
    StartReportRun();
    LeaveReport();
  });
  EXPECT_EQ(HandedTo(), "MENU");
  // StartReportRun turned PrinterType negative, so a positive value here shows that LeaveReport
  // turned it back.
  EXPECT_GT(HandedBlock().PrinterType, 0);
}

TEST_F(ReportRunTest, AReturnTargetOtherThanTheMenuIsKept) {
  RunReport("LDRP", [] {
    StartReportRun();
    LeaveReport("CINQ", "Going to customer screen display program. Please wait ...");
  });
  EXPECT_EQ(HandedTo(), "CINQ");
}

struct DivisionCase {
  const char* name;
  std::vector<std::string> list;  // DivisionList entries 1..
  // Counts the entries read, not the codes kept: with 2, the list 01A, 02B, 03C gives 01 and 02.
  int limit;
  std::vector<std::string> codes;  // the codes of the pick list, in order
};

TEST(ReportRunLists, DivisionsAreTakenOnceEachInCodeOrderUpToTheLimit) {
  const DivisionCase cases[] = {
      {"in order", {"01Head", "02North"}, 34, {"01", "02"}},
      {"a code twice keeps the first", {"02North", "01Head", "02Again"}, 34, {"01", "02"}},
      {"out of order is sorted", {"03C", "01A", "02B"}, 34, {"01", "02", "03"}},
      {"past the limit is not read", {"01A", "02B", "03C"}, 2, {"01", "02"}},
  };
  for (const DivisionCase& c : cases) {
    lib::CommonBlock& b = lib::Common();
    b = lib::CommonBlock{};
    b.DivisionCount = static_cast<int16_t>(c.list.size());
    for (size_t i = 0; i < c.list.size(); ++i) b.DivisionList[i + 1] = c.list[i];
    std::vector<std::string> codes;
    for (const std::string& e : DivisionPickList(c.limit)) {
      EXPECT_EQ(e.size(), 31u) << c.name;
      codes.push_back(e.substr(0, 2));
    }
    EXPECT_EQ(codes, c.codes) << c.name;
  }
  lib::Common() = lib::CommonBlock{};
}

TEST(ReportRunLists, ProfitCentresAreThoseOfTheDivision) {
  lib::CommonBlock& b = lib::Common();
  b = lib::CommonBlock{};
  // Division code and name fill columns 1-39, the profit centre 40-70, and three blanks bring the
  // entry to 73 characters.
  auto entry = [](const std::string& division, const std::string& centre) {
    return lib::PadRight(division + "Division", 39) + lib::PadRight(centre, 31) + "   ";
  };
  b.DivisionCount = 3;
  b.DivisionList[1] = entry("01", "02Parts");
  b.DivisionList[2] = entry("02", "09Other");
  // Stored last but expected first, because the list is ordered by centre code; the entry of
  // division 02 drops out.
  b.DivisionList[3] = entry("01", "01Sales");
  const std::vector<std::string> list = ProfitCentrePickList("01", 34);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].substr(0, 7), "01Sales");
  EXPECT_EQ(list[1].substr(0, 7), "02Parts");
  lib::Common() = lib::CommonBlock{};
}

TEST(ReportRunLists, ALineIsLaidOutByColumnWithoutTrailingBlanks) {
  ReportLine line;
  // The calls may come in any column order: "abc" at 5 makes the text 7 long, "x" overwrites a
  // blank, and the blanks at 10 stretch it to 11 until Text trims it back to 7.
  line.At(5, "abc").At(1, "x").At(10, "  ");
  EXPECT_EQ(line.Text(), "x   abc");
}

}  // namespace
}  // namespace report_kit
