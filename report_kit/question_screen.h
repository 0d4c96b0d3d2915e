// The question screen of a report program: the frame's rows, the hint on row
// 24, one-field entry, the pick lists of the code tables, the bill-to range
// questions through the shared look-up field, and the question loop with its
// confirmation.
//
// The question loop (AskQuestions):
//
//   question 1 --Enter/Down--> next ... last --> "Are the above correct" --Y-->
//   true
//       ^   Up: back one, Home: 1, End: the last                        \--N-->
//       question 1
//       \-- the leave key on any question --> false
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "report_kit/report_run.h"
#include "report_kit/screen_fields.h"

namespace report_kit {

// Text in the question frame at column 5, padded to width in the screen colour,
// so that the frame's right edge stays.
void ShowInFrame(int16_t row, const std::string &text, int width = 70);
// An answer's confirmation on its row; the hint line cleared.
void Confirm(int16_t row, const std::string &text);
// The hint, centred on the prompt line (row 24).
void Hint(std::string_view text);
// A beep and a message that waits for the space bar on row 24.
void Refuse(const std::string &message);
// The leave key (CommonBlock.KeyEscape).
bool IsLeave(const std::string &key);

// One field of a question; gives the key that ended it ("" for Enter).
std::string Field(int16_t row, int16_t column, int16_t length, bool upper, bool numeric,
                  std::string &value);

// The answer columns DrawQuestionScreen gave, by label (0-based); fallback when
// none.
int16_t AnswerColumn(const std::vector<int16_t> &columns, size_t label, int16_t fallback = 45);

// A pick-list question over a code table (code of key_width, then its name).
struct Picked {
  std::string key;   // the key that ended it
  std::string code;  // trimmed; "" for all
  std::string name;  // the rest of the table entry
  bool asked = true;
};
struct PickPlace {
  int16_t row = 0;
  int16_t field_column = 25;
  int16_t description_column = 0;  // 0: just after the field
  bool clear_row = true;           // the row cleared after the pick (not inside a frame)
};
// A table of one entry (or none, with take_empty) is taken without asking and
// passes the previous key on; else ask() shows the question and the list is
// offered at place.
Picked PickFromTable(std::vector<std::string> &table, int16_t key_width, const PickPlace &place,
                     const std::string &current, std::string_view program_code,
                     const std::string &last_key, const std::function<void()> &ask,
                     bool take_empty = false);

// A pick taken: answer the code padded to key_width, or kAll for none; confirmed on row as
// "Print report for all <what>s." or "Print report for <what> 'name'.".
void TakePicked(const Picked &picked, int16_t row, int16_t key_width, std::string &answer,
                std::string_view what);

// The currency question at row, column: "U", "C" or nothing for all (currency
// kAll); another answer beeps and asks again. ask() shows the question.
std::string AskCurrency(int16_t row, int16_t column, std::string &currency,
                        const std::function<void()> &ask);

// A division or profit-centre question over its pick list (code 2 + name). A list of one is
// taken without asking and passes last_key on; else ask() shows the question, the hint follows,
// frame() the pick's frame, the pick runs with its field and description where placed (an
// empty list, with empty_is_all, picks nothing: all) and after() follows it. answer takes the
// code, or kAll; confirm() shows "Print report for division 'code'." or "... all divisions."
// (profit center likewise).
struct DivisionPick {
  bool division = true;
  int16_t field_row = 0, field_column = 0, description_row = 0, description_column = 0;
  bool empty_is_all = false;
  std::function<void()> ask{}, frame{}, after{};
  std::function<void(const std::string &)> confirm{};
};
std::string PickDivisionOrCentre(std::vector<std::string> &table, std::string &answer,
                                 std::string_view program_code, const std::string &last_key,
                                 const DivisionPick &pick);

// A three-character code question (a territory, a salesrep pattern) at row, column: ask() shows
// it and its hint; a blank answer, or all itself ("???" of wild cards), is all. Confirmed as
// "Print report for all <plural>." or "Print report for <what> 'code'.".
std::string AskCodeOrAll(int16_t row, int16_t column, std::string &answer, std::string_view all,
                         std::string_view what, std::string_view plural,
                         const std::function<void()> &ask);

// A bill-to range question, the start (first) or the stop: ask() shows it, then the hint and,
// framed, the look-up's frame on the confirm line; the look-up runs on field from offer,
// after() once it ends (the frame blanked). A cleared entry is the first (start) or last
// (stop) bill-to on file; a typed one must be a bill-to and the stop not before start, else
// refuse() and the question again.
struct BillToQuestion {
  bool first = true;
  std::string start{};               // the stop question: the start's code
  bool stop_end_from_start = false;  // the stop's last bill-to looked for from start on only
  std::string none{};                // a cleared entry with no bill-to at its end: refused with
                                     // this; "" takes it (code "")
  bool offer_refused = false;        // a refused code is offered again
  std::string hint{};
  bool framed = false;
  std::function<void()> ask{}, after{};
  std::function<bool(const std::string &)> leave = IsLeave;
  std::function<void(const std::string &)> refuse = Refuse;
};
struct BillToAnswer {
  std::string key;         // the key that ended the look-up (the leave key included)
  std::string code;        // padded; "" when left, or none at the end asked for
  bool typed = false;
  lib::CodeChoice choice;  // the look-up as it ended
};
BillToAnswer AskBillTo(CustomerFiles &files, std::string_view program_code,
                       const lib::CodeField &field, const lib::CodeChoice &offer,
                       const BillToQuestion &question);
// "Clear any entry, press <enter> for first bill to." (last for the stop).
std::string BillToHint(bool first);
// "Start with bill to 'code'." or "Stop with bill to 'code'.", the code trimmed.
std::string BillToText(bool first, std::string_view code);

// The question screen drawn; an empty customer file says so and leaves for the
// menu.
void DrawQuestionScreen(const std::string &title, int16_t width,
                        const std::vector<std::string> &labels, std::vector<int16_t> &columns,
                        const CustomerFiles &files);

// The question loop above. ask(q, last_key) asks question q and gives its last
// key; last() is the last question (it may change with an answer); start() runs
// at each round's start.
struct QuestionLoop {
  std::function<std::string(int q, const std::string &last_key)> ask;
  std::function<int()> last;
  std::function<void()> start;
  bool clear_before_confirm = false;
  int end_question = 0;  // where End goes; 0: the last question
};
bool AskQuestions(const QuestionLoop &loop);

// The state of a program's question screen: its run, and the answer columns DrawQuestionScreen
// gives (by label).
template <class Run>
struct ScreenOf {
  explicit ScreenOf(Run &r) : run(r) {}
  Run &run;
  std::vector<int16_t> answer_columns;
};

// The names a program's questions use unqualified: `using namespace report_kit::question_names;`
// on the question screen, `report_kit::field_names` with the field side of the listings.
namespace question_names {
using report_kit::Hint;
using report_kit::IsLeave;
using report_kit::Refuse;
using report_kit::ShowInFrame;
}  // namespace question_names
namespace field_names {
using report_kit::Echo;
using report_kit::Hint;
using report_kit::InputText;
using report_kit::PrintAt;
using report_kit::Trim;
}  // namespace field_names

}  // namespace report_kit
