// DSLP's start-up, question screen and leaving (see dslp.h for the run).
#include "listings/dslp/dslp.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "customers/customer_file.h"
#include "lib/common.h"
#include "lib/spdate.h"
#include "lib/spframe.h"
#include "lib/spheap.h"
#include "lib/sphelp.h"
#include "lib/spinput.h"
#include "lib/splookup.h"
#include "lib/spmessage.h"
#include "lib/spoption.h"
#include "lib/sppick.h"
#include "lib/spprint.h"
#include "lib/spwindow.h"
#include "lib/sysparam.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/recovery.h"
#include "platform/shared_file.h"
#include "report_kit/question_screen.h"

namespace dslp {

namespace {

// Runs the cash deposit slip: DslpMain reads the tables, opens the files, sets the defaults, asks
// the questions, prints if they were completed and leaves for a menu. Answers gather in
// run.selection, and the run carries them to PrintDepositSlip. The question number ties the screen
// together, since it gives the label, the row and the answer column. Order matters: the division
// decides the profit centre list, the start date limits the stop date, and the first bill-to gives
// the place where the stop look-up begins. Each question returns the key that ended it, and
// AskQuestions uses that key to move between them.
constexpr int kQuestions = 9;
constexpr int kDivisionLimit = 34;
constexpr int16_t kLookUpRow = lib::kConfirmLine;

struct LabelText {
  const char* label;
  const char* us;  // "@" = none
};
// Every second entry is a blank screen line, so question q has its label at index 2q - 2: question
// 1 at 0 and question 9 at 16, the last. Adding a question means adding a blank entry as well.
constexpr LabelText kLabelTable[17] = {{"Specify bank number", "@"},
                                       {"", "@"},
                                       {"Specify which division", "@"},
                                       {"", "@"},
                                       {"Specify profit centre", "Specify profit center"},
                                       {"", "@"},
                                       {"Specify report start date", "@"},
                                       {"", "@"},
                                       {"Specify report end date", "@"},
                                       {"", "@"},
                                       {"Specify bill to code to start", "@"},
                                       {"", "@"},
                                       {"Specify bill to code to stop", "@"},
                                       {"", "@"},
                                       {"Specify report type", "@"},
                                       {"", "@"},
                                       {"Specify sort type", "@"}};

// Holds what must outlast a single question: the labels, the current profit centre list and the
// index places of the first bill-to.
struct Screen : report_kit::ScreenOf<Run> {
  using ScreenOf::ScreenOf;
  std::vector<std::string> labels;
  std::vector<std::string> profit_centres;
  float first_main_position = 0, first_list_position = 0;
};

// Question 1 stands on row 3 and question 9 on row 19, which leaves row 21 free for the pick box.
int16_t RowOf(int q) { return static_cast<int16_t>(2 * q + 1); }
void Beep() { platform::TheConsole().Bell(); }
using namespace report_kit::question_names;
void ShowLabel(const Screen& s, int q) {
  ShowInFrame(RowOf(q), s.labels[static_cast<size_t>(2 * q - 2)] + "?");
}
int16_t AnswerColumn(const Screen& s, int q) {
  return report_kit::AnswerColumn(s.answer_columns, static_cast<size_t>(2 * q - 2), 60);
}
// The pick box on row 21 stands inside the question frame: written alone, so that the frame's
// right edge stays.
void ShowBox(const std::string& text) {
  auto& console = platform::TheConsole();
  console.Locate(21, 25);
  console.Print(text);
}

std::string AskBank(Screen& s, const std::string& last_key) {
  Selection& sel = s.run.selection;
  const lib::CommonBlock& b = lib::Common();
  // An entry is a six-character account, a blank and the name, as OpenFiles builds it. The size
  // test keeps substr from starting past the end of a shorter entry.
  auto take = [&](const std::string& entry) {
    sel.bank_account = entry.substr(0, 6);
    sel.bank_name = entry.size() > 7 ? entry.substr(7) : "";
    ShowInFrame(RowOf(1), "Print cash deposit slip for bank " + sel.bank_name);
  };
  if (s.run.banks.size() == 1) {
    take(s.run.banks[0]);
    // With one bank there is nothing to ask. Coming back from question 2 with the up key would
    // otherwise lead to a place before the first question, so the key is turned to down.
    return last_key == b.KeyUp ? b.KeyDown : last_key;
  }
  if (s.run.banks.empty()) {
    // No window over nothing: the question passes with no bank chosen, and the slip is empty.
    ShowLabel(s, 1);
    Refuse("No bank account is set up in the special accounts.");
    return last_key == b.KeyUp ? b.KeyDown : "";
  }
  int16_t top = 0, left = 0, count = static_cast<int16_t>(s.run.banks.size()), choice = 1;
  // The window gets a copy, so run.banks keeps the entries that choice is looked up in below.
  std::vector<std::string> options = s.run.banks;
  std::string mode;
  lib::OptionWindow(top, left, "Select Bank Number", count, options, mode, choice);
  // A choice outside the list leaves the bank selection as it was.
  if (choice >= 1 && choice <= count) take(s.run.banks[static_cast<size_t>(choice - 1)]);
  return mode;
}

std::vector<std::string> ProfitCentreList(const std::string& division) {
  // With all divisions selected there is no single division to list profit centres for, so the
  // list is empty.
  if (division == kAll) return {};
  return report_kit::ProfitCentrePickList(division, kDivisionLimit);
}

// Asks questions 2 and 3. The entry stands on the question's own row, while the description
// appears in the box on row 21, which starts at column 25 with its text from 26.
std::string PickCode(Screen& s, int q, std::vector<std::string>& table, std::string& answer,
                     bool division, const std::string& last_key) {
  return report_kit::PickDivisionOrCentre(
      table, answer, kProgramCode, last_key,
      {.division = division,
       .field_row = RowOf(q),
       .field_column = AnswerColumn(s, q),
       .description_row = 21,
       .description_column = 26,
       .ask = [&] { ShowLabel(s, q); },
       .frame = [] { ShowBox("[" + std::string(29, ' ') + "]"); },
       .after =
           [] {
             // 31 blanks cover the 29 inner columns and the two brackets.
             ShowBox(std::string(31, ' '));
             lib::ClearLine(lib::kPromptLine);
           },
       .confirm = [q](const std::string& text) { ShowInFrame(RowOf(q), text); }});
}

std::string AskDate(Screen& s, bool start) {
  Selection& sel = s.run.selection;
  const int q = start ? 4 : 5;
  std::string& date = start ? sel.start_date : sel.end_date;
  // The first visit offers the accounting date if no date is set; a later visit offers the earlier
  // answer.
  std::string value = date.empty() ? lib::Common().AccountingDate : date;
  // A refused date goes round again with value unchanged, so the user corrects what was typed.
  for (;;) {
    ShowLabel(s, q);
    int16_t row = RowOf(q), column = AnswerColumn(s, q), exit_keys = 1, check = lib::kCheckFiscal;
    std::string key;
    lib::InputDate(row, column, exit_keys, check, key, value);
    if (IsLeave(key)) return key;
    // The period comes from the shared common block, so it is taken right after the date is
    // entered.
    const int period = lib::Common().EnteredPeriod;
    // Periods run on over three fiscal years: below 13 is last year, 13 to 24 the current one and
    // above 24 the next. Period 12 therefore needs year_set_up[0] and period 25 needs
    // year_set_up[2].
    if (start && period < 13 && !s.run.year_set_up[0]) {
      Refuse("Last fiscal year has not been set up.");
      continue;
    }
    if (start && period > 24 && !s.run.year_set_up[2]) {
      Refuse("Next fiscal year has not been set up.");
      continue;
    }
    // Equal dates pass, which gives a slip for a single day.
    if (!start && value < sel.start_date) {
      Refuse("The stop date may not be before the start date.");
      continue;
    }
    // Stored only after every check, so leaving the question keeps the former date and period.
    date = value;
    (start ? sel.start_period : sel.end_period) = period;
    ShowInFrame(RowOf(q), (start ? "Start on " : "Stop on ") + lib::DottedDate(value) + ".");
    lib::ClearLine(lib::kPromptLine);
    return key;
  }
}

// The customer's name goes to the confirm line instead of beside the entry field, in columns 34 to
// 53.
lib::CodeField CustomerField(Run& run) {
  lib::CodeField field = run.CodeField(kProgramCode);
  field.name_row = kLookUpRow;
  field.name_column = 34;
  field.name_width = 20;
  return field;
}

std::string AskBillTo(Screen& s, bool first) {
  Selection& sel = s.run.selection;
  const int q = first ? 6 : 7;
  lib::CodeField field = CustomerField(s.run);
  field.field_row = RowOf(q);
  field.field_column = AnswerColumn(s, q);
  lib::CodeChoice offer;
  // The stop question's look-up starts at the first bill-to's place, its field empty.
  if (!first) {
    offer.main_position = s.first_main_position;
    offer.list_position = s.first_list_position;
  }
  const report_kit::BillToAnswer a = report_kit::AskBillTo(
      s.run, kProgramCode, field, offer,
      {.first = first,
       .start = sel.first_bill_to,
       .hint = report_kit::BillToHint(first),
       .framed = true,
       .ask = [&] { ShowLabel(s, q); },
       .after = [] { lib::ClearLine(lib::kPromptLine); }});
  // Leaving returns before the selection or the remembered places change.
  if (IsLeave(a.key)) return a.key;
  if (first) {
    sel.first_bill_to = a.code;
    // Each place is kept one lower than the choice but never below zero: 5 becomes 4, and 0 stays
    // 0. The stop question hands both back as its offer.
    s.first_main_position = std::max(0.0f, a.choice.main_position - 1);
    s.first_list_position = std::max(0.0f, a.choice.list_position - 1);
  } else {
    sel.last_bill_to = a.code;
  }
  ShowInFrame(RowOf(q), report_kit::BillToText(first, a.code));
  return a.key;
}

// Asks until the answer is one of the allowed letters or a leave key; value brings in the letter
// offered and takes out the one typed.
std::string AskLetter(Screen& s, int q, const std::string& hint, const std::string& allowed,
                      std::string& value) {
  for (;;) {
    ShowLabel(s, q);
    Hint(hint);
    const std::string key = report_kit::Field(RowOf(q), AnswerColumn(s, q), 1, true, false, value);
    if (IsLeave(key)) return key;
    // The length is tested as well because find succeeds for an empty string, and for "DS" as a
    // whole.
    if (value.size() != 1 || allowed.find(value) == std::string::npos) {
      Beep();
      continue;
    }
    lib::ClearLine(lib::kPromptLine);
    return key;
  }
}

std::string AskSlipKind(Screen& s) {
  Selection& sel = s.run.selection;
  // The question works on a copy, so leaving it keeps the earlier choice.
  std::string value = sel.slip_kind;
  const std::string key = AskLetter(s, 8, "Enter 'D'etail or 'S'ummary.", "DS", value);
  if (IsLeave(key)) return key;
  sel.slip_kind = value;
  ShowInFrame(RowOf(8),
              value == "D" ? "Print detail cash deposit slip" : "Print summary cash deposit slip");
  return key;
}

std::string AskSortOrder(Screen& s) {
  Selection& sel = s.run.selection;
  // The order is turned into its letter for the question and back into the enum afterwards.
  std::string value = sel.order == SortOrder::kCustomerThenDate ? "C" : "D";
  const std::string key =
      AskLetter(s, 9, "Enter 'D'ate then customer or 'C'ustomer then date.", "CD", value);
  if (IsLeave(key)) return key;
  sel.order = value == "C" ? SortOrder::kCustomerThenDate : SortOrder::kDateThenCustomer;
  ShowInFrame(RowOf(9),
              value == "D" ? "Sort by date then customer." : "Sort by customer then date.");
  return key;
}

std::string Ask(Screen& s, int q, const std::string& last_key) {
  Selection& sel = s.run.selection;
  switch (q) {
    case 1:
      return AskBank(s, last_key);
    case 2:
      return PickCode(s, 2, s.run.divisions, sel.division, true, last_key);
    case 3:
      // Rebuilt on each visit, because the user may have gone back and chosen another division. It
      // is kept in the screen since PickCode takes the list by reference.
      s.profit_centres = ProfitCentreList(sel.division);
      return PickCode(s, 3, s.profit_centres, sel.profit_centre, false, last_key);
    case 4:
      return AskDate(s, true);
    case 5:
      return AskDate(s, false);
    case 6:
      return AskBillTo(s, true);
    case 7:
      return AskBillTo(s, false);
    case 8:
      return AskSlipKind(s);
    default:
      return AskSortOrder(s);
  }
}

bool AskQuestions(Screen& s) {
  return report_kit::AskQuestions({[&](int q, const std::string& key) { return Ask(s, q, key); },
                                   [] { return kQuestions; }, nullptr});
}

void ReadTables(Run& run) {
  lib::CommonBlock& b = lib::Common();
  const lib::ParameterFile params = lib::LoadParameterFile();
  // With an empty parameter file the three year flags keep the values the run began with.
  if (!params.empty) {
    for (int y = 1; y <= 3; ++y)
      run.year_set_up[static_cast<size_t>(y - 1)] = params.Year(y).IsSetUp();
  }
  lib::LoadDivisionList(params, b);
  run.divisions = report_kit::DivisionPickList(kDivisionLimit);
  const std::string country = lib::TrimRight(b.CountryCode);
  // Both words are filled to seven characters, so text after them starts in the same column.
  run.check_word = country == "U" ? "Check  " : "Cheque ";
}

void OpenFiles(Run& run) {
  run.Open();
  posting::OpenAccountIndexFile(run.gl_index);
  run.gl_index_count = lib::ReadIndexEntryCount(run.gl_index);
  posting::OpenAccountFile(run.gl_accounts);
  lib::TheReportChannel().OpenOnPort();
  lib::DataFile special;
  posting::OpenSpecialAccountFile(special);
  // The banks are listed in this order. Special accounts that are unset or not found are passed
  // over, so the list has from none to three entries, and AskBank treats none, one and several
  // differently.
  for (posting::SpecialAccount which :
       {posting::SpecialAccount::kBankAccount1, posting::SpecialAccount::kBankAccount2,
        posting::SpecialAccount::kBankAccount3}) {
    const std::optional<std::string> account = posting::ReadSpecialAccount(special, which);
    if (!account || lib::TrimRight(*account).empty()) continue;
    const int record =
        posting::LookUpAccount(run.gl_index, run.gl_index_count, run.gl_accounts, *account);
    // Record 0 means that the account was not found, so there is no description to read.
    if (record == 0) continue;
    const posting::AccountRecord found(run.gl_accounts.Read(record));
    // The blank after the account is the one AskBank skips when it takes the name from position 7.
    run.banks.push_back(*account + " " + lib::TrimRight(found.Description()));
  }
  special.Close();
}

// Does not return to DslpMain, so run.runs is cleared here before the program is left.
[[noreturn]] void Leave(Run& run) {
  lib::CommonBlock& b = lib::Common();
  run.runs.clear();
  // The return key decides which menu the message names and which return key rules apply; both
  // ways go to "MENU".
  if (b.ReturnKey == "TLDS" + b.NameSuffix) {
    report_kit::LeaveReport("MENU", "Returning to point of sale reports menu. Please wait ...",
                            lib::ReturnKeyRule::kKeep);
  }
  report_kit::LeaveReport("MENU", "Returning to accounts receivable reports menu. Please wait ...",
                          lib::ReturnKeyRule::kOwnCode, lib::ReturnKeyRule::kKeep);
}

}  // namespace

void DslpMain() {
  lib::CommonBlock& b = lib::Common();
  report_kit::StartReportRun();
  Run run;
  Screen s(run);
  for (const LabelText& l : kLabelTable) {
    // The second text is used only for country "U" and only where it is not "@", which is the case
    // for the profit centre label alone.
    s.labels.push_back(
        lib::TrimRight(b.CountryCode) == "U" && std::string_view(l.us) != "@" ? l.us : l.label);
  }
  ReadTables(run);
  OpenFiles(run);
  // Both ends start at the accounting date, so accepting the offered dates gives a slip for that
  // one day.
  run.selection.start_date = b.AccountingDate;
  run.selection.end_date = b.AccountingDate;
  run.selection.start_period = run.selection.end_period =
      lib::FiscalPeriodOfDate(b, b.AccountingDate);
  // Fills answer_columns, which the questions read for their entry positions, so the screen is
  // drawn before they are asked.
  lib::DrawQuestionScreen("Cash Deposit Slip", 17, s.labels, s.answer_columns);
  // If the questions are left, nothing is printed, but the run still ends through Leave.
  if (AskQuestions(s)) PrintDepositSlip(run);
  Leave(run);
}

}  // namespace dslp
