// STSU's main routine, its menu and leaving, and the three standard layouts.
#include "statements/stsu/stsu.h"

#include <vector>

#include "lib/common.h"
#include "lib/spframe.h"
#include "lib/sphelp.h"
#include "lib/spmenu.h"
#include "lib/spmessage.h"
#include "lib/spwindow.h"
#include "platform/console.h"
#include "statements/stsu/stsu_screen.h"

namespace stsu {
namespace {

using statements::StatementFormSetup;

// One row of the standard layout tables: a layout at a pitch.
struct LayoutRow {
  // A pair of zeros marks a field the layout does not print.
  std::array<std::array<int16_t, 2>, statements::kCustomerFieldCount> customer;  // line, column
  std::array<int16_t, statements::kDetailFieldCount> detail;
  // How many of kStandardCaptions the layout takes, from the first on; the other captions become
  // blanks. The vertical rows take 4 and so drop "Total Due ". It must not exceed the 5 captions
  // there are.
  int captions_read;
  std::array<int16_t, statements::kSummaryFieldCount> summary;
  std::array<int16_t, statements::kAgingLimitCount> aging;
};

// Horizontal 10 and 12, vertical 10 and 12, blank 10 and 12.
constexpr std::array<LayoutRow, 6> kLayoutRows = {{
    {{{{2, 60}, {8, 10}, {9, 10}, {10, 10}, {11, 10}, {12, 10}, {2, 70}, {0, 0}, {0, 0}}},
     {2, 12, 23, 54, 56, 70, 0, 0, 0, 0},
     5,
     {5, 22, 39, 57, 69, 0},
     {30, 60, 90}},
    {{{{2, 72}, {8, 12}, {9, 12}, {10, 12}, {11, 12}, {12, 12}, {2, 84}, {0, 0}, {0, 0}}},
     {2, 14, 28, 65, 67, 84, 0, 0, 0, 0},
     5,
     {6, 26, 47, 68, 83, 0},
     {30, 60, 90}},
    {{{{3, 8}, {8, 9}, {9, 9}, {10, 9}, {11, 9}, {12, 9}, {3, 16}, {3, 64}, {3, 71}}},
     {1, 10, 19, 43, 43, 53, 0, 64, 70, 70},
     4,
     {1, 13, 25, 37, 53, 70},
     {30, 60, 90}},
    {{{{3, 10}, {8, 11}, {9, 11}, {10, 11}, {11, 11}, {12, 11}, {3, 19}, {3, 77}, {3, 85}}},
     {1, 12, 23, 52, 52, 64, 0, 77, 84, 84},
     4,
     {1, 16, 30, 44, 64, 84},
     {30, 60, 90}},
    {{{{12, 60}, {12, 1}, {13, 11}, {14, 11}, {15, 11}, {16, 11}, {13, 59}, {0, 0}, {0, 0}}},
     {1, 10, 21, 51, 61, 71, 0, 0, 0, 0},
     5,
     {5, 22, 39, 58, 71, 0},
     {30, 60, 90}},
    {{{{12, 72}, {12, 1}, {13, 13}, {14, 13}, {15, 13}, {16, 13}, {13, 71}, {0, 0}, {0, 0}}},
     {1, 12, 25, 61, 73, 85, 0, 0, 0, 0},
     5,
     {6, 26, 47, 70, 85, 0},
     {30, 60, 90}},
}};

constexpr std::array<std::string_view, 5> kStandardCaptions = {
    "Current   ", "30 days   ", "60 days   ", "90 days   ", "Total Due "};

// The values each layout sets apart from the table.
struct LayoutValues {
  // The numbers meet the checks of the customizing screens. For the vertical layout, 19 + 21 + 1 =
  // 41 is the lowest caption line allowed and the one used, the amounts follow on 42, and both fit
  // in 51 physical lines.
  int16_t first_detail_line, detail_lines, caption_line, amount_line, physical_lines;
  std::string_view blank_forms;
};
constexpr LayoutValues kLayoutValues[] = {
    {19, 15, 36, 38, 51, "N"},  // horizontal
    {19, 21, 41, 42, 51, "N"},  // vertical
    {25, 25, 57, 58, 66, "Y"},  // blank
};

// Gives the position in kLayoutValues and in the questions of SetStandardStatement, and half the
// position in kLayoutRows. The three tables must keep this order.
int LayoutIndex(StandardLayout layout) {
  switch (layout) {
    case StandardLayout::kHorizontalTearOff:
      return 0;
    case StandardLayout::kVerticalTearOff:
      return 1;
    case StandardLayout::kBlank:
      return 2;
  }
  return 0;
}

// The "M" branch of the menu has no break after this call, so leaving the loop there rests on
// HandOver not coming back.
void LeaveFor(std::string_view message) {
  lib::ClearLine(lib::kPromptLine);
  lib::HandOver("MENU", std::string(message) + ". Please wait ...");
}

}  // namespace

// Built at the first call and returned by reference, so the menu jobs and the customizing screens
// all change the same object.
StatementFormSetup& FormValues() {
  static StatementFormSetup form;
  return form;
}

void WriteStatementSetup() { statements::SaveStatementForm(FormValues()); }

// Works on a copy of `held` and leaves the shared form values alone; storing and saving the result
// is up to the caller.
StatementFormSetup StandardForm(StandardLayout layout, int16_t characters_per_inch,
                                const StatementFormSetup& held, std::string_view company_name) {
  namespace s = statements;
  const int index = LayoutIndex(layout);
  // Rows come in pairs, pitch 10 before pitch 12: vertical at 12 is 1 * 2 + 1 = row 3.
  const LayoutRow& row = kLayoutRows[static_cast<size_t>(index * 2 + (characters_per_inch == 12))];
  const LayoutValues& values = kLayoutValues[index];
  StatementFormSetup f = held;
  for (size_t k = 0; k < s::kCustomerFieldCount; ++k) {
    f.CustomerFieldLine[k] = row.customer[k][0];
    f.CustomerFieldColumn[k] = row.customer[k][1];
  }
  f.DetailFieldColumn = row.detail;
  for (size_t k = 0; k < s::kSummaryFieldCount; ++k) {
    // The comparison comes first so that kStandardCaptions is not read past its end; the summary
    // has one field more than there are captions.
    f.SummaryCaption[k] = static_cast<int>(k) < row.captions_read
                              ? std::string(kStandardCaptions[k])
                              : std::string(s::kSummaryCaptionWidth, ' ');
  }
  f.SummaryColumn = row.summary;
  f.AgingDays = row.aging;
  f.FirstDetailLine = values.first_detail_line;
  f.MaxDetailLines = values.detail_lines;
  // 3 is the choice for nothing between invoices.
  f.DetailSeparator = 3;
  f.GeneralMessage = std::string(s::kGeneralMessageWidth, ' ');
  f.Message1Days = 30;
  f.Message1 = lib::PadRight("Account past due.", s::kOverdueMessageWidth);
  f.Message2Days = 60;
  f.Message2 = lib::PadRight("No credit on past due accounts.", s::kOverdueMessageWidth);
  f.SummaryCaptionLine = values.caption_line;
  f.SummaryAmountLine = values.amount_line;
  f.PhysicalLines = values.physical_lines;
  f.BlankForms = std::string(values.blank_forms);
  f.CharactersPerInch = characters_per_inch;
  if (layout == StandardLayout::kBlank) {
    f.HeaderLine = {lib::PadRight(company_name, s::kHeaderLineWidth),
                    std::string(s::kHeaderLineWidth, ' '), std::string(s::kHeaderLineWidth, ' '),
                    std::string(s::kHeaderLineWidth, ' ')};
    // Column 0 means centred, as the header question of the third customizing screen puts it.
    f.HeaderRow = 0;
    f.HeaderColumn = 0;
  } else {
    // As held: at their full widths, so that an empty line of a fresh run saves as blanks.
    for (std::string& line : f.HeaderLine) line = lib::PadRight(line, s::kHeaderLineWidth);
  }
  return f;
}

// Asks for the layout, then the pitch, then a last confirmation. A no to the first question
// returns with the form values untouched. The pitch is stored before the last question, so it
// stays in memory after a no there, but nothing is saved here.
std::string ConfirmStandardStatement(const std::string& question) {
  const lib::CommonBlock& b = lib::Common();
  auto& console = platform::TheConsole();
  ClearScreen();
  lib::DrawBorder(1, 20);
  WriteAt(2, 22, "Set up Standard Kestovan Statements");
  WriteAt(3, 22, std::string(35, b.Frame2Horizontal.empty() ? '-' : b.Frame2Horizontal[0]));
  std::string answer;
  int16_t column = 0;
  lib::AskYesNo(question, 5, column, 0, answer, b.ColourText);
  if (answer != "Y") return "N";

  ShowCentred(lib::kPromptLine, "Enter '10' or '12'.");
  WriteAt(6, 30, "Characters per inch ?");
  int16_t pitch = 10;
  // Only 10 or 12 ends the loop; any other entry is asked again, starting from what was typed.
  do {
    EnterNumber(6, 53, 2, 0, pitch, pitch);
  } while (pitch != 10 && pitch != 12);
  FormValues().CharactersPerInch = pitch;

  lib::ClearLine(lib::kPromptLine);
  column = 0;
  lib::AskYesNo("Are you sure", lib::kPromptLine, column, 1, answer, b.ColourMessage);
  lib::ClearLine(lib::kPromptLine);
  console.Colour(b.ColourText);
  return answer == "Y" ? "Y" : "N";
}

void SetStandardStatement(StandardLayout layout) {
  static constexpr std::string_view kQuestions[] = {
      "Set up to horizontal tear off Kestovan statements",
      "Set up to vertical tear off Kestovan statements",
      "Set up to blank Kestovan statements",
  };
  const std::string answer = ConfirmStandardStatement(std::string(kQuestions[LayoutIndex(layout)]));
  if (answer != "Y") return;
  // The pitch read here is the one the confirmation has just stored. `held` refers to the object
  // being assigned, which works because StandardForm returns a finished copy before the assignment
  // starts.
  FormValues() =
      StandardForm(layout, FormValues().CharactersPerInch, FormValues(), lib::Common().CompanyName);
  WriteStatementSetup();
}

void StsuMain() {
  lib::StartUpScreen(lib::StartUpStyle::kTextColour);
  const std::vector<std::string> entries(kMenuEntries.begin(), kMenuEntries.end());
  // Declared outside the loop, so MenuWindow is handed the previous choice on each new round.
  std::string choice;
  for (;;) {
    // The menu stands on a clear screen, not over what the last job left.
    ClearScreen();
    int16_t count = static_cast<int16_t>(entries.size());
    std::string key;
    lib::MenuWindow(count, std::string(kMenuTitle), entries, key, choice);
    // The test for an empty key keeps a choice made without a special key from matching a
    // KeyEscape that is itself empty.
    if (!key.empty() && key == lib::Common().KeyEscape) break;
    if (choice == "M") {
      lib::Common().CallingModule = "TOPBOARD";
      LeaveFor("Loading master menu");
    }
    if (choice == "1") {
      PrintFormLayoutGrid();
    } else if (choice == "2") {
      SetStandardStatement(StandardLayout::kHorizontalTearOff);
    } else if (choice == "3") {
      SetStandardStatement(StandardLayout::kVerticalTearOff);
    } else if (choice == "4") {
      SetStandardStatement(StandardLayout::kBlank);
    } else if (choice == "5") {
      CustomizeStatementForm();
    } else if (choice == "6") {
      // Shares the way out with Escape: both reach the LeaveFor below the loop.
      break;
    }
  }
  LeaveFor("Returning to accounts receivable menu");
}

}  // namespace stsu
