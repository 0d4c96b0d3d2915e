// The statement's aging and finance charge (see statement_aging.h).
#include "statements/smts/statement_aging.h"

#include <cmath>
#include <cstdlib>

#include "lib/spdate.h"
#include "lib/sphelp.h"

namespace smts {

namespace {

// Days of an average month, in single precision as the charge has always been computed.
constexpr float kDaysPerMonth = 30.416666f;

// Reads two characters as a number, 0 when the text is too short. atoi skips a leading blank, so a
// year stored as " 5" reads as 5.
int Field(std::string_view date, size_t at) {
  if (date.size() < at + 2) return 0;
  return std::atoi(std::string(date.substr(at, 2)).c_str());
}

// Pads to two digits and keeps only the last two of a longer number.
std::string TwoDigits(int n) {
  std::string s = std::to_string(n);
  return s.size() < 2 ? "0" + s : s.substr(s.size() - 2);
}

}  // namespace

// A due day equal to the date's day stays in the same month; only an earlier one moves on. For
// 921220 and day 15 the month becomes 13, which turns into month 1 of year 93: 930115.
std::string DueDate(std::string_view date, int due_day) {
  int year = Field(date, 0), month = Field(date, 2);
  const int day = Field(date, 4);
  if (due_day < day) {
    ++month;
    if (month == 13) {
      month = 1;
      ++year;
    }
  }
  // The year's number text without its sign blank: " 5" for 5, "00" for 100.
  const std::string year_text = " " + std::to_string(year);
  return year_text.substr(year_text.size() - 2) + TwoDigits(month) + TwoDigits(due_day);
}

// Tests the highest limit first, so the limits must be ascending. A group exactly at a limit stays
// in the lower bracket: with 30, 60, 90, day 60 gives 1 and day 61 gives 2.
int BracketOf(int days, const std::array<int16_t, 3>& aging_days) {
  if (days > aging_days[2]) return 3;
  if (days > aging_days[1]) return 2;
  if (days > aging_days[0]) return 1;
  return 0;
}

// Only the group's number is checked against the table's range. The customer's number may still
// miss, in which case Row gives null and the plain days are returned. Net days win over a due day
// when a row has both.
int DaysOverdue(const AgingGroup& group, int days, int16_t customer_terms,
                const customers::TermsTable& terms, std::string_view end_date) {
  int t = group.terms_number;
  if (t < 1 || t > terms.Count()) t = customer_terms;
  if (t == 0) t = 1;
  const customers::TermsRecord* row = terms.Row(t);
  const int net = row != nullptr ? row->NetDays() : 0;
  const int due_day = row != nullptr ? row->DueDay() : 0;
  if (net > 0) return days - net;
  if (due_day > 0) return lib::DaysBetween(DueDate(group.date, due_day), end_date, 0);
  return days;
}

// Compound charge on the days past the threshold. For 1000.00 at 1.5 percent, 90 days overdue and
// threshold 30: 60 / 30.416666 rounds to 1.97 months, 1000 * 1.015^1.97 rounds to 1029.76, and the
// charge is 29.76. A negative amount gives a negative charge.
double GroupFinanceCharge(double amount, int days, int days_overdue,
                          const FinanceChargeAnswers& answers, std::string_view statement_option) {
  if (statement_option != "2" || !answers.on || answers.percentage == 0) return 0;
  // This test uses the days overdue under either basis; the basis only changes the days counted
  // below.
  if (days_overdue <= answers.threshold) return 0;
  const int over =
      (answers.basis == ChargeBasis::kDueDate ? days_overdue : days) - answers.threshold;
  const double months =
      lib::RoundToPlaces(static_cast<double>(static_cast<float>(over) / kDaysPerMonth), 2);
  if (months <= 0) return 0;
  const double charged = lib::RoundToPlaces(
      amount * std::pow(1.0 + static_cast<double>(answers.percentage) / 100.0, months), 2);
  return lib::RoundToPlaces(charged - amount, 2);
}

// The terms table is held by reference and must outlive the ager; the answers and limits are
// copied.
StatementAger::StatementAger(std::string end_date, const FinanceChargeAnswers& answers,
                             const AgingLimits& limits, const customers::TermsTable& terms,
                             int16_t customer_terms, std::string statement_option)
    : end_date_(std::move(end_date)),
      answers_(answers),
      limits_(limits),
      terms_(terms),
      customer_terms_(customer_terms),
      statement_option_(std::move(statement_option)) {}

// Sums are rounded to cents after each addition, so binary remainders do not build up over many
// groups.
void StatementAger::Add(const AgingGroup& group) {
  const int days = lib::DaysBetween(group.date, end_date_, 0);
  double& bracket = result_.brackets[static_cast<size_t>(BracketOf(days, limits_.aging_days))];
  bracket = lib::RoundToPlaces(bracket + group.amount, 2);
  result_.aged_total = lib::RoundToPlaces(result_.aged_total + group.amount, 2);
  const int overdue = DaysOverdue(group, days, customer_terms_, terms_, end_date_);
  const double charge =
      GroupFinanceCharge(group.amount, days, overdue, answers_, statement_option_);
  // The total is summed as charged - amount + total, rounded once.
  result_.finance_charge = lib::RoundToPlaces(result_.finance_charge + charge, 2);
  // Credits and zero groups are aged but never raise an overdue message.
  if (lib::RoundToPlaces(group.amount, 2) > 0) {
    if (overdue > limits_.message1_days) result_.message1 = true;
    if (overdue > limits_.message2_days) result_.message2 = true;
  }
}

// Works on a copy, so it can be called repeatedly and leaves the running flags as Add set them.
// When both messages apply, the one with the larger limit stays; with equal limits both do.
StatementAging StatementAger::Finish() const {
  StatementAging r = result_;
  if (r.message1 && r.message2 && limits_.message1_days != limits_.message2_days) {
    if (limits_.message1_days > limits_.message2_days) {
      r.message2 = false;
    } else {
      r.message1 = false;
    }
  }
  return r;
}

}  // namespace smts
