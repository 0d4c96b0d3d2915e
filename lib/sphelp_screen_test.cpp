/*
 * Checks on a live console where CentreText and ShowLineAt put their characters, which cells they
 * leave alone and which foreground colour stays in force afterwards.
 */
#include <gtest/gtest.h>

#include "lib/sphelp.h"
#include "tests/support/screen_fixture.h"

namespace lib {
namespace {

using CentreTextTest = testing_support::ScreenTest;

TEST_F(CentreTextTest, CentreTextSetsTheScreenColourAndLeavesIt) {
  EXPECT_EQ(CentreText(std::string(10, 'x')), std::string(34, ' ') + std::string(10, 'x'));
  EXPECT_EQ(platform::TheConsole().Foreground(), Common().ColourScreen);
  EXPECT_EQ(CentreText(std::string(80, 'x')), std::string(80, 'x'));
}

TEST_F(CentreTextTest, ShowLineAtFillsToColumn79InTheScreenColourThenTextColour) {
  platform::TheConsole().Locate(5, 1);
  platform::TheConsole().Print(std::string(80, '#'));
  EXPECT_EQ(ShowLineAt(5, 10, "Customer"), "");
  // The '#' row shows the reach: 9 kept cells, 8 letters from column 10 and 62 blanks make 79, so
  // column 80 keeps its '#'.
  EXPECT_EQ(RowRaw(5), std::string(9, '#') + "Customer" + std::string(62, ' ') + "#");
  EXPECT_EQ(CellAt(5, 10).attribute & 0x0f, Common().ColourScreen);
  EXPECT_EQ(CellAt(5, 79).attribute & 0x0f, Common().ColourScreen);
  EXPECT_EQ(platform::TheConsole().Foreground(), Common().ColourText);
}

TEST_F(CentreTextTest, ShowLineAtCutsATextThatWouldPassColumn79) {
  platform::TheConsole().Locate(25, 80);
  platform::TheConsole().Print("#");
  ShowLineAt(25, 70, "a text far too long for its place");
  // substr(69) begins at column 70, and the ten places up to 79 take just "a text far".
  EXPECT_EQ(RowRaw(25).substr(69), "a text far#");
  EXPECT_EQ(Row(24), "");  // nothing scrolled
}

}  // namespace
}  // namespace lib
