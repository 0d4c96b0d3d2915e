/*
 * Checks the discount deadline and the discount amount with hand-worked dates. The deadline
 * function is called directly, while the discount cases run from a table through a helper that
 * supplies the standard extra days. Terms rows are built through the customers record type, so the
 * byte positions read by the posting code are exercised too.
 */
#include "posting/crcp/spcrcp01.h"

#include <gtest/gtest.h>

#include <vector>

#include "customers/code_tables.h"

namespace crcp {
namespace {

// Element 0 is an empty filler, which makes the built record terms number 1.
std::vector<std::string> Table(float percent, int16_t days) {
  customers::TermsRecord t;
  t.SetDescription("2% 10 Net 30");
  t.SetDiscountPercent(percent);
  t.SetDiscountDays(days);
  t.SetNetDays(30);
  t.SetDueDay(0);
  return {std::string(), t.Record().bytes()};
}

// The callee takes non-const references, so the arguments have to be named variables; discount
// starts at -1 to show up a call that never sets it.
double Discount(const std::vector<std::string>& table, int16_t terms, const std::string& receipt,
                const std::string& invoice_date, const std::string& number, double amount) {
  int16_t extra = kExtraDiscountDays;
  double discount = -1;
  DiscountAvailable(extra, receipt, table, terms, invoice_date, number, amount, discount);
  return discount;
}

TEST(DiscountAvailable, LastDiscountDateCarriesOverMonthAndYearEnds) {
  EXPECT_EQ(LastDiscountDate("991220", 25), "000114");
  EXPECT_EQ(LastDiscountDate("960215", 29), "960315");  // February 1996 has 29 days
  // Day 15 + 29 is 44; less the 28 days of February 1995 that leaves March 16.
  EXPECT_EQ(LastDiscountDate("950215", 29), "950316");
  EXPECT_EQ(LastDiscountDate("950110", 0), "950110");
}

TEST(DiscountAvailable, TableOfCases) {
  // Ten days of terms plus the 15 extra give 25, so an invoice of 950101 can be discounted through
  // 950126.
  const auto two_percent = Table(2.0f, 10);
  struct Case {
    std::vector<std::string> table;
    int16_t terms;
    std::string receipt, invoice_date, number;
    double amount, expected;
  } cases[] = {
      {two_percent, 1, "950125", "950101", "   100", 100.0, 2.0},  // 24 days: inside 25
      {two_percent, 1, "950126", "950101", "   100", 100.0, 2.0},  // day 26 = last date
      {two_percent, 1, "950127", "950101", "   100", 100.0, 0.0},  // after it
      {two_percent, 1, "991231", "991220", "   100", 100.0, 0.0},  // 000114 sorts first
      {two_percent, 1, "950101", "950101", "CREDIT", 100.0, 0.0},
      {Table(0.0f, 10), 1, "950101", "950101", "   100", 100.0, 0.0},
      {Table(1.5f, 0), 1, "950116", "950101", "   100", 99.99, 1.5},  // 0 days still 15
      {two_percent, 2, "950101", "950101", "   100", 100.0, 0.0},     // no such row
      {two_percent, 0, "950101", "950101", "   100", 100.0, 0.0},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(Discount(c.table, c.terms, c.receipt, c.invoice_date, c.number, c.amount),
                     c.expected)
        << c.receipt << " " << c.invoice_date << " " << c.number;
  }
}

}  // namespace
}  // namespace crcp
