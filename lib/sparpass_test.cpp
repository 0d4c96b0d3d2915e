/*
 * Runs the program access check with scripted keys and inspects the answer, the bells, the screen
 * rows and the keys left over. Each check takes the user level from the common block and answers
 * through a result string: the levels of the program's row, or the refused mark. Refusals come in
 * two kinds, as a level that does not fit brings a notice waiting for the space bar, while a code
 * without a row is turned down silently. The level must be set before the call, and a space
 * scripted wherever the notice can appear.
 */
#include "lib/sparpass.h"

#include <gtest/gtest.h>

#include "tests/support/screen_fixture.h"

namespace lib {
namespace {

class CheckUserAccessTest : public testing_support::ScreenTest {
 protected:
  // Runs the check for level and code; true when the user may go on.
  bool Allowed(const std::string& level, const std::string& code) {
    Common().UserLevel = level;
    std::string result;
    // A refusal consumes this space at the notice and an allowed user leaves it over, so the
    // remaining key tells which of the two happened.
    Keys({" "});
    CheckUserAccess(code, result);
    if (result == kAccessRefused) return false;
    EXPECT_FALSE(KeysUsedUp()) << "notice shown to an allowed user";
    Keys({});
    // The script keeps its unused space: start every case afresh.
    SetUp();
    return true;
  }
};

TEST_F(CheckUserAccessTest, LevelsAgainstPrograms) {
  struct Case {
    const char* level;
    std::vector<std::string> allowed, refused;
  };
  const Case cases[] = {
      {"5",
       {"TRNP", "SCOM", "OVDU", "CMNT", "SMTS", "CINQ", "CLST", "LBLC", "SHLB"},
       {"CRCP", "HSKP", "TTRP", "STSU", "TXRT", "YRFG"}},
      {"1", {"LBLC", "SHLB"}, {"CLST", "CINQ", "TRNP", "OVDU"}},
      {"0", {}, {"LBLC", "SHLB", "TRNP", "HSKP"}},
      {"9", {"HSKP", "TTRP", "TXRT", "STSU", "CRCP", "YIELDLIST", "YLDF"}, {}},
      {"6", {"CRCP", "YRFG", "YIELDLIST"}, {"STSU"}},
  };
  for (const Case& c : cases) {
    for (const std::string& code : c.allowed)
      EXPECT_TRUE(Allowed(c.level, code)) << c.level << code;
    for (const std::string& code : c.refused)
      EXPECT_FALSE(Allowed(c.level, code)) << c.level << code;
  }
}

TEST_F(CheckUserAccessTest, AllowedGivesTheRowsLevels) {
  Common().UserLevel = "8";
  std::string result;
  CheckUserAccess("HSKP", result);
  EXPECT_EQ(result, "98");
  EXPECT_EQ(Bells(), 0);
}

TEST_F(CheckUserAccessTest, ARefusalClearsRingsAndShowsTheNoticeOnRow12) {
  platform::TheConsole().Print("the caller's screen");
  Common().UserLevel = "5";
  // The result starts as a list of levels, so the refusal has to overwrite it.
  std::string result = "98";
  Keys({"x", " "});
  CheckUserAccess("CRCP", result);
  EXPECT_EQ(result, "@@@@");
  EXPECT_EQ(Bells(), 1);
  EXPECT_TRUE(KeysUsedUp());
  EXPECT_EQ(Row(1), "");
  EXPECT_EQ(Row(12), "");  // cleared after the space bar
}

TEST_F(CheckUserAccessTest, EmptyAndLongerLevelsAreRefusedWithTheNotice) {
  // Read as "occurs in", each of these would pass the row.
  for (const std::string level : {"", "98", "55", "5 ", " 5", "@"}) {
    SCOPED_TRACE("[" + level + "]");
    EXPECT_FALSE(Allowed(level, "LBLC"));
    EXPECT_TRUE(KeysUsedUp());
  }
}

TEST_F(CheckUserAccessTest, ACodeWithNoRowIsRefusedWithoutANotice) {
  for (const std::string code : {"MCSH", "XXXX", "", "@@@@", "TRN"}) {
    SCOPED_TRACE(code);
    Common().UserLevel = "9";
    std::string result;
    CheckUserAccess(code, result);
    EXPECT_EQ(result, "@@@@");
    EXPECT_EQ(Bells(), 0);
  }
}

TEST(LevelAllows, OnlyOneDigitCounts) {
  EXPECT_TRUE(LevelAllows("98765", "7"));
  EXPECT_FALSE(LevelAllows("98765", "4"));
  EXPECT_FALSE(LevelAllows("98765", "98"));
  EXPECT_FALSE(LevelAllows("98765", ""));
  // The mark does occur in the first text, so this case shows that a level must also be a digit.
  EXPECT_FALSE(LevelAllows("@@@@", "@"));
}

}  // namespace
}  // namespace lib
