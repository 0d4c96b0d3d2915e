// The stamped work file: its name from the time of day, the next second's name when that one is
// taken, and the file gone from the data directory once removed or destroyed.
#include "report_kit/work_file.h"

#include <gtest/gtest.h>

#include <memory>

#include "tests/support/report_harness.h"

namespace report_kit {
namespace {

class StampedWorkFileTest : public testing_support::ReportHarness {};

TEST_F(StampedWorkFileTest, ASecondFileOfTheSameSecondTakesTheNextSecondsName) {
  bool ran = false;
  RunReport("DSLP", [&] {
    auto first = std::make_unique<StampedWorkFile>();
    StampedWorkFile second;
    first->Create(20);
    second.Create(20);
    EXPECT_EQ(first->Name(), "MS090000");
    EXPECT_EQ(second.Name(), "MS090001");
    EXPECT_EQ(WorkFilesLeft(), 2);
    second.Remove();
    EXPECT_FALSE(second.Exists());
    EXPECT_EQ(WorkFilesLeft(), 1);
    first.reset();
    EXPECT_EQ(WorkFilesLeft(), 0);
    ran = true;
  });
  EXPECT_TRUE(ran);
}

TEST_F(StampedWorkFileTest, CreatingAgainRemovesTheEarlierFile) {
  bool ran = false;
  RunReport("SCOM", [&] {
    StampedWorkFile file;
    file.Create(20);
    clock_.Set(9 * 3600 + 5);
    file.Create(20);
    EXPECT_EQ(file.Name(), "MS090005");
    EXPECT_EQ(WorkFilesLeft(), 1);
    ran = true;
  });
  EXPECT_TRUE(ran);
  EXPECT_EQ(WorkFilesLeft(), 0);
}

}  // namespace
}  // namespace report_kit
