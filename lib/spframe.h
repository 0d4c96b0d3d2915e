// SPFRAME: what every program runs inside. Its start-up, its error handler, its way out to the
// next program and the names of its work files.
//
// A program's life (RunProgram):
//
//   start --install ErrorHandler--> settings read (drive map, printers)
//         --ReceiveHandOver--> common block decoded, terminal shows the carried screen
//              \-- no valid carrier --> "... was started without the suite's common block ..."
//                                       --key--> SuiteRestart
//         --TakeLevelFromTable--> UserLevel from the data directory's level table (a carried
//                                 level may lower it, never raise it)
//              \-- no directory, no table, not listed --> the reason --key--> program ends
//         --CheckUserAccess--> refused --> SuiteRestart       (MCSH checks nothing)
//         --main routine (StartUpScreen, files, main loop)-->
//              HandOver(code) ----> next program replaces this one
//              SuiteRestart  -----> KESTOVAN afresh, without the common block
//              FatalErrorReport --> report on the screen and on stderr, exit status 1
//
// Every way out closes all files and gives the terminal back.
//
// The lock wait of the error handler (state of ErrorHandler):
//
//   idle --lock error (Decide)--> waiting silently, retrying with short sleeps
//   waiting --op succeeds (Succeeded)--> idle
//   waiting --LockWaitSeconds passed--> question asked --Y--> idle (op retried: a new full wait)
//                                                      \-N--> SuiteRestart
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "lib/common_block.h"
#include "platform/program_start.h"
#include "platform/recovery.h"

namespace lib {

class DataFile;

// The error handler's texts.
// "File is in use in program CRCP line   123. Do you wish to wait? "
std::string FileInUseText(std::string_view program_code, int line);
// "Error code   53 occured at line   123."
std::string FatalErrorText(int code, int line);
inline constexpr std::string_view kPrinterNotReadyText = "Printer is not ready. ";

class ErrorHandler final : public platform::ErrorPolicy {
 public:
  // How the handler waits between two attempts of a locked operation.
  using Pause = std::function<void(double seconds)>;
  static void SleepFor(double seconds);  // the real pause

  // A device fault is retried this many times before it is reported.
  static constexpr int kDeviceFaultRetries = 10;
  // The sleep between two attempts of the silent lock wait.
  static constexpr double kLockRetryPause = 0.05;
  static constexpr int16_t kDefaultLockWaitSeconds = 20;

  explicit ErrorHandler(std::string program_code, Pause pause = &ErrorHandler::SleepFor);

  platform::Recovery Decide(const platform::DosError& error) override;
  void Succeeded() override;

  const std::string& ProgramCode() const { return program_code_; }
  // The program item of the file-in-use question in place of the program's code (HSKP names
  // the program it is about to start, and nothing before).
  void ShowProgramInQuestion(std::string item) { question_item_ = std::move(item); }
  // The last answer to the file-in-use question ("Y" or "N"; empty before the first).
  const std::string& FileInUseAnswer() const { return file_in_use_answer_; }
  bool Waiting() const { return waiting_; }

 private:
  platform::Recovery LockWait(const platform::DosError& error);
  platform::Recovery FileInUseQuestion(const platform::DosError& error);
  platform::Recovery PrinterNotReadyNotice();
  platform::Recovery FatalErrorReport(const platform::DosError& error);

  std::string program_code_;
  std::optional<std::string> question_item_;
  Pause pause_;
  bool waiting_ = false;
  double wait_start_ = 0;  // monotonic seconds when the silent wait began
  int device_retries_ = 0;
  std::string file_in_use_answer_;
};

// The start-up screen of piece's programs, by program.
enum class StartUpStyle {
  kScreenColour,  // most programs: ColourScreen, cleared, the reading message
  kTextColour,    // CRCP, HSKP, STSU: ColourText in place of ColourScreen
  kKeepScreen,    // CRCP back from MCSH: ColourText, nothing cleared, the reading message
  kTextOnly,      // TTRP: the text colour only, no clearing, no message
  kNone,          // MCSH: rows as the calling program left them
};
inline constexpr std::string_view kReadingMessage = "Reading data from files. Please wait ...";
// Colours, clearing and "Reading data from files. Please wait ..." on row 1, as the style says.
void StartUpScreen(StartUpStyle style);

struct ProgramSpec {
  std::string code;  // four letters: the rights check, ReturnKey, the file-in-use question
  BlockForm form = BlockForm::kStandard;
  bool check_rights = true;     // false for MCSH only
  bool level_from_table = true;  // false for KESTOVAN only, which looks the level up itself
  std::string access_code;      // the code asked of CheckUserAccess when not the program's own
  bool report_program = false;  // makes PrinterType positive again at a hand-over
};

// The sides of the OS a frame works with, chosen when it is built.
struct FrameSides {
  std::unique_ptr<platform::ProgramStarter> starter;  // the exec starter when empty
  bool terminal = true;                               // false: the headless console (tests, probes)
  std::function<platform::Result<platform::CarriedState>()> receive;  // ReceiveHandOver when empty
  ErrorHandler::Pause pause;  // ErrorHandler::SleepFor when empty
  bool read_settings = true;  // false: the drive map and printers are left as the caller set them
};

// Exit statuses of RunProgram.
inline constexpr int kExitHandedOver = 0;
inline constexpr int kExitFatal = 1;

// Runs a program inside the frame and returns its exit status (after a real hand-over it does
// not return at all). main is the program's main routine.
int RunProgram(const ProgramSpec& program_spec, const std::function<void()>& main,
               FrameSides sides = {});

// Whether ReturnKey becomes the program's own code + NameSuffix at a hand-over.
enum class ReturnKeyRule { kOwnCode, kKeep };

// Leaves for program code + NameSuffix: the leaving message (a text ending ". Please wait ...",
// centred on row 24; none when empty), ReturnKey, PrinterType, CloseAllFiles, then the start.
// Does not return: the program ends. A start that fails is reported on the message line and the
// suite is restarted instead.
[[noreturn]] void HandOver(std::string_view code, std::string_view leaving_message,
                           ReturnKeyRule rule = ReturnKeyRule::kOwnCode);
// Leaves for the code-table set-up (TTRP) when a table the program needs is missing: a beep, the
// notice on the prompt line, then TTRP with ReturnKey as it was. Does not return.
[[noreturn]] void HandOverToTableSetUp(const std::string& notice);
// Starts KESTOVAN afresh without the common block; does not return.
[[noreturn]] void SuiteRestart();

// The running program's code (empty outside RunProgram).
const std::string& ProgramCode();
// The running program's error handler's file-in-use item (see ErrorHandler).
void ShowProgramInFileInUse(std::string item);

// Work-file stamps: digits of the time of day, as each program's layout names them.
enum class StampDigits {
  kMinutes,        // the two minute digits: "07" at 10:07:33
  kMinuteSeconds,  // the last minute digit and the two second digits: "733" at 10:07:33
};
std::string ClockStamp(StampDigits digits);
// The following stamp of the same width, wrapping: "07" -> "08", "99" -> "00".
std::string NextStamp(std::string_view stamp);

struct WorkFileRequest {
  std::string prefix;  // "CRCPIV"
  int record_length = 0;
  DataFile* file = nullptr;  // receives the created, open work file
};
// Creates prefix + stamp work files together, each exclusively, from the clock's stamp on: a
// stamp whose name another station already has (for any of the files) gives way to the next.
// Keeps the stamp in CommonBlock.WorkFileStamp and returns it. All stamps taken is fatal (58).
std::string CreateWorkFiles(std::span<WorkFileRequest> files, StampDigits digits);

}  // namespace lib
