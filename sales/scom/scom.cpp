// SCOM's start-up, question screen and leaving (see scom.h for the run).
#include "sales/scom/scom.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "customers/code_tables.h"
#include "customers/customer_file.h"
#include "lib/common.h"
#include "lib/spdate.h"
#include "lib/spframe.h"
#include "lib/spheap.h"
#include "lib/sphelp.h"
#include "lib/spinput.h"
#include "lib/splookup.h"
#include "lib/spmessage.h"
#include "lib/sppick.h"
#include "lib/spprint.h"
#include "lib/spwindow.h"
#include "lib/sysparam.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/recovery.h"
#include "platform/shared_file.h"
#include "posting/ledger_file.h"
#include "report_kit/question_screen.h"

namespace scom {

namespace {

// Number of questions the loop walks. kQuestionLabel is sized by it and the default case of Ask
// serves question 16, so a new question needs a change in all three.
constexpr int kQuestions = 16;
// The label of each question; its screen row is the label + 2.
constexpr int kQuestionLabel[kQuestions] = {1,  2,  4,  5,  7,  8,  9,  10,
                                            11, 12, 13, 15, 16, 17, 18, 19};
// Indexed by label number less one, not by question number. Labels 3, 6 and 14 are empty and only
// leave a blank row between groups, which is why kQuestionLabel skips them. The screen is drawn
// with a count of 19, the length of this list.
const std::vector<std::string> kLabels = {
    "Please specify bill to code to start",
    "Please specify bill to code to stop",
    "",
    "Please specify first invoice number to print",
    "Please specify last invoice number to print",
    "",
    "Please specify division to print",
    "Please specify profit center to print",
    "Please specify territory to print",
    "Please specify salesrep code to print",
    "What date you wish to start report for",
    "What date you wish to end report for",
    "Print only fully paid invoices for commissions when paid",
    "",
    "Do you wish to print margin detail",
    "Do you wish to include non-sale invoices",
    "Sort by 'C'ustomer, 'S'alesrep, 'D'ate, 'I'nvoice, 'T'erritory'",
    "Please specify report type",
    "Do you wish totals on bill to codes"};
// The code and pick list questions (1, 2, 5 and 6) are typed on the confirm line, not behind their
// label; each clears the line when it is done.
constexpr int16_t kPickRow = lib::kConfirmLine;
// Caps the division list and also the profit center list of one division.
constexpr int kDivisionLimit = 34;
constexpr int kSalesrepLimit = 64;
const char* const kClearFor = "Clear any entry, press <enter> for ";

// A string of blanks only becomes "": find_first_not_of then gives npos and the whole length is
// erased. Trailing blanks stay, so "  12 " gives "12 ".
std::string LeftTrimmed(std::string s) {
  s.erase(0, s.find_first_not_of(' ') == std::string::npos ? s.size() : s.find_first_not_of(' '));
  return s;
}

// The screen's state during the questions: the run whose selection is filled, the answer columns,
// and the pick list that depends on an earlier answer.
struct Screen : report_kit::ScreenOf<Run> {
  using ScreenOf::ScreenOf;
  // The profit centers of the division chosen in question 5; empty while all divisions are chosen.
  // Ask rebuilds it at questions 5 and 6, so it follows a changed division.
  std::vector<std::string> profit_centres;
};

// Questions count from 1. Question 3 has label 4 and so stands on row 6.
int LabelOf(int q) { return kQuestionLabel[q - 1]; }
int16_t RowOf(int q) { return static_cast<int16_t>(LabelOf(q) + 2); }

using report_kit::ShowInFrame;
// An empty text clears the prompt line, which also wipes a hint or refusal left by the question
// before.
void Hint(const std::string& text) {
  if (text.empty()) {
    lib::ClearLine(lib::kPromptLine);
  } else {
    lib::ShowLineAt(lib::kPromptLine, 1, lib::CentredText(text));
  }
}
void Echo(int q, const std::string& text) { report_kit::Confirm(RowOf(q), text); }
// Puts the question text back over an earlier confirmation on the same row, so a question asked
// again reads as a question. Without the mark the text stands as it is, as question 16 wants it.
void ShowLabel(int q, bool mark = true) {
  const std::string& label = kLabels[static_cast<size_t>(LabelOf(q) - 1)];
  ShowInFrame(RowOf(q), label + (mark ? "?" : ""));
}
// The columns are kept per label, like kLabels, so the label number and not the question number
// gives the index.
int16_t AnswerColumn(const Screen& s, int q) {
  return report_kit::AnswerColumn(s.answer_columns, static_cast<size_t>(LabelOf(q) - 1), 70);
}
void Beep() { platform::TheConsole().Bell(); }

std::string Field(int16_t row, int16_t column, int16_t length, bool upper, std::string& value) {
  return report_kit::Field(row, column, length, upper, false, value);
}

bool IsLeave(Run&, const std::string& key) { return report_kit::IsLeave(key); }

// --- the customer code questions ---

lib::CodeField CustomerField(Run& run) {
  return run.CodeField(kProgramCode, kPickRow, 26, 34, 20);
}

// Serves questions 1 and 2. The answer goes into the selection only after the check for a leave
// key, so leaving keeps the code that was there before.
std::string AskBillTo(Screen& s, int q) {
  CommissionSelection& sel = s.run.selection;
  const bool first = q == 1;
  // Question 2 offers the first bill-to's code when question 1 was typed.
  lib::CodeChoice offer;
  // Without a typed first code the offer stays empty. The stored code is 6 characters wide, so its
  // padding is trimmed before it is offered.
  if (!first && sel.first_bill_to_typed) offer.code = lib::TrimRight(sel.first_bill_to);
  const report_kit::BillToAnswer a = report_kit::AskBillTo(
      s.run, kProgramCode, CustomerField(s.run), offer,
      {.first = first,
       .start = sel.first_bill_to,
       .offer_refused = true,
       .hint = report_kit::BillToHint(first),
       .framed = true,
       .ask = [&] { ShowLabel(q); },
       .after = [] { lib::ClearLine(kPickRow); }});
  if (IsLeave(s.run, a.key)) return a.key;
  (first ? sel.first_bill_to : sel.last_bill_to) = a.code;
  // Remembered for question 2 alone: it tells a code the user typed from one that merely stands
  // for the start of the file.
  if (first) sel.first_bill_to_typed = a.typed;
  Echo(q, report_kit::BillToText(first, a.code));
  return a.key;
}

std::string AskFirstBillTo(Screen& s) { return AskBillTo(s, 1); }
std::string AskLastBillTo(Screen& s) { return AskBillTo(s, 2); }

// Numbers are kept right-justified in 6 so that comparing them as text gives the numeric order: "
// 99" sorts before "   100". The open ends fit the same comparison: "" is below every number, and
// the tildes of kLastInvoiceOnFile are above digits and letters.
std::string AskInvoice(Screen& s, bool first) {
  CommissionSelection& sel = s.run.selection;
  const int q = first ? 3 : 4;
  // Question 4 starts with the first invoice as its entry, so pressing enter selects that single
  // invoice. It is trimmed because the stored form has leading blanks.
  std::string value = first ? "" : LeftTrimmed(sel.first_invoice);
  for (;;) {
    ShowLabel(q);
    Hint(std::string(kClearFor) + (first ? "first invoice." : "last invoice."));
    const std::string key = Field(RowOf(q), AnswerColumn(s, q), 6, true, value);
    if (IsLeave(s.run, key)) return key;
    // Blanks typed on either side are dropped before padding; otherwise "12 " and "12" would give
    // different keys.
    value = lib::TrimRight(LeftTrimmed(value));
    if (first) {
      if (value.empty()) {
        sel.first_invoice.clear();
        Echo(q, "Start printing with the first invoice number on file.");
      } else {
        sel.first_invoice = lib::PadLeft(value, 6);
        Echo(q, "Start printing with invoice number " + sel.first_invoice + ".");
      }
      return key;
    }
    if (value.empty()) {
      sel.last_invoice = std::string(kLastInvoiceOnFile);
      Echo(q, "Stop printing with the last invoice number on file");
      return key;
    }
    const std::string last = lib::PadLeft(value, 6);
    // With first "   120", an entry of 99 becomes "    99" and is refused, while 120 itself
    // passes. If the first invoice was left open as "", nothing is refused here. The refused entry
    // stays in the field for correction.
    if (last < sel.first_invoice) {
      Beep();
      continue;
    }
    sel.last_invoice = last;
    Echo(q, "Stop printing with invoice number " + last + ".");
    return key;
  }
}

// A pick list question over a table of code (2) + name; "" chosen = all.
std::string PickCode(Screen& /*s*/, int q, std::vector<std::string>& table,
                     std::string& answer, const std::string& what, const std::string& last_key) {
  // The text in what also decides the kind of list: exactly "division" selects divisions, anything
  // else profit centers.
  return report_kit::PickDivisionOrCentre(
      table, answer, kProgramCode, last_key,
      {.division = what == "division",
       .field_row = kPickRow,
       .field_column = 26,
       .description_row = kPickRow,
       .description_column = 29,
       // Nothing to pick from: the entry is all.
       .empty_is_all = true,
       .ask = [q] { ShowLabel(q); },
       .frame = [] { lib::ShowLineAt(kPickRow, 25, "[" + std::string(29, ' ') + "]"); },
       .after = [] { lib::ClearLine(kPickRow); },
       .confirm = [q](const std::string& text) { Echo(q, text); }});
}

std::vector<std::string> ProfitCentreTable(const std::string& division) {
  return report_kit::ProfitCentrePickList(division, kDivisionLimit);
}

// Questions 7 and 8 take a pattern, not a code from a list; kAllPattern stands for all and
// PatternMatches applies the pattern later.
std::string AskPattern(Screen& s, int q, std::string& answer, const std::string& what) {
  return report_kit::AskCodeOrAll(RowOf(q), AnswerColumn(s, q), answer, kAllPattern, what,
                                  what == "territory" ? "territories" : "salesreps", [&] {
                                    ShowLabel(q);
                                    // The backslashes break up the question marks: two of them
                                    // followed by a quote form a trigraph, which a compiler that
                                    // honours trigraphs would turn into a caret.
                                    Hint(std::string("Clear any entry, use '?\?\?' as ") +
                                         "wild cards.");
                                  });
}

// Offers the first or the last day of the accounting month, so entering through both questions
// reports that month. Dates are "yymmdd" text: accounting date 240215 offers 240201 and 240229.
std::string AskDate(Screen& s, bool start) {
  CommissionSelection& sel = s.run.selection;
  const int q = start ? 9 : 10;
  const std::string& accounting = lib::Common().AccountingDate;
  std::string date;
  if (start) {
    date = accounting.substr(0, std::min<size_t>(4, accounting.size())) + "01";
  } else {
    const int16_t yy = lib::DateField(accounting, 1);
    const int16_t mm = lib::DateField(accounting, 3);
    static constexpr int kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // A month outside 1..12 falls back to 31 and keeps the index inside the table. The day count
    // is at least 28, so it has two digits and needs no padding.
    int days = mm >= 1 && mm <= 12 ? kLengths[mm - 1] : 31;
    if (mm == 2 && lib::IsLeapYear(yy)) days = 29;
    date = accounting.substr(0, std::min<size_t>(4, accounting.size())) + std::to_string(days);
  }
  bool refused = false;
  for (;;) {
    ShowLabel(q);
    // The refusal stays on row 24 while the date is typed again.
    if (!refused) Hint("");
    int16_t row = RowOf(q), column = AnswerColumn(s, q), exit_keys = 1, check = lib::kCheckFiscal;
    std::string key;
    // Fills key with the key that ended the entry and date with the date typed. As date lives
    // outside the loop, a refused date is shown again for correction.
    lib::InputDate(row, column, exit_keys, check, key, date);
    if (IsLeave(s.run, key)) return key;
    // Only the end date is checked, and only against the start date; the same day for both is
    // accepted, giving a report of one day.
    if (!start && date < sel.start_date) {
      Beep();
      lib::ShowLineAt(lib::kPromptLine, 1,
                      lib::CentredText(std::string("Ending date should be the same as ") +
                                       "or greater than the Starting date."));
      // Keeps the next pass from clearing the prompt line, so the message can still be read while
      // the date is typed again.
      refused = true;
      continue;
    }
    if (start) {
      sel.start_date = date;
      // Both date questions read their period from the same common field, so it is copied right
      // after this date's own entry, before another entry can replace it.
      sel.start_period = lib::Common().EnteredPeriod;
      Echo(q, "Starting report date " + lib::DottedDate(date) + ".");
    } else {
      sel.end_date = date;
      sel.end_period = lib::Common().EnteredPeriod;
      Echo(q, "Ending report date " + lib::DottedDate(date) + ".");
    }
    return key;
  }
}

// A one-character yes/no question; "Y"/"1" and "N"/"0" taken, anything else beeps.
std::string AskFlag(Screen& s, int q, const std::string& default_value, bool& on,
                    const std::string& yes_text, const std::string& no_text) {
  // The default only fills the field. The caller's flag is written when an answer is accepted, so
  // leaving the question does not change it; a refused character stays in the field.
  std::string value = default_value;
  for (;;) {
    ShowLabel(q);
    Hint("");
    const std::string key = Field(RowOf(q), AnswerColumn(s, q), 1, true, value);
    if (IsLeave(s.run, key)) return key;
    if (value == "Y" || value == "1") {
      on = true;
      Echo(q, yes_text);
    } else if (value == "N" || value == "0") {
      on = false;
      Echo(q, no_text);
    } else {
      Beep();
      continue;
    }
    return key;
  }
}

std::string AskPaidOnly(Screen& s) {
  CommissionSelection& sel = s.run.selection;
  bool on = false;
  // The texts name the end date, so this question has to come after question 10.
  const std::string end = lib::DottedDate(sel.end_date);
  const std::string key =
      AskFlag(s, 11, "N", on, "Print only fully paid invoices as of " + end + " for commissions.",
              "Print all paid and outstanding invoices as of " + end + ".");
  // AskFlag leaves the local flag false on Esc; without this test, leaving would overwrite the
  // earlier answer with "N".
  if (key != lib::Common().KeyEscape) sel.paid_only = on ? "Y" : "N";
  return key;
}

std::string AskCostDetails(Screen& s, const std::string& last_key) {
  CommissionSelection& sel = s.run.selection;
  // Without the right to see costs the question is answered with no. No key is read, so the key
  // handed in is returned as this question's key; the same is done wherever a question is skipped.
  if (!s.run.cost_allowed) {
    sel.cost_details = false;
    Echo(12, "Will not print cost and margin details.");
    return last_key;
  }
  return AskFlag(s, 12, "Y", sel.cost_details, "Will print cost and margin details.",
                 "Will not print cost and margin details.");
}

std::string AskNonSaleInvoices(Screen& s) {
  return AskFlag(s, 13, "Y", s.run.selection.include_non_sale, "Will print non-sale invoices.",
                 "Will not print non-sale invoices.");
}

std::string AskSortOrder(Screen& s) {
  CommissionSelection& sel = s.run.selection;
  std::string value = "I";
  for (;;) {
    ShowLabel(14);
    Hint("");
    const std::string key = Field(RowOf(14), AnswerColumn(s, 14), 1, true, value);
    if (IsLeave(s.run, key)) return key;
    // The confirmation text doubles as the validity check: a letter without a text gives nullptr
    // and is refused.
    const char* text = value == "C"   ? "Will sort report by customer codes."
                       : value == "I" ? "Will sort report by invoice numbers."
                       : value == "D" ? "Will sort report by date codes."
                       : value == "S" ? "Will sort report by salesrep codes."
                       : value == "T" ? "Will sort report by territories."
                                      : nullptr;
    if (text == nullptr) {
      Beep();
      continue;
    }
    sel.sort_order = value;
    if (value == "S" || value == "T") sel.new_page_per_salesrep = "N";
    // Totals on bill to codes exist only in customer order. Clearing them here matters when the
    // user comes back from question 16 and changes "C" to another order, since question 16 then no
    // longer asks for them.
    if (value != "C") sel.bill_to_totals = false;
    Echo(14, text);
    return key;
  }
}

std::string AskSummaryLevel(Screen& s, const std::string& last_key) {
  CommissionSelection& sel = s.run.selection;
  // Invoice order has no summary form, so the type is forced to detailed. This also replaces an
  // "S" or "M" chosen earlier under another order.
  if (sel.sort_order == "I") {
    sel.report_type = "D";
    Echo(15, "Report will be detailed.");
    return last_key;
  }
  const bool customer = sel.sort_order == "C";
  std::string value = "D";
  for (;;) {
    ShowLabel(15);
    Hint(customer ? std::string("Enter 'D'etailed or 'S'ummary")
                  : std::string("Enter 'D'etailed or 'S'ummary") +
                        " (daily) or a 'M'onthly summary report");
    const std::string key = Field(RowOf(15), AnswerColumn(s, 15), 1, true, value);
    if (IsLeave(s.run, key)) return key;
    // "M" is valid for date, salesrep and territory order; in customer order it beeps like any
    // unknown letter.
    if (value != "D" && value != "S" && !(value == "M" && !customer)) {
      Beep();
      continue;
    }
    sel.report_type = value;
    Echo(15, value == "D"   ? "Report will be detailed."
             : value == "M" ? "Report will be summarized monthly."
             : customer     ? "Report will be summarized."
                            : "Report will be summarized daily.");
    return key;
  }
}

// The last question takes one of three forms, set by the sort order and report type: bill to
// totals for "C", a new page per salesrep for "S" unless monthly, and no question otherwise.
// Questions 14 and 15 must therefore be answered first.
std::string AskTotalsAndPaging(Screen& s, const std::string& last_key) {
  CommissionSelection& sel = s.run.selection;
  const int16_t row = RowOf(16);
  if (sel.sort_order == "C") {
    ShowLabel(16, false);
    Hint("Enter 'Y' for Yes, 'N' for No.");
    std::string value = "N";
    const std::string key = Field(row, AnswerColumn(s, 16), 1, true, value);
    if (IsLeave(s.run, key)) return key;
    // Unlike the other yes/no questions, this one refuses nothing: anything but "Y" or "1" counts
    // as no.
    sel.bill_to_totals = value == "Y" || value == "1";
    // Both texts are 27 characters long, so either one fully covers the other when the answer
    // changes.
    Echo(16, sel.bill_to_totals ? "Totals on bill to codes.   " : "No Totals on bill to codes.");
    return key;
  }
  if (sel.sort_order == "S" && sel.report_type != "M") {
    std::string value = "N";
    for (;;) {
      // The label list holds the bill to wording for this row, so the salesrep form shows its own
      // text and uses a fixed column, 65.
      ShowInFrame(row, "Please specify if each sales rep should start on a new page");
      Hint("Enter 'Y'es or 'N'o.");
      const std::string key = Field(row, 65, 1, true, value);
      if (IsLeave(s.run, key)) return key;
      // "1" and "0" are turned into "Y" and "N" because the answer is stored as the letter, not as
      // a flag.
      if (value == "1") value = "Y";
      if (value == "0") value = "N";
      if (value != "Y" && value != "N") {
        Beep();
        continue;
      }
      sel.new_page_per_salesrep = value;
      Echo(16,
           value == "Y"
               ? lib::PadRight("Start each sales rep on a new page.", 74)
               : lib::PadRight(std::string("Do not start each sales rep on a new ") + "page.", 74));
      return key;
    }
  }
  // No question applies here. The reset drops a "Y" left from an earlier pass in salesrep order,
  // and the row is shown empty.
  sel.new_page_per_salesrep = "N";
  ShowInFrame(row, "");
  return last_key;
}

// Runs one question and gives back the key that ended it. last_key is the key the loop passes in;
// only questions that can be skipped or have nothing to pick from need it.
std::string Ask(Screen& s, int q, const std::string& last_key) {
  CommissionSelection& sel = s.run.selection;
  switch (q) {
    case 1:
      return AskFirstBillTo(s);
    case 2:
      return AskLastBillTo(s);
    case 3:
      return AskInvoice(s, true);
    case 4:
      return AskInvoice(s, false);
    case 5: {
      const std::string key = PickCode(s, 5, s.run.divisions, sel.division, "division", last_key);
      // All divisions leave the list empty, and PickCode then takes the profit center as all, so a
      // center can be picked only within one division.
      s.profit_centres =
          sel.division == kAll ? std::vector<std::string>{} : ProfitCentreTable(sel.division);
      return key;
    }
    case 6:
      s.profit_centres =
          sel.division == kAll ? std::vector<std::string>{} : ProfitCentreTable(sel.division);
      return PickCode(s, 6, s.profit_centres, sel.profit_centre, "profit center", last_key);
    case 7:
      return AskPattern(s, 7, sel.territory_pattern, "territory");
    case 8:
      return AskPattern(s, 8, sel.salesrep_pattern, "salesrep");
    case 9:
      return AskDate(s, true);
    case 10:
      return AskDate(s, false);
    case 11:
      return AskPaidOnly(s);
    case 12:
      return AskCostDetails(s, last_key);
    case 13:
      return AskNonSaleInvoices(s);
    case 14:
      return AskSortOrder(s);
    case 15:
      return AskSummaryLevel(s, last_key);
    default:
      return AskTotalsAndPaging(s, last_key);
  }
}

// The question loop; true when the answers were confirmed, false after Esc.
bool AskQuestions(Screen& s) {
  // The three callbacks ask a question, give the number of questions, and put the selection back
  // to its defaults. The rights and tables lie in the run outside the selection, so they survive
  // that reset.
  return report_kit::AskQuestions({[&](int q, const std::string& key) { return Ask(s, q, key); },
                                   [] { return kQuestions; },
                                   [&] { s.run.selection = CommissionSelection{}; }});
}

// Loads the tables behind the questions and the paid test. The division list goes into the common
// block first, as the pick list is then built with only a limit passed to it.
void ReadTables(Run& run) {
  const lib::ParameterFile params = lib::LoadParameterFile();
  lib::LoadDivisionList(params, lib::Common());
  run.divisions = report_kit::DivisionPickList(kDivisionLimit);
  lib::DataFile table;
  customers::OpenSalesrepFile(table);
  const customers::SalesrepTable reps = customers::LoadSalesrepTable(table);
  table.Close();
  for (const customers::SalesrepRecord& line : reps.Lines()) {
    const std::string code = line.SalesrepCode();
    // The first line of a salesrep code wins; later lines with the same code are skipped and their
    // commission structure is ignored.
    const bool seen = std::any_of(run.salesreps.begin(), run.salesreps.end(),
                                  [&](const std::string& e) { return e.substr(0, 3) == code; });
    if (seen) continue;
    // Checked after the duplicate test, so repeated codes do not count: the 65th different code
    // ends the loading.
    if (static_cast<int>(run.salesreps.size()) >= kSalesrepLimit) break;
    // The padding keeps the fourth character present even when the structure is empty, so an entry
    // is code (3) + structure (1).
    run.salesreps.push_back(code + lib::PadRight(line.CommissionStructure(), 1));
  }
}

// The profit file is not opened here: there is one per period, and open_period tracks which one is
// open.
void OpenFiles(Run& run) {
  run.Open();
  posting::OpenLedgerFile(run.ledger);
  lib::TheReportChannel().OpenOnPort();
}

// The one exit of the run, used after Esc, a cancelled gathering and a finished report. It does
// not return; control goes over to MENU.
[[noreturn]] void LeaveToMenu(Run& run) {
  lib::CommonBlock& b = lib::Common();
  // Files are closed before the work file is removed, so the removal does not meet a file still in
  // use.
  lib::CloseAllFiles();
  run.work.Remove();
  std::string message = "Returning to accounts receivable reports menu";
  std::string back = std::string(kProgramCode);
  // The calling module picks the menu to go back to; any value other than "IV" or "PS" leads to
  // the accounts receivable reports.
  if (b.CallingModule == "IV") {
    message = "Returning to order entry reports menu";
    back = "ORCM";
  } else if (b.CallingModule == "PS") {
    message = "Returning to point of sale reports menu";
    back = "TLCM";
  }
  // The key is the program code plus the suffix in the common block, for example "ORCM" + suffix
  // when called from order entry. The kKeep rule goes with it, as the key is set here.
  b.ReturnKey = back + b.NameSuffix;
  report_kit::LeaveReport("MENU", message + ". Please wait ...", lib::ReturnKeyRule::kKeep);
}

}  // namespace

// --- pure parts ---

std::array<int, 12> ColumnTabFor(std::string_view sort_order) {
  // The orders differ only in the first four columns, which make room for the leading sort field:
  // 35 positions before column 2 in customer order, 7 in invoice order. From the fifth column (56)
  // on all are alike, so the amounts line up in every order.
  if (sort_order == "C") return {1, 36, 40, 47, 56, 69, 77, 85, 93, 107, 115, 127};
  if (sort_order == "I") return {1, 8, 43, 47, 56, 69, 77, 85, 93, 107, 115, 127};
  if (sort_order == "D") return {1, 10, 17, 52, 56, 69, 77, 85, 93, 107, 115, 127};
  // Salesrep and territory order share this layout; any other value would get it too.
  return {1, 5, 40, 47, 56, 69, 77, 85, 93, 107, 115, 127};
}


void ScomMain() {
  lib::CommonBlock& b = lib::Common();
  Run run;
  // Cost figures need user level 6 or more. A level that is empty or not a number reads as 0 and
  // so gives no right to them.
  run.cost_allowed = std::atoi(b.UserLevel.c_str()) >= 6;
  report_kit::StartReportRun();
  ReadTables(run);
  OpenFiles(run);
  Screen s(run);
  lib::DrawQuestionScreen("Sales, Commission and Profit Report", 19, kLabels, s.answer_columns);
  if (AskQuestions(s)) {
    // Set only after the answers are confirmed: it depends on the final sort order, and a repeat
    // of the questions would clear it with the rest of the selection.
    run.selection.column_tab = ColumnTabFor(run.selection.sort_order);
    GatherInvoices(run);
    // A cancelled gathering skips the report but still reaches LeaveToMenu below, which removes
    // the work file.
    if (!run.cancelled) PrintCommissionReport(run);
  }
  LeaveToMenu(run);
}

}  // namespace scom
