/*
 * Checks how SCRV splits a report into lines, pages through it and hands back to MENU. The
 * splitting is tested directly on strings. The program tests work in a temporary data directory
 * made the current one, because ScrvMain looks for SCREEN.REP there, and compare screen rows after
 * scripted keys.
 */
#include "suite/scrv.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "suite/suite_fixture.h"

namespace suite {
namespace {

namespace k = platform::keys;

TEST(ScreenReportLinesTest, LinesEndAtTheEndMark) {
  EXPECT_EQ(ScreenReportLines("a\r\nb b\r\n\r\n\x1a\r\n"),
            (std::vector<std::string>{"a", "b b", ""}));
  EXPECT_EQ(ScreenReportLines("a\nb"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(ScreenReportLines("x\r\n\x1a\r\nafter\r\n"), (std::vector<std::string>{"x"}));
  EXPECT_TRUE(ScreenReportLines("").empty());
}

class ScrvTest : public suite_testing::SuiteProgramTest {
 protected:
  void SetUp() override {
    SuiteProgramTest::SetUp();
    saved_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_.path());
  }
  void TearDown() override {
    // The working directory belongs to the whole process, so it is put back for the tests that
    // follow.
    std::filesystem::current_path(saved_);
    SuiteProgramTest::TearDown();
  }
  // A report of n lines "Line 1" ... with a wide last line.
  void WriteReport(int n) {
    std::string bytes;
    for (int i = 1; i <= n; ++i) bytes += "Line " + std::to_string(i) + "\r\n";
    // The report thus has n + 1 lines, the last one 88 characters wide, which is enough for one
    // step to the right.
    bytes += std::string(85, '-') + "END\r\n\x1a\r\n";
    dir_.Write("SCREEN.REP", bytes);
  }
  std::filesystem::path saved_;
};

TEST_F(ScrvTest, PagesTheReportThenReturnsToMenu) {
  WriteReport(49);  // 50 lines
  std::vector<std::string> rows;
  auto& keyboard_rows = rows;
  Keys({k::kPageDown});
  Run("SCRV", [&] {
    // The rows are read at the moment the script runs out, while the page is still shown. The
    // exception is then thrown on so that the run ends as usual.
    try {
      ScrvMain();
    } catch (const platform::KeyScriptExhausted&) {
      keyboard_rows.push_back(Row(1));
      keyboard_rows.push_back(Row(2));
      throw;
    }
  });
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], "Screen report   lines 23-44 of 50");
  EXPECT_EQ(rows[1], "Line 23");
  EXPECT_EQ(LastStart(), nullptr);

  // The top line goes 22, 28, 28 (44 is cut), 27, 0 and 28. Right then moves the view to column 11
  // and Esc leaves.
  Keys({k::kPageDown, k::kPageDown, k::kPageDown, k::kUp, k::kHome, k::kEnd, k::kRight, k::kEsc});
  Run("SCRV", ScrvMain);
  ASSERT_NE(LastStart(), nullptr);
  EXPECT_EQ(LastStart()->target, "MENU");
  EXPECT_EQ(CarriedBlock().ReturnKey, "KESTOVAN");  // as it came
  // The last page from column 11: the wide line's end shows.
  EXPECT_EQ(Row(1), "Screen report   lines 29-50 of 50   from column 11");
  EXPECT_EQ(Row(22), "");  // "Line 49" ends before column 11
  // Ten of the 85 dashes lie left of the view.
  EXPECT_EQ(Row(23), std::string(75, '-') + "END");
}

TEST_F(ScrvTest, NoReportIsSaidAndMenuFollows) {
  Keys({" "});
  Run("SCRV", ScrvMain);
  ASSERT_NE(LastStart(), nullptr);
  EXPECT_EQ(LastStart()->target, "MENU");
  EXPECT_TRUE(KeysUsedUp());
}

}  // namespace
}  // namespace suite
