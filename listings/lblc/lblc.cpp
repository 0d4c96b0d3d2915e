// LBLC: start-up, the fifteen questions, the key collection, the label rows and the leaving
// (see lblc.h).
#include "listings/lblc/lblc.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lib/common.h"
#include "lib/record_view.h"
#include "lib/spframe.h"
#include "lib/sphelp.h"
#include "lib/spmessage.h"
#include "lib/spprint.h"
#include "lib/spready.h"
#include "lib/spwindow.h"
#include "listings/customer_selection.h"
#include "listings/label_layout.h"
#include "report_kit/question_screen.h"
#include "report_kit/screen_fields.h"
#include "report_kit/report_run.h"
#include "listings/sort_runs.h"
#include "platform/console.h"
#include "posting/ledger_file.h"

namespace lblc {

using customers::CustomerRecord;
using namespace report_kit::field_names;

namespace {

// The loop in LblcMain takes a question number above this as the end of the questions.
constexpr int kQuestions = 15;
// A sort key is the postal code and the customer code, 20 characters together, then the record
// number in two bytes. CollectLabelKeys builds it and MergeSortedRuns cuts it with substr(20, 2),
// so a new width has to be carried into both.
constexpr int kKeyLength = 22;
// The two record-number bytes stay out of the comparison; they serve to find the customer again
// after the merge.
constexpr int kSortLength = 20;

// Entry i is drawn on screen row i + 3, and an empty entry leaves a gap between groups of
// questions. kRowOf and the replacement of entry 17 in LblcMain both depend on these positions.
const std::vector<std::string> kLabels = {
    "Please specify label width",
    "Please specify label length",
    "Please specify number of labels across (1-4)",
    "Number of lines to skip before printing first label",
    "",
    "Print customers with 'O'utstanding balance, 'N'o balance, 'B'oth",
    "Please specify if only bill to codes to be printed",
    "Please specify ship to code to start",
    "Please specify ship to code to stop",
    "",
    "Do you wish to print customer codes",
    "Do you wish to print attention fields",
    "",
    "Please specify type to be printed",
    "Please specify term to be printed",
    "Please specify salesrep to be printed",
    "Please specify territory to be printed",
    "Sort by 'S'hip to codes, or 'P'ostal codes",
};
constexpr std::string_view kUsSortLabel = "Sort by 'S'hip to codes, or 'Z'ip codes";
// Screen row of each question, counted from 1, so slot 0 is unused. Rows 7, 12 and 15 are left out
// because they hold the empty labels: question 5 is on row 8, and its text is kLabels[8 - 3].
constexpr std::array<int, kQuestions + 1> kRowOf = {0,  3,  4,  5,  6,  8,  9,  10,
                                                    11, 13, 14, 16, 17, 18, 19, 20};

// State of one program run, owned by LblcMain and passed by reference. The answers double as the
// defaults shown when a question is asked again.
struct Run {
  listings::CustomerFiles files;
  lib::DataFile ledger;
  std::vector<std::string> labels = kLabels;
  std::vector<int16_t> answer_columns;
  std::vector<std::string> terms, types, salesreps;
  std::string stamp;
  // Stays null in ship-to order, where no keys are collected, so it is tested before the run files
  // are removed.
  std::unique_ptr<listings::SortRuns> sort;

  // The answers.
  std::string width = "3.5";
  std::string length = "1.5";
  // Follows from the default length: 1.5 x 6 = 9. EnterLabelLength sets the two together.
  int lines_per_label = 9;
  int across = 1;
  // The default width gives 1, 36, 71 and 106. All four are worked out whatever the number across.
  std::array<int, 4> columns = listings::LabelColumns(3.5);
  std::string skip = "0";
  std::string balance = "B";
  bool bill_to_only = false;
  std::string first = "      ", last = "      ";
  bool print_codes = true, print_attention = true;
  listings::CustomerFilter filter;
  std::string order = "S";

  // Set by an escape while keys are collected or labels are printed.
  bool cancelled = false;

  // The row of labels being filled.
  int position = 0;
  // Holds the text lines of each label placed so far. Its size and position rise together in
  // PlaceLabel and are reset together by PrintLabelRow.
  std::vector<std::vector<std::string>> buffer;
  int rows_printed = 0;
  // Rows 1 and 2 as printed, kept so that the alignment question can print them again.
  std::array<std::vector<std::string>, 2> saved;
};

// DrawQuestionScreen fills answer_columns by label line, not by question, hence the detour through
// kRowOf. Column 60 is used where there is no entry.
int AnswerColumn(const Run& run, int question) {
  const size_t label = static_cast<size_t>(kRowOf[static_cast<size_t>(question)] - 3);
  return run.answer_columns.size() > label ? run.answer_columns[label] : 60;
}

void ShowLabel(const Run& run, int question) {
  const int row = kRowOf[static_cast<size_t>(question)];
  Echo(row, run.labels[static_cast<size_t>(row - 3)] + "?");
}

// Asks until the width is at least 3.5 or a leave key ends the entry. The typed text is a copy, so
// after a refused 3 the field shows the last accepted width again.
std::string AskLabelWidth(Run& run) {
  for (;;) {
    ShowLabel(run, 1);
    Hint("Enter label width 3.5 (inches) or greater.");
    std::string typed = run.width;
    const std::string key = InputText({3, AnswerColumn(run, 1), 4, true, true, false, 4}, typed);
    report_kit::ClearRow(lib::kPromptLine);
    if (report_kit::IsLeaveKey(key)) return key;
    if (report_kit::TypedValue(typed) < 3.5) {
      report_kit::Beep();
      continue;
    }
    run.width = Trim(typed);
    // The columns depend on the width and must change with it: 4 inches gives 1, 41, 81 and 121.
    run.columns = listings::LabelColumns(report_kit::TypedValue(run.width));
    Echo(3, "Use label width of " + run.width + " inches.");
    return key;
  }
}

// The check and the retry are in EnterLabelLength, which also sets lines_per_label; what remains
// here is the echo, with the singular for a length of 1.
std::string AskLabelLength(Run& run) {
  const std::string key =
      listings::EnterLabelLength({4, AnswerColumn(run, 2), 4, true, true, false, 4}, run.length,
                                 run.lines_per_label, [&] { ShowLabel(run, 2); });
  if (report_kit::IsLeaveKey(key)) return key;
  const bool one = report_kit::TypedValue(run.length) == 1;
  Echo(4, "Use label length of " + run.length + (one ? " inch." : " inches."));
  return key;
}

std::string AskLabelsAcross(Run& run) {
  ShowLabel(run, 3);
  Hint("Enter 1-4 labels across.");
  std::string typed = std::to_string(run.across);
  const std::string key = InputText({5, AnswerColumn(run, 3), 1, true, false, false, 1}, typed);
  report_kit::ClearRow(lib::kPromptLine);
  if (report_kit::IsLeaveKey(key)) return key;
  static const std::array<std::string, 4> kTexts = {"One label across.", "Two labels across.",
                                                    "Three labels across.", "Four labels across."};
  // Anything but 2, 3 or 4 becomes 1 without a beep, so across stays within 1 to 4 and across - 1
  // is a valid index into kTexts.
  run.across = typed == "2" ? 2 : typed == "3" ? 3 : typed == "4" ? 4 : 1;
  run.columns = listings::LabelColumns(report_kit::TypedValue(run.width));
  Echo(5, kTexts[static_cast<size_t>(run.across - 1)]);
  return key;
}

std::string AskSkipLines(Run& run) {
  ShowLabel(run, 4);
  Hint("Enter '0' if the first label is already line up.");
  std::string typed = run.skip;
  const std::string key = InputText({6, AnswerColumn(run, 4), 2, true, true, false, 2}, typed);
  report_kit::ClearRow(lib::kPromptLine);
  if (report_kit::IsLeaveKey(key)) return key;
  const double n = report_kit::TypedValue(typed);
  // Negative entries become 0 and fractions are cut off, which leaves a whole number that
  // std::stol can read when printing starts.
  run.skip = std::to_string(n < 0 ? 0 : static_cast<long>(n));
  Echo(6, run.skip == "0" ? "First label is already lined up, no line will be skipped."
                          : "Skip " + Trim(typed) + " lines before printing first label.");
  return key;
}

// Accepts exactly O, N or B and beeps at anything else. O and N judge the balance as of the
// accounting date, so the echoed sentence names that date.
std::string AskBalanceFilter(Run& run) {
  for (;;) {
    ShowLabel(run, 5);
    std::string typed = run.balance;
    const std::string key = InputText({8, AnswerColumn(run, 5), 1, true, false, false, 1}, typed);
    if (report_kit::IsLeaveKey(key)) return key;
    const std::string date = lib::DottedDate(lib::Common().AccountingDate);
    if (typed == "O") {
      Echo(8, "Print only customers with outstanding balnces as of " + date + ".");
    } else if (typed == "N") {
      Echo(8, "Print only customers with no outstanding balnces as of " + date + ".");
    } else if (typed == "B") {
      Echo(8, "Print all customers.");
    } else {
      report_kit::Beep();
      continue;
    }
    run.balance = typed;
    return key;
  }
}

std::string AskBillToOnly(Run& run) {
  // With a balance filter the answer is fixed: no key is read, and KeyDown is returned in place of
  // one. The flag stays true if the balance later goes back to B, and then shows as a default of
  // Y.
  if (run.balance != "B") {
    run.bill_to_only = true;
    Echo(9, "Print bill to customers only.");
    return lib::Common().KeyDown;
  }
  ShowLabel(run, 6);
  Hint("Enter 'Y' for Yes, 'N' for No.");
  std::string typed = run.bill_to_only ? "Y" : "N";
  const std::string key = InputText({9, AnswerColumn(run, 6), 1, true, false, true, 1}, typed);
  report_kit::ClearRow(lib::kPromptLine);
  if (report_kit::IsLeaveKey(key)) return key;
  run.bill_to_only = typed == "Y";
  Echo(9, run.bill_to_only ? "Print bill to customers only."
                           : "Print both bill to and ship to customers.");
  return key;
}

void NotBillTo() { report_kit::Refuse("This is not a bill to customer."); }

// A blank entry leaves the start of the range to ClearedRangeEnd; a typed one must name a customer
// that exists and is not deleted. The code stored comes from the record, not from the typed text.
std::string AskFirstShipTo(Run& run) {
  for (;;) {
    ShowLabel(run, 7);
    listings::CodeAnswer answer;
    const std::string key =
        listings::AskCodeOnRow23(run.files, "first ship to.", run.first, answer);
    if (report_kit::IsLeaveKey(key)) return key;
    if (Trim(answer.code).empty()) {
      run.first = listings::ClearedRangeEnd(run.files, true, run.first);
    } else {
      // The test for a missing record has to come first, since the record is read right after it.
      if (!answer.record || answer.record->IsDeleted()) {
        report_kit::Beep();
        continue;
      }
      if (run.bill_to_only && !answer.record->IsBillTo()) {
        NotBillTo();
        continue;
      }
      run.first = answer.record->CustomerCode();
    }
    Echo(10, "Start with ship to '" + Trim(run.first) + "'.");
    return key;
  }
}

std::string AskLastShipTo(Run& run) {
  for (;;) {
    ShowLabel(run, 8);
    listings::CodeAnswer answer;
    const std::string key = listings::AskCodeOnRow23(run.files, "last ship to.", run.last, answer);
    if (report_kit::IsLeaveKey(key)) return key;
    if (Trim(answer.code).empty()) {
      // The start of the range is passed here, not the previous end.
      run.last = listings::ClearedRangeEnd(run.files, false, run.first);
    } else {
      if (!answer.record || answer.record->IsDeleted()) {
        report_kit::Beep();
        continue;
      }
      const CustomerRecord& c = *answer.record;
      if (run.bill_to_only && (!c.IsBillTo() || c.BillToCode() < run.first)) {
        NotBillTo();
        continue;
      }
      // An end below the start is asked again without a beep: with a start of BETA, ACME is turned
      // down. An end equal to the start is accepted.
      if (c.CustomerCode() < run.first) continue;
      run.last = c.CustomerCode();
    }
    Echo(11, "Stop with ship to '" + Trim(run.last) + "'.");
    return key;
  }
}

// Shared by questions 9 and 10. flag refers to a member of run, so the answer is stored directly;
// a leave key leaves it untouched.
std::string AskYesNoQuestion(Run& run, int question, bool& flag, const std::string& yes,
                             const std::string& no) {
  const int row = kRowOf[static_cast<size_t>(question)];
  ShowLabel(run, question);
  std::string typed = flag ? "Y" : "N";
  const std::string key =
      InputText({row, AnswerColumn(run, question), 1, true, false, true, 1}, typed);
  if (report_kit::IsLeaveKey(key)) return key;
  flag = typed == "Y";
  Echo(row, flag ? yes : no);
  return key;
}

// S is open to every country, P needs country code B or C, and Z needs U. Later code tests only
// whether the order is S, so P and Z lead to the same postal sort.
std::string AskSortOrder(Run& run) {
  const std::string& country = lib::Common().CountryCode;
  for (;;) {
    ShowLabel(run, 15);
    std::string typed = run.order;
    const std::string key = InputText({20, AnswerColumn(run, 15), 1, true, false, false, 1}, typed);
    if (report_kit::IsLeaveKey(key)) return key;
    if (typed == "S") {
      Echo(20, "Sort labels by ship to codes.");
    } else if (typed == "P" && (country == "B" || country == "C")) {
      Echo(20, "Sort labels by postal codes.");
    } else if (typed == "Z" && country == "U") {
      Echo(20, "Sort labels by zip codes.");
    } else {
      report_kit::Beep();
      continue;
    }
    run.order = typed;
    return key;
  }
}

// Returns the key that ended question q, from which LblcMain finds the next question. Rows 16 to
// 19, given directly to questions 11 to 14, must agree with kRowOf.
std::string AskQuestion(Run& run, int q) {
  switch (q) {
    case 1:
      return AskLabelWidth(run);
    case 2:
      return AskLabelLength(run);
    case 3:
      return AskLabelsAcross(run);
    case 4:
      return AskSkipLines(run);
    case 5:
      return AskBalanceFilter(run);
    case 6:
      return AskBillToOnly(run);
    case 7:
      return AskFirstShipTo(run);
    case 8:
      return AskLastShipTo(run);
    case 9:
      return AskYesNoQuestion(run, 9, run.print_codes, "Print customer codes.",
                              "Do not print customer codes.");
    case 10:
      return AskYesNoQuestion(run, 10, run.print_attention, "Print attention fields.",
                              "Do not print attention fields.");
    case 11:
      ShowLabel(run, 11);
      return listings::AskTableEntry({listings::TableKind::kType, 16, "for all types.",
                                      "Print report for all types.", "Print report for type '"},
                                     run.types, run.filter.type);
    case 12:
      ShowLabel(run, 12);
      return listings::AskTableEntry({listings::TableKind::kTerms, 17, "for all terms.",
                                      "Print report for all terms.", "Print report for term '"},
                                     run.terms, run.filter.terms);
    case 13:
      ShowLabel(run, 13);
      return listings::AskTableEntry(
          {listings::TableKind::kSalesrep, 18, "for all salesrep.",
           "Print report for all salesreps.", "Print report for salesrep '"},
          run.salesreps, run.filter.salesrep);
    case 14:
      ShowLabel(run, 14);
      return listings::AskTerritoryPattern(19, AnswerColumn(run, 14), run.filter.territory);
    default:
      return AskSortOrder(run);
  }
}

// The customer selection, the same in both orders.
bool Selected(Run& run, const CustomerRecord& c) {
  // The range is tested on the bill-to code, so a ship-to customer goes with the customer it is
  // billed to: in a range from ACME to ACME, ACME01 passes this test because its bill-to code is
  // ACME.
  const std::string bill = c.BillToCode();
  if (c.IsDeleted() || bill < run.first || bill > run.last) return false;
  if (bill == customers::kCashCustomerCode || bill == customers::kHouseCustomerCode) return false;
  if (run.bill_to_only && c.CustomerCode() != bill) return false;
  if (!listings::FilterCustomer(run.filter, c)) return false;
  // Comes last because it needs the ledger, which is spared for customers already ruled out. A
  // balance of 0 or a credit such as -20 counts as not outstanding.
  if (run.balance != "B") {
    const double balance = listings::CustomerBalance(run.ledger, c, lib::Common().AccountingDate);
    if (run.balance == "O" && !(balance > 0)) return false;
    if (run.balance == "N" && balance > 0) return false;
  }
  return true;
}

// First pass of the postal order: stores a key for each selected customer instead of printing, and
// MergeSortedRuns later reads the customers back in key order. An escape sets cancelled without a
// cancel line, since no print job is open yet.
void CollectLabelKeys(Run& run) {
  run.sort = std::make_unique<listings::SortRuns>(kKeyLength, kSortLength, run.stamp);
  PrintAt(21, 18, "Reading Record [     ] Customer [      ]");
  Hint("Press <esc> to cancel printing.");
  int count = 0;
  const lib::FilePass pass = run.files.Pass();
  listings::CodeRangeWalk walk(run.files, run.first, run.last);
  while (auto step = walk.Next()) {
    if (lib::ReportCancelRequested()) {
      run.cancelled = true;
      break;
    }
    auto c = run.files.Read(step->record_number);
    if (!c || !Selected(run, *c)) continue;
    // The record number is written as raw bytes through RecordView and read back the same way in
    // MergeSortedRuns.
    lib::RecordView number(std::string(2, '\0'));
    number.SetInt16(1, static_cast<int16_t>(step->record_number));
    // The order of the parts matters: the postal code decides first, and the customer code orders
    // customers who share one.
    run.sort->Add(c->PostalCode() + c->CustomerCode() + number.bytes());
    ++count;
    // Column 34 is the first place inside the brackets, 18 plus the 16 characters before it. The
    // count is of selected customers, not of records read.
    PrintAt(21, 34, lib::PadLeft(std::to_string(count), 5));
    PrintAt(21, 51, c->CustomerCode());
  }
  run.sort->Finish();
  report_kit::ClearRow(21);
  report_kit::ClearRow(lib::kPromptLine);
}

void PrintLines(const std::vector<std::string>& lines) {
  lib::PrintOutput& out = lib::PrintDestination();
  for (const std::string& line : lines) out.PrintLine(line);
}

// Adds blank lines up to the label height, so that the next row starts on the next label: 6 lines
// printed at a height of 9 need 3 more. A row already at that height gets none.
void Fill(int printed, int height) {
  lib::PrintOutput& out = lib::PrintDestination();
  for (int i = printed; i < height; ++i) out.PrintLine();
}

// Prints the row in the buffer, with the alignment question after the second row.
void PrintLabelRow(Run& run) {
  const std::vector<std::string> lines = listings::LabelRowLines(run.buffer, run.columns);
  PrintLines(lines);
  ++run.rows_printed;
  // The count has just been raised, so rows 1 and 2 go to slots 0 and 1.
  if (run.rows_printed <= 2) run.saved[static_cast<size_t>(run.rows_printed - 1)] = lines;
  int printed = static_cast<int>(lines.size());
  // Asked once, when the count reaches 2, because printing the pair again does not raise it. The
  // second row is not yet filled to the label height here, so an answer other than Y first
  // completes it, then prints both saved rows. The last one is again left open for the Fill after
  // the loop.
  if (run.rows_printed == 2) {
    for (;;) {
      int16_t column = 0;
      std::string answer;
      lib::AskYesNo("Are the labels correct", lib::kConfirmLine, column, 0, answer, 0);
      if (answer == "Y") break;
      Fill(printed, run.lines_per_label);
      PrintLines(run.saved[0]);
      Fill(static_cast<int>(run.saved[0].size()), run.lines_per_label);
      PrintLines(run.saved[1]);
      printed = static_cast<int>(run.saved[1].size());
    }
    report_kit::ClearRow(lib::kConfirmLine);
  }
  Fill(printed, run.lines_per_label);
  run.buffer.clear();
  run.position = 0;
}

// A full row is printed when the next label arrives, not when its last place is taken. The final
// row, full or not, therefore waits in the buffer for PrintAddressLabels, and a cancel can still
// drop it.
void PlaceLabel(Run& run, const CustomerRecord& c) {
  if (run.position >= run.across) PrintLabelRow(run);
  ++run.position;
  PrintAt(21, 47, c.CustomerCode());
  run.buffer.push_back(listings::AddressLabelLines(c, run.print_codes, run.print_attention));
}

// Setting cancelled keeps PrintAddressLabels from printing the row still in the buffer.
void CancelLabels(Run& run) {
  lib::PrintDestination().PrintLine("- Label Printing Cancelled -");
  run.cancelled = true;
}

void MergeSortedRuns(Run& run) {
  // The customers passed Selected when their keys were collected, so no filter is applied again.
  // Returning false stops the merge after a cancel.
  run.sort->Merge([&](const std::string& key) {
    const int record = lib::RecordView(key.substr(20, 2)).Int16(1);
    if (auto c = run.files.Read(record)) PlaceLabel(run, *c);
    if (lib::ReportCancelRequested()) {
      CancelLabels(run);
      return false;
    }
    return true;
  });
}

// Ship-to order needs no sort, as the walk itself gives the order. Escape is polled before each
// read, so it also works through a long stretch of unselected customers, and again after each
// label. Both exits return at once, which keeps the cancel line to one.
void WalkIndexForLabels(Run& run) {
  const lib::FilePass pass = run.files.Pass();
  listings::CodeRangeWalk walk(run.files, run.first, run.last);
  while (auto step = walk.Next()) {
    if (lib::ReportCancelRequested()) {
      CancelLabels(run);
      return;
    }
    auto c = run.files.Read(step->record_number);
    if (!c || !Selected(run, *c)) continue;
    PlaceLabel(run, *c);
    if (lib::ReportCancelRequested()) {
      CancelLabels(run);
      return;
    }
  }
}

void PrintAddressLabels(Run& run) {
  // ReturnKey becomes STICKERS only on leaving: a printer dialog cancelled hands over with it
  // unchanged.
  lib::CommonBlock& b = lib::Common();
  // This call with -1 and the later one with 0 enclose all the output of the job.
  lib::SpoolPrintJob(1, b.SpoolMode, -1);
  // A report cancelled in the printer dialog leaves from there: the runs go with it.
  lib::SetPrinterReadyHandOver([&run](const std::string& program) {
    if (run.sort) run.sort->Remove();
    const std::string& suffix = lib::Common().NameSuffix;
    // HandOver is given the name without its suffix, so program must be at least as long as the
    // suffix.
    lib::HandOver(program.substr(0, program.size() - suffix.size()), "", lib::ReturnKeyRule::kKeep);
  });
  int16_t mode = 1, change = -1, spare = -1, row = 21;
  lib::PrinterReady(mode, change, spare, row);
  // The callback refers to run and is meant for the dialog alone, so it is taken out as soon as
  // PrinterReady returns.
  lib::SetPrinterReadyHandOver(nullptr);
  report_kit::NoteReportDestination();
  PrintAt(21, 28, "Printing customer [      ]");
  Hint("Press <esc> to cancel printing.");
  lib::PrintOutput& out = lib::PrintDestination();
  for (long i = 0; i < std::stol(run.skip); ++i) out.PrintLine();
  run.buffer.clear();
  run.position = 0;
  if (run.order == "S") {
    WalkIndexForLabels(run);
  } else {
    MergeSortedRuns(run);
  }
  // Prints the last row, which PlaceLabel leaves waiting. The buffer is empty here when no
  // customer was selected.
  if (!run.cancelled && !run.buffer.empty()) PrintLabelRow(run);
  lib::SpoolPrintJob(1, b.SpoolMode, 0);
  PrintAt(lib::kPromptLine, 1, std::string(24, ' '));
}

[[noreturn]] void Leave(Run& run) {
  // The run files have to go first, because LeaveWithStickers does not return.
  if (run.sort) run.sort->Remove();
  report_kit::LeaveWithStickers();
}

}  // namespace

void LblcMain() {
  report_kit::StartReportRun();
  Run run;
  // Entry 17 is the sort question on row 20. It is replaced before the screen is drawn, so that
  // DrawQuestionScreen and ShowLabel show the same text.
  if (lib::Common().CountryCode == "U") run.labels[17] = std::string(kUsSortLabel);
  run.stamp = listings::SortRunStamp();
  const report_kit::CodeTables tables = report_kit::LoadCodeTables();
  report_kit::RequireCodeTables(tables, {.salesrep_header = true});
  run.terms = listings::TermsPickList(tables.terms);
  run.types = listings::TypePickList(tables.types);
  run.salesreps = listings::SalesrepPickList(tables.salesreps);
  run.files.Open();
  posting::OpenLedgerFile(run.ledger);
  lib::TheReportChannel().OpenOnPort();
  lib::DrawQuestionScreen("Address Labels", static_cast<int16_t>(run.labels.size()), run.labels,
                          run.answer_columns);
  if (run.files.customer_count <= 0) {
    lib::PressSpaceMessage("The customer file is empty.", lib::kPromptLine,
                           lib::Common().ColourMessage);
    Leave(run);
  }
  int q = 1;
  for (;;) {
    const std::string key = AskQuestion(run, q);
    const report_kit::Move move = report_kit::MoveOfKey(key);
    if (move == report_kit::Move::kLeave) Leave(run);
    // A result above 15 means that the last question has been passed.
    q = report_kit::NextQuestion(q, kQuestions, move);
    if (q <= kQuestions) continue;
    report_kit::ClearRow(lib::kConfirmLine);
    // A refusal goes back to question 1 with the answers still in run as defaults.
    if (!report_kit::AnswersConfirmed()) {
      q = 1;
      continue;
    }
    run.cancelled = false;
    // Keys are collected before any print job is opened, so an escape here leaves without
    // printing.
    if (run.order != "S") CollectLabelKeys(run);
    if (!run.cancelled) PrintAddressLabels(run);
    Leave(run);
  }
}

}  // namespace lblc
