// The command interpreter: batch files (KOSSHELL.BAT, the spool batch files LOCAL1.BAT ...) run
// with the POSIX shell from the working directory, and the interactive shell of the DOS-shell
// key. The terminal belongs to the console: the caller lends it for the run through two
// callbacks, and gets it back even when the shell cannot be started.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/dos_error.h"

namespace platform {

// Called around the run: suspend puts the terminal back into its ordinary mode for the shell,
// resume takes it over again and redraws the screen. Either may be empty.
struct TerminalLoan {
  std::function<void()> suspend;
  std::function<void()> resume;
};

enum class BatchFileState { kMissing, kEmpty, kSetUp };

// Whether the batch file `name` (a plain file name in the working directory) is set up: it
// exists and is not empty.
BatchFileState CheckBatchFile(std::string_view name);
// Deletes the batch file `name` if it is (still) empty, as the printer dialog does with an empty
// spool batch; a missing file is no error.
Status RemoveEmptyBatchFile(std::string_view name);

// Runs "/bin/sh NAME" in the working directory and returns the batch file's exit status (128 +
// the signal number when a signal ended it). A name with a path in it is refused (64); a missing
// file is 53.
Result<int> RunBatchFile(std::string_view name, const TerminalLoan& terminal = {});

// The user's interactive shell: $SHELL when it is an absolute path to an executable file, else
// /bin/sh.
std::string InteractiveShellPath();
// Runs the interactive shell until the user leaves it ("exit"); returns its exit status.
Result<int> RunInteractiveShell(const TerminalLoan& terminal = {});

}  // namespace platform
