// OVDU's start-up, question screen and leaving (see ovdu.h for the run).
#include "statements/ovdu/ovdu.h"

#include <algorithm>
#include <cstdlib>

#include "customers/customer_file.h"
#include "lib/common.h"
#include "lib/spdate.h"
#include "lib/spframe.h"
#include "lib/sphelp.h"
#include "lib/spinput.h"
#include "lib/splookup.h"
#include "lib/spmessage.h"
#include "lib/sppick.h"
#include "lib/spprint.h"
#include "lib/spwindow.h"
#include "platform/console.h"
#include "platform/recovery.h"
#include "report_kit/question_screen.h"

namespace ovdu {

namespace {

using statements::AgingMethod;

// The longest terms and types tables accepted; ReadTables hands both limits to the loading and to
// the check that follows it.
constexpr int kTermsLimit = 33;
constexpr int kTypesLimit = 97;
// Questions 12 to 14 ask for the aging limits and are reached only when aging by days; aging by
// calendar month stops at 11.
constexpr int kQuestions = 14;
// The label of each question (its screen row is the label + 2).
constexpr int kQuestionLabel[kQuestions] = {1, 2, 4, 6, 8, 9, 11, 12, 13, 14, 15, 17, 18, 19};
// The empty entries are blank rows between groups of questions. They keep position and label
// number in step, so inserting a text means renumbering kQuestionLabel.
const std::vector<std::string> kLabels = {"Please specify report type",
                                          "Please specify report detail",
                                          "",
                                          "Please specify division to print",
                                          "",
                                          "Please specify report date",
                                          "",
                                          "Please specify bill to code to start",
                                          "Please specify bill to code to stop",
                                          "",
                                          "Please specify territory to be printed",
                                          "Please specify type to be printed",
                                          "Please specify term to be printed",
                                          "Please specify salesrep to be printed",
                                          "Please specify currency code to be printed"};
// Padded to one width, so that a single kLimitColumn serves all three.
const char* const kLimitLabels[3] = {"Number of days for first aging  ?  OVER",
                                     "Number of days for second aging ?  OVER",
                                     "Number of days for third aging  ?  OVER"};
constexpr int16_t kLimitColumn = 45;
constexpr int16_t kPickRow = lib::kConfirmLine;

using namespace report_kit::question_names;

// State of the question screen around the Run being filled in: the pick-list texts, and the number
// of the last question, which the first answer changes.
struct Screen : report_kit::ScreenOf<Run> {
  using ScreenOf::ScreenOf;
  std::vector<std::string> divisions, types, terms, salesreps;
  int last_question = kQuestions;
};

// Takes the question number counted from 1: question 1 is on row 3, question 12 on row 19.
int16_t RowOf(int q) { return static_cast<int16_t>(kQuestionLabel[q - 1] + 2); }

void Confirm(int q, const std::string& text) { report_kit::Confirm(RowOf(q), text); }

// Works for questions 1 to 11 only, as the later labels lie beyond the end of kLabels.
void ShowAsked(const Screen&, int q, bool with_mark = true) {
  const std::string& label = kLabels[static_cast<size_t>(kQuestionLabel[q - 1] - 1)];
  ShowInFrame(RowOf(q), label + (with_mark ? "?" : ""));
}

// The columns are indexed by label, not by question, and are filled by DrawQuestionScreen, which
// must have run first.
int16_t AnswerColumn(const Screen& s, int q) {
  return report_kit::AnswerColumn(s.answer_columns, static_cast<size_t>(kQuestionLabel[q - 1] - 1));
}

// value goes in as the offered answer and comes back as what was entered.
std::string Field(int16_t row, int16_t column, int16_t length, bool upper, bool numeric,
                  std::string& value) {
  return report_kit::Field(row, column, length, upper, numeric, value);
}

// Repeats until the answer is 1 or 2. A leave key returns before the answer is looked at, so the
// selection keeps its earlier value. The choice also decides how many questions follow.
std::string AskAgingMethod(Screen& s) {
  Selection& sel = s.run.selection;
  for (;;) {
    ShowAsked(s, 1);
    Hint(std::string("Enter '1' for aging by days") + " or '2' for aging by calendar.");
    std::string value = sel.method == AgingMethod::kCalendarMonth ? "2" : "1";
    const std::string key = Field(RowOf(1), AnswerColumn(s, 1), 1, false, true, value);
    if (IsLeave(key)) return key;
    if (value != "1" && value != "2") {
      platform::TheConsole().Bell();
      continue;
    }
    if (value == "1") {
      sel.method = AgingMethod::kDays;
      s.last_question = 14;
      Confirm(1, std::string("Print Accounts ") + "Receivable Aging Report aged exactly by days.");
    } else {
      sel.method = AgingMethod::kCalendarMonth;
      s.last_question = 11;
      // The limits don't apply to calendar aging, so their rows are blanked. If the answer is
      // changed back to days, questions 12 to 14 draw them again as they are asked.
      for (int16_t row = 19; row <= 21; ++row) ShowInFrame(row, "");
      Confirm(1,
              std::string("Print Accounts ") + "Receivable Aging Report aged by calendar month.");
    }
    return key;
  }
}

std::string AskReceivablesOrDeposits(Screen& s) {
  Selection& sel = s.run.selection;
  for (;;) {
    ShowAsked(s, 2);
    Hint("Enter 'R'eceivables only, 'D'eposits only or 'B'oth.");
    // Offers the current choice, so coming back to the question and pressing Enter keeps it.
    std::string value = sel.detail;
    const std::string key = Field(RowOf(2), AnswerColumn(s, 2), 1, true, false, value);
    if (IsLeave(key)) return key;
    if (value != "R" && value != "D" && value != "B") {
      platform::TheConsole().Bell();
      continue;
    }
    sel.detail = value;
    Confirm(2, value == "R"   ? "Print receivables only."
               : value == "D" ? "Print deposits only."
                              : "Print receivables and deposits.");
    return key;
  }
}

// A pick-list question; a table of one entry (or none) is taken without input.
report_kit::Picked PickFromTable(Screen& s, int q, std::vector<std::string>& table,
                                 int16_t key_width, const std::string& current,
                                 const std::string& hint, const std::string& last_key) {
  // The last column moves with the key width: 28 for two-character codes, 29 for the three of a
  // salesrep.
  return report_kit::PickFromTable(
      table, key_width, {kPickRow, 25, static_cast<int16_t>(26 + key_width)}, current,
      kProgramCode, last_key,
      [&] {
        ShowAsked(s, q);
        Hint(hint);
        lib::ShowLineAt(kPickRow, 1, "");
      },
      /*take_empty=*/true);
}

// All divisions is stored as kAll but shown and entered as an empty field, so the value is
// translated on the way in and on the way out.
std::string AskDivision(Screen& s, const std::string& last_key) {
  Selection& sel = s.run.selection;
  const report_kit::Picked p = PickFromTable(
      s, 3, s.divisions, 2, sel.division == kAll ? "" : sel.division,
      std::string("Clear any entry, press <enter> for all ") + "divisions.", last_key);
  if (IsLeave(p.key)) return p.key;
  // Padded to the two characters of a division code, so a shorter entry still has the stored
  // width.
  sel.division = p.code.empty() ? std::string(kAll) : lib::PadRight(p.code, 2);
  Confirm(3, p.code.empty() ? "Display report for all divisions."
                            : "Display report for division '" + sel.division + "'.");
  return p.key;
}

std::string AskReportDate(Screen& s) {
  Selection& sel = s.run.selection;
  ShowAsked(s, 4, false);
  int16_t row = RowOf(4), column = AnswerColumn(s, 4), exit_keys = 1, check = lib::kCheckCalendar;
  std::string key;
  // Each visit starts from the accounting date, not from a date entered earlier; the selection
  // changes only once the question is answered.
  std::string date = lib::Common().AccountingDate;
  lib::InputDate(row, column, exit_keys, check, key, date);
  if (IsLeave(key)) return key;
  sel.report_date = date;
  Confirm(4, "The report date is " + lib::DottedDate(date) + ".");
  return key;
}

// Serves question 5 (first bill-to) and question 6 (last). Both pass the first bill-to as the
// start, and the answer goes to whichever end of the range was asked for.
std::string AskBillTo(Screen& s, int q) {
  Selection& sel = s.run.selection;
  const bool first = q == 5;
  lib::CodeField field = s.run.CodeField(kProgramCode, kPickRow, 25, 33);
  field.window.prompt = first ? "Enter bill to" : "Enter customer code";
  lib::CodeChoice offer;
  // Question 6 offers the first bill-to's code each time.
  offer.code = lib::TrimRight(sel.first_bill_to);
  const report_kit::BillToAnswer a = report_kit::AskBillTo(
      s.run, kProgramCode, field, offer,
      {.first = first,
       .start = sel.first_bill_to,
       .hint = std::string("Clear any entry, press <enter> for ") +
               (first ? "the first bill to." : "the last bill to."),
       .ask =
           [&] {
             ShowAsked(s, q);
             lib::ShowLineAt(kPickRow, 1, "");
           },
       .after = [] { lib::ClearLine(kPickRow); }});
  if (IsLeave(a.key)) return a.key;
  (first ? sel.first_bill_to : sel.last_bill_to) = a.code;
  Confirm(q, report_kit::BillToText(first, a.code));
  return a.key;
}

std::string AskTerritory(Screen& s) {
  return report_kit::AskCodeOrAll(RowOf(7), AnswerColumn(s, 7), s.run.selection.territory,
                                  kAllTerritories, "territory", "territories", [&] {
                                    ShowAsked(s, 7);
                                    Hint("Clear any entry, use '?' as wild card.");
                                  });
}

// Shared by customer type and terms, whose keys are two characters wide. The picked name is stored
// beside the code, and nothing is stored when the question is left.
std::string AskRowTable(Screen& s, int q, std::vector<std::string>& table, std::string& answer,
                        std::string& name, const std::string& what, const std::string& last_key) {
  const report_kit::Picked p = PickFromTable(
      s, q, table, 2, answer == kAll ? "" : lib::TrimRight(answer),
      std::string("Clear any entry, press <enter> ") + "for all " + what + "s.", last_key);
  if (IsLeave(p.key)) return p.key;
  report_kit::TakePicked(p, RowOf(q), 2, answer, what);
  name = p.name;
  return p.key;
}

std::string AskCustomerType(Screen& s, const std::string& last_key) {
  Selection& sel = s.run.selection;
  return AskRowTable(s, 8, s.types, sel.type, sel.type_name, "type", last_key);
}

std::string AskTerms(Screen& s, const std::string& last_key) {
  Selection& sel = s.run.selection;
  return AskRowTable(s, 9, s.terms, sel.terms, sel.terms_name, "term", last_key);
}

// Separate from AskRowTable because salesrep codes are three characters wide and the current one
// is offered untrimmed.
std::string AskSalesrep(Screen& s, const std::string& last_key) {
  Selection& sel = s.run.selection;
  const report_kit::Picked p = PickFromTable(
      s, 10, s.salesreps, 3, sel.salesrep == kAll ? "" : sel.salesrep,
      std::string("Clear any entry, press <enter> ") + "for all salesreps.", last_key);
  if (IsLeave(p.key)) return p.key;
  report_kit::TakePicked(p, RowOf(10), 3, sel.salesrep, "salesrep");
  sel.salesrep_name = p.name;
  return p.key;
}

std::string AskCurrency(Screen& s) {
  return report_kit::AskCurrency(RowOf(11), AnswerColumn(s, 11), s.run.selection.currency, [&] { ShowAsked(s, 11); });
}

// n counts from 0, so the first limit is on row 19 and the third on row 21.
void ShowLimit(int n, int value) {
  ShowInFrame(static_cast<int16_t>(19 + n),
              std::string(kLimitLabels[n]) + " " + std::to_string(value));
}

// Asks limit n = q - 12, so question 13 sets the second limit. A refused entry loops back to the
// default; an accepted one is stored and shown on its row.
std::string AskAgingLimits(Screen& s, int q) {
  statements::AgingLimits& limits = s.run.selection.limits;
  const int n = q - 12;
  int* const values[3] = {&limits.first, &limits.second, &limits.third};
  const char* const ordinal[3] = {"first", "second", "third"};
  // The question offers its own default each time, not the last answer.
  const int defaults[3] = {30, 60, 90};
  const int16_t row = static_cast<int16_t>(19 + n);
  for (;;) {
    ShowInFrame(row, kLimitLabels[n]);
    Hint(std::string("Enter number of days for") + " " + ordinal[n] +
         " aging, or <enter> for OVER " + std::to_string(defaults[n]) + ".");
    std::string value = std::to_string(defaults[n]);
    const std::string key = Field(row, kLimitColumn, 3, false, true, value);
    if (IsLeave(key)) return key;
    // A cleared field counts as 30 for the first limit and as 0 for the others. That 0 is then
    // refused below: with a first limit of 30, it is prior to it.
    int entered = lib::TrimRight(value).empty() ? (n == 0 ? 30 : 0) : std::atoi(value.c_str());
    if (n > 0) {
      // Each limit must be greater than the one before: after a first limit of 45, a second of 30
      // is prior, 45 is similar, and 46 is accepted.
      const int before = *values[n - 1];
      const std::string prior = n == 1 ? "first" : "second";
      if (entered < before) {
        Refuse("This is prior to the " + prior + " aging.");
        continue;
      }
      if (entered == before) {
        Refuse("This is similar to the " + prior + " aging.");
        continue;
      }
    }
    *values[n] = entered;
    ShowLimit(n, entered);
    lib::ClearLine(lib::kPromptLine);
    return key;
  }
}

// Leads a question number to its function. last_key goes to the pick-list questions, and the
// default case takes 12 to 14.
std::string Ask(Screen& s, int q, const std::string& last_key) {
  switch (q) {
    case 1:
      return AskAgingMethod(s);
    case 2:
      return AskReceivablesOrDeposits(s);
    case 3:
      return AskDivision(s, last_key);
    case 4:
      return AskReportDate(s);
    case 5:
      return AskBillTo(s, 5);
    case 6:
      return AskBillTo(s, 6);
    case 7:
      return AskTerritory(s);
    case 8:
      return AskCustomerType(s, last_key);
    case 9:
      return AskTerms(s, last_key);
    case 10:
      return AskSalesrep(s, last_key);
    case 11:
      return AskCurrency(s);
    default:
      return AskAgingLimits(s, q);
  }
}

// The last question is read through a function because question 1 changes it while the questions
// are running.
bool AskQuestions(Screen& s) {
  return report_kit::AskQuestions({[&](int q, const std::string& key) { return Ask(s, q, key); },
                                   [&] { return s.last_question; }, nullptr});
}

// Builds the division pick list: entries with a blank code are left out, the first of several with
// the same code wins, and the result is in code order.
std::vector<std::string> DivisionTable() {
  const lib::CommonBlock& b = lib::Common();
  std::vector<std::string> list;
  bool out_of_order = false;
  // Entries count from 1, so the highest usable index is size() - 1; a larger DivisionCount is cut
  // down to it.
  const int n = std::min<int>(b.DivisionCount, static_cast<int>(b.DivisionList.size()) - 1);
  for (int i = 1; i <= n; ++i) {
    // The padding guarantees that the two-character code can be cut out even of a short entry.
    std::string entry = lib::PadRight(b.DivisionList[static_cast<size_t>(i)], 31);
    if (lib::TrimRight(entry.substr(0, 2)).empty()) continue;
    const bool seen = std::any_of(list.begin(), list.end(), [&](const std::string& e) {
      return e.substr(0, 2) == entry.substr(0, 2);
    });
    if (seen) continue;
    // Comparing with the last kept entry is enough, since a list with no such step down is already
    // in order.
    if (!list.empty() && entry.substr(0, 2) < list.back().substr(0, 2)) out_of_order = true;
    list.push_back(entry);
  }
  if (out_of_order) {
    std::stable_sort(list.begin(), list.end(), [](const std::string& a, const std::string& c) {
      return a.substr(0, 2) < c.substr(0, 2);
    });
  }
  return list;
}

// Fills the pick lists and the values the report needs later: the exchange rate and the terms
// table go into the Run, the texts into the Screen.
void ReadTables(Screen& s) {
  Run& run = s.run;
  s.divisions = DivisionTable();
  {
    lib::DataFile params;
    lib::OpenParameterFile(params);
    const lib::ParameterFile file = lib::ReadParameterFile(params);
    run.exchange_rate = ExchangeRateOf(file.period_close);
    params.Close();
  }
  // The pick texts hold two-digit row numbers: a longer table is the set-up program's to mend.
  const report_kit::TablesNeeded needed{.terms_limit = kTermsLimit, .types_limit = kTypesLimit};
  const report_kit::CodeTables tables = report_kit::LoadCodeTables(needed);
  // Checked before any table is used, so the code below can count on the limits.
  report_kit::RequireCodeTables(tables, needed);
  run.terms = tables.terms;
  s.terms = run.terms.PickTexts();
  s.types = tables.types.PickTexts();
  s.salesreps = report_kit::SalesrepPickList(tables.salesreps);
}

// Opens the customer side, the ledger and the report channel, before the first question is asked.
void OpenFiles(Run& run) {
  run.Open();
  posting::OpenLedgerFile(run.ledger);
  lib::TheReportChannel().OpenOnPort();
}

}  // namespace

// The order matters: run is declared before the Screen that refers to it, and the question screen
// is drawn before the questions because that fills in the answer columns.
void OvduMain() {
  lib::CommonBlock& b = lib::Common();
  report_kit::StartReportRun();
  Run run;
  Screen s(run);
  ReadTables(s);
  OpenFiles(run);
  report_kit::DrawQuestionScreen("Aged Accounts Receivable Report", 15, kLabels, s.answer_columns, run);
  run.selection.report_date = b.AccountingDate;
  // Shows the starting limits, since their rows aren't part of kLabels. They are visible from the
  // start, before an aging method is chosen.
  for (int n = 0; n < 3; ++n) {
    const int values[3] = {run.selection.limits.first, run.selection.limits.second,
                           run.selection.limits.third};
    ShowLimit(n, values[n]);
  }
  // Leaving the questions skips the report, but LeaveReport runs either way.
  if (AskQuestions(s)) PrintAgedReport(run);
  report_kit::LeaveReport();
}

}  // namespace ovdu
