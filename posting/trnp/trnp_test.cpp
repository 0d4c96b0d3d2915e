#include "posting/trnp/trnp.h"

#include <gtest/gtest.h>

TEST(TrnpLines, PackRoundTrip) {
  posting::trnp::DistributionLine line{"4000", "Sales", "01", "02", 12.5, 'C'};
  const std::string text = posting::trnp::PackDistributionLine(line);
  EXPECT_EQ(text.size(), 49u);
  EXPECT_EQ(posting::trnp::UnpackDistributionLine(text).amount, 12.5);
}
