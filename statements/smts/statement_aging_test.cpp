// The statement's aging and finance charge, as tables of cases.
#include "statements/smts/statement_aging.h"

#include <gtest/gtest.h>

#include "customers/code_tables_fixture.h"

namespace smts {
namespace {

namespace cf = customers::fixtures;

// Rows are numbered from 1 in this order. The last two arguments are the net days and the due day,
// so the rows cover net days, a due day and neither.
customers::TermsTable Terms() {
  return customers::TermsTable({
      cf::Terms("Net 30 Days", 0, 0, 30, 0),  // 1
      cf::Terms("Due 15th", 0, 0, 0, 15),     // 2
      cf::Terms("C.O.D.", 0, 0, 0, 0),        // 3
  });
}

// Covers a due day still ahead, already past and equal to the date's day, then the turn of the
// year, including 99 to 00 and a one-digit year written with a blank.
TEST(StatementAging, DueDateOnTheDueDayOfThisOrTheNextMonth) {
  struct Case {
    const char* date;
    int due_day;
    const char* due;
  } cases[] = {
      {"930310", 15, "930315"}, {"930320", 15, "930415"}, {"921220", 15, "930115"},
      {"930315", 15, "930315"}, {"991220", 15, "000115"}, {"051220", 15, " 60115"},
  };
  for (const Case& c : cases) EXPECT_EQ(DueDate(c.date, c.due_day), c.due) << c.date;
}

// Each limit is tried at its exact value and one day above, where the bracket changes. A group
// dated after the end date has negative days and counts as current.
TEST(StatementAging, BracketsByDaysOverEachLimit) {
  const std::array<int16_t, 3> limits = {30, 60, 90};
  struct Case {
    int days, bracket;
  } cases[] = {{0, 0}, {30, 0}, {31, 1}, {60, 1}, {61, 2}, {90, 2}, {91, 3}, {400, 3}, {-5, 0}};
  for (const Case& c : cases) EXPECT_EQ(BracketOf(c.days, limits), c.bracket) << c.days;
}

// The table has three rows, so group numbers 0 and 9 fall back to the customer's. From 93-01-10 to
// 93-03-15 is 64 days; due on the 15th of January leaves 59. From 93-01-20 the 15th is already
// past, so the due date is in February and 28 days remain.
TEST(StatementAging, DaysOverdueFromTheTermsOfTheGroupOrTheCustomer) {
  const customers::TermsTable terms = Terms();
  struct Case {
    int16_t group_terms, customer_terms;
    const char* date;
    int days, overdue;
  } cases[] = {
      {1, 2, "921115", 120, 90},                             // net 30
      {0, 1, "921115", 120, 90},                             // out of range: the customer's
      {9, 1, "921115", 120, 90}, {0, 0, "921115", 120, 90},  // both 0: row 1
      {2, 1, "930110", 64, 59},                              // due on 93-01-15, end 93-03-15
      {2, 1, "930120", 54, 28},                              // due on 93-02-15
      {3, 1, "930110", 64, 64},                              // neither: from the invoice date
      {0, 7, "930110", 64, 64},                              // a customer row not on file: neither
  };
  for (const Case& c : cases) {
    AgingGroup g{"   100", c.date, 100, c.group_terms};
    EXPECT_EQ(DaysOverdue(g, c.days, c.customer_terms, terms, "930315"), c.overdue) << c.date;
  }
}

// The first two cases differ only in the basis: 90 - 30 = 60 days give 1.97 months, while 120 - 30
// = 90 days give 2.96 and so the higher charge. Exactly 30 days overdue is not above the threshold
// and costs nothing.
TEST(StatementAging, FinanceChargeOnWhatIsOverdue) {
  FinanceChargeAnswers due{1.5f, true, 30, ChargeBasis::kDueDate};
  FinanceChargeAnswers invoice{1.5f, true, 30, ChargeBasis::kInvoiceDate};
  FinanceChargeAnswers off{0, false, 30, ChargeBasis::kDueDate};
  struct Case {
    const char* what;
    double amount;
    int days, overdue;
    FinanceChargeAnswers answers;
    const char* option;
    double charge;
  } cases[] = {
      {"worked example", 1000, 120, 90, due, "2", 29.76},
      {"months from the invoice date", 1000, 120, 90, invoice, "2", 45.06},
      {"at the threshold", 1000, 60, 30, due, "2", 0},
      {"option 3", 1000, 120, 90, due, "3", 0},
      {"off", 1000, 120, 90, off, "2", 0},
      {"amount 0", 0, 120, 90, due, "2", 0},
      {"credit lowers it", -200, 120, 90, due, "2", -5.95},
  };
  for (const Case& c : cases) {
    // Results are already rounded to cents, so they can be compared with the decimal literals
    // directly.
    EXPECT_DOUBLE_EQ(GroupFinanceCharge(c.amount, c.days, c.overdue, c.answers, c.option), c.charge)
        << c.what;
  }
}

TEST(StatementAging, AgerSumsBracketsChargeAndKeepsTheLongerMessage) {
  const customers::TermsTable terms = Terms();
  const FinanceChargeAnswers answers{1.5f, true, 30, ChargeBasis::kDueDate};
  AgingLimits limits{{30, 60, 90}, 30, 60};
  StatementAger ager("930315", answers, limits, terms, 1, "2");
  ager.Add({"   100", "921115", 1000, 1});   // 120 days, 90 overdue
  ager.Add({"   101", "930301", 250.5, 1});  // 14 days, current
  ager.Add({"CREDIT", "930201", -20, 1});    // 42 days, not overdue
  const StatementAging r = ager.Finish();
  EXPECT_DOUBLE_EQ(r.brackets[0], 250.5);
  EXPECT_DOUBLE_EQ(r.brackets[1], -20);
  EXPECT_DOUBLE_EQ(r.brackets[2], 0);
  EXPECT_DOUBLE_EQ(r.brackets[3], 1000);
  EXPECT_DOUBLE_EQ(r.aged_total, 1230.5);
  EXPECT_DOUBLE_EQ(r.finance_charge, 29.76);
  EXPECT_FALSE(r.message1);  // both set: only the one with more days
  EXPECT_TRUE(r.message2);

  // With both limits at 30 neither message is the longer one, so both stay. The repeated Finish
  // calls also show that it does not alter the ager.
  AgingLimits same{{30, 60, 90}, 30, 30};
  StatementAger both("930315", answers, same, terms, 1, "2");
  both.Add({"   100", "921115", 1000, 1});
  EXPECT_TRUE(both.Finish().message1);
  EXPECT_TRUE(both.Finish().message2);

  // The zero group is 90 days overdue, past both limits, so it is the amount alone that keeps the
  // messages off.
  StatementAger zero("930315", answers, limits, terms, 1, "2");
  zero.Add({"   100", "921115", 0, 1});
  EXPECT_FALSE(zero.Finish().message1);
  EXPECT_FALSE(zero.Finish().message2);
  EXPECT_DOUBLE_EQ(zero.Finish().finance_charge, 0);
}

}  // namespace
}  // namespace smts
