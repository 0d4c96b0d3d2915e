// SLAN's start-up, question screen and leaving (see slan.h for the run).
#include "sales/slan/slan.h"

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

namespace slan {

namespace {

// Asks the eleven questions of the sales analysis and starts the printing once the answers are
// confirmed. SlanMain builds the Run and the Screen that refers to it, loads the tables, opens the
// files and draws the labels, in that order, because the questions use what these steps prepare.
// Ask sends a question number to its function, which shows the label, takes the answer into
// run.selection, confirms it on the question's row and returns the key that ended the field.
// Answers stay in run.selection, so a second round offers them again.
constexpr int kQuestions = 11;
// Screen row of each question, the first at index 0. A row less 3 is also the index of its label
// in kLabels: question 9 on row 15 uses entry 12.
constexpr int16_t kQuestionRow[kQuestions] = {3, 5, 7, 8, 10, 11, 12, 13, 15, 17, 19};
// One entry per screen row from row 3 to row 19, the empty ones being spacer rows. Adding or
// removing an entry shifts the rows below it, so kQuestionRow and the row count passed to
// DrawQuestionScreen must change along with it.
const std::vector<std::string> kLabels = {"Please specify report type",
                                          "",
                                          "Please specify report date",
                                          "",
                                          "Please specify bill to code to start",
                                          "Please specify bill to code to stop",
                                          "",
                                          "Please specify territory to be printed",
                                          "Please specify type to be printed",
                                          "Please specify salesrep to be printed",
                                          "Please specify currency code to be printed",
                                          "",
                                          "Please specify number of months with no activity",
                                          "",
                                          "Please specify sort on yearly or monthly margin",
                                          "",
                                          "Please specify if subtotals on bill to code"};
constexpr int16_t kPickRow = lib::kConfirmLine;

using namespace report_kit::question_names;

// The pick lists are built once by ReadTables and reused each time the type and salesrep questions
// come round.
struct Screen : report_kit::ScreenOf<Run> {
  using ScreenOf::ScreenOf;
  std::vector<std::string> types, salesreps;
};

int16_t RowOf(int q) { return kQuestionRow[q - 1]; }

void Confirm(int q, const std::string& text) { report_kit::Confirm(RowOf(q), text); }

// Question 10 takes its wording from the report kind, so question 1 must have been answered first;
// the rest read the fixed table.
std::string LabelOf(const Screen& s, int q) {
  if (q == 10) {
    switch (s.run.selection.kind) {
      case ReportKind::kMargin:
        return std::string("Please specify sort on ") + "yearly or monthly margin";
      case ReportKind::kComparison:
        return std::string("Please specify sort on ") + "this year or this month.";
      case ReportKind::kVolume:
        return std::string("Please specify sort on ") + "sales or on margin";
    }
  }
  return kLabels[static_cast<size_t>(RowOf(q) - 3)];
}

void ShowAsked(const Screen& s, int q) { ShowInFrame(RowOf(q), LabelOf(s, q) + "?"); }

// These columns belong to the labels in kLabels as drawn at the start. They do not follow the
// changing text of question 10, which is why AskSortOrder sets its own column.
int16_t AnswerColumn(const Screen& s, int q) {
  return report_kit::AnswerColumn(s.answer_columns, static_cast<size_t>(RowOf(q) - 3));
}

using report_kit::Field;

std::string AskReportKind(Screen& s) {
  Selection& sel = s.run.selection;
  ShowAsked(s, 1);
  Hint(std::string("Enter '1' for Margin Analysis, ") +
       "'2' for Sales Comparison or '3' for Sales Volume");
  // The field starts with the present kind, so Enter alone keeps it. Whatever is not "2" or "3", a
  // cleared field included, selects the margin analysis.
  std::string value = std::to_string(static_cast<int>(sel.kind));
  const std::string key = Field(RowOf(1), AnswerColumn(s, 1), 1, true, false, value);
  if (IsLeave(key)) return key;
  if (value == "2") {
    sel.kind = ReportKind::kComparison;
    Confirm(1, "Print Sales Comparison Report.");
  } else if (value == "3") {
    sel.kind = ReportKind::kVolume;
    // The three texts are padded to 30 characters, so that a shorter one covers a longer one left
    // on the row from an earlier round.
    Confirm(1, "Print Sales Volume Report.    ");
  } else {
    sel.kind = ReportKind::kMargin;
    Confirm(1, "Print Margin Analysis Report. ");
  }
  return key;
}

// The accounting date with the day set to the last of its month.
std::string MonthEndOf(const std::string& date) {
  // A date that is too short, or whose month is not 1 to 12, comes back unchanged; the month check
  // also keeps the lookup below inside its table.
  if (date.size() < 6) return date;
  const int yy = std::atoi(date.substr(0, 2).c_str());
  const int mm = std::atoi(date.substr(2, 2).c_str());
  if (mm < 1 || mm > 12) return date;
  // Two digits per month: April starts at offset 6 and reads "30". So 930415 becomes 930430, and
  // February gets 29 in a leap year.
  static const char kLengths[] = "312831303130313130313031";
  std::string day(kLengths + 2 * (mm - 1), 2);
  if (mm == 2 && lib::IsLeapYear(static_cast<int16_t>(yy)) != 0) day = "29";
  return date.substr(0, 4) + day;
}

std::string AskReportDate(Screen& s) {
  Selection& sel = s.run.selection;
  for (;;) {
    ShowAsked(s, 2);
    int16_t row = RowOf(2), column = AnswerColumn(s, 2), exit_keys = 1, check = lib::kCheckFiscal;
    std::string key;
    // The first time round the field offers the end of the accounting month, later the date
    // accepted before.
    std::string date =
        sel.report_date.empty() ? MonthEndOf(lib::Common().AccountingDate) : sel.report_date;
    lib::InputDate(row, column, exit_keys, check, key, date);
    if (IsLeave(key)) return key;
    // Has to be read after InputDate, as it is the period of the date just entered.
    const int period = lib::Common().EnteredPeriod;
    // Periods count from 1 at the start of last year, and the comparison needs the one twelve
    // earlier: period 13 has period 1 to compare with, period 12 has none. Margin and volume
    // reports accept the early periods.
    if (sel.kind == ReportKind::kComparison && period <= 12) {
      Refuse(std::string("Do not have last year's information for this ") + "report date");
      continue;
    }
    // Date and period are stored together and only after the check, so a refused date leaves the
    // earlier pair in place.
    sel.report_date = date;
    sel.period = period;
    Confirm(2, "The report date is " + lib::DottedDate(date) + ".");
    return key;
  }
}

// Serves both ends of the range: question 3 sets the first code and question 4 the last.
std::string AskBillTo(Screen& s, int q) {
  Selection& sel = s.run.selection;
  const bool first = q == 3;
  lib::CodeField field = s.run.CodeField(kProgramCode);
  field.field_row = RowOf(q);
  field.field_column = AnswerColumn(s, q);
  field.name_row = 0;
  field.data_file = nullptr;
  lib::CodeChoice offer;
  // The stop field starts with the first code only if the operator typed that code. A first code
  // filled in by default would otherwise narrow the range to one customer on a plain Enter.
  if (!first && !lib::TrimRight(sel.first_bill_to).empty() && sel.first_typed) {
    offer.code = lib::TrimRight(sel.first_bill_to);
  }
  const report_kit::BillToAnswer a = report_kit::AskBillTo(
      s.run, kProgramCode, field, offer,
      {.first = first,
       .start = sel.first_bill_to,
       .stop_end_from_start = true,
       .none = "There is no bill to customer on file.",
       .hint = std::string("Clear any entry, press <enter> ") +
               (first ? "for the first bill to code." : "for the last bill to code."),
       .ask = [&] { ShowAsked(s, q); }});
  // Returns before anything is stored, so leaving the field keeps the earlier code.
  if (IsLeave(a.key)) return a.key;
  (first ? sel.first_bill_to : sel.last_bill_to) = a.code;
  // Remembered for question 4, which cannot tell from the code alone whether it was typed.
  if (first) sel.first_typed = a.typed;
  Confirm(q, report_kit::BillToText(first, a.code));
  return a.key;
}

std::string AskTerritory(Screen& s) {
  return report_kit::AskCodeOrAll(RowOf(5), AnswerColumn(s, 5), s.run.selection.territory, kAll,
                                  "territory", "territories", [&] {
                                    ShowAsked(s, 5);
                                    Hint(std::string("Clear any entry, press <enter> ") +
                                         "for all territories.");
                                  });
}

// A table of one entry is taken without asking and passes the previous key on.
report_kit::Picked PickFromTable(Screen& s, int q, std::vector<std::string>& table,
                                 int16_t key_width, int16_t column, const std::string& current,
                                 const std::string& hint, const std::string& last_key) {
  // The label and hint are passed as a function, so they appear only when the table is really
  // asked about and not when its single entry is taken.
  return report_kit::PickFromTable(table, key_width, {kPickRow, column, 0}, current, kProgramCode,
                                   last_key, [&] {
                                     ShowAsked(s, q);
                                     Hint(hint);
                                   });
}

std::string AskCustomerType(Screen& s, const std::string& last_key) {
  Selection& sel = s.run.selection;
  // The kAll mark is not a table entry, so it is handed over as an empty current code.
  const report_kit::Picked p =
      PickFromTable(s, 6, s.types, 2, 35, sel.type == kAll ? "" : lib::TrimRight(sel.type),
                    std::string("Clear any entry, press <enter> ") + "for all types.", last_key);
  if (IsLeave(p.key)) return p.key;
  report_kit::TakePicked(p, RowOf(6), 2, sel.type, "type");
  // The name is kept beside the code, which is only the row number in the type table.
  sel.type_name = p.name;
  return p.key;
}

std::string AskSalesrep(Screen& s, const std::string& last_key) {
  Selection& sel = s.run.selection;
  const report_kit::Picked p = PickFromTable(
      s, 7, s.salesreps, 3, 28, sel.salesrep == kAll ? "" : lib::TrimRight(sel.salesrep),
      std::string("Clear any entry, press <enter> ") + "for all salesreps.", last_key);
  if (IsLeave(p.key)) return p.key;
  // An empty pick means all salesreps. A code is padded to three places, "JS" to "JS ", because
  // the selection holds fixed three-character codes.
  sel.salesrep = p.code.empty() ? std::string(kAll) : lib::PadRight(p.code, 3);
  sel.salesrep_name = p.name;
  // A table with one salesrep was not shown, so the line confirms the name instead of a code the
  // operator never chose. The code is stored as the filter all the same.
  if (!p.asked) {
    Confirm(7, "Print report for salesrep '" + p.name + "'.");
  } else {
    Confirm(7, p.code.empty() ? "Print report for all salesreps."
                              : "Print report for salesrep " + p.code);
  }
  return p.key;
}

std::string AskCurrency(Screen& s) {
  return report_kit::AskCurrency(RowOf(8), AnswerColumn(s, 8), s.run.selection.currency, [&] { ShowAsked(s, 8); });
}

std::string AskInactiveMonths(Screen& s) {
  Selection& sel = s.run.selection;
  for (;;) {
    ShowAsked(s, 9);
    Hint(std::string("Clear any entry, press <enter> ") + "for all.");
    // Zero months stands for no restriction and is offered as "N", so that Enter keeps it.
    std::string value = sel.inactive_months == 0 ? "N" : std::to_string(sel.inactive_months);
    const std::string key = Field(RowOf(9), AnswerColumn(s, 9), 2, true, false, value);
    if (IsLeave(key)) return key;
    const std::string answer = lib::TrimRight(value);
    const bool digits = !answer.empty() && std::all_of(answer.begin(), answer.end(),
                                                       [](char c) { return c >= '0' && c <= '9'; });
    // Empty, "N" and plain digits pass; "X" or "1A" sounds the bell and asks again.
    if (!answer.empty() && answer != "N" && !digits) {
      platform::TheConsole().Bell();
      continue;
    }
    // Empty, "N", "0" and "00" all come to 0 and mean every customer.
    const int months = digits ? std::atoi(answer.c_str()) : 0;
    if (months == 0) {
      sel.inactive_months = 0;
      // Clears a heading left from an earlier round, which would otherwise stay in the selection
      // although the restriction is gone.
      sel.inactive_heading.clear();
      Confirm(9, "Print all active and non active customers.");
      return key;
    }
    // The window of months ends at the report period and must not reach back before period 1. At
    // period 15 the answer 14 covers periods 2 to 15 and passes, while 15 is refused. The period
    // comes from question 2, which therefore has to be asked first.
    if (months >= sel.period) {
      platform::TheConsole().Bell();
      continue;
    }
    sel.inactive_months = months;
    const std::string text = std::to_string(months);
    sel.inactive_heading =
        months == 1 ? "No Activity In Past Month." : "No Activity In Past " + text + " Months.";
    Confirm(9, "Print only customers with no activity in the past " + text + " months.");
    return key;
  }
}

std::string AskSortOrder(Screen& s) {
  Selection& sel = s.run.selection;
  ShowAsked(s, 10);
  // The label for the volume report is shorter, 41 characters against 47 for the other two, so its
  // field starts further left.
  const int16_t column = sel.kind == ReportKind::kVolume ? 49 : 53;
  switch (sel.kind) {
    case ReportKind::kMargin:
      Hint(std::string("Enter 'Y' for Yearly, ") + "'M' for Monthly.");
      break;
    case ReportKind::kComparison:
      Hint(std::string("Enter 'Y' for This Year, ") + "'M' for This Month");
      break;
    case ReportKind::kVolume:
      Hint(std::string("Enter 'S' for Sales, ") + "'M' for Margin.");
      break;
  }
  // Unsorted is shown as an empty field, and an empty field turns back into 'N' below.
  std::string value = sel.sort == 'N' ? "" : std::string(1, sel.sort);
  const std::string key = Field(RowOf(10), column, 1, true, false, value);
  if (IsLeave(key)) return key;
  const char c = value.empty() ? 'N' : value[0];
  const bool year_or_month = sel.kind != ReportKind::kVolume && (c == 'Y' || c == 'M');
  const bool sales_or_margin = sel.kind == ReportKind::kVolume && (c == 'S' || c == 'M');
  // The letter must belong to the report kind, or the report is unsorted: 'S' sorts a volume
  // report but counts as 'N' for a margin analysis. This also settles a letter kept from an
  // earlier round under another kind.
  sel.sort = year_or_month || sales_or_margin ? c : 'N';
  std::string text = "Print unsorted report.";
  if (sel.kind == ReportKind::kMargin && sel.sort != 'N') {
    text = sel.sort == 'Y' ? "Print report sorted by Yearly Margin."
                           : "Print report sorted by Monthly Margin.";
  } else if (sel.kind == ReportKind::kComparison && sel.sort != 'N') {
    text = sel.sort == 'Y' ? "Print report sorted by This Year."
                           : "Print report sorted by This Month.";
  } else if (sel.kind == ReportKind::kVolume && sel.sort != 'N') {
    text = sel.sort == 'M' ? "Print report sorted by Margin." : "Print report sorted by Sales.";
  }
  Confirm(10, text);
  return key;
}

std::string AskSubtotals(Screen& s) {
  Selection& sel = s.run.selection;
  ShowAsked(s, 11);
  Hint(std::string("Enter 'Y' for Yes, ") + "'N' for No.");
  std::string value = sel.subtotals ? "Y" : "N";
  const std::string key = Field(RowOf(11), 50, 1, true, false, value);
  if (IsLeave(key)) return key;
  // Only "Y" turns the subtotals on; any other entry, an empty one included, turns them off.
  sel.subtotals = value == "Y";
  // The shorter text is padded to the 29 characters of the other, so nothing of it stays on the
  // row.
  Confirm(11, sel.subtotals ? "Subtotals on bill to code.   " : "No Subtotals on bill to code.");
  return key;
}

// last_key is the key that ended the question before. Only questions 6 and 7 need it, to pass it
// on when their table has a single entry. Question 11 falls to the default, so a further question
// needs its own case as well as a higher kQuestions.
std::string Ask(Screen& s, int q, const std::string& last_key) {
  switch (q) {
    case 1:
      return AskReportKind(s);
    case 2:
      return AskReportDate(s);
    case 3:
    case 4:
      return AskBillTo(s, q);
    case 5:
      return AskTerritory(s);
    case 6:
      return AskCustomerType(s, last_key);
    case 7:
      return AskSalesrep(s, last_key);
    case 8:
      return AskCurrency(s);
    case 9:
      return AskInactiveMonths(s);
    case 10:
      return AskSortOrder(s);
    default:
      return AskSubtotals(s);
  }
}

// True once the answers are confirmed, false if the operator left; SlanMain prints only on true.
bool AskQuestions(Screen& s) {
  return report_kit::AskQuestions({[&](int q, const std::string& key) { return Ask(s, q, key); },
                                   [] { return kQuestions; }, nullptr});
}

void ReadTables(Screen& s) {
  Run& run = s.run;
  // This report uses no terms, so that table is excluded both from loading and from the check for
  // empty tables.
  const report_kit::TablesNeeded needed{.terms = false};
  const report_kit::CodeTables tables = report_kit::LoadCodeTables(needed);
  // Comes before the pick lists are built, because the questions rely on having at least one type
  // and one salesrep.
  report_kit::RequireCodeTables(tables, needed);
  run.types = tables.types;
  s.types = report_kit::TypePickList(run.types);
  s.salesreps = report_kit::SalesrepPickList(tables.salesreps);
  const lib::ParameterFile params = lib::LoadParameterFile();
  lib::LoadDivisionCount(params, lib::Common());
  // The fiscal years go into the common block for the date question, which needs them to turn a
  // date into a period. The copy in run.years below serves the report.
  lib::LoadFiscalYears(params, lib::Common());
  run.years = params.years;
}

void OpenFiles(Run& run) {
  run.Open();
  lib::TheReportChannel().OpenOnPort();
}

}  // namespace

void SlanMain() {
  report_kit::StartReportRun();
  Run run;
  // The Screen works on this same Run, so the answers reach PrintSalesReport through it; run has
  // to be declared first to outlive the Screen.
  Screen s(run);
  ReadTables(s);
  OpenFiles(run);
  report_kit::DrawQuestionScreen("Customer Sales Analysis", 17, kLabels, s.answer_columns, run);
  // LeaveReport below runs whether or not a report was printed, so leaving the questions and
  // finishing a report take the same way out.
  if (AskQuestions(s)) PrintSalesReport(run);
  report_kit::LeaveReport();
}

}  // namespace slan
