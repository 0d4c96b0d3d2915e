#include "customers/index_pair_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "customers/customer_fixture.h"
#include "customers/data_dir_fixture.h"

namespace customers {
namespace {

namespace f = fixtures;

class IndexPairCheckTest : public f::DataDirTest {
 protected:
  void Open() {
    OpenCustomerIndex(index_);
    OpenCustomerOverflow(overflow_);
    OpenCustomerFile(customers_);
  }
  std::vector<std::string> Listed(const CustomersOnFile& found) {
    std::vector<std::string> codes;
    for (const CustomerOnFile& c : found.customers) {
      codes.push_back(c.code + "@" + std::to_string(c.record_number) + (c.indexed ? "" : "?"));
    }
    return codes;
  }
  lib::DataFile index_, overflow_, customers_;
};

// What the records say when the index cannot be trusted: an abandoned addition (its entry
// marked, its record not) stays out, a customer the index lost comes back, and of two records
// of one code the one a live entry reaches is kept.
TEST_F(IndexPairCheckTest, TheCustomersOnFileAreTheRecordsAsTheIndexExplainsThem) {
  f::CustomerFileBuilder file;
  file.Add(f::BillTo("ACME  "));  // 2
  file.Add(f::BillTo("NEW1  "));  // 3: abandoned, its overflow entry marked
  file.Add(f::BillTo("LOST  "));  // 4: in no index
  file.Add(f::BillTo("TWIN  "));  // 5: an older copy
  file.Add(f::BillTo("TWIN  "));  // 6: the one the index reaches
  CustomerRecord gone = f::BillTo("GONE  ");
  gone.MarkDeleted();
  file.Add(gone);  // 7
  WriteFile("ARCUSTS", file.Bytes());
  WriteFile("ARINDEX", f::CustomerIndexBuilder().Entry("ACME  ", 2).Entry("TWIN  ", 6).Bytes());
  WriteFile("AROVER", f::CustomerIndexBuilder().DeletedOverflowEntry(3).Bytes());
  Open();
  const CustomersOnFile found = ListCustomersOnFile(index_, overflow_, customers_);
  EXPECT_FALSE(found.damage.has_value());
  EXPECT_EQ(Listed(found), (std::vector<std::string>{"ACME  @2", "LOST  @4?", "TWIN  @6"}));
  EXPECT_EQ(found.left_out, 2);
  // The pair itself: the live entries do not number the customers.
  const lib::DamageCheck d = CheckIndexPair(index_, overflow_, customers_, PairCheck::kAlone);
  ASSERT_TRUE(d.has_value());
  EXPECT_EQ(d->file, "ARINDEX");
  EXPECT_EQ(d->advice, kRebuildIndexAdvice);
}

TEST_F(IndexPairCheckTest, TwoRecordsOfACodeThatNoEntryDecidesAreDamage) {
  f::CustomerFileBuilder file;
  file.Add(f::BillTo("TWIN  "));
  file.Add(f::BillTo("TWIN  "));
  WriteFile("ARCUSTS", file.Bytes());
  Open();
  const CustomersOnFile found = ListCustomersOnFile(index_, overflow_, customers_);
  ASSERT_TRUE(found.damage.has_value());
  EXPECT_EQ(found.damage->what, "customer 'TWIN' is in records 2 and 3");
  EXPECT_TRUE(lib::DamageNoticeFits(*found.damage));
}

TEST(IndexPicture, WhileOthersWorkAnAdditionInProgressIsNoDamage) {
  IndexPairPicture p;
  p.codes = {"ACME  ", "NEW1  "};
  p.record_count = 2;
  p.customer_count = 1;  // NEW1's entry is written, its confirmation not yet
  p.index = {CustomerIndexEntry("ACME  ", 2)};
  p.overflow = {CustomerIndexEntry("NEW1  ", 3)};
  EXPECT_FALSE(CheckIndexPicture(p, PairCheck::kWhileOthersWork).has_value());
  EXPECT_TRUE(CheckIndexPicture(p, PairCheck::kAlone).has_value());
  p.overflow = {CustomerIndexEntry("ACME  ", 3)};
  const lib::DamageCheck twice = CheckIndexPicture(p, PairCheck::kWhileOthersWork);
  ASSERT_TRUE(twice.has_value());
  EXPECT_EQ(twice->what, "entry 1 'ACME' leads to another customer's record");
  EXPECT_EQ(twice->file, "AROVER");
}

}  // namespace
}  // namespace customers
