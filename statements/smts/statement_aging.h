// The statement's aging and finance charge: the open groups of a bill-to's ledger (work file
// SMT3) put into four brackets by age, the finance charge on what is overdue, and which of the
// form's two overdue messages the statement carries. Pure functions of the groups, the answers of
// the question screen, the form's limits and the terms table.
//
// Days are real days (DaysBetween in its day mode) from a group's date to the statement's end
// date. Days overdue count from the due date the group's terms give: net days after the invoice,
// else the next due day of the month, else the invoice date itself.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "customers/code_tables.h"

namespace smts {

enum class ChargeBasis { kDueDate, kInvoiceDate };  // "D", "I"

// Questions 13 to 15 of the question screen.
struct FinanceChargeAnswers {
  float percentage = 0;   // monthly, single precision as entered
  bool on = false;        // off when the percentage is 0
  int16_t threshold = 0;  // days overdue before a charge
  ChargeBasis basis = ChargeBasis::kDueDate;
};

// What the aging reads of the form.
struct AgingLimits {
  std::array<int16_t, 3> aging_days{};  // ascending
  int16_t message1_days = 0;
  int16_t message2_days = 0;
};

// One group of SMT3 as the second pass reads it.
struct AgingGroup {
  std::string invoice_number;
  std::string date;  // "yymmdd" of the group's first item
  double amount = 0;
  int16_t terms_number = 0;  // of the first item; out of range: the customer's terms
};

// The results of one customer.
struct StatementAging {
  std::array<double, 4> brackets{};  // current, over limit 1, over limit 2, over limit 3
  double aged_total = 0;
  double finance_charge = 0;
  bool message1 = false;
  bool message2 = false;
};

// The due date of a group dated `date` on due day d: the d-th of the same month, or of the next
// one when the date's day is past d. Years 0 to 9 give a blank and the digit, as stored.
std::string DueDate(std::string_view date, int due_day);

// Bracket 0..3 of a group `days` old.
int BracketOf(int days, const std::array<int16_t, 3>& aging_days);

// The group's days overdue: from the due date of terms row t (the group's own row, else the
// customer's, row 1 for 0). A row the table does not hold has no net days and no due day.
int DaysOverdue(const AgingGroup& group, int days, int16_t customer_terms,
                const customers::TermsTable& terms, std::string_view end_date);

// The finance charge of one group (charged amount less the amount), 0 when none is due. The
// customer's statement option "2" is the only one charged.
double GroupFinanceCharge(double amount, int days, int days_overdue,
                          const FinanceChargeAnswers& answers, std::string_view statement_option);

// Ages the groups one after another; Finish applies the rule of the two messages.
class StatementAger {
 public:
  StatementAger(std::string end_date, const FinanceChargeAnswers& answers,
                const AgingLimits& limits, const customers::TermsTable& terms,
                int16_t customer_terms, std::string statement_option);
  void Add(const AgingGroup& group);  // ComputeFinanceCharge included
  StatementAging Finish() const;

 private:
  std::string end_date_;
  FinanceChargeAnswers answers_;
  AgingLimits limits_;
  const customers::TermsTable& terms_;
  int16_t customer_terms_;
  std::string statement_option_;
  StatementAging result_;
};

}  // namespace smts
