// The DOS shell: the shell key leaves the program for the command interpreter (or the user's own
// KOSSHELL.BAT) and comes back to the same screen, colours and cursor.
#pragma once

#include <string>

#include "platform/command_shell.h"

namespace lib {

// The batch file that replaces the interactive shell when it exists and is not empty.
inline constexpr const char* kShellBatchFile = "KOSSHELL.BAT";

// Saves the whole screen, shows how KOSSHELL.BAT is used, runs it (or the interactive shell) with
// the terminal lent out, and puts the screen back with the colours ColourText on ColourBackground,
// border ColourBorder, and the cursor where it was, shown. A shell that cannot be started is
// reported on the prompt line and the program goes on.
void DosShell();

// For the field editors' own shells: the terminal lent to a shell (the console flushed first),
// and the notice of a shell that could not be started, over the prompt line and put back after.
platform::TerminalLoan LendTerminal();
void ReportShellFailure(const std::string& message);

}  // namespace lib
