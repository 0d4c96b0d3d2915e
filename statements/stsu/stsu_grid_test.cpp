#include <fstream>
#include <sstream>

#include "statements/stsu/stsu.h"
#include "statements/stsu/stsu_test_fixture.h"

namespace stsu_testing {
namespace {

std::string Golden(const std::string& name) {
  std::ifstream in(std::string(STSU_TESTDATA) + "/" + name, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::vector<std::string> Lines(const std::string& printed) {
  std::vector<std::string> lines;
  size_t at = 0;
  for (size_t end; (end = printed.find("\r\n", at)) != std::string::npos; at = end + 2) {
    lines.push_back(printed.substr(at, end - at));
  }
  if (at < printed.size()) lines.push_back(printed.substr(at));
  return lines;
}

TEST(GridLine, ColumnNumbersOnTheFirstThreeLines) {
  EXPECT_EQ(stsu::GridLine(1, 66, 15), "123456789112341");
  EXPECT_EQ(stsu::GridLine(2, 66, 15), "2   :    0    5");
  EXPECT_EQ(stsu::GridLine(3, 66, 15), "3   :    :    :");
  // Three-digit columns: the hundreds on line 1 at multiples of 5, the tens on line 2, the
  // units on line 3.
  const std::string l1 = stsu::GridLine(1, 66, 105), l2 = stsu::GridLine(2, 66, 105),
                    l3 = stsu::GridLine(3, 66, 105);
  EXPECT_EQ(l1.substr(99, 6), "112341");  // columns 100-105
  EXPECT_EQ(l2.substr(99, 6), "0    0");
  EXPECT_EQ(l3.substr(99, 6), "012345");
}

TEST(GridLine, LineNumbersDotsAndColons) {
  EXPECT_EQ(stsu::GridLine(4, 12, 12), "4   :    :  ");
  EXPECT_EQ(stsu::GridLine(5, 12, 12), "5...:....:..");
  EXPECT_EQ(stsu::GridLine(10, 12, 12), "10..:....:..");
  EXPECT_EQ(stsu::GridLine(11, 12, 12), "1   :    :  ");
  EXPECT_EQ(stsu::GridLine(12, 12, 12), "2...:....:..");  // the last line is dotted
  EXPECT_EQ(stsu::GridLine(105, 150, 6), "105.:.");
  EXPECT_EQ(stsu::GridLine(101, 150, 6), "1   : ");
}

// Keys for ReadKey from a script; PollKey gives Esc at the n-th poll and nothing otherwise.
class PollingKeyboard final : public platform::Keyboard {
 public:
  PollingKeyboard(std::vector<std::string> keys, int esc_at)
      : keys_(std::move(keys)), esc_at_(esc_at) {}
  std::string ReadKey() override {
    platform::TheConsole().Flush();  // as the real keyboards do: the screen the user sees
    if (next_ >= keys_.size()) throw platform::KeyScriptExhausted();
    return keys_[next_++];
  }
  std::string PollKey() override { return ++polls_ == esc_at_ ? k::kEsc : std::string(); }

 private:
  std::vector<std::string> keys_;
  size_t next_ = 0;
  int esc_at_;
  int polls_ = 0;
};

// The grid polls the keyboard before each character: the script's keys are read only when the
// program waits for one.
class GridTest : public StsuTest {
 protected:
  void GridKeys(std::vector<std::string> keys, int esc_at = 0) {
    platform::InstallKeyboard(std::make_unique<PollingKeyboard>(std::move(keys), esc_at));
  }
  void ExpectBackAtMenu() const {
    ASSERT_NE(LastStart(), nullptr);
    EXPECT_EQ(LastStart()->target, "MENU");
  }
};

TEST_F(GridTest, EightyColumnsSixtySixLinesIsTheGoldenGrid) {
  RecordScreens();
  GridKeys(Script({"1", "Y", k::kEnter, k::kEnter, k::kEnter, "Y", " ", "6"}));
  Run();
  ExpectBackAtMenu();
  EXPECT_TRUE(Saw(2, "Form Layout Grid"));
  EXPECT_TRUE(Saw(5, "This section of the program simply prints a grid so that you may see"));
  EXPECT_TRUE(Saw(11, "How many printed lines per form?"));
  EXPECT_EQ(lpt1_->bytes, Golden("grid_80x66.prn"));
  const std::vector<std::string> lines = Lines(lpt1_->bytes);
  ASSERT_EQ(lines.size(), 66u);
  EXPECT_EQ(lines[0].substr(0, 15), "123456789112341");
  EXPECT_EQ(stsu::FormValues().CharactersPerInch, 10);
}

TEST_F(GridTest, LaserPrinterOffersSixtyLinesAndTwelvePitchSendsThePitchStrings) {
  lib::CommonBlock block = HandedBlock();
  block.PrinterType = 2;
  GridKeys(Script({"1", "Y", k::kTab, "40", k::kEnter, k::kEnter, k::kTab, "12", k::kEnter, "Y",
                   k::kEnter, "6"}));
  Run(block);
  ExpectBackAtMenu();
  const std::string& bytes = lpt1_->bytes;
  ASSERT_GE(bytes.size(), 3u);
  EXPECT_EQ(bytes.substr(0, 2), "\x1b:");
  EXPECT_EQ(bytes.back(), '\x12');
  const std::vector<std::string> lines = Lines(bytes.substr(2, bytes.size() - 3));
  ASSERT_EQ(lines.size(), 60u);
  EXPECT_EQ(lines[0], stsu::GridLine(1, 60, 40));
  EXPECT_EQ(lines[59], stsu::GridLine(60, 60, 40));
  EXPECT_EQ(stsu::FormValues().CharactersPerInch, 12);
}

TEST_F(GridTest, OutOfRangeAnswersAreAskedAgainAndUnusualOnesQuestioned) {
  RecordScreens();
  // 251 columns and 151 lines are asked again; 140 columns asks whether that is right: "N"
  // goes back to the first question, then 20 columns and 5 lines print.
  GridKeys(
      Script({"1",   "Y",       k::kTab, "251", k::kEnter, k::kTab,   "140", k::kEnter, k::kTab,
              "151", k::kEnter, k::kTab, "5",   k::kEnter, k::kEnter, "N",   "Y",       k::kTab,
              "20",  k::kEnter, k::kTab, "5",   k::kEnter, k::kEnter, "Y",   " ",       "6"}));
  Run();
  ExpectBackAtMenu();
  EXPECT_TRUE(Saw(14, "This is very unusual.  Are you sure"));
  const std::vector<std::string> lines = Lines(lpt1_->bytes);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[4], "5...:....:....:....:");
}

TEST_F(GridTest, NoToTheFirstQuestionPrintsNothing) {
  GridKeys(Script({"1", "N", "6"}));
  Run();
  ExpectBackAtMenu();
  EXPECT_EQ(lpt1_->bytes, "");
}

TEST_F(GridTest, EscDuringLineFortyStopsAfterTheCancelLineAndStillSendsPitchOff) {
  // Lines 4 to 39 of 80 columns are polled 36 x 80 times; the 11th poll of line 40 is Esc.
  GridKeys(Script({"1", "Y", k::kEnter, k::kEnter, k::kTab, "12", k::kEnter, "Y", " ", "6"}),
           36 * 80 + 11);
  Run();
  std::string bytes = lpt1_->bytes;
  ASSERT_EQ(bytes.substr(0, 2), "\x1b:");
  ASSERT_EQ(bytes.back(), '\x12');
  const std::vector<std::string> lines = Lines(bytes.substr(2, bytes.size() - 3));
  ASSERT_EQ(lines.size(), 40u);
  EXPECT_EQ(lines[38], stsu::GridLine(39, 66, 80));
  EXPECT_EQ(lines[39], stsu::GridLine(40, 66, 80).substr(0, 10) + std::string(11, ' ') +
                           "--- Grid Printing Cancelled ---");
  ASSERT_NE(LastStart(), nullptr);
  EXPECT_EQ(LastStart()->target, "MENU");
}

}  // namespace
}  // namespace stsu_testing
