// The DOS shell of the shell key.
#include "lib/spshell.h"

#include <string>

#include "lib/common.h"
#include "lib/spmessage.h"
#include "lib/spwindow.h"
#include "platform/command_shell.h"
#include "platform/console.h"
#include "platform/terminal.h"

namespace lib {

// The shell writes to the terminal itself: the screen drawn so far must reach it before the
// loan, and the terminal is redrawn from the model when it comes back. In tests there is no
// terminal and both moves do nothing.

platform::TerminalLoan LendTerminal() {
  return {[] {
            platform::TheConsole().Flush();
            if (platform::TerminalActive()) platform::SuspendTerminal();
          },
          [] {
            if (platform::TerminalActive()) platform::ResumeTerminal();
          }};
}

namespace {

void ShowHowToUseTheBatchFile() {
  auto& console = platform::TheConsole();
  for (const char* line : {"This function automatically executes a batch file "
                           "'KOSSHELL.BAT' if you have",
                           "one set up.  Here is an example to call up LOTUS:", "    CD \\123",
                           "    LOTUS", "    CD \\KESTOVAN", "",
                           "Enter 'EXIT' when you are ready to return to the "
                           "KESTOVAN accounting system."}) {
    console.Print(line);
    console.NewLine();
  }
}

}  // namespace

// The notice goes over the program's own prompt line, which is put back after it.
void ReportShellFailure(const std::string& message) {
  std::string row;
  SaveScreenArea(kPromptLine, 1, kPromptLine, 80, row);
  PressSpaceMessage(message, kPromptLine, Common().ColourMessage);
  RestoreScreenArea(kPromptLine, 1, row);
}

void DosShell() {
  auto& console = platform::TheConsole();
  const int row = console.CursorRow();
  const int column = console.CursorColumn();
  std::string screen;
  SaveScreenArea(1, 1, 25, 80, screen);
  std::string untrusted;
  const platform::BatchFileState state = platform::CheckBatchFile(kShellBatchFile, &untrusted);
  // A batch file another user could have planted is named and passed over: the plain shell.
  if (state == platform::BatchFileState::kUntrusted) ReportShellFailure(untrusted);
  const bool batch = state == platform::BatchFileState::kSetUp;

  console.Colour(7, 0);
  console.Border(0);
  console.Cls();
  console.ShowCursor(true);
  ShowHowToUseTheBatchFile();

  // The exit status is the user's business; only a shell that never ran is reported.
  const platform::Result<int> run = batch ? platform::RunBatchFile(kShellBatchFile, LendTerminal())
                                          : platform::RunInteractiveShell(LendTerminal());

  RestoreScreenArea(1, 1, screen);
  const CommonBlock& common = Common();
  console.Colour(common.ColourText, common.ColourBackground);
  console.Border(common.ColourBorder);
  if (!run.ok()) {
    ReportShellFailure(batch ? "KOSSHELL.BAT could not be run."
                             : "The DOS shell could not be started.");
    console.Colour(common.ColourText, common.ColourBackground);
  }
  console.Locate(row, column);
  console.ShowCursor(true);
}

}  // namespace lib
