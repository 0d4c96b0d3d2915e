// YRFG's start-up, question screen and leaving (see yrfg.h for the run).
#include "sales/yrfg/yrfg.h"

#include <algorithm>
#include <cstdlib>

#include "customers/customer_file.h"
#include "lib/common.h"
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

namespace yrfg {

namespace {

constexpr int kQuestions = 8;
// Question q has its text at index 2 * q - 2, with an empty entry after each question but the
// last, so question 8 is at index 14. ShowAsked and AnswerColumn use the same index, and YrfgMain
// passes the entry count 15 to the screen; a new question changes these together with kQuestions.
const std::vector<std::string> kLabels = {
    "Please specify customer to start",           "", "Please specify customer to stop",        "",
    "Please specify territory to be printed",     "", "Please specify type to be printed",      "",
    "Please specify term to be printed",          "", "Please specify salesrep to be printed",  "",
    "Please specify currency code to be printed", "", "Please specify which year to be printed"};
constexpr int16_t kPickRow = 20;

struct Screen : report_kit::ScreenOf<Run> {
  using ScreenOf::ScreenOf;
  // Filled by ReadTables before the first question; Ask hands them to AskFromTable as questions 4,
  // 5 and 6.
  std::vector<std::string> types, terms, salesreps;
};

// Question 1 is on row 3 and question 8 on row 17, so the answers stay above the pick row 20.
int16_t RowOf(int q) { return static_cast<int16_t>(2 * q + 1); }

void ShowAt(int16_t row, const std::string& text, int width) {
  report_kit::ShowInFrame(row, text, width);
}

// The stored label has no question mark; it is added here when the question is asked, and Echo
// later writes the answer on the same row.
void ShowAsked(int q) { ShowAt(RowOf(q), kLabels[static_cast<size_t>(2 * q - 2)] + "?", 74); }
void Echo(int q, const std::string& text) { report_kit::Confirm(RowOf(q), text); }
using report_kit::Hint;
using report_kit::IsLeave;
// Row 20 lies inside the question frame: written in place, so the frame's right edge stays.
void PrintInFrame(int16_t column, const std::string& text) {
  auto& console = platform::TheConsole();
  console.Locate(kPickRow, column);
  console.Print(text);
}
// Writes inner + 2 columns, the brackets included. The matching Unframe must be given that full
// width or the right bracket stays on the screen: 30 here goes with 32 there, 12 with 14, 25 with
// 27.
void Frame(int16_t column, int inner) {
  PrintInFrame(column, "[" + std::string(static_cast<size_t>(inner), ' ') + "]");
}
void Unframe(int16_t column, int width) {
  PrintInFrame(column, std::string(static_cast<size_t>(width), ' '));
}

int16_t AnswerColumn(const Screen& s, int q) {
  return report_kit::AnswerColumn(s.answer_columns, static_cast<size_t>(2 * q - 2));
}

std::string Field(int16_t row, int16_t column, int16_t length, std::string& value) {
  return report_kit::Field(row, column, length, true, false, value);
}

// A record number outside kFirstCustomerRecord to on_file + 1 gives a default record instead of a
// read, so callers must test what they get back: both compare its code with the one they looked
// for.
customers::CustomerRecord ReadAt(Run& run, int record) {
  const int on_file = customers::CustomerRecordsOnFile(run.customers);
  if (record < customers::kFirstCustomerRecord || record > on_file + 1) return {};
  return platform::Recover([&] { return customers::ReadCustomer(run.customers, record, on_file); });
}

// The first (up) or last (down, not below floor) bill-to in code order; none: "".
std::string EndBillTo(Run& run, bool up, const std::string& floor, customers::CustomerRecord& c) {
  const lib::CodeField field = run.CodeField(kProgramCode);
  // The walk goes upwards from the first key for the start question and downwards from the last
  // key for the stop question.
  lib::WalkPositions at = up ? lib::StartAtFirst(field) : lib::StartAtLast(field);
  for (;;) {
    const lib::NextKey key = lib::WalkStep(field, up, at);
    // A key that comes from neither the main index nor the list marks the end of the walk.
    if (!key.from_main && !key.from_list) return "";
    const std::string code = customers::PadCustomerCode(key.key);
    // Going down, codes only get smaller, so the first one below floor ends the search. With floor
    // "BETA  " the walk may still return BETA itself but gives up at "ACME  ". Going up, floor is
    // not looked at.
    if (!up && code < floor) return "";
    c = ReadAt(run, key.record_number);
    // A bill-to is a customer whose bill-to code is its own code; a ship-to names another customer
    // there and is passed over. On success c holds the record found, which AskCustomer needs for
    // its echo.
    if (c.BillToCode() == code) return code;
  }
}

// Handles question 1 (start) and question 2 (stop). The loop repeats until a usable customer or a
// leave key is given, and the returned exit key tells the question loop how the field was left.
// The stop answer is checked against start_code, so question 1 must have been answered first.
std::string AskCustomer(Screen& s, int q) {
  Selection& sel = s.run.selection;
  const bool first = q == 1;
  for (;;) {
    ShowAsked(q);
    Hint(std::string("Clear any entry, press <enter> for ") +
         (first ? "first ship to." : "last bill to."));
    Frame(25, 30);
    const lib::CodeField field = s.run.CodeField(kProgramCode, kPickRow, 26, 33);
    lib::CodeChoice choice;
    // A typed start is offered again as the stop, which makes a one-customer report quick to ask
    // for. A start found from an empty entry is not offered, so pressing enter there still means
    // the last bill-to.
    if (!first && sel.start_typed) choice.code = lib::TrimRight(sel.start_code);
    lib::PickRecord(field, choice);
    // The frame is removed before the leave test, so it is gone on each way out of the field and
    // also before a repeat draws it again.
    Unframe(25, 32);
    if (IsLeave(choice.exit_key)) return choice.exit_key;
    std::string code = customers::PadCustomerCode(choice.code);
    customers::CustomerRecord c;
    const bool typed = !lib::TrimRight(code).empty();
    if (!typed) {
      // An empty entry is replaced by a real code: the lowest bill-to for the start, or the
      // highest one not below start_code for the stop. The report can then compare with both
      // limits without a special case for blank.
      code = EndBillTo(s.run, first, first ? std::string() : sel.start_code, c);
      if (code.empty()) {
        platform::TheConsole().Bell();
        lib::PressSpaceMessage("There is no bill to customer on file.", lib::kPromptLine,
                               lib::Common().ColourMessage);
        continue;
      }
    } else {
      c = ReadAt(s.run, choice.record_number);
      // The record must be live and must carry the very code that was entered, and a stop may not
      // sort before the start. Codes are compared as padded text, so "ACME  " as stop is refused
      // after a start of "BETA  ".
      if (c.IsDeleted() || c.CustomerCode() != code ||
          (!first && sel.start_code > c.CustomerCode())) {
        platform::TheConsole().Bell();
        continue;
      }
    }
    if (first) {
      sel.start_code = code;
      // Set on each answer, so going back and clearing the start also stops it from being offered
      // as the stop.
      sel.start_typed = typed;
    } else {
      sel.stop_code = code;
    }
    Echo(q, (first ? "Start with customer '" : "Stop with customer '") +
                lib::TrimRight(c.BillToCode()) + "'.");
    return choice.exit_key;
  }
}

std::string AskTerritory(Screen& s) {
  return report_kit::AskCodeOrAll(RowOf(3), AnswerColumn(s, 3), s.run.selection.territory, kAll,
                                  "territory", "territories", [&] {
                                    ShowAsked(3);
                                    Hint(std::string("Clear any entry, press <enter> ") +
                                         "for all territories.");
                                  });
}

// A pick-list question; a table of one row is taken without asking.
std::string AskFromTable(Screen& /*s*/, int q, std::vector<std::string>& table, int16_t key_width,
                         int16_t frame_column, int inner, int blank_width, std::string& answer,
                         const std::string& what, const std::string& last_key) {
  // For types, with the frame at column 34 and a key width of 2, the two columns passed are 35 and
  // 38: the first just inside the bracket, the second after the key and one blank. The answer kAll
  // is passed as an empty entry, since empty is how the user asks for all.
  const report_kit::Picked p = report_kit::PickFromTable(
      table, key_width,
      {kPickRow, static_cast<int16_t>(frame_column + 1),
       static_cast<int16_t>(frame_column + 2 + key_width), /*clear_row=*/false},
      answer == kAll ? "" : lib::TrimRight(answer), kProgramCode, last_key, [&] {
        ShowAsked(q);
        Hint(std::string("Clear any entry, press <enter> ") + "for all " + what + "s.");
        Frame(frame_column, inner);
      });
  // When the question was skipped no frame was drawn, so there is nothing to blank.
  if (p.asked) Unframe(frame_column, blank_width);
  // Tested before TakePicked, so a leave key keeps the earlier answer.
  if (IsLeave(p.key)) return p.key;
  report_kit::TakePicked(p, RowOf(q), key_width, answer, what);
  return p.key;
}

std::string AskCurrency(Screen& s) {
  return report_kit::AskCurrency(RowOf(7), AnswerColumn(s, 7), s.run.selection.currency, [&] { ShowAsked(7); });
}

// Besides taking the letter, this opens the sales history of that year and leaves it open in
// run.history for PrintAnnualFigures. The selection is changed after the file has proved usable,
// so a refused year is never stored.
std::string AskFiscalYear(Screen& s) {
  Run& run = s.run;
  Selection& sel = run.selection;
  // Years are numbered 1 to 3 but stored from index 0. A year without a valid code gives two
  // blanks.
  auto code_of = [&](int y) {
    return run.years[static_cast<size_t>(y - 1)].CheckedYearCode().value_or("  ");
  };
  for (;;) {
    ShowAsked(8);
    Hint("Enter 'L'ast year (" + lib::YearOfCode(code_of(1)) + "), 'C'urrent year (" +
         lib::YearOfCode(code_of(2)) + "), or 'N'ext year (" + lib::YearOfCode(code_of(3)) + ").");
    // The field starts with the letter of the stored year, for example "C" for 2, and is empty
    // while year is still 0.
    std::string value = sel.year == 1 ? "L" : sel.year == 2 ? "C" : sel.year == 3 ? "N" : "";
    const std::string key = Field(RowOf(8), AnswerColumn(s, 8), 1, value);
    if (IsLeave(key)) return key;
    // Anything else, an empty field included, becomes 0 and is asked again.
    const int y = value == "L" ? 1 : value == "C" ? 2 : value == "N" ? 3 : 0;
    if (y == 0) {
      platform::TheConsole().Bell();
      continue;
    }
    // An earlier round of the questions or a refused year may have left a history file open, so it
    // is closed before the next one is opened.
    run.history.Close();
    const bool opened = posting::OpenSalesHistory(run.history, run.years, y);
    // A file that opens but holds no records is refused like one that does not open.
    if (!opened || run.history.RecordCount() == 0) {
      platform::TheConsole().Bell();
      lib::ClearLine(lib::kPromptLine);
      lib::PressSpaceMessage("There is no posting to " + lib::YearOfCode(code_of(y)) + ".",
                             lib::kPromptLine, lib::Common().ColourMessage);
      continue;
    }
    sel.year = y;
    sel.year_code = code_of(y);
    const char* which = y == 1 ? "last year's" : y == 2 ? "this year's" : "next year's";
    Echo(8, std::string("Print report with ") + which + " (" + lib::YearOfCode(sel.year_code) +
                ") figures.");
    return key;
  }
}

// The numbers for the table questions are key width, frame column, inner width and blanking width;
// the last is the inner width plus the two brackets. Question 8 is reached through default.
std::string Ask(Screen& s, int q, const std::string& last_key) {
  Selection& sel = s.run.selection;
  switch (q) {
    case 1:
    case 2:
      return AskCustomer(s, q);
    case 3:
      return AskTerritory(s);
    case 4:
      return AskFromTable(s, 4, s.types, 2, 34, 12, 14, sel.type, "type", last_key);
    case 5:
      return AskFromTable(s, 5, s.terms, 2, 34, 12, 14, sel.terms, "term", last_key);
    case 6:
      return AskFromTable(s, 6, s.salesreps, 3, 27, 25, 27, sel.salesrep, "salesrep", last_key);
    case 7:
      return AskCurrency(s);
    default:
      return AskFiscalYear(s);
  }
}

// True sends YrfgMain on to print; false makes it leave without a report.
bool AskQuestions(Screen& s) {
  return report_kit::AskQuestions({[&](int q, const std::string& key) { return Ask(s, q, key); },
                                   [] { return kQuestions; }, nullptr,
                                   /*clear_before_confirm=*/true});
}

void ReadTables(Screen& s) {
  const report_kit::CodeTables tables = report_kit::LoadCodeTables();
  // Must come before the pick lists are built: an empty table ends the run here with the hand-over
  // to TTRP.
  report_kit::RequireCodeTables(tables);
  s.terms = report_kit::TermsPickList(tables.terms);
  s.types = report_kit::TypePickList(tables.types);
  s.salesreps = report_kit::SalesrepPickList(tables.salesreps);
  const lib::ParameterFile params = lib::LoadParameterFile();
  lib::LoadDivisionCount(params, lib::Common());
  // Question 8 takes its year codes from these records and the report its period ends.
  s.run.years = params.years;
}

// The sales history is not opened here, because which file is needed is known only after question
// 8.
void OpenFiles(Run& run) {
  run.Open();
  lib::TheReportChannel().OpenOnPort();
}

// Does not return, so YrfgMain can call it in the middle of its flow without a return after it.
[[noreturn]] void Leave() {
  lib::ClearLine(lib::kPromptLine);
  report_kit::LeaveReport();
}

}  // namespace

// The order matters: the tables come before the files, customer_count is tested once the files are
// open, and the question screen is drawn with answer_columns before a question uses them to place
// its field.
void YrfgMain() {
  lib::CommonBlock& b = lib::Common();
  report_kit::StartReportRun();
  Run run;
  Screen s(run);
  ReadTables(s);
  OpenFiles(run);
  lib::DrawQuestionScreen("Annual Sales Figures", 15, kLabels, s.answer_columns);
  if (run.customer_count == 0) {
    lib::PressSpaceMessage("The customer file is empty.", lib::kPromptLine, b.ColourMessage);
    Leave();
  }
  // Both outcomes end in Leave; printing merely comes before it.
  if (AskQuestions(s)) PrintAnnualFigures(run);
  Leave();
}

}  // namespace yrfg
