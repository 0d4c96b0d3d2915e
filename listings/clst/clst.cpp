// CLST: start-up, the eleven questions and the leaving (see clst.h).
#include "listings/clst/clst.h"

#include <array>
#include <cstdint>
#include <string>

#include "lib/common.h"
#include "lib/spframe.h"
#include "lib/sphelp.h"
#include "lib/spmessage.h"
#include "lib/spprint.h"
#include "lib/spwindow.h"
#include "lib/sysparam.h"
#include "listings/clst/clst_run.h"
#include "report_kit/question_screen.h"
#include "report_kit/screen_fields.h"
#include "report_kit/report_run.h"
#include "posting/sales_history.h"

namespace clst {

using namespace report_kit::field_names;

namespace {

constexpr int kQuestions = 11;
// Screen row of each question, from index 1; index 0 is a filler so that question numbers can be
// used as they are.
constexpr std::array<int, kQuestions + 1> kRowOf = {0, 3, 4, 6, 8, 10, 12, 14, 16, 17, 18, 19};

// Label and US label ("@" = the same).
const std::array<std::pair<std::string_view, std::string_view>, 17> kLabels = {{
    {"Please specify bill to code to start", "@"},
    {"Please specify bill to code to stop", "@"},
    {"", "@"},
    {"Please specify territory to be printed", "@"},
    {"", "@"},
    {"Please specify type to be printed", "@"},
    {"", "@"},
    {"Please specify term to be printed", "@"},
    {"", "@"},
    {"Please specify salesrep to be printed", "@"},
    {"", "@"},
    {"Please specify currency code to be printed", "@"},
    {"", "@"},
    {"Print only customers with no activity in the past 12 months", "@"},
    {"Print only customers with activities in the past 12 months", "@"},
    {"Print 'D'etailed or 'S'ummarized listing", "@"},
    {"Sort by 'B'ill, 'S'hip, 'P'ostal codes, 'V'ia, or 'T'erritory",
     "Sort by 'B'ill, 'S'hip, 'Z'ip codes, 'V'ia, or 'T'erritory"},
}};

// The first label stands on row 3, so a label's number is its row less 2: question 3 on row 6 has
// label 4. Labels are counted from 1, hence the further - 1 where run.labels is indexed.
int LabelOf(int question) { return kRowOf[static_cast<size_t>(question)] - 2; }

int AnswerColumn(const Listing& run, int question) {
  // DrawQuestionScreen fills answer_columns; a label without an entry there gets column 60.
  const size_t i = static_cast<size_t>(LabelOf(question) - 1);
  return i < run.answer_columns.size() ? run.answer_columns[i] : 60;
}

void ShowLabel(const Listing& run, int question) {
  Echo(kRowOf[static_cast<size_t>(question)],
       run.labels[static_cast<size_t>(LabelOf(question) - 1)] + "?");
}

void NotBillTo() { report_kit::Refuse("This is not a bill to customer."); }

// Questions 1 and 2, the bill-to range.
std::string AskBillTo(Listing& run, bool first) {
  const int q = first ? 1 : 2;
  // Bound to the range end in question and assigned once an answer is accepted, so a leave key
  // keeps the old value.
  std::string& code = first ? run.first : run.last;
  for (;;) {
    ShowLabel(run, q);
    listings::CodeAnswer answer;
    const std::string key =
        listings::AskCodeOnRow23(run.files, first ? "first bill to." : "last bill to.",
                                 first ? "" : Trim(run.first), answer);
    if (report_kit::IsLeaveKey(key)) return key;
    if (Trim(answer.code).empty()) {
      code = listings::ClearedRangeEnd(run.files, first, run.first);
    } else if (!answer.record || !answer.record->IsBillTo() ||
               (!first && answer.record->CustomerCode() < run.first)) {
      // Refuses a code without a record, a ship-to, and a stop code below the start code. Equal
      // codes pass and give a range of one bill-to.
      NotBillTo();
      continue;
    } else {
      code = answer.record->CustomerCode();
    }
    Echo(q + 2, report_kit::BillToText(first, code));
    return key;
  }
}

std::string AskCurrency(Listing& run) {
  for (;;) {
    ShowLabel(run, 7);
    Hint("Enter 'U'S funds, 'C'anadian funds, clear entry and press <enter> for all.");
    std::string typed = run.filter.currency == listings::kAll ? "" : run.filter.currency;
    const std::string key = InputText({14, AnswerColumn(run, 7), 1, true, false, false, 1}, typed);
    report_kit::ClearRow(lib::kPromptLine);
    if (report_kit::IsLeaveKey(key)) return key;
    if (Trim(typed).empty()) {
      run.filter.currency = std::string(listings::kAll);
      Echo(14, "Print report for all currency codes.");
    } else if (typed == "C") {
      run.filter.currency = "C";
      Echo(14, "Print report with Canadian funds.");
    } else if (typed == "U") {
      run.filter.currency = "U";
      Echo(14, "Print report with US funds.");
    } else {
      report_kit::Beep();
      continue;
    }
    return key;
  }
}

// Questions 8 and 9: mode 1 inactive, 2 active.
std::string AskMonths(Listing& run, int question, int mode, const std::string& echo_start) {
  const int row = kRowOf[static_cast<size_t>(question)];
  ShowLabel(run, question);
  // Y is offered when this question's own mode is the current one; run.activity holds 0, 1 or 2,
  // so the two questions exclude each other.
  std::string typed = run.activity == mode ? "Y" : "N";
  const std::string key =
      InputText({row, AnswerColumn(run, question), 1, true, false, true, 1}, typed);
  if (report_kit::IsLeaveKey(key)) return key;
  if (typed != "Y") {
    // A no takes back this question's mode and leaves the other's: with activity 2, a no to
    // question 8 keeps the choice made in question 9.
    if (run.activity == mode) run.activity = 0;
    Echo(row, "Print all active and non active customers.");
    return key;
  }
  const std::string& label = run.labels[static_cast<size_t>(LabelOf(question) - 1)];
  // Takes the place of the months from the label's wording: "12" is at offset 50 in question 8's
  // label, so the field starts at column 55, and at 54 in question 9's.
  const int column = static_cast<int>(label.find("12")) + 1 + 4;
  Hint(" Enter Number of months from '1' to '36'.");
  std::string months = std::to_string(run.months);
  const std::string month_key = InputText({row, column, 2, true, true, false, 2}, months);
  report_kit::ClearRow(lib::kPromptLine);
  if (report_kit::IsLeaveKey(month_key)) return month_key;
  const int n = static_cast<int>(report_kit::TypedValue(months));
  // An entry outside the range, such as 0 or 40, becomes 12 and is not asked again. Months and
  // mode are set together after the leave test, so leaving this field changes neither.
  run.months = n < 1 || n > 36 ? 12 : n;
  run.activity = mode;
  Echo(row, echo_start + "past " + lib::PadLeft(std::to_string(run.months), 2) + " months.");
  return month_key;
}

std::string AskInactiveMonths(Listing& run) {
  return AskMonths(run, 8, 1, "Print only customers with no activity in the ");
}

std::string AskActiveMonths(Listing& run, bool backwards) {
  // Customers without activity were chosen in question 8, so this one is passed over. The key
  // returned keeps the direction: a down key during a move back would send the user forward to
  // question 10 again.
  if (run.activity == 1) {
    Echo(17, "");
    return backwards ? lib::Common().KeyUp : lib::Common().KeyDown;
  }
  return AskMonths(run, 9, 2, "Print only customers with activities in the ");
}

std::string AskListingKind(Listing& run) {
  for (;;) {
    ShowLabel(run, 10);
    std::string typed = run.kind;
    const std::string key = InputText({18, AnswerColumn(run, 10), 1, true, false, false, 1}, typed);
    if (report_kit::IsLeaveKey(key)) return key;
    if (typed == "S") {
      Echo(18, "Print summarized master listing.");
    } else if (typed == "D") {
      Echo(18, "Print detailed master listing.");
    } else {
      report_kit::Beep();
      continue;
    }
    run.kind = typed;
    return key;
  }
}

void SetOrder(Listing& run, const std::string& order) {
  run.order = order;
  // The sort field's width plus 6 for the customer code: 14 + 6 for postal codes, 3 + 6 for
  // territories, 30 + 6 or 5 + 6 for ship-via, 6 for the code alone. PrintCustomerListing pads
  // SortField to key_length - 6, so the two must agree.
  run.key_length = order == "P" ? 20 : order == "T" ? 9 : order == "V" ? (run.pellor ? 11 : 36) : 6;
  // Eleven characters wide; with the 21 blanks of the heading the second caption starts at column
  // 33, over the second name block.
  run.caption1 = order == "B" ? "Bill to    " : "Ship to    ";
  run.caption2 = order == "B" ? "Ship to" : "Bill to";
}

std::string AskSortOrder(Listing& run, bool backwards) {
  // With an activity test the order is fixed to ship-to codes, and the question is passed over in
  // the direction of the move.
  if (run.activity != 0) {
    SetOrder(run, "S");
    Echo(19, "Print report sorted by Ship to codes.");
    return backwards ? lib::Common().KeyUp : lib::Common().KeyDown;
  }
  const bool us = lib::Common().CountryCode == "U";
  for (;;) {
    ShowLabel(run, 11);
    std::string typed = run.order;
    if (run.kind == "S") {
      Hint("Cannot sort by Bill to codes for Summarized listing.");
      // Bill-to order is for detailed listings: it is not offered here, and a typed B fails the
      // test for kind "D" below and ends in the beep.
      if (typed == "B") typed = "S";
    }
    const std::string key = InputText({19, AnswerColumn(run, 11), 1, true, false, false, 1}, typed);
    report_kit::ClearRow(lib::kPromptLine);
    if (report_kit::IsLeaveKey(key)) return key;
    if (typed == "B" && run.kind == "D") {
      Echo(19, "Print report sorted by Bill to codes.");
    } else if (typed == "S") {
      Echo(19, "Print report sorted by Ship to codes.");
    } else if (typed == "P" || (typed == "Z" && us)) {
      // Z is a second letter for P, taken in the US, and stored as P so that the key length and
      // the sort know one postal order.
      typed = "P";
      Echo(19, us ? "Print report sorted by Zip codes." : "Print report sorted by Postal codes.");
    } else if (typed == "T") {
      Echo(19, "Print report sorted by Territory.");
    } else if (typed == "V") {
      Echo(19, "Print report sorted by Ship Via.");
    } else {
      report_kit::Beep();
      continue;
    }
    SetOrder(run, typed);
    return key;
  }
}

std::string AskQuestion(Listing& run, int q, bool backwards) {
  switch (q) {
    case 1:
      return AskBillTo(run, true);
    case 2:
      return AskBillTo(run, false);
    case 3:
      ShowLabel(run, 3);
      return listings::AskTerritoryPattern(6, AnswerColumn(run, 3), run.filter.territory);
    case 4:
      ShowLabel(run, 4);
      return listings::AskTableEntry({listings::TableKind::kType, 8, "for all types.",
                                      "Print report for all types.", "Print report for type '"},
                                     run.types, run.filter.type);
    case 5:
      ShowLabel(run, 5);
      return listings::AskTableEntry({listings::TableKind::kTerms, 10, "for all terms.",
                                      "Print report for all terms.", "Print report for term '"},
                                     run.terms, run.filter.terms);
    case 6:
      ShowLabel(run, 6);
      return listings::AskTableEntry(
          {listings::TableKind::kSalesrep, 12, "for all salesreps.",
           "Print report for all salesreps.", "Print report for salesrep '"},
          run.salesreps, run.filter.salesrep);
    case 7:
      return AskCurrency(run);
    case 8:
      return AskInactiveMonths(run);
    case 9:
      return AskActiveMonths(run, backwards);
    case 10:
      return AskListingKind(run);
    default:
      return AskSortOrder(run, backwards);
  }
}

[[noreturn]] void Leave() {
  report_kit::LeaveReport("MENU", "Returning to accounts receivable menu. Please wait ...");
}

void TooLong(const std::string& message) { lib::HandOverToTableSetUp(message); }

void OpenHistory(Listing& run) {
  const lib::CommonBlock& b = lib::Common();
  const std::array<const std::string*, 3> blocks = {&b.FiscalYear1, &b.FiscalYear2, &b.FiscalYear3};
  std::array<lib::FiscalYearRecord, 3> years;
  for (size_t y = 0; y < 3; ++y) {
    const std::string& text = *blocks[y];
    // A year counts as set up when its block begins with "@". The 73 characters are that mark and
    // twelve period end dates of 6, and PeriodEndDate cuts its dates from them; an empty string
    // stands for a missing year.
    run.year_records[y] = !text.empty() && text[0] == '@' ? lib::PadRight(text, 73) : "";
    years[y] = lib::FiscalYearRecord(
        lib::RecordView(run.year_records[y].empty() ? std::string(73, ' ') : run.year_records[y]));
  }
  // A loop of its own, because each open is handed all three years and these must be filled first.
  // A year that stays closed adds nothing to the activity test.
  for (int y = 1; y <= 3; ++y) {
    const size_t i = static_cast<size_t>(y - 1);
    run.history_open[i] =
        !run.year_records[i].empty() && posting::OpenSalesHistory(run.history[i], years, y);
  }
}

}  // namespace

void ClstMain() {
  report_kit::StartReportRun();
  Listing run;
  const lib::CommonBlock& b = lib::Common();
  for (const auto& [label, us] : kLabels) {
    run.labels.emplace_back(b.CountryCode == "U" && us != "@" ? us : label);
  }
  // Set before the field table is made and before SetOrder runs, since both depend on it.
  run.pellor = b.CompanyName.substr(0, 11) == "PELLOR TURF";
  const report_kit::CodeTables tables = report_kit::LoadCodeTables();
  if (tables.terms.Count() > 33) TooLong("Too many customer terms.");
  if (tables.types.Count() > 97) TooLong("Too many customer types.");
  if (listings::DistinctSalesreps(tables.salesreps) > 64) TooLong("Too many customer salesrep.");
  run.terms_table = tables.terms;
  run.type_table = tables.types;
  run.terms = listings::TermsPickList(tables.terms);
  run.types = listings::TypePickList(tables.types);
  run.salesreps = listings::SalesrepPickList(tables.salesreps);
  run.fields = SummaryFieldTable(run.pellor);
  run.files.Open();
  OpenHistory(run);
  lib::TheReportChannel().OpenOnPort();
  // Fills run.answer_columns, which the questions read, so the screen must be drawn before the
  // first question.
  lib::DrawQuestionScreen("Master Listing", static_cast<int16_t>(run.labels.size()), run.labels,
                          run.answer_columns);
  if (run.files.customer_count <= 0) {
    lib::PressSpaceMessage("The customer file is empty.", lib::kPromptLine,
                           lib::Common().ColourMessage);
    Leave();
  }
  int q = 1;
  bool backwards = false;
  for (;;) {
    const std::string key = AskQuestion(run, q, backwards);
    const report_kit::Move move = report_kit::MoveOfKey(key);
    if (move == report_kit::Move::kLeave) {
      Leave();
    }
    // Remembered for the next question, so that one passed over goes on in the same direction.
    backwards = move == report_kit::Move::kBack;
    q = report_kit::NextQuestion(q, kQuestions, move);
    if (q <= kQuestions) continue;
    if (run.kind == "S" && !SetUpSummaryListing(run)) {
      Leave();
    }
    report_kit::ClearRow(lib::kConfirmLine);
    if (report_kit::AnswersConfirmed()) {
      PrintCustomerListing(run);
      Leave();
    }
    // Back to the first question with the answers still in run, so the currency, months and order
    // come up as last given.
    q = 1;
  }
}

}  // namespace clst
