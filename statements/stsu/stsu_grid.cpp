// The form layout grid (menu choice 1): numbered print positions printed straight to the first
// parallel printer, to lay over a pre-printed form and read off each item's line and column.
#include <cstdlib>

#include "lib/common.h"
#include "lib/spmessage.h"
#include "lib/spprint.h"
#include "lib/spready.h"
#include "lib/spwindow.h"
#include "platform/console.h"
#include "statements/stsu/stsu.h"
#include "statements/stsu/stsu_screen.h"

namespace stsu {
namespace {

// Both limits have three digits, the most that the entry fields accept and that GridLine can spell
// out.
constexpr int kMaxGridColumns = 250;
constexpr int kMaxGridLines = 150;
constexpr std::string_view kGridCancelledLine = "--- Grid Printing Cancelled ---";

// Digit i (1 = the first) of n's decimal digits.
char DigitOf(int n, size_t i) { return NumberText(n)[i - 1]; }
// Meant for numbers from 1 up, since a minus sign would be counted as a digit.
size_t DigitCount(int n) { return NumberText(n).size(); }

// The initial values are not printed as they stand: the questions overwrite all three before
// PrintGrid gets them.
struct GridAnswers {
  int16_t columns = 80;
  int16_t lines = 66;
  int16_t pitch = 10;
};

// A number question: asked again until the answer lies within 1 to most.
int16_t AskGridNumber(int16_t row, std::string_view question, int16_t default_value, int16_t most) {
  // The default is offered afresh after an answer out of range: 251 columns brings back 80, not
  // 251. An empty entry reads as 0 and is therefore asked again too.
  WriteAt(row, 10, question);
  int16_t value = default_value;
  do {
    EnterNumber(row, 44, 3, 0, default_value, value);
  } while (value < 1 || value > most);
  return value;
}

void PaintGridScreen() {
  const lib::CommonBlock& b = lib::Common();
  ClearScreen();
  lib::DrawBorder(1, 20);
  WriteAt(2, 32, "Form Layout Grid");
  // The fallback avoids indexing an empty string; 16 is the length of the title above.
  WriteAt(3, 32, std::string(16, b.Frame2Horizontal.empty() ? '-' : b.Frame2Horizontal[0]));
  WriteAt(5, 5,
          "This section of the program simply prints a grid so that you may "
          "see");
  WriteAt(6, 5, "exactly where the print positions are.");
}

// The questions; false when the user does not want to go on.
bool AskGridQuestions(GridAnswers& answers) {
  // The two loops differ in where a "no" leads. Refusing the final question repaints the screen,
  // while refusing the unusual size only starts the questions again on the same screen.
  const lib::CommonBlock& b = lib::Common();
  for (;;) {  // step 1
    PaintGridScreen();
    for (;;) {  // step 2
      std::string answer;
      int16_t column = 10;
      lib::AskYesNo("Would you like to continue", 8, column, 0, answer, b.ColourText);
      if (answer != "Y") return false;
      answers.columns = AskGridNumber(10, "How many columns to be printed?", 80, kMaxGridColumns);
      // The sign of the printer type is dropped, so -2 offers the same form length as 2.
      answers.lines = AskGridNumber(
          11, "How many printed lines per form?",
          lib::DefaultFormLength(static_cast<int16_t>(std::abs(static_cast<int>(b.PrinterType)))),
          kMaxGridLines);
      ShowCentred(lib::kPromptLine, "Enter '10' or '12'.");
      WriteAt(12, 10, "How many characters per inch?");
      int16_t pitch = 10;
      do {
        EnterNumber(12, 44, 2, 0, 10, pitch);
      } while (pitch != 10 && pitch != 12);
      answers.pitch = pitch;
      // The shared form values take the pitch as soon as it is answered, before the confirmations
      // below.
      FormValues().CharactersPerInch = pitch;
      lib::ClearLine(lib::kPromptLine);
      // 132 columns and 68 lines still pass without a question; 133 or 69 brings it up.
      if (answers.lines > 68 || answers.columns > 132) {
        column = 10;
        lib::AskYesNo("This is very unusual.  Are you sure", 14, column, 0, answer, b.ColourText);
        if (answer != "Y") continue;
      }
      break;
    }
    std::string answer;
    int16_t column = 10;
    lib::AskYesNo("Is the above correct", 15, column, 0, answer, b.ColourText);
    if (answer == "Y") return true;
  }
}

void PrintGrid(const GridAnswers& answers) {
  const lib::CommonBlock& b = lib::Common();
  lib::SpoolPrintJob(1, lib::Common().SpoolMode, -1);
  int16_t mode = 1, change_allowed = -1, spare = -1, row = 23;
  lib::PrinterReady(mode, change_allowed, spare, row);
  platform::TheConsole().Colour(b.ColourText, b.ColourBackground);
  WriteAt(23, 23, "Printing grid - one moment please. ");
  WriteAt(24, 25, "Press <esc> to cancel printing.");

  lib::DirectPrinter& printer = lib::TheDirectPrinter();
  const bool twelve = answers.pitch == 12;
  if (twelve) printer.Print(b.PrinterPitchOn);
  for (int line = 1; line <= answers.lines && line <= 3; ++line) {
    printer.PrintLine(GridLine(line, answers.lines, answers.columns));
  }
  bool cancelled = false;
  for (int line = 4; line <= answers.lines && !cancelled; ++line) {
    const std::string text = GridLine(line, answers.lines, answers.columns);
    // The keyboard is read before every character, so Esc stops the grid where it stands.
    size_t printed = 0;
    while (printed < text.size() && !lib::ReportCancelRequested()) ++printed;
    // With Esc at the 11th poll, printed is 10: ten characters go out and the notice follows at
    // column 22. Cancelling sets a flag instead of returning, so the closing steps below still
    // run.
    if (printed < text.size()) {
      cancelled = true;
      printer.Print(text.substr(0, printed));
      printer.PrintAt(22, kGridCancelledLine);
      printer.PrintLine();
    } else {
      printer.PrintLine(text);
    }
  }
  // The pitch is restored on both paths, or the next print job would come out in 12 pitch.
  if (twelve) printer.Print(b.PrinterPitchOff);
  int16_t page = 0, page_line = 0;
  lib::TopOfForm(page, page_line);
  lib::SpoolPrintJob(1, lib::Common().SpoolMode, 0);
}

}  // namespace

std::string GridLine(int line, int lines, int columns) {
  std::string text;
  for (int c = 1; c <= columns; ++c) {
    const size_t digits = DigitCount(c);
    const bool fifth = c % 5 == 0;
    char ch = ' ';
    if (line == 1) {
      ch = fifth && digits >= 2 ? DigitOf(c, 1) : DigitOf(c, digits);
    } else if (line == 2) {
      if (c == 1) {
        ch = '2';
      } else if (fifth) {
        ch = digits == 1 ? ':' : DigitOf(c, 2);
      }
    } else if (line == 3) {
      if (c == 1) {
        ch = '3';
      } else {
        if (fifth) ch = ':';
        if (digits >= 3) ch = DigitOf(c, 3);
      }
    } else {
      ch = line % 5 == 0 || line == lines ? '.' : ' ';
      if (fifth) ch = ':';
      if (c == 1) ch = DigitOf(line, DigitCount(line));
      if (line % 5 == 0) {
        if (c == 1) ch = DigitOf(line, 1);
        if (c == 2 && line >= 10) ch = DigitOf(line, 2);
        if (c == 3 && line >= 100) ch = DigitOf(line, 3);
      }
    }
    text += ch;
  }
  return text;
}

// Declining returns before any print job is opened.
void PrintFormLayoutGrid() {
  GridAnswers answers;
  if (!AskGridQuestions(answers)) return;
  PrintGrid(answers);
}

}  // namespace stsu
