// TXRT run in-process on the headless console with key scripts and the hand-over recorded.
#include "housekeeping/txrt/txrt.h"

#include <gtest/gtest.h>

#include "customers/customer_fixture.h"
#include "lib/common_block.h"
#include "lib/spframe.h"
#include "platform/keyboard.h"
#include "platform/program_start.h"
#include "tests/support/data_dir_fixture.h"
#include "tests/support/program_run.h"
#include "tests/support/report_harness.h"
#include "tests/support/screen_fixture.h"

namespace txrt {
namespace {

namespace k = platform::keys;
namespace cfx = customers::fixtures;

class TxrtTest : public testing_support::ScreenDataDirTest {
 protected:
  void SetUp() override {
    ScreenDataDirTest::SetUp();
    block_ = testing_support::StandardBlock();
    block_.DataDrive = "K";
    block_.ReturnKey = "HSKP";
  }
  void Write(std::string_view name, const std::string& bytes) { dir_.WriteFile(name, bytes); }
  std::string Read(std::string_view name) const { return dir_.ReadFile(name); }
  // Record 1 is the file header, so the customers take records 2 to 5 in the order they are added.
  // The index entries must name the same numbers, in key order; a customer added here needs its
  // entry there too.
  void Customers() {
    cfx::CustomerFileBuilder file;
    auto taxed = [](std::string_view code, std::string_view bill, std::string_view status,
                    float rate) {
      customers::CustomerRecord c = cfx::Customer(code, bill);
      c.SetTaxStatus2(status);
      c.SetTaxRate2(rate);
      return c;
    };
    file.Add(taxed("A1    ", "A1    ", "E", 7));       // 2
    file.Add(taxed("A1S   ", "A1    ", "I", 6));       // 3: a ship-to in the range
    file.Add(taxed("B1    ", "B1    ", "EXEMPT", 7));  // 4
    file.Add(taxed("C1    ", "C1    ", "E", 7));       // 5
    Write("ARCUSTS", file.Bytes());
    Write("ARINDEX",
          cfx::CustomerIndexBuilder({{"A1    ", 2}, {"A1S   ", 3}, {"B1    ", 4}, {"C1    ", 5}})
              .Bytes());
  }
  float RateOf(int record) const {
    const std::string bytes = Read("ARCUSTS");
    // Records are 350 bytes and numbered from 1: record 2 starts at byte 350, and its rate is read
    // at byte 574.
    return lib::LoadSingle(bytes.data() + (record - 1) * 350 + 224);
  }
  void Run() { runs_.Run("TXRT", TxrtMain, block_, testing_support::BlankScreen()); }
  std::string Target() const { return runs_.Target("(none)"); }

  lib::CommonBlock block_;
  testing_support::ProgramRuns runs_;
};

// The first two Enters take the first and last bill-to, the third accepts the old rate as offered.
// Rates 7 and 6 both change, which shows that the offered rate counts as every rate.
TEST_F(TxrtTest, AllRatesOverTheWholeRangeChangeEveryNonExemptCustomer) {
  Customers();
  Keys({"\r", "\r", "\r", "8", ".", "5", "\r", "Y"});
  Run();
  EXPECT_EQ(Target(), "HSKP");
  EXPECT_FLOAT_EQ(RateOf(2), 8.5f);
  EXPECT_FLOAT_EQ(RateOf(3), 8.5f);
  EXPECT_FLOAT_EQ(RateOf(4), 7.0f);  // exempt text
  EXPECT_FLOAT_EQ(RateOf(5), 8.5f);
}

// "B1" is typed as the last code, so C1 keeps its 7 although that is the old rate. A1S lies inside
// the range and is held back by its rate alone.
TEST_F(TxrtTest, AnOldRateAndARangeLimitTheChange) {
  Customers();
  Keys({"\r", "B", "1", "\r", "7", "\r", "9", "\r", "Y"});
  Run();
  EXPECT_EQ(Target(), "HSKP");
  EXPECT_FLOAT_EQ(RateOf(2), 9.0f);
  EXPECT_FLOAT_EQ(RateOf(3), 6.0f);  // rate 6 is not the old rate
  EXPECT_FLOAT_EQ(RateOf(5), 7.0f);  // beyond the last bill-to
}

TEST_F(TxrtTest, TheNewRateQuestionHintsAtTheNewRate) {
  Customers();
  // The script stops on the fourth question, so the last recorded screen is the one that shows its
  // hint.
  auto keyboard = std::make_unique<testing_support::ReportKeyboard>(
      testing_support::KeyList{"\r", "\r", "\r", k::kF10});
  // The reference is taken before the pointer is moved away; the move hands over ownership but
  // leaves the keyboard object where it is.
  testing_support::ReportKeyboard& keys = *keyboard;
  platform::InstallKeyboard(std::move(keyboard));
  Run();
  ASSERT_TRUE(keys.UsedUp());
  const std::string hint = keys.RowOf(keys.screens.back(), 24);
  EXPECT_NE(hint.find("Enter the new rate."), std::string::npos) << hint;
  // "original" belongs to the hint of question 3; finding it here would mean that the prompt line
  // was not replaced.
  EXPECT_EQ(hint.find("original"), std::string::npos) << hint;
}

// No customer file is written first. The one key, a space, answers the message, and no question is
// reached.
TEST_F(TxrtTest, AnEmptyCustomerFileSaysSoAndGoesBack) {
  Keys({" "});
  Run();
  EXPECT_EQ(Target(), "HSKP");
}

TEST_F(TxrtTest, TheLeaveKeyGoesBackWithNothingChanged) {
  Customers();
  const std::string before = Read("ARCUSTS");
  Keys({k::kF10});
  Run();
  EXPECT_EQ(Target(), "HSKP");
  // The whole file is compared, so a change to any field would show, not just one to a rate.
  EXPECT_EQ(Read("ARCUSTS"), before);
}

}  // namespace
}  // namespace txrt
