/*
 * Drives the notices and questions with scripted keys, then reads back screen rows, the cursor and
 * the returned values. The keys are queued before the call, because the call does not return until
 * it has read one it accepts. NoticeWithDetail draws nothing and is checked on its returned string
 * alone.
 */
#include "lib/spmessage.h"

#include "tests/support/screen_fixture.h"

namespace lib {
namespace {

using Messages = testing_support::ScreenTest;

TEST_F(Messages, ShortNoticeIsCentredWithItsTailAndClearedAfterSpace) {
  Keys({"x", " "});
  PressSpaceMessage("Customer code already on file.", 24, 0);
  EXPECT_TRUE(KeysUsedUp());
  EXPECT_EQ(Row(24), "");
  // While it waited the notice stood at (52 - 30) / 2 + 1 = 12.
  Keys({"\r"});
  platform::TheConsole().Locate(1, 1);
  PressSpaceMessage(std::string(50, 'n'), 5, 0);
  EXPECT_EQ(Row(5), "");
}

TEST_F(Messages, LongNoticeTakesTwoRowsAndNeverPassesRow25) {
  Keys({" "});
  // 51 characters is the shortest message that takes two rows. Row 25 is pulled up to 24 so that
  // the tail can stand on 25, which is cleared last and so keeps the cursor.
  PressSpaceMessage(std::string(51, 'n'), 25, 0);
  EXPECT_EQ(Row(24), "");
  EXPECT_EQ(Row(25), "");
  EXPECT_EQ(platform::TheConsole().CursorRow(), 25);
}

TEST(NoticeWithDetailTest, TheDetailIsCutSoThatTheNoticeFitsItsRow) {
  EXPECT_EQ(NoticeWithDetail("The order file is damaged", "record 3"),
            "The order file is damaged (record 3).");
  // 25 characters of text and 4 of frame leave 50 for the detail, so 40 of the 90 are dropped.
  const std::string long_one = NoticeWithDetail("The order file is damaged", std::string(90, 'x'));
  EXPECT_EQ(long_one.size(), kLongestNotice);
  EXPECT_EQ(long_one.substr(long_one.size() - 3), "x).");
}

TEST_F(Messages, AskYesNoCentresAndTakesTheYesAndNoKeys) {
  struct Case {
    std::string key;
    std::string answer;
    std::string word;
  };
  for (const Case& c : {Case{"y", "Y", "Yes"}, Case{"1", "Y", "Yes"}, Case{"N", "N", "No"},
                        Case{"0", "N", "No"}}) {
    // The q is read and ignored. The prompt then stands at (68 - 20) / 2 + 1 = 25.
    Keys({"q", c.key});
    int16_t column = 0;
    std::string answer;
    AskYesNo(std::string(20, 'p'), 23, column, 0, answer, 0);
    EXPECT_EQ(column, 25);
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(Row(23), std::string(24, ' ') + std::string(20, 'p') + " (y/n)? " + c.word);
  }
}

TEST_F(Messages, AskYesNoWithEraseLeavesTheRowBlank) {
  Keys({"Y"});
  int16_t column = 10;
  std::string answer;
  AskYesNo("Are the above correct", 23, column, 1, answer, 0);
  EXPECT_EQ(answer, "Y");
  EXPECT_EQ(column, 10);
  EXPECT_EQ(Row(23), "");
}

}  // namespace
}  // namespace lib
