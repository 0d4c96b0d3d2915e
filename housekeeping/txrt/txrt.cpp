// TxrtMain: start-up, the four questions, the update and the way back to HSKP.
#include "housekeeping/txrt/txrt.h"

#include <cstdlib>
#include <vector>

#include "customers/customer_file.h"
#include "housekeeping/master_files.h"
#include "housekeeping/tax_rates.h"
#include "lib/common.h"
#include "lib/spframe.h"
#include "lib/sphelp.h"
#include "lib/spinput.h"
#include "lib/splookup.h"
#include "lib/spmessage.h"
#include "lib/spprint.h"
#include "lib/spwindow.h"
#include "platform/console.h"

namespace txrt {

namespace {

// TxrtMain fills the count and the overflow list once, before the first question, and nothing here
// refreshes them, so the code searches run against the index as it stood at start-up. Field hands
// out pointers into this struct, which must outlive any field built from it.
struct Files {
  lib::DataFile index, overflow, customers;
  int index_count = 0;
  lib::OverflowList list;
};

struct Answers {
  std::string first, last;
  std::string old_rate, new_rate;  // as typed, right-justified to 6
};

void Text(int row, int column, const std::string& text) {
  auto& c = platform::TheConsole();
  c.Locate(row, column);
  c.Print(text);
}

void Hint(const std::string& text) {
  lib::ClearLine(lib::kPromptLine);
  Text(lib::kPromptLine, 1, lib::CentreText(text));
  platform::TheConsole().Colour(lib::Common().ColourText);
}

// The text is padded to 74 columns so that a shorter answer wipes out a longer one left from an
// earlier pass through the questions.
void ShowAnswer(int row, const std::string& text) { Text(row, 5, lib::PadRight(text, 74)); }

// Callers rely on this not returning: the empty-file branch of TxrtMain has no return of its own
// after it.
[[noreturn]] void Leave() {
  lib::ClearLine(lib::kPromptLine);
  lib::HandOver("HSKP", std::string("Returning to accounts receivable utilities menu. ") +
                            " Please wait ...");
}

// The columns fit the box AskBillTo draws: "[" at 25, thirty blanks at 26 to 55, "]" at 56. A name
// of width 23 starting at 33 ends at 55, just inside the bracket.
lib::CodeField Field(Files& f) {
  lib::CodeField field;
  field.main_index = &f.index;
  field.list = &f.list;
  field.main_count = static_cast<int16_t>(f.index_count);
  field.list_count = static_cast<int16_t>(f.list.size());
  field.PlaceAt(23, 26, 33);
  field.name_width = 23;
  field.data_file = &f.customers;
  field.window.headings = {"Ship", "Name", "Bill", ""};
  field.window.prompt = "Enter customer code";
  field.window.first_extra = lib::TextColumn(&f.customers, 6, 6);
  return field;
}

// The first (up) or last (down) live bill-to in key order; "" when there is none.
std::string EndBillTo(Files& f, bool up) {
  // Both positions start just outside the keys, so that the first step can land on the end entry
  // itself: with 4 index entries, up starts at 0 and down at 5.
  float main_position = up ? 0.0f : static_cast<float>(f.index_count + 1);
  float list_position = up ? 0.0f : static_cast<float>(f.list.size() + 1);
  const int n = customers::CustomerRecordsOnFile(f.customers);
  for (;;) {
    const lib::NextKey k =
        up ? lib::NextKeyUp(6, 0, &f.index, f.list, 1, 1, f.index_count,
                            static_cast<int>(f.list.size()), main_position, list_position)
           : lib::NextKeyDown(6, 0, &f.index, f.list, 1, 1, f.index_count,
                              static_cast<int>(f.list.size()), main_position, list_position);
    // Neither the index nor the overflow list has a key left, which is the loop's only way out
    // without a bill-to.
    if (!k.from_main && !k.from_list) return "";
    auto c = customers::ReadCustomer(f.customers, k.record_number, n);
    // A ship-to or a record that fails to read is passed over and the walk goes on. If the last
    // key is a ship-to, the answer is the nearest bill-to before it.
    if (c.ok() && c->IsBillTo()) return c->CustomerCode();
  }
}

// Question 1 or 2: a live bill-to, or the first / last one for a blank entry.
std::string AskBillTo(Files& f, bool first, const std::string& lower, std::string& key) {
  const lib::CommonBlock& b = lib::Common();
  Hint(std::string("Clear any entry, press <enter> for ") + (first ? "first" : "last") +
       " bill to.");
  for (;;) {
    Text(23, 25, "[" + std::string(30, ' ') + "]");
    lib::CodeChoice choice;
    lib::PickRecord(Field(f), choice);
    // The exit key goes back to TxrtMain together with the code, so a blank entry ended by the
    // down key both picks the end bill-to and moves on.
    key = choice.exit_key;
    // Enter leaves the key empty; the second test keeps it from passing for Esc should KeyEscape
    // itself be empty.
    if (key == b.KeyEscape && !key.empty()) return "";
    std::string code = lib::PadRight(choice.code, 6);
    if (code.find_first_not_of(' ') == std::string::npos) {
      code = EndBillTo(f, first);
      if (!code.empty()) return code;
    } else if (choice.record_number > 0) {
      auto c = customers::ReadCustomer(f.customers, choice.record_number);
      // Both codes are padded to 6, so the text comparison follows the width of the keys. An equal
      // code is accepted and gives a range of one bill-to; with "B1" as the first code, "A1" is
      // refused as the last.
      if (c.ok() && c->IsBillTo() && (first || code >= lower)) return code;
    }
    platform::TheConsole().Bell();
    lib::PressSpaceMessage("This is not a bill to customer.", lib::kPromptLine, b.ColourMessage);
    // After a refusal, Enter asks again, while any other exit key is let through with no code, so
    // that the operator can move to another question without a valid entry.
    if (!key.empty()) return "";
  }
}

std::string AskRate(int row, int16_t column, const std::string& hint, std::string& key) {
  const lib::CommonBlock& b = lib::Common();
  Hint(hint);
  int16_t r = static_cast<int16_t>(row), col = column, length = 6, upper = 0, numeric = 1,
          yes_no = 0, masked = 0, exit_keys = 1, width = 6;
  // The field starts from the default rate in the common block each time, not from what was
  // answered on an earlier pass.
  std::string value = lib::SingleToText(b.TaxRate2, 6);
  lib::InputField(r, col, length, upper, numeric, yes_no, masked, exit_keys, width, key, value);
  return lib::PadLeft(value, 6);
}

}  // namespace

void TxrtMain() {
  lib::CommonBlock& b = lib::Common();
  const std::string tax_label =
      (b.CountryCode == "B" || b.CountryCode == "C") ? "General Sales Tax" : "City Sales Tax";
  lib::StartUpScreen(lib::StartUpStyle::kScreenColour);
  Files f;
  customers::OpenCustomerIndex(f.index);
  customers::OpenCustomerOverflow(f.overflow);
  customers::OpenCustomerFile(f.customers);
  f.index_count = lib::ReadIndexEntryCount(f.index);
  // The lock holds the count and the entries loaded by it together. It is released before the
  // questions, so no other station waits while the operator types.
  f.overflow.Lock();
  const int overflow_count = lib::ReadIndexEntryCount(f.overflow);
  if (overflow_count > 0) lib::LoadOverflowIndex(6, 0, f.overflow, overflow_count, f.list);
  f.overflow.Unlock();
  if (customers::ReadCustomerFileHeader(f.customers).CustomerCount() == 0) {
    lib::PressSpaceMessage("The customer file is empty.", lib::kPromptLine, b.ColourMessage);
    Leave();
  }
  // The blank labels put the questions two rows apart, so question q has its column in columns[2 *
  // (q - 1)]: 4 for the old rate and 6 for the new one.
  const std::vector<std::string> labels = {"Please specify customer code to start with",
                                           "",
                                           "Please specify customer code to end with",
                                           "",
                                           "Please specify the old rate",
                                           "",
                                           "Please specify the new rate"};
  std::vector<int16_t> columns(7, 0);
  lib::DrawQuestionScreen("Change Customer Default " + tax_label + " Rates ", 7, labels, columns);

  Answers a;
  int q = 1;
  // Each pass asks question q and then moves by the exit key. An empty code leaves the earlier
  // answer in place.
  for (;;) {
    std::string key;
    if (q == 1) {
      const std::string code = AskBillTo(f, true, "", key);
      if (!code.empty()) {
        a.first = code;
        ShowAnswer(3, "Start with bill to '" + code + "'.");
      }
    } else if (q == 2) {
      const std::string code = AskBillTo(f, false, a.first, key);
      if (!code.empty()) {
        a.last = code;
        ShowAnswer(5, "Stop with bill to '" + code + "'.");
      }
    } else if (q == 3) {
      a.old_rate = AskRate(7, columns[4], "Enter original rate, or '0' for all rates.", key);
      if (key.empty()) {
        // The rate was padded on the left, and strtod skips leading blanks: "     7" reads as 7,
        // and an all-blank text as 0, which means every rate.
        const float rate = static_cast<float>(std::strtod(a.old_rate.c_str(), nullptr));
        ShowAnswer(7, rate == 0 ? "Change " + tax_label + " rates for all non-exempt customers"
                                : "Change " + tax_label + " rate from " + a.old_rate + "%");
      }
    } else {
      a.new_rate = AskRate(9, columns[6], "Enter the new rate.", key);
      if (key.empty()) ShowAnswer(9, "Change " + tax_label + " rate to   " + a.new_rate + "%");
    }
    // Nothing has been written at this point, so leaving from a question changes no customer.
    if (key == b.KeyEscape && !key.empty()) Leave();
    if (key == b.KeyUp) {
      q = q > 1 ? q - 1 : 1;
    } else if (key == b.KeyHome) {
      q = 1;
    } else if (key == b.KeyEnd) {
      q = 4;
    } else if (key == b.KeyDown) {
      q = q < 4 ? q + 1 : 4;
    } else if (key.empty()) {
      ++q;
    }
    // Only Enter on question 4 makes q 5 and reaches the confirmation, because the down and end
    // keys stop at 4.
    if (q <= 4) continue;
    std::string answer;
    int16_t column = 0;
    lib::ClearLine(lib::kConfirmLine);
    lib::AskYesNo("Are the above correct", lib::kConfirmLine, column, 1, answer, 0);
    // The codes are checked here because the end key can jump past their questions. Any other
    // outcome starts again at question 1 with the answers kept.
    if (answer == "Y" && !a.first.empty() && !a.last.empty()) break;
    q = 1;
  }
  lib::ClearLine(lib::kConfirmLine);
  // The text before the bracket is 20 characters long, which puts "[" at column 46 and the six
  // blanks at 47, where the callback below prints each code.
  Text(23, 26, "Changing customer   [      ]");
  Hint("Press <esc> to halt printing.");
  housekeeping::TaxRateChange change;
  change.first = a.first;
  change.last = a.last;
  change.old_rate = static_cast<float>(std::strtod(a.old_rate.c_str(), nullptr));
  change.new_rate = static_cast<float>(std::strtod(a.new_rate.c_str(), nullptr));
  housekeeping::ChangeDefaultTaxRate(
      f.index, f.overflow, f.customers, change, [] { return lib::ReportCancelRequested(); },
      [](const std::string& code) { Text(23, 47, code); });
  lib::CloseAllFiles();
  Leave();
}

}  // namespace txrt
