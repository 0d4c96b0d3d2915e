// LDRP's thirteen questions and "Are the above correct". Each question shows its label + "?",
// takes its answer, confirms it on the same row and returns the key that ended it.
#include <algorithm>

#include "lib/common.h"
#include "lib/spdate.h"
#include "lib/sphelp.h"
#include "lib/spinput.h"
#include "lib/splookup.h"
#include "lib/spmessage.h"
#include "lib/sppick.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "report_kit/question_screen.h"
#include "statements/ldrp/ldrp.h"

namespace ldrp {

namespace {

using lib::Common;

// Questions are numbered 1 to 13. A question number above this means the list is finished and the
// confirmation comes next.
constexpr int kQuestions = 13;
// Label numbers for questions 1 to 11. They have gaps, so a question number cannot serve directly
// as an index into the labels.
constexpr std::array<int, 11> kQuestionLabels = {1, 2, 4, 6, 7, 9, 10, 12, 13, 14, 15};

// Maps a question to its 1-based label. Question 3 gives label 4 from the table, while 12 and 13
// fall past the table and give 17 and 18.
int LabelOf(int q) { return q <= 11 ? kQuestionLabels[static_cast<size_t>(q - 1)] : q + 5; }
// The screen row follows the label, not the question, so the gaps between labels stay visible as
// gaps on the screen. Question 12 has label 17 and sits on row 19.
int16_t RowOf(int q) { return static_cast<int16_t>(LabelOf(q) + 2); }

// Text that is all blanks becomes empty: find_last_not_of then returns npos, adding 1 wraps it to
// 0, and the whole string is erased. Callers rely on this to treat blank as no entry.
std::string Trim(std::string s) {
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

bool IsLeaveKey(const std::string& key) {
  return key == Common().KeyEscape || key == platform::keys::kEsc;
}

// Pads to 70 characters so that a confirmation overwrites the longer question or answer that stood
// on the row before it.
void ShowRow(int row, const std::string& text) {
  auto& console = platform::TheConsole();
  console.Colour(Common().ColourText, Common().ColourBackground);
  console.Locate(row, 5);
  console.Print(lib::PadRight(text, 70));
}

// The text colours are set after the print, so they apply to what is written next and not to the
// hint itself.
void Hint(const std::string& text) {
  auto& console = platform::TheConsole();
  lib::ClearLine(lib::kPromptLine);
  console.Locate(lib::kPromptLine, 1);
  console.Print(lib::CentreText(text));
  console.Colour(Common().ColourText, Common().ColourBackground);
}

// Uses the prompt line, so it takes the place of a hint standing there. The date questions call it
// and then loop to ask again.
void Refuse(const std::string& message) {
  platform::TheConsole().Bell();
  lib::PressSpaceMessage(message, lib::kPromptLine, Common().ColourMessage);
}

// The opening bracket stands at column, so the entry field inside begins at column + 1. With
// column 25 and width 30 the blanks fill 26 to 55 and the closing bracket is at 56.
void Bracket(int16_t column, int width) {
  auto& console = platform::TheConsole();
  lib::ClearLine(lib::kConfirmLine);
  console.Colour(Common().ColourText, Common().ColourBackground);
  console.Locate(lib::kConfirmLine, column);
  console.Print("[" + std::string(static_cast<size_t>(width), ' ') + "]");
}

void EndQuestion() {
  lib::ClearLine(lib::kPromptLine);
  lib::ClearLine(lib::kConfirmLine);
}

// Asks one question at a time and writes each accepted answer straight into the run's selection,
// so earlier answers come back as defaults when a question is asked again. A leave key keeps the
// stored answer of the question it ends.
class Questions {
 public:
  // Both bill-to questions start by offering the code held in the common ledger block. A blank
  // code is turned into an empty string, so nothing is offered.
  explicit Questions(LedgerRun& run) : run_(run), s_(run.selection) {
    first_typed_ = customers::PadCustomerCode(Common().Ledger.BillToCode);
    if (Trim(first_typed_).empty()) first_typed_.clear();
    last_typed_ = first_typed_;
  }

  // key_in is the key that ended the previous question. It goes to the questions that can pass
  // without asking, which hand it back unchanged. Up from question 4 with a single division
  // therefore passes 3 and lands on 2, instead of bouncing forward again.
  std::string Ask(int q, const std::string& key_in) {
    switch (q) {
      case 1:
        return AskLedgerReportType();
      case 2:
        return AskReceivablesOrDeposits();
      case 3:
        return AskDivision(key_in);
      case 4:
        return AskStartDate();
      case 5:
        return AskEndDate();
      case 6:
        return AskFirstBillTo();
      case 7:
        return AskLastBillTo();
      case 8:
        return AskTerritory();
      case 9:
        return AskTable(9, key_in);
      case 10:
        return AskTable(10, key_in);
      case 11:
        return AskSalesrep(key_in);
      case 12:
        return AskPostingDateLimit(key_in);
      default:
        return AskLedgerOnlyPostings(key_in);
    }
  }

 private:
  void Asking(int q) { ShowRow(RowOf(q), run_.labels[static_cast<size_t>(LabelOf(q) - 1)] + "?"); }
  int16_t AnswerColumn(int q) const {
    return run_.answer_columns[static_cast<size_t>(LabelOf(q) - 1)];
  }

  // One character out of allowed at the question's answer column.
  std::string AskLetter(int q, std::string& value, const std::string& allowed) {
    for (;;) {
      int16_t row = RowOf(q), column = AnswerColumn(q), length = 1, upper = 1, numeric = 0,
              yes_no = 0, masked = 0, exits = 1, width = 1;
      // Each round starts again from the stored value, so a refused letter is not offered as the
      // next default.
      std::string key, typed = value;
      lib::InputField(row, column, length, upper, numeric, yes_no, masked, exits, width, key,
                      typed);
      if (IsLeaveKey(key)) return key;
      // The length test refuses an empty entry as well. With allowed "RDB", "D" is stored, while
      // "X" or nothing rings the bell and asks again.
      if (typed.size() == 1 && allowed.find(typed[0]) != std::string::npos) {
        value = typed;
        return key;
      }
      platform::TheConsole().Bell();
    }
  }

  // This answer also decides whether questions 12 and 13 are asked, since they apply to the
  // detailed report.
  std::string AskLedgerReportType() {
    Asking(1);
    Hint("Enter 'D'etailed or 'S'ummarized.");
    const std::string key = AskLetter(1, s_.kind, "DS");
    EndQuestion();
    if (IsLeaveKey(key)) return key;
    ShowRow(RowOf(1), s_.Detailed() ? "Print Detailed Accounts Receivable Ledger Report."
                                    : "Print Summarized Accounts Receivable Ledger Report.");
    return key;
  }

  std::string AskReceivablesOrDeposits() {
    Asking(2);
    Hint("Enter 'R'eceivables only, 'D'eposits only or 'B'oth.");
    const std::string key = AskLetter(2, s_.scope, "RDB");
    EndQuestion();
    if (IsLeaveKey(key)) return key;
    ShowRow(RowOf(2), s_.scope == "R"   ? "Print receivables only."
                      : s_.scope == "D" ? "Print deposits only."
                                        : "Print receivables and deposits.");
    return key;
  }

  // A pick list over table (code of key_width + name); "" chosen = all. Returns the key; code
  // and name come back through the references.
  std::string Pick(std::vector<std::string> table, int key_width, int16_t bracket_column,
                   int bracket_width, int16_t name_column, std::string& code) {
    // Width and column here must agree with the field set up below, which starts one column inside
    // the bracket.
    Bracket(bracket_column, bracket_width);
    // Sorts the copy taken by value. The run's own tables must keep their order, because the
    // report finds a terms text by its position. Entries with equal codes stay in table order.
    std::stable_sort(table.begin(), table.end(), [&](const std::string& a, const std::string& b) {
      return a.compare(0, static_cast<size_t>(key_width), b, 0, static_cast<size_t>(key_width)) < 0;
    });
    int16_t count = static_cast<int16_t>(table.size());
    int16_t name_row = lib::kConfirmLine, field_row = lib::kConfirmLine;
    int16_t field_column = static_cast<int16_t>(bracket_column + 1);
    int16_t padded = static_cast<int16_t>(key_width), width = padded;
    bool upper = true, digits = false, blank = true, found = false;
    float position = 0;
    // The key goes in holding the program code, and what it holds after the call is returned as
    // the key that ended the pick.
    std::string key = std::string(kProgramCode);
    lib::PickListItem(table, count, name_row, name_column, field_row, field_column, padded, width,
                      upper, digits, blank, found, position, key, code);
    return key;
  }

  // With several divisions the user picks, with exactly one it is taken without asking, and with
  // none the answer is all divisions. When nothing is asked, key_in is returned so that the
  // direction of travel is kept.
  std::string AskDivision(const std::string& key_in) {
    const auto& list = run_.tables.divisions;
    std::string key = key_in;
    std::string code;
    if (list.size() > 1) {
      Asking(3);
      Hint("Clear any entry, press <enter> for all divisions.");
      // The marker for all divisions is shown as an empty field, which matches the hint that
      // clearing the entry means all.
      code = s_.division == kAll ? "" : s_.division;
      key = Pick(list, 2, 25, 29, 29, code);
      EndQuestion();
      if (IsLeaveKey(key)) return key;
    } else if (list.size() == 1) {
      code = list[0].substr(0, 2);
    }
    if (Trim(code).empty()) {
      s_.division = std::string(kAll);
      s_.division_name = "All";
      ShowRow(RowOf(3), "Display report for all divisions.");
      return key;
    }
    // Padded to the two characters that the table entries begin with, so the comparison below can
    // match a one-character code.
    s_.division = lib::PadRight(code, 2);
    for (const std::string& entry : list) {
      if (entry.compare(0, 2, s_.division) == 0) s_.division_name = Trim(entry.substr(2, 29));
    }
    ShowRow(RowOf(3), "Display report for division '" + s_.division + "'.");
    return key;
  }

  // The wording of question 12 depends on the chosen dates, so both date questions call this when
  // they end. Index 16 is label 17, the one LabelOf gives for question 12, so Asking(12) later
  // shows the same text.
  void ShowDateLimitLabel() {
    run_.labels[16] = DateLimitLabel(s_);
    ShowRow(RowOf(12), run_.labels[16] + "?");
  }

  // The date entry at the question's answer column; false when it was left.
  bool EnterDate(int q, std::string& date, std::string& key) {
    int16_t row = RowOf(q), column = AnswerColumn(q), exits = 1, mode = lib::kCheckFiscal;
    // Works on a copy, so leaving the field does not disturb the caller's date.
    std::string entered = date;
    lib::InputDate(row, column, exits, mode, key, entered);
    if (IsLeaveKey(key)) return false;
    date = entered;
    return true;
  }

  std::string AskStartDate() {
    std::string key;
    for (;;) {
      Asking(4);
      std::string date = s_.start;
      if (!EnterDate(4, date, key)) break;
      // The period of the entered date is read from the common block and not from an argument, so
      // it must be taken before another date entry can replace it.
      const int16_t period = Common().EnteredPeriod;
      // Periods 13 to 24 pass without a test. Period 12 needs last year to be set up, and period
      // 25 needs next year.
      if (period < 13 && !run_.tables.last_year_set_up) {
        Refuse("Last fiscal year has not been set up.");
        continue;
      }
      if (period > 24 && !run_.tables.next_year_set_up) {
        Refuse("Next fiscal year has not been set up.");
        continue;
      }
      // A changed start date pulls the end date along, so the range cannot end before it starts.
      // Re-entering the same date keeps the end date. The comparison has to come before the new
      // start is stored.
      if (date != s_.start) s_.end = date;
      s_.start = date;
      break;
    }
    EndQuestion();
    // Also reached after a leave key, when it shows the start date that was kept.
    ShowRow(RowOf(4), "Start on " + lib::DottedDate(s_.start) + ".");
    ShowDateLimitLabel();
    return key;
  }

  std::string AskEndDate() {
    std::string key;
    for (;;) {
      Asking(5);
      std::string date = s_.end;
      if (!EnterDate(5, date, key)) break;
      // Dates are compared as text. The same day as the start is accepted and gives a range of one
      // day.
      if (date < s_.start) {
        Refuse("Must be later or same as starting date.");
        continue;
      }
      s_.end = date;
      break;
    }
    EndQuestion();
    ShowRow(RowOf(5), "Stop on " + lib::DottedDate(s_.end) + ".");
    ShowDateLimitLabel();
    return key;
  }

  // The positions fit the bracket drawn by AskBillTo: the code starts at 26, just inside it, and
  // the name fills 33 to 54, before the closing bracket at 56.
  lib::CodeField BillToField() {
    lib::CodeField field =
        customers::CustomerLookUpField(run_.index, run_.overflow_list, run_.index_count, run_.customers);
    field.field_row = lib::kConfirmLine;
    field.field_column = 26;
    field.name_row = lib::kConfirmLine;
    field.name_column = 33;
    field.name_width = 22;
    return field;
  }

  // Questions 6 and 7.
  std::string AskBillTo(int q, std::string& typed, std::string& answer) {
    // Keeps two values apart: typed is what is offered when the question is asked again, and
    // answer is the code that limits the report.
    lib::CodeChoice offer;
    offer.code = typed;
    const report_kit::BillToAnswer a = report_kit::AskBillTo(
        run_, kProgramCode, BillToField(), offer,
        {.first = q == 6,
         .start = s_.first_bill_to,
         .hint = report_kit::BillToHint(q == 6),
         .ask =
             [&] {
               Asking(q);
               Bracket(25, 30);
             },
         .after = EndQuestion,
         .leave = IsLeaveKey,
         .refuse = Refuse});
    if (IsLeaveKey(a.key)) return a.key;
    // When the code was not typed, the offer is emptied, so the next visit starts blank although
    // answer still receives the code that was returned.
    typed = a.typed ? a.code : "";
    answer = a.code;
    ShowRow(RowOf(q), (q == 6 ? "Start with bill to '" : "Stop with bill to '") + answer + "'.");
    return a.key;
  }

  std::string AskFirstBillTo() {
    const std::string key = AskBillTo(6, first_typed_, s_.first_bill_to);
    // The start code typed here becomes the offer for the stop question, which makes a single
    // customer quick to select. Answering question 6 again replaces what was typed at question 7.
    if (!IsLeaveKey(key)) last_typed_ = first_typed_;
    return key;
  }

  std::string AskLastBillTo() { return AskBillTo(7, last_typed_, s_.last_bill_to); }

  // Unlike division or salesrep, the entry is not checked against a table, so a code of up to
  // three characters is accepted as typed.
  std::string AskTerritory() {
    Asking(8);
    Hint("Clear any entry, press <enter> for all territories.");
    int16_t row = RowOf(8), column = AnswerColumn(8), length = 3, upper = 1, numeric = 0,
            yes_no = 0, masked = 0, exits = 1, width = 3;
    std::string key, typed = s_.territory == kAll ? "" : Trim(s_.territory);
    lib::InputField(row, column, length, upper, numeric, yes_no, masked, exits, width, key, typed);
    EndQuestion();
    if (IsLeaveKey(key)) return key;
    if (Trim(typed).empty()) {
      s_.territory = std::string(kAll);
      ShowRow(RowOf(8), "Print report for all territories.");
    } else {
      s_.territory = lib::PadRight(typed, 3);
      ShowRow(RowOf(8), "Print report for territory '" + s_.territory + "'.");
    }
    return key;
  }

  // Questions 9 (types) and 10 (terms).
  std::string AskTable(int q, const std::string& key_in) {
    const bool types = q == 9;
    const auto& texts = types ? run_.tables.type_texts : run_.tables.terms_texts;
    // References let one body serve both questions and store the result in the matching fields of
    // the selection.
    int& number = types ? s_.type : s_.terms;
    std::string& name = types ? s_.type_name : s_.terms_name;
    std::string key = key_in;
    std::string code;
    if (texts.size() > 1) {
      Asking(q);
      Hint(types ? "Clear any entry, press <enter> for all types."
                 : "Clear any entry, press <enter> for all terms.");
      // Zero stands for all and is shown as an empty field. Number 5 becomes "5 ", the
      // two-character form used to match the table.
      code = number == 0 ? "" : lib::PadRight(std::to_string(number), 2);
      key = Pick(texts, 2, 34, 12, 49, code);
      EndQuestion();
      if (IsLeaveKey(key)) return key;
    } else if (texts.size() == 1) {
      code = texts[0].substr(0, 2);
    }
    // Starts from all and is changed by a match, so a code without an entry in the table ends as
    // all.
    number = 0;
    if (!Trim(code).empty()) {
      for (const std::string& text : texts) {
        if (text.compare(0, 2, lib::PadRight(code, 2)) == 0) {
          number = std::atoi(text.substr(0, 2).c_str());
          name = Trim(text.substr(2));
        }
      }
    }
    const std::string word = types ? "type" : "term";
    ShowRow(RowOf(q), number == 0 ? "Print report for all " + word + "s."
                                  : "Print report for " + word + " '" + name + "'.");
    return key;
  }

  std::string AskSalesrep(const std::string& key_in) {
    const auto& list = run_.tables.salesreps;
    std::string key = key_in;
    std::string code;
    if (list.size() > 1) {
      Asking(11);
      Hint("Clear any entry, press <enter> for all salesreps.");
      code = s_.salesrep == kAllSalesreps ? "" : s_.salesrep;
      key = Pick(list, 3, 27, 25, 32, code);
      EndQuestion();
      if (IsLeaveKey(key)) return key;
    } else if (list.size() == 1) {
      code = list[0].substr(0, 3);
    }
    // Reset to all first, so a blank code, or one that matches no entry, selects all salesreps.
    s_.salesrep = std::string(kAllSalesreps);
    if (!Trim(code).empty()) {
      for (const std::string& entry : list) {
        if (entry.compare(0, 3, lib::PadRight(code, 3)) == 0) {
          s_.salesrep = entry.substr(0, 3);
          s_.salesrep_name = Trim(entry.substr(3));
        }
      }
    }
    ShowRow(RowOf(11), s_.salesrep == kAllSalesreps
                           ? "Print report for all salesreps."
                           : "Print report for salesrep '" + s_.salesrep_name + "'.");
    return key;
  }

  std::string AskPostingDateLimit(const std::string& key_in) {
    // For the summarized report the row is blanked and the answer forced to "N", so an earlier "Y"
    // from a detailed run through the questions cannot affect the report.
    if (!s_.Detailed()) {
      ShowRow(RowOf(12), "");
      s_.date_limit = "N";
      return key_in;
    }
    Asking(12);
    const std::string key = AskLetter(12, s_.date_limit, "YN");
    EndQuestion();
    if (IsLeaveKey(key)) return key;
    ShowRow(RowOf(12), s_.date_limit == "Y" ? DateLimitLabel(s_) : "Print regular ledger.");
    return key;
  }

  // Skipped for the summarized report in the same way as question 12. The report gives "Y" and "O"
  // the same heading and source tags.
  std::string AskLedgerOnlyPostings(const std::string& key_in) {
    if (!s_.Detailed()) {
      ShowRow(RowOf(13), "");
      s_.ledger_only = "N";
      return key_in;
    }
    Asking(13);
    const std::string key = AskLetter(13, s_.ledger_only, "YNO");
    EndQuestion();
    if (IsLeaveKey(key)) return key;
    ShowRow(RowOf(13), s_.ledger_only == "Y"   ? "Print only ledger postings."
                       : s_.ledger_only == "N" ? "Print all postings."
                                               : "Print all unmatch postings.");
    return key;
  }

  LedgerRun& run_;
  Selection& s_;
  std::string first_typed_, last_typed_;
};

}  // namespace

// Returns false as soon as a question is left and true once the answers are confirmed. Answers go
// into run.selection as they are given, so after false it may hold a partly changed selection.
bool AskQuestions(LedgerRun& run) {
  const lib::CommonBlock& b = Common();
  Questions questions(run);
  int q = 1;
  std::string key;
  for (;;) {
    key = questions.Ask(q, key);
    if (IsLeaveKey(key)) {
      return false;
    }
    // Up on question 1 stays there. Questions 1 and 2 are not skipped, so a walk upwards over
    // skipped questions comes to rest on one of them.
    if (key == b.KeyUp) {
      q = std::max(1, q - 1);
    } else if (key == b.KeyHome) {
      q = 1;
    } else if (key == b.KeyEnd) {
      // End on question 13 (also passed through by the summarized report) goes on.
      q = q == kQuestions ? q + 1 : kQuestions;
    } else {
      ++q;
    }
    if (q <= kQuestions) continue;
    int16_t column = 0;
    std::string answer;
    lib::AskYesNo("Are the above correct", lib::kConfirmLine, column, 1, answer, b.ColourText);
    lib::ClearLine(lib::kConfirmLine);
    // Another answer starts again from question 1, with the answers given so far as defaults.
    if (answer == "Y") return true;
    q = 1;
    key.clear();
  }
}

}  // namespace ldrp
