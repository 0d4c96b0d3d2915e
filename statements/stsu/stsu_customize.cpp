// Customizing the print positions (menu choice 5): three screens, customer information, detail
// information and summary aging information, entered one after the other and saved together
// once the third is confirmed. Each refused entry beeps, says why and is taken again at the same
// place; no value is stored before it passes its check.
#include <algorithm>
#include <string>
#include <vector>

#include "lib/common.h"
#include "lib/sphelp.h"
#include "lib/spinput.h"
#include "lib/spmessage.h"
#include "platform/console.h"
#include "statements/stsu/spstdet.h"
#include "statements/stsu/spsthead.h"
#include "statements/stsu/stsu.h"
#include "statements/stsu/stsu_screen.h"

namespace stsu {
namespace {

namespace s = statements;
using statements::StatementFormSetup;

// Refuses a line number that collides with a part of the form placed before it. The first detail
// line, both summary lines and the physical line count use it.
constexpr std::string_view kLineInUse = "Statement line in use.";
// The entry columns must equal those where the tables print the same numbers: 36 and 52 in
// FormHeaderFieldTable, 40 in FormDetailFieldTable. Otherwise typing would appear beside the old
// value.
constexpr int kCustomerColumnEntry = 52;
constexpr int kCustomerLineEntry = 36;
constexpr int kColumnEntry = 40;

// Turns a 1-based field number into an array index. 0 would wrap round to the largest size_t, so k
// must be at least 1.
size_t Z(int k) { return static_cast<size_t>(k - 1); }

// Each text is 15 characters long, so a new choice fully covers the old one on screen. Any value
// other than 1 and 2, 0 included, reads as nothing.
std::string SeparatorText(int16_t separator) {
  if (separator == 1) return "a blank line   ";
  if (separator == 2) return "a printed line ";
  return "nothing        ";
}

std::string Padded(int16_t n, int width) { return lib::PadRight(NumberText(n), width); }

// The hint of a screen, on row 24 whenever no field hint or message stands there.
struct ScreenHint {
  std::string text;
  void Show() const { ShowCentred(lib::kPromptLine, text); }
};

// Only "Y" counts as confirmed. The question takes the hint's line and the message colour, so both
// the text colour and the hint are put back before returning.
bool ConfirmScreen(const ScreenHint& hint) {
  std::string answer;
  int16_t column = 0;
  lib::ClearLine(lib::kPromptLine);  // the question stands alone, not over the hint
  lib::AskYesNo("Are the above correct", lib::kPromptLine, column, 1, answer,
                lib::Common().ColourMessage);
  platform::TheConsole().Colour(lib::Common().ColourText);
  hint.Show();
  return answer == "Y";
}

// A number entry checked by `refusal` (empty when the value passes).
std::string EnterCheckedNumber(int16_t row, int16_t column, int16_t max_length, int16_t& value,
                               const std::function<std::string(int16_t)>& refusal,
                               const ScreenHint& hint, std::string_view field_hint = {}) {
  // Typing goes into a copy, so the caller's field keeps its old value until the check passes. A
  // refused number stays as the start of the next try. A key that leaves the field is returned
  // only after the check too, so moving back also needs a value that passes.
  int16_t typed = value;
  for (;;) {
    // Shown on each round, because a refusal puts the screen's general hint on this line.
    if (!field_hint.empty()) ShowCentred(lib::kPromptLine, field_hint);
    const std::string key = EnterNumber(row, column, max_length, 1, typed, typed);
    // Callers without a check pass {}, and calling an empty std::function would throw.
    const std::string why = refusal ? refusal(typed) : std::string();
    if (why.empty()) {
      value = typed;
      ShowEnteredNumber(row, column, value);
      if (!field_hint.empty()) hint.Show();
      return key;
    }
    RefuseEntry(why);
    hint.Show();
  }
}

// Screen 1 -----------------------------------------------------------------------------------

const ScreenHint kCustomerHint{"If either line or column equals zero, field will not be printed."};
const ScreenHint kColumnHint{"If column equals zero, field will not be printed."};

void PaintCustomerScreen() {
  const StatementFormSetup& f = FormValues();
  std::vector<std::string> captions;
  std::vector<int16_t> lengths;
  for (int k = 1; k <= s::kCustomerFieldCount; ++k) {
    captions.push_back(s::CustomerFieldCaption(k, lib::Common().CountryCode));
    lengths.push_back(s::kCustomerFields[Z(k)].length);
  }
  // FormHeaderFieldTable does not clear the screen itself, so what the previous screen left has to
  // go first.
  ClearScreen();
  FormHeaderFieldTable("Customer Information", s::kCustomerFieldCount, captions,
                       {f.CustomerFieldLine.begin(), f.CustomerFieldLine.end()},
                       {f.CustomerFieldColumn.begin(), f.CustomerFieldColumn.end()}, lengths, 0);
  kCustomerHint.Show();
}

// Each field has two parts, first its line and then its column, and field k stands on row k + 6.
// Accepted numbers go straight into the shared form values; the file is written only when all
// three screens are done.
ScreenExit RunCustomerScreen() {
  StatementFormSetup& f = FormValues();
  return RunScreenFields(
      s::kCustomerFieldCount, [](int) { return 2; },
      [&f](int k, int part) {
        const auto row = static_cast<int16_t>(k + 6);
        int16_t& value = part == 1 ? f.CustomerFieldLine[Z(k)] : f.CustomerFieldColumn[Z(k)];
        const auto column =
            static_cast<int16_t>(part == 1 ? kCustomerLineEntry : kCustomerColumnEntry);
        return EnterCheckedNumber(row, column, 3, value, {}, kCustomerHint);
      });
}

// Screen 2 -----------------------------------------------------------------------------------

void ShowMessageLine(int row, int16_t days, const std::string& message) {
  // "If over " is 8 characters, which puts the days at column 9; with 3 for the days and 18 for
  // the words between, the message starts at column 30. EnterDetailField uses these two columns,
  // so a change of wording must be carried over there.
  WriteAt(row, 1, "If over " + Padded(days, 3) + " days then print: " + message);
}

void PaintDetailScreen() {
  const StatementFormSetup& f = FormValues();
  std::vector<std::string> captions;
  std::vector<int16_t> lengths;
  for (const s::FormFieldRow& row : s::kDetailFields) {
    captions.emplace_back(row.caption);
    lengths.push_back(row.length);
  }
  // Ten fields fill rows 7 to 16 and the bottom edge takes row 17, which is why the other settings
  // start on row 18. The call clears the screen, so it has to come before them.
  FormDetailFieldTable("Detail Information", s::kDetailFieldCount, captions,
                       {f.DetailFieldColumn.begin(), f.DetailFieldColumn.end()}, lengths, 0);
  // The length of each label fixes the column where EnterDetailField takes its value: this one has
  // 40 characters, so the number is at column 41. The labels below lead to columns 12, 35 and 18
  // in the same way.
  WriteAt(18, 1, "First detail line to be printed at line " + Padded(f.FirstDetailLine, 3));
  WriteAt(19, 1,
          "Maximum of " + Padded(f.MaxDetailLines, 3) + " detail lines to be printed per form.");
  WriteAt(20, 1, "Invoice detail to be separated by " + SeparatorText(f.DetailSeparator));
  WriteAt(21, 1, "General Message: " + f.GeneralMessage);
  ShowMessageLine(22, f.Message1Days, f.Message1);
  ShowMessageLine(23, f.Message2Days, f.Message2);
  kColumnHint.Show();
}

// Fields 1 to 10 are the table's columns and 11 to 16 the settings below it. The returned key
// tells the caller how the field was left; it is empty after a plain entry.
std::string EnterDetailField(int field) {
  StatementFormSetup& f = FormValues();
  const ScreenHint& hint = kColumnHint;
  if (field <= s::kDetailFieldCount) {
    return EnterCheckedNumber(static_cast<int16_t>(field + 6), kColumnEntry, 3,
                              f.DetailFieldColumn[Z(field)], {}, hint);
  }
  switch (field) {
    case 11: {
      // Detail lines must start below the lowest customer field: with customer lines up to 12, the
      // first one allowed is 13. A field whose column is 0 still counts here, since only the lines
      // are compared.
      const int16_t lowest = static_cast<int16_t>(
          *std::max_element(f.CustomerFieldLine.begin(), f.CustomerFieldLine.end()) + 1);
      return EnterCheckedNumber(
          18, 41, 3, f.FirstDetailLine,
          [lowest](int16_t v) { return v < lowest ? std::string(kLineInUse) : std::string(); },
          hint);
    }
    // Not checked here; the sum with the first detail line limits the summary caption line on
    // screen 3.
    case 12:
      return EnterCheckedNumber(19, 12, 3, f.MaxDetailLines, {}, hint);
    case 13: {
      ShowCentred(lib::kPromptLine,
                  "Enter '1' for blank line, '2' for printed line or '3' for nothing.");
      std::string value = NumberText(f.DetailSeparator);
      int16_t row = 20, column = 35, length = 1, upper = 0, numeric = 1, yes_no = 0, masked = 0;
      int16_t exit_keys = 1, width = 15;
      std::string key;
      lib::InputField(row, column, length, upper, numeric, yes_no, masked, exit_keys, width, key,
                      value);
      // Only the first character counts: '2' - '0' gives 2, while an empty or non-digit entry
      // gives 0.
      const char c = value.empty() ? '0' : value[0];
      f.DetailSeparator = static_cast<int16_t>(c >= '0' && c <= '9' ? c - '0' : 0);
      platform::TheConsole().Colour(lib::Common().ColourText);
      WriteAt(20, 35, SeparatorText(f.DetailSeparator));
      hint.Show();
      return key;
    }
    case 14: {
      std::string value = f.GeneralMessage;
      const std::string key = EnterText(21, 18, s::kGeneralMessageWidth, 0, 1, value);
      // Padding to the full width keeps the stored text at a fixed length and blanks the rest of a
      // longer text on screen.
      f.GeneralMessage = lib::PadRight(value, s::kGeneralMessageWidth);
      WriteAt(21, 18, f.GeneralMessage);
      return key;
    }
    default: {  // 15 and 16: days, then the message
      const bool first = field == 15;
      const auto row = static_cast<int16_t>(first ? 22 : 23);
      int16_t& days = first ? f.Message1Days : f.Message2Days;
      std::string& message = first ? f.Message1 : f.Message2;
      const std::string key =
          EnterCheckedNumber(row, 9, 3, days, {}, hint,
                             first ? "Enter number of days for first message to appear."
                                   : "Enter number of days for second message to appear.");
      // A special key leaves the field at once; the message is asked only after a plain entry of
      // the days.
      if (!key.empty()) return key;
      std::string value = message;
      const std::string text_key = EnterText(row, 30, s::kOverdueMessageWidth, 0, 1, value);
      message = lib::PadRight(value, s::kOverdueMessageWidth);
      WriteAt(row, 30, message);
      return text_key;
    }
  }
}

// Screen 3 -----------------------------------------------------------------------------------

void PaintSummaryScreen() {
  const StatementFormSetup& f = FormValues();
  std::vector<std::string> captions(f.SummaryCaption.begin(), f.SummaryCaption.end());
  std::vector<int16_t> lengths(s::kSummaryFieldCount, s::kSummaryFieldLength);
  FormDetailFieldTable("Summary Aging Information", s::kSummaryFieldCount, captions,
                       {f.SummaryColumn.begin(), f.SummaryColumn.end()}, lengths, 0);
  // Lies on the sixth field's row inside the caption cell, columns 5 to 34. Written before the
  // table, it would be covered by that cell's padding.
  WriteAt(12, 18, "(tear off)");
  WriteAt(14, 1,
          "Summary description line to be printed at line " + NumberText(f.SummaryCaptionLine));
  WriteAt(15, 1, "Summary detail line to be printed at line " + NumberText(f.SummaryAmountLine));
  WriteAt(16, 1, "Number of days for first aging  ?  OVER " + NumberText(f.AgingDays[0]));
  WriteAt(17, 1, "Number of days for second aging ?  OVER " + NumberText(f.AgingDays[1]));
  WriteAt(18, 1, "Number of days for third aging  ?  OVER " + NumberText(f.AgingDays[2]));
  WriteAt(19, 1, "Number of physical lines on statement ? " + NumberText(f.PhysicalLines));
  WriteAt(20, 1, "Characters per inch ? " + NumberText(f.CharactersPerInch));
  WriteAt(21, 1, "Are blank statements being used ? " + f.BlankForms);
  kColumnHint.Show();
}

constexpr std::string_view kCaptionHints[] = {
    "Enter First Aging Description.", "Enter Second Aging Description.",
    "Enter Third Aging Description.", "Enter Fourth Aging Description.",
    "Enter Balance Due Description.", "Enter Balance Due Description.",
};
constexpr std::string_view kOrdinals[] = {"first", "second", "third"};

// Each aging limit must be greater than the one before it. With a first limit of 30, a second of
// 25 is prior, 30 is similar and 31 passes. Only the earlier limit is looked at, so a raised first
// limit is compared with the second when that one is entered.
std::string AgingRefusal(const StatementFormSetup& f, int k, int16_t v) {
  if (k == 1) return {};
  const int16_t before = f.AgingDays[Z(k - 1)];
  const std::string ordinal(kOrdinals[Z(k - 1)]);
  if (v < before) return "This is prior to the " + ordinal + " aging.";
  if (v == before) return "This is similar to the " + ordinal + " aging.";
  return {};
}

// The four header lines, then their position when any of them is not blank.
void AskHeaderBlock() {
  // All questions take turns on row 22, so it is cleared before each one. The keys that end the
  // entries are ignored: once begun, the block runs through all four lines. The label up to the
  // colon and blank has 31 characters, hence entry at column 32.
  StatementFormSetup& f = FormValues();
  for (int n = 1; n <= s::kHeaderLineCount; ++n) {
    std::string& line = f.HeaderLine[Z(n)];
    lib::ClearLine(22);
    WriteAt(22, 1, "Enter Statement Header Line " + NumberText(n) + ": " + line);
    std::string value = line;
    EnterText(22, 32, s::kHeaderLineWidth, 0, 0, value);
    line = lib::PadRight(value, s::kHeaderLineWidth);
  }
  // The lines are padded with blanks, so testing for an empty string would not find an unused one.
  const bool all_blank = std::all_of(f.HeaderLine.begin(), f.HeaderLine.end(), [](const auto& l) {
    return l.find_first_not_of(' ') == std::string::npos;
  });
  if (all_blank) {
    // Without header text, a position left from an earlier header must not stay behind.
    f.HeaderRow = 0;
    f.HeaderColumn = 0;
  } else {
    lib::ClearLine(22);
    WriteAt(22, 1, "What row to print header?");
    EnterNumber(22, 27, 3, 0, f.HeaderRow, f.HeaderRow);
    lib::ClearLine(22);
    WriteAt(22, 1, "What column to print header ('0' if center)?");
    EnterNumber(22, 46, 3, 0, f.HeaderColumn, f.HeaderColumn);
  }
  lib::ClearLine(22);
}

// Fields 1 to 6 have two parts, the caption and then its column; fields 7 to 14 have one. Each
// line check builds on the value entered just before it, so the order of the fields matters.
std::string EnterSummaryField(int field, int part) {
  StatementFormSetup& f = FormValues();
  const ScreenHint& hint = kColumnHint;
  if (field <= s::kSummaryFieldCount) {
    const auto row = static_cast<int16_t>(field + 6);
    if (part == 2) {
      return EnterCheckedNumber(row, kColumnEntry, 3, f.SummaryColumn[Z(field)], {}, hint);
    }
    // This hint has a line of its own, apart from the screen's hint, so afterwards it only needs
    // clearing.
    ShowCentred(lib::kConfirmLine, kCaptionHints[Z(field)]);
    std::string value = f.SummaryCaption[Z(field)];
    const std::string key = EnterText(row, 5, s::kSummaryCaptionWidth, 0, 1, value);
    f.SummaryCaption[Z(field)] = lib::PadRight(value, s::kSummaryCaptionWidth);
    WriteAt(row, 5, f.SummaryCaption[Z(field)]);
    lib::ClearLine(lib::kConfirmLine);
    return key;
  }
  switch (field) {
    case 7: {
      const int lowest = f.FirstDetailLine + f.MaxDetailLines + 1;
      return EnterCheckedNumber(
          14, 48, 3, f.SummaryCaptionLine,
          [lowest](int16_t v) { return v < lowest ? std::string(kLineInUse) : std::string(); },
          hint);
    }
    case 8: {
      const int lowest = f.SummaryCaptionLine + 1;
      return EnterCheckedNumber(
          15, 43, 3, f.SummaryAmountLine,
          [lowest](int16_t v) { return v < lowest ? std::string(kLineInUse) : std::string(); },
          hint);
    }
    case 9:
    case 10:
    case 11: {
      // Fields 9, 10 and 11 are agings 1, 2 and 3 and stand on rows 16, 17 and 18.
      const int k = field - 8;
      return EnterCheckedNumber(
          static_cast<int16_t>(field + 7), 41, 3, f.AgingDays[Z(k)],
          [&f, k](int16_t v) { return AgingRefusal(f, k, v); }, hint,
          "Enter number of days for the " + std::string(kOrdinals[Z(k)]) + " aging.");
    }
    case 12: {
      // No 1 is added here: the amount line may be the last line of the form.
      const int lowest = f.SummaryAmountLine;
      return EnterCheckedNumber(
          19, 41, 3, f.PhysicalLines,
          [lowest](int16_t v) {
            if (v < lowest) return std::string(kLineInUse);
            // More would make a form that the statement run refuses as not set up.
            if (v > s::kMaxPhysicalLines) return std::string("A form has at most 500 lines.");
            return std::string();
          },
          hint);
    }
    case 13: {
      ShowCentred(lib::kPromptLine, "Enter '10' or '12'.");
      int16_t pitch = f.CharactersPerInch;
      std::string key;
      // Only 10 or 12 ends the loop, even when a special key was pressed; the field is written
      // after that.
      for (;;) {
        key = EnterNumber(20, 23, 2, 1, pitch, pitch);
        if (pitch == 10 || pitch == 12) break;
        platform::TheConsole().Bell();
      }
      f.CharactersPerInch = pitch;
      ShowEnteredNumber(20, 23, pitch);
      hint.Show();
      return key;
    }
    default: {  // 14: blank forms, then the header lines
      ShowCentred(lib::kPromptLine, "Enter 'Y'es or 'N'o.");
      std::string key;
      std::string value = f.BlankForms;
      for (;;) {
        key = EnterText(21, 35, 1, 1, 1, value);
        // 1 and 0 are taken as Y and N, so only those two letters reach the form values.
        if (value == "1") value = "Y";
        if (value == "0") value = "N";
        if (value == "Y" || value == "N") break;
        platform::TheConsole().Bell();
      }
      f.BlankForms = value;
      WriteAt(21, 35, value);
      hint.Show();
      // The header questions follow a plain entry only; leaving by a special key skips them and
      // keeps the header as it is.
      if (key.empty()) AskHeaderBlock();
      return key;
    }
  }
}

// CustomizeStatementForm adds 1 to the screen number for kOn and takes 1 off for kBack.
enum class ScreenResult { kBack, kOn };

// Does not return kBack, as there is no screen before this one; that keeps the screen number from
// falling below 1.
ScreenResult EditCustomerScreen() {
  PaintCustomerScreen();
  for (;;) {
    const ScreenExit exit = RunCustomerScreen();
    if (exit == ScreenExit::kBackward) continue;  // back to field 1
    // Going forward skips the question, because || stops at the first true side. After a no, the
    // fields are run again on the screen already painted.
    if (exit == ScreenExit::kForward || ConfirmScreen(kCustomerHint)) return ScreenResult::kOn;
  }
}

// Screen 2: kBack for screen 1, kOn for screen 3.
ScreenResult EditDetailPositions() {
  PaintDetailScreen();
  for (;;) {
    const ScreenExit exit = RunScreenFields(
        16, [](int) { return 1; }, [](int field, int) { return EnterDetailField(field); });
    if (exit == ScreenExit::kBackward) return ScreenResult::kBack;
    if (exit == ScreenExit::kForward || ConfirmScreen(kColumnHint)) return ScreenResult::kOn;
  }
}

// Screen 3: kBack for screen 2, kOn when confirmed.
ScreenResult EditSummaryAging() {
  PaintSummaryScreen();
  for (;;) {
    // The part count must agree with EnterSummaryField, which treats part 2 of a table field as
    // its column.
    const ScreenExit exit = RunScreenFields(
        14, [](int field) { return field <= s::kSummaryFieldCount ? 2 : 1; },
        [](int field, int part) { return EnterSummaryField(field, part); });
    if (exit == ScreenExit::kBackward) return ScreenResult::kBack;
    // PgDn does not skip this screen's confirmation.
    if (ConfirmScreen(kColumnHint)) return ScreenResult::kOn;
  }
}

}  // namespace

void CustomizeStatementForm() {
  ClearScreen();
  platform::TheConsole().ShowCursor(false);
  // Starts from the saved form, replacing whatever earlier menu choices left in memory.
  FormValues() = s::LoadStatementForm();
  int screen = 1;
  // Confirming screen 3 makes the number 4, the loop's only way out, so the save below comes after
  // that confirmation. Going back paints the earlier screen again from the shared values, with
  // entries made so far kept.
  while (screen <= 3) {
    ScreenResult result = ScreenResult::kOn;
    if (screen == 1) {
      result = EditCustomerScreen();
    } else if (screen == 2) {
      result = EditDetailPositions();
    } else {
      result = EditSummaryAging();
    }
    screen += result == ScreenResult::kOn ? 1 : -1;
  }
  WriteStatementSetup();
}

}  // namespace stsu
