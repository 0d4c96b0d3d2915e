// SMTS's question screen: fifteen questions, each replaced by a line stating its answer, moved
// through with the movement keys of the common block, then "Are the above correct".
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "lib/basic_number.h"
#include "lib/common.h"
#include "lib/spdate.h"
#include "lib/sphelp.h"
#include "lib/spinput.h"
#include "lib/splookup.h"
#include "lib/spmessage.h"
#include "lib/sppick.h"
#include "lib/spscroll.h"
#include "lib/spwindow.h"
#include "platform/console.h"
#include "report_kit/question_screen.h"
#include "platform/recovery.h"
#include "statements/smts/smts.h"

namespace smts {

namespace {

// Puts the questions to the operator and collects the answers in run.selection, which
// FilterCustomer and PrintStatements later read. report_kit::AskQuestions drives the loop through
// Ask, which picks the function for a question number and returns the key that ended it, so the
// loop knows where to go next. An answer is stored and confirmed after the leave key has been
// ruled out. Order matters: question 1 changes the wording of question 2 and can settle question
// 7, the start date is the default and lower limit of the end date, and a zero percentage blanks
// the rows of questions 14 and 15.
constexpr int kQuestions = 15;
// The label of each question; its row is the label + 2.
constexpr int kQuestionLabel[kQuestions] = {1, 2, 3, 4, 5, 7, 8, 10, 11, 12, 13, 14, 16, 17, 18};
constexpr int16_t kEntryRow = lib::kConfirmLine;

struct Screen {
  Screen(Run& r, std::vector<std::string>& t, std::vector<std::string>& te,
         std::vector<std::string>& s)
      : run(r), types(t), terms(te), salesreps(s) {}
  Run& run;
  std::vector<std::string>& types;
  std::vector<std::string>& terms;
  std::vector<std::string>& salesreps;
  std::vector<int16_t> answer_columns;
};

// Questions and labels both count from 1, hence the two subtractions: question 6 reads label 7,
// which is entry 6 of the vector.
const std::string& Label(int q) {
  return QuestionLabels()[static_cast<size_t>(kQuestionLabel[q - 1] - 1)];
}

// Question 5 has label 5 and row 7, question 6 has label 7 and row 9; the empty label 6 leaves row
// 8 blank.
int16_t RowOf(int q) { return static_cast<int16_t>(kQuestionLabel[q - 1] + 2); }

// Padding to 70 columns wipes what is left of a longer text, as when a short answer replaces its
// question.
void ShowAt(int16_t row, const std::string& text) {
  auto& console = platform::TheConsole();
  console.Locate(row, 5);
  console.Print(lib::PadRight(text, 70));
}

using report_kit::Hint;

// Blanks the prompt line as well, so the hint of an answered question does not linger under the
// next one.
void Confirm(int q, const std::string& text) {
  ShowAt(RowOf(q), text);
  lib::ShowLineAt(lib::kPromptLine, 1, std::string(79, ' '));
}

int16_t AnswerColumn(const Screen& s, int q) {
  return report_kit::AnswerColumn(s.answer_columns,
                                  static_cast<size_t>(kQuestionLabel[q - 1] - 1), 60);
}

void ShowAsked(int q) { ShowAt(RowOf(q), Label(q) + "?"); }

std::string Field(const Screen& s, int q, int16_t length, bool upper, bool numeric,
                  std::string& value) {
  return report_kit::Field(RowOf(q), AnswerColumn(s, q), length, upper, numeric, value);
}

using report_kit::IsLeave;

void Beep() { platform::TheConsole().Bell(); }

std::string AskStatementKind(Screen& s) {
  Selection& sel = s.run.selection;
  for (;;) {
    ShowAsked(1);
    std::string value = "O";
    const std::string key = Field(s, 1, 1, true, false, value);
    if (IsLeave(key)) return key;
    if (value == "B") {
      sel.balance_forward = "Y";
      Confirm(1, "Print balance forwards statement.");
    } else if (value == "O") {
      sel.balance_forward = "N";
      Confirm(1, "Print open statement without balance forwards.");
    } else {
      continue;
    }
    return key;
  }
}

// The date goes in as the proposed value and comes back as the entry. Callers pass a local string,
// so leaving the question does not touch the selection.
std::string AskDate(Screen& s, int q, const std::string& initial, std::string& date) {
  ShowAsked(q);
  int16_t row = RowOf(q), column = AnswerColumn(s, q), exit_keys = 1, check = lib::kCheckCalendar;
  std::string key;
  date = initial;
  lib::InputDate(row, column, exit_keys, check, key, date);
  return key;
}

std::string AskStartDate(Screen& s) {
  Selection& sel = s.run.selection;
  std::string date;
  const std::string key = AskDate(s, 2, lib::Common().AccountingDate, date);
  if (IsLeave(key)) return key;
  sel.start_date = date;
  Confirm(2, sel.balance_forward == "Y"
                 ? "Date balane forward is accumulated to " + lib::DottedDate(date) + "."
                 : "Start date for this statement is " + lib::DottedDate(date) + ".");
  return key;
}

std::string AskEndDate(Screen& s) {
  Selection& sel = s.run.selection;
  for (;;) {
    std::string date;
    const std::string key = AskDate(s, 3, sel.start_date, date);
    if (IsLeave(key)) return key;
    // Compared as yymmdd text: with a start of 240131, an end of 240105 is asked again and 240131
    // itself passes.
    if (date < sel.start_date) continue;
    sel.end_date = date;
    Confirm(3, "End date for this statement is " + lib::DottedDate(date) + ".");
    return key;
  }
}

void NotBillTo() {
  Beep();
  lib::ClearLine(lib::kConfirmLine);
  lib::ClearLine(lib::kPromptLine);
  lib::PressSpaceMessage("This is not a bill to customer.", lib::kPromptLine,
                         lib::Common().ColourMessage);
}

// Serves both ends of the range. In a fresh selection first_bill_to is empty at question 4; by
// question 5 it holds the chosen code, which is then passed as the start for the last one. Refused
// entries go to NotBillTo.
std::string AskBillTo(Screen& s, int q) {
  Selection& sel = s.run.selection;
  const bool first = q == 4;
  const lib::CodeField field = s.run.CodeField(kProgramCode, kEntryRow, 26, 33);
  // No bill-to customer at all: as an entry that is not one.
  const report_kit::BillToAnswer a = report_kit::AskBillTo(
      s.run, kProgramCode, field, {},
      {.first = first,
       .start = sel.first_bill_to,
       .none = "This is not a bill to customer.",
       .hint = report_kit::BillToHint(first),
       .framed = true,
       .ask = [&] { ShowAsked(q); },
       .refuse = [](const std::string&) { NotBillTo(); }});
  if (IsLeave(a.key)) return a.key;
  (first ? sel.first_bill_to : sel.last_bill_to) = a.code;
  Confirm(q, report_kit::BillToText(first, a.code));
  return a.key;
}

std::string AskYesNoQuestion(Screen& s, int q, const std::string& initial, std::string& answer,
                             const std::string& yes, const std::string& no) {
  ShowAsked(q);
  Hint("Enter 'Y' for Yes, 'N' for No.");
  std::string value = initial;
  const std::string key = Field(s, q, 1, true, false, value);
  if (IsLeave(key)) return key;
  // Asks only once: 'Y' and '1' mean yes, and whatever else was entered, blank included, means no.
  answer = value == "Y" || value == "1" ? "Y" : "N";
  Confirm(q, answer == "Y" ? yes : no);
  return key;
}

std::string AskCreditBalances(Screen& s) {
  return AskYesNoQuestion(s, 6, "Y", s.run.selection.credit_balances,
                          "Print customers with credit balances.",
                          "Do not print customers with credit balances.");
}

std::string AskPaidInvoices(Screen& s, const std::string& last_key) {
  Selection& sel = s.run.selection;
  // A balance forward statement takes paid invoices without asking. Returning last_key lets the
  // loop carry on as if that key had been typed here, so the operator passes over the question in
  // the direction already taken.
  if (sel.balance_forward == "Y") {
    sel.paid_invoices = "Y";
    Confirm(7, "Print paid invoices.");
    return last_key;
  }
  return AskYesNoQuestion(s, 7, "N", sel.paid_invoices, "Print paid invoices.",
                          "Do not print paid invoices.");
}

std::string AskTerritory(Screen& s) {
  Selection& sel = s.run.selection;
  ShowAsked(8);
  Hint(std::string("Clear any entry, press <enter> ") + "for all territories.");
  std::string value;
  const std::string key = Field(s, 8, 3, true, false, value);
  if (IsLeave(key)) return key;
  // A blank entry becomes the pattern for all territories; 'A' is stored as 'A' and two blanks,
  // three characters wide like that pattern.
  if (lib::TrimRight(value).empty()) {
    sel.territory = std::string(kAllTerritories);
    Confirm(8, "Print statement for all territories.");
  } else {
    sel.territory = lib::PadRight(value, 3);
    Confirm(8, "Print statement for territory '" + sel.territory + "'.");
  }
  return key;
}

// A pick-list question over a table of code + name; a table of one entry answers itself.
std::string AskFromTable(Screen& s, int q, std::vector<std::string>& table, int16_t key_width,
                         int16_t box_width, int16_t box_column, const std::string& what,
                         std::string& answer, std::string_view all, const std::string& last_key) {
  // An entry is a code of key_width characters followed by a name: with a width of 2, '03RETAIL'
  // has code '03' and name 'RETAIL'. The min keeps substr from throwing on an entry shorter than
  // its code, and an unknown code gives an empty name.
  auto name_of = [&](const std::string& code) {
    for (const std::string& entry : table) {
      if (lib::TrimRight(entry.substr(0, static_cast<size_t>(key_width))) == code) {
        return lib::TrimRight(entry.substr(std::min(entry.size(), static_cast<size_t>(key_width))));
      }
    }
    return std::string();
  };
  const std::string confirm_all = "Print statement for all " + what + "s.";
  // The lone code is stored, not the value for all, so customers with another code are still
  // filtered out.
  if (table.size() == 1) {
    const std::string code = lib::TrimRight(table[0].substr(0, static_cast<size_t>(key_width)));
    answer = lib::PadRight(code, key_width);
    Confirm(q, "Print statement for " + what + " '" + name_of(code) + "'.");
    return last_key;
  }
  ShowAsked(q);
  Hint(std::string("Clear any entry, press <enter> ") + "for all " + what + "s.");
  // A width of 12 at column 34 puts the brackets at 34 and 47 and the description between them,
  // from 35.
  lib::ShowLineAt(kEntryRow, box_column,
                  "[" + std::string(static_cast<size_t>(box_width), ' ') + "]");
  auto count = static_cast<int16_t>(table.size());
  int16_t description_row = kEntryRow, description_column = static_cast<int16_t>(box_column + 1),
          field_row = RowOf(q), field_column = AnswerColumn(s, q), padded = key_width,
          width = key_width;
  bool upper = true, digits = false, blank = true, found = false;
  float position = 0;
  std::string key(kProgramCode);
  std::string code;
  lib::PickListItem(table, count, description_row, description_column, field_row, field_column,
                    padded, width, upper, digits, blank, found, position, key, code);
  // The two extra columns cover the brackets. Wiping comes before the leave test so that the box
  // goes on either way out.
  lib::ShowLineAt(kEntryRow, box_column, std::string(static_cast<size_t>(box_width + 2), ' '));
  if (IsLeave(key)) return key;
  code = lib::TrimRight(code);
  // Blank stands for all and is stored as a value FilterCustomer recognises; a picked code is
  // padded back to the key width, so a '3' in a two-character table gains a blank.
  if (code.empty()) {
    answer = std::string(all);
    Confirm(q, confirm_all);
  } else {
    answer = lib::PadRight(code, key_width);
    Confirm(q, "Print statement for " + what + " '" + name_of(code) + "'.");
  }
  return key;
}

std::string AskCurrency(Screen& s) {
  Selection& sel = s.run.selection;
  for (;;) {
    ShowAsked(12);
    Hint(std::string("Enter 'U'S funds, 'C'anadian funds, ") +
         "clear entry and press <enter> for all.");
    std::string value;
    const std::string key = Field(s, 12, 1, true, false, value);
    if (IsLeave(key)) return key;
    value = lib::TrimRight(value);
    if (value.empty()) {
      sel.currency = std::string(kAllCurrencies);
      Confirm(12, "Print statement for all currency codes.");
    } else if (value == "C") {
      sel.currency = value;
      Confirm(12, "Print statement with Canadian funds.");
    } else if (value == "U") {
      sel.currency = value;
      Confirm(12, "Print statement with US funds.");
    } else {
      Beep();
      continue;
    }
    return key;
  }
}

// The percentage text ends without a blank before the number, so a positive one brings its own, as
// in 'of 1.5'; a negative one has its sign there.
std::string NumberText(float v) { return (v > 0 ? " " : "") + lib::SingleToText(v, 20); }

std::string AskPercentage(Screen& s) {
  FinanceChargeAnswers& f = s.run.selection.finance;
  ShowAsked(13);
  Hint(std::string("Enter finance charge percentage") + ", or '0' for none.");
  std::string value = "0";
  const std::string key = Field(s, 13, 4, false, true, value);
  if (IsLeave(key)) return key;
  f.percentage = static_cast<float>(lib::ReadNumber(value));
  // Zero turns the charge off and clears rows 19 and 20, where questions 14 and 15 may still stand
  // from an earlier pass.
  if (f.percentage == 0) {
    f.on = false;
    Confirm(13, "No Finance Charge.");
    ShowAt(RowOf(14), "");
    ShowAt(RowOf(15), "");
  } else {
    f.on = true;
    Confirm(13, "Use Finance Charge of" + NumberText(f.percentage) + " monthly Percent.");
  }
  return key;
}

std::string AskThreshold(Screen& s) {
  FinanceChargeAnswers& f = s.run.selection.finance;
  ShowAsked(14);
  Hint("Enter number of days overdue for finance charge.");
  std::string value = "0";
  const std::string key = Field(s, 14, 3, false, true, value);
  if (IsLeave(key)) return key;
  // Rounded to whole days, 2.5 giving 3, and clamped before the cast, because converting a double
  // outside the int16_t range is undefined.
  const double days = std::round(lib::ReadNumber(value));
  f.threshold = static_cast<int16_t>(std::clamp(days, -32767.0, 32767.0));
  Confirm(14, "Charge invoices " + std::string(f.threshold > 0 ? " " : "") +
                  std::to_string(f.threshold) + " days overdue.");
  return key;
}

std::string AskBasis(Screen& s) {
  FinanceChargeAnswers& f = s.run.selection.finance;
  for (;;) {
    ShowAsked(15);
    Hint("Enter 'I'nvoice day or 'D'ue date. ");
    std::string value = "D";
    const std::string key = Field(s, 15, 1, true, false, value);
    if (IsLeave(key)) return key;
    if (value == "D") {
      f.basis = ChargeBasis::kDueDate;
      Confirm(15, "Charge finance charges from due dates.");
    } else if (value == "I") {
      f.basis = ChargeBasis::kInvoiceDate;
      Confirm(15, "Charge finance charges from invoice dates.");
    } else {
      Beep();
      continue;
    }
    return key;
  }
}

std::string AskFinanceCharge(Screen& s, int q) {
  if (q == 13) return AskPercentage(s);
  if (q == 14) return AskThreshold(s);
  return AskBasis(s);
}

// The key returned steers the question loop. last_key goes to questions 7, 9, 10 and 11, which can
// answer themselves and then have no key of their own.
std::string Ask(Screen& s, int q, const std::string& last_key) {
  Selection& sel = s.run.selection;
  switch (q) {
    case 1:
      return AskStatementKind(s);
    case 2:
      return AskStartDate(s);
    case 3:
      return AskEndDate(s);
    case 4:
    case 5:
      return AskBillTo(s, q);
    case 6:
      return AskCreditBalances(s);
    case 7:
      return AskPaidInvoices(s, last_key);
    case 8:
      return AskTerritory(s);
    case 9:
      // The 2 is the code width, 12 and 34 the box width and column. Types and terms use two
      // characters and salesreps three, matching the lengths of their values for all.
      return AskFromTable(s, 9, s.types, 2, 12, 34, "type", sel.type, kAllTypes, last_key);
    case 10:
      return AskFromTable(s, 10, s.terms, 2, 12, 34, "term", sel.terms, kAllTypes, last_key);
    case 11:
      return AskFromTable(s, 11, s.salesreps, 3, 25, 27, "salesrep", sel.salesrep, kAllSalesreps,
                          last_key);
    case 12:
      return AskCurrency(s);
    default:
      return AskFinanceCharge(s, q);
  }
}

}  // namespace

bool AskQuestions(Run& run, std::vector<std::string>& types, std::vector<std::string>& terms,
                  std::vector<std::string>& salesreps) {
  Screen s(run, types, terms, salesreps);
  s.answer_columns = run.answer_columns;
  // The reset assigns a fresh Selection in place, so answers from a round the operator refused do
  // not carry over, and the question functions, which reach the selection through Screen, see the
  // new one.
  return report_kit::AskQuestions({[&](int q, const std::string& key) { return Ask(s, q, key); },
                                   [] { return kQuestions; },
                                   [&] { run.selection = Selection{}; },
                                   false, /*end_question=*/13});
}

}  // namespace smts
