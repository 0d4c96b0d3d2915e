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

enum class BatchFileState { kMissing, kEmpty, kSetUp, kUntrusted };

// Whether the batch file `name` (a plain file name in the working directory) is set up: it
// exists and is not empty. A batch file runs as the user who starts it, so one that another user
// could have planted or changed (not a plain file, a link, not the user's or root's, writable by
// others) is kUntrusted, and *why (when given) says so in a line for the screen.
BatchFileState CheckBatchFile(std::string_view name, std::string* why = nullptr);
// Deletes the batch file `name` if it is (still) empty, as the printer dialog does with an empty
// spool batch; a missing file is no error.
Status RemoveEmptyBatchFile(std::string_view name);

// Runs the batch file NAME of the working directory with /bin/sh and returns its exit status
// (128 + the signal number when a signal ended it). The shell reads the very file that was
// checked (an untrusted one is refused, 64). A name with a path in it is refused (64); a missing
// file is 53.
Result<int> RunBatchFile(std::string_view name, const TerminalLoan& terminal = {});

// The user's interactive shell: $SHELL when it is an absolute path to an executable file, else
// /bin/sh; always /bin/sh for the set-group-id programs.
std::string InteractiveShellPath();
// Runs the interactive shell until the user leaves it ("exit"); returns its exit status.
Result<int> RunInteractiveShell(const TerminalLoan& terminal = {});

}  // namespace platform
