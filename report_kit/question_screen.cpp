// The question screen of a report program (see question_screen.h).
#include "report_kit/question_screen.h"

#include <algorithm>

#include "customers/customer_file.h"
#include "lib/common.h"
#include "lib/sphelp.h"
#include "lib/spinput.h"
#include "lib/spmessage.h"
#include "lib/sppick.h"
#include "lib/spwindow.h"
#include "platform/console.h"

namespace report_kit {

// Padding to width lets a shorter text cover what a longer one left on the row. The text colour is
// set again at the end, so later printing does not inherit the screen colour.
void ShowInFrame(int16_t row, const std::string &text, int width) {
  auto &console = platform::TheConsole();
  console.Colour(lib::Common().ColourScreen);
  console.Locate(row, 5);
  console.Print(lib::PadRight(text, width));
  console.Colour(lib::Common().ColourText);
}

// The prompt line is cleared too, since its hint belongs to the question just answered.
void Confirm(int16_t row, const std::string &text) {
  ShowInFrame(row, text);
  lib::ClearLine(lib::kPromptLine);
}

void Hint(std::string_view text) {
  lib::ShowLineAt(lib::kPromptLine, 1, lib::CentredText(std::string(text)));
}

void Refuse(const std::string &message) {
  platform::TheConsole().Bell();
  lib::PressSpaceMessage(message, lib::kPromptLine, lib::Common().ColourMessage);
}

bool IsLeave(const std::string &key) { return key == lib::Common().KeyEscape; }

// Returns the key that ended the input and leaves the typed text in value. The callers test the
// key with IsLeave before they use the value, so leaving keeps the old answer.
std::string Field(int16_t row, int16_t column, int16_t length, bool upper, bool numeric,
                  std::string &value) {
  int16_t max_length = length, up = upper ? 1 : 0, digits = numeric ? 1 : 0, yes_no = 0, masked = 0,
          exit_keys = 1, width = length;
  std::string key;
  lib::InputField(row, column, max_length, up, digits, yes_no, masked, exit_keys, width, key,
                  value);
  return key;
}

// A label without a column, or with column 0, takes the fallback: with columns {0, 30} and
// fallback 28, label 0 gives 28, label 1 gives 30 and label 2 gives 28.
int16_t AnswerColumn(const std::vector<int16_t> &columns, size_t label, int16_t fallback) {
  return label < columns.size() && columns[label] > 0 ? columns[label] : fallback;
}

// Each table entry is a code of key_width characters followed by its name: with width 3, "AB
// Smith" is code "AB", name "Smith". The leave key is not acted on here, so the caller must look
// at the returned key before taking the code.
Picked PickFromTable(std::vector<std::string> &table, int16_t key_width, const PickPlace &place,
                     const std::string &current, std::string_view program_code,
                     const std::string &last_key, const std::function<void()> &ask,
                     bool take_empty) {
  const auto width = static_cast<size_t>(key_width);
  auto name_of = [&](const std::string &code) {
    for (const std::string &entry : table) {
      if (lib::TrimRight(entry.substr(0, width)) == code) {
        // The min keeps an entry shorter than the key from making substr throw; its name is then
        // empty.
        return lib::TrimRight(entry.substr(std::min(entry.size(), width)));
      }
    }
    return std::string();
  };
  Picked p;
  // With a single entry there is nothing to choose, so it is taken unasked. Returning last_key
  // keeps AskQuestions moving the same way: coming up from question 4, a skipped question 3
  // returns KeyUp and question 2 follows. An empty table accepted by take_empty leaves the code
  // empty, which TakePicked turns into all.
  if (table.size() == 1 || (take_empty && table.empty())) {
    p.key = last_key;
    p.asked = false;
    if (!table.empty()) {
      p.code = lib::TrimRight(table[0].substr(0, width));
      p.name = name_of(p.code);
    }
    return p;
  }
  ask();
  auto count = static_cast<int16_t>(table.size());
  // Without a description column of its own, the name stands one blank after the field: field
  // column 30 and key width 3 give column 34.
  int16_t description_row = place.row, field_row = place.row, field_column = place.field_column,
          description_column = place.description_column > 0
                                   ? place.description_column
                                   : static_cast<int16_t>(place.field_column + key_width + 1),
          padded = key_width, field_width = key_width;
  bool upper = true, digits = false, blank = true, found = false;
  float position = 0;
  // The key goes into the pick holding the program code and is read afterwards as the key that
  // ended it.
  std::string key(program_code);
  std::string code = current;
  lib::PickListItem(table, count, description_row, description_column, field_row, field_column,
                    padded, field_width, upper, digits, blank, found, position, key, code);
  if (place.clear_row) lib::ClearLine(place.row);
  p.key = key;
  p.code = lib::TrimRight(code);
  p.name = p.code.empty() ? "" : name_of(p.code);
  return p;
}

// An empty code is stored as kAll, any other padded to key_width. The plural is made by adding
// "s", so what must be a word that allows it.
void TakePicked(const Picked &picked, int16_t row, int16_t key_width, std::string &answer,
                std::string_view what) {
  const std::string w(what);
  answer = picked.code.empty() ? std::string(kAll) : lib::PadRight(picked.code, key_width);
  Confirm(row, picked.code.empty() ? "Print report for all " + w + "s."
                                   : "Print report for " + w + " '" + picked.name + "'.");
}

std::string AskCurrency(int16_t row, int16_t column, std::string &currency,
                        const std::function<void()> &ask) {
  for (;;) {
    ask();
    Hint(std::string("Enter 'U'S funds, 'C'anadian funds, ") +
         "clear entry and press <enter> for all.");
    // The stored kAll is shown as an empty field, the same form in which the user enters it.
    std::string value = currency == kAll ? "" : currency;
    const std::string key = Field(row, column, 1, true, false, value);
    if (IsLeave(key)) return key;
    value = lib::TrimRight(value);
    // A refused entry never reaches currency, so the next round offers the previous answer again.
    if (!value.empty() && value != "U" && value != "C") {
      platform::TheConsole().Bell();
      continue;
    }
    currency = value.empty() ? std::string(kAll) : value;
    Confirm(row, value == "U"   ? "Print report with US funds."
                 : value == "C" ? "Print report with Canadian funds."
                                : "Print report for all currency codes.");
    return key;
  }
}

// Stores a two-character code or kAll in answer and returns the key for AskQuestions. A table of
// one entry is answered without asking and passes last_key on, as in PickFromTable. Leaving keeps
// the old answer.
std::string PickDivisionOrCentre(std::vector<std::string> &table, std::string &answer,
                                 std::string_view program_code, const std::string &last_key,
                                 const DivisionPick &pick) {
  const std::string one =
      pick.division ? "Print report for division '" : "Print report for profit center '";
  if (table.size() == 1) {
    answer = table[0].substr(0, 2);
    pick.confirm(one + answer + "'.");
    return last_key;
  }
  pick.ask();
  Hint(std::string("Clear any entry, press <enter> ") +
       (pick.division ? "for all divisions." : "for all profit centers."));
  pick.frame();
  auto count = static_cast<int16_t>(table.size());
  int16_t description_row = pick.description_row, description_column = pick.description_column,
          field_row = pick.field_row, field_column = pick.field_column, padded = 2, width = 2;
  bool upper = true, digits = false, blank = true, found = false;
  float position = 0;
  std::string key(program_code);
  std::string code = answer == kAll ? "" : answer;
  // No pick runs here, so the key must be cleared: otherwise the program code would be returned as
  // if it were a key. An empty key moves AskQuestions forward, and the empty code becomes all.
  if (table.empty() && pick.empty_is_all) {
    code.clear();
    key.clear();
  } else {
    lib::PickListItem(table, count, description_row, description_column, field_row, field_column,
                      padded, width, upper, digits, blank, found, position, key, code);
  }
  // Runs before the leave test, so what it does to the screen happens on leaving as well.
  pick.after();
  if (IsLeave(key)) return key;
  code = lib::TrimRight(code);
  if (code.empty()) {
    answer = std::string(kAll);
    pick.confirm(pick.division ? "Print report for all divisions."
                               : "Print report for all profit centers.");
  } else {
    answer = lib::PadRight(code, 2);
    pick.confirm(one + answer + "'.");
  }
  return key;
}

// The caller supplies its own marker for all. Other codes are accepted as typed, without a
// look-up.
std::string AskCodeOrAll(int16_t row, int16_t column, std::string &answer, std::string_view all,
                         std::string_view what, std::string_view plural,
                         const std::function<void()> &ask) {
  ask();
  std::string value = answer == all ? "" : lib::TrimRight(answer);
  const std::string key = Field(row, column, 3, true, false, value);
  if (IsLeave(key)) return key;
  // Padding comes before the comparison, so typing the marker itself also selects all, provided
  // the marker is three characters wide.
  const std::string code = lib::PadRight(value, 3);
  if (lib::TrimRight(code).empty() || code == all) {
    answer = std::string(all);
    Confirm(row, "Print report for all " + std::string(plural) + ".");
  } else {
    answer = code;
    Confirm(row, "Print report for " + std::string(what) + " '" + code + "'.");
  }
  return key;
}

// Asks until a bill-to customer is accepted or question.leave takes the key. An empty entry stands
// for the first or last bill-to, which EndBillTo finds, and typed tells the caller which way the
// code came about.
BillToAnswer AskBillTo(CustomerFiles &files, std::string_view program_code,
                       const lib::CodeField &field, const lib::CodeChoice &offer,
                       const BillToQuestion &question) {
  const bool first = question.first;
  lib::CodeChoice offered = offer;
  for (;;) {
    if (question.ask) question.ask();
    if (!question.hint.empty()) Hint(question.hint);
    if (question.framed) lib::ShowLineAt(lib::kConfirmLine, 25, "[" + std::string(30, ' ') + "]");
    BillToAnswer answer;
    // Each round starts from offered, not from the last entry, so a refused code disappears unless
    // offer_refused puts it there.
    answer.choice = offered;
    lib::PickRecord(field, answer.choice);
    if (question.framed) lib::ShowLineAt(lib::kConfirmLine, 25, std::string(32, ' '));
    if (question.after) question.after();
    answer.key = answer.choice.exit_key;
    // Tested before the code is checked, so a half-typed or wrong code cannot hold the user in the
    // question.
    if (question.leave(answer.key)) return answer;
    const std::string code = customers::PadCustomerCode(answer.choice.code);
    answer.typed = !lib::TrimRight(code).empty();
    if (!answer.typed) {
      // The start code limits the search only for the last bill-to, and only when the question
      // wants it.
      const std::string floor = !first && question.stop_end_from_start ? question.start : "";
      answer.code = files.EndBillTo(program_code, first, floor);
      // With no text in none, the empty code is returned and the caller has to deal with it.
      if (answer.code.empty() && !question.none.empty()) {
        question.refuse(question.none);
        continue;
      }
      return answer;
    }
    // The end may equal the start but not sort before it. Both are compared as text, so
    // question.start must be padded as PadCustomerCode does it.
    if (!files.IsBillTo(answer.choice.record_number) || (!first && code < question.start)) {
      question.refuse("This is not a bill to customer.");
      if (question.offer_refused) offered.code = lib::TrimRight(code);
      continue;
    }
    answer.code = code;
    return answer;
  }
}

std::string BillToHint(bool first) {
  return std::string("Clear any entry, press <enter> for ") +
         (first ? "first bill to." : "last bill to.");
}

std::string BillToText(bool first, std::string_view code) {
  return (first ? "Start with bill to '" : "Stop with bill to '") +
         lib::TrimRight(std::string(code)) + "'.";
}

void DrawQuestionScreen(const std::string &title, int16_t width,
                        const std::vector<std::string> &labels, std::vector<int16_t> &columns,
                        const CustomerFiles &files) {
  lib::DrawQuestionScreen(title, width, labels, columns);
  // Checked once the screen is drawn, so the message appears on it before the report is left.
  if (files.customer_count == 0) {
    lib::PressSpaceMessage("The customer file is empty.", lib::kPromptLine,
                           lib::Common().ColourMessage);
    LeaveReport();
  }
}

// Returns true once the answers are confirmed with Y and false as soon as a question is left.
bool AskQuestions(const QuestionLoop &loop) {
  const lib::CommonBlock &b = lib::Common();
  for (;;) {
    if (loop.start) loop.start();
    int q = 1;
    std::string key;
    // last() is called again for every step, so the number of questions may depend on earlier
    // answers.
    while (q <= loop.last()) {
      // The previous key is handed in so that a question which needs no answer can return it and
      // be passed in the same direction.
      key = loop.ask(q, key);
      if (IsLeave(key)) return false;
      if (key == b.KeyUp) {
        // KeyUp on question 1 stays there. A key that none of these branches knows leaves q alone,
        // and the same question is asked again.
        q = std::max(1, q - 1);
      } else if (key.empty() || key == b.KeyDown) {
        ++q;
      } else if (key == b.KeyHome) {
        q = 1;
      } else if (key == b.KeyEnd) {
        q = loop.end_question > 0 ? loop.end_question : loop.last();
      }
    }
    if (loop.clear_before_confirm) lib::ClearLine(lib::kConfirmLine);
    int16_t column = 0;
    std::string answer;
    lib::AskYesNo("Are the above correct", lib::kConfirmLine, column, -1, answer, b.ColourText);
    lib::ClearLine(lib::kConfirmLine);
    // Any other answer starts the round again from question 1, with loop.start run first.
    if (answer == "Y") return true;
  }
}

}  // namespace report_kit
