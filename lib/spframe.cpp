// The program frame: start-up, error handler, hand-over, suite restart and work-file stamps.
#include "lib/spframe.h"

#include <chrono>
#include <cmath>
#include <iostream>
#include <stdexcept>
#include <thread>
#include <utility>

#include "lib/common.h"
#include "lib/data_file.h"
#include "lib/sparpass.h"
#include "lib/sphelp.h"
#include "lib/spmessage.h"
#include "lib/spprint.h"
#include "lib/suite_settings.h"
#include "lib/sysparam.h"
#include "lib/user_levels.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/host_path.h"
#include "platform/keyboard.h"
#include "platform/terminal.h"

namespace lib {
namespace {

// Unwinds a program whose hand-over was recorded instead of carried out (tests).
struct HandedOver {};

// Ends the start-up before the terminal is taken (bad settings, no terminal).
struct StartFailure {
  std::string text;
};

struct Frame {
  ProgramSpec program_spec;
  platform::ProgramStarter* starter = nullptr;
  bool terminal = false;
  ErrorHandler* handler = nullptr;
};

Frame* current_frame = nullptr;

Frame& CurrentFrame() {
  if (current_frame == nullptr)
    throw std::logic_error("HandOver or SuiteRestart outside RunProgram");
  return *current_frame;
}

std::string RightAligned(long value, size_t width) {
  std::string text = std::to_string(value);
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

// The tty goes to the next program for the exec; it comes back only when the exec failed.
template <class Start>
platform::Status StartWithTerminalLent(const Frame& frame, Start&& start) {
  const bool lent = frame.terminal && platform::TerminalActive();
  if (lent) platform::SuspendTerminal();
  platform::Status started = start();
  if (lent) platform::ResumeTerminal();
  return started;
}

std::string StartFailureNotice(std::string_view target, const platform::DosError& error) {
  return "Cannot start " + std::string(target) + " (error " + std::to_string(error.Number()) +
         "). ";
}

void ReceiveCommonBlock(const Frame& frame, const FrameSides& sides) {
  auto carried = sides.receive ? sides.receive() : platform::ReceiveHandOver();
  std::optional<CommonBlock> block;
  platform::ScreenState screen;
  bool have_screen = false;
  if (carried.ok()) {
    auto decoded = DecodeCommonBlock(carried->block, frame.program_spec.form);
    if (decoded.ok()) block = std::move(decoded).value();
    have_screen = screen.Parse(carried->screen);
  }
  if (block) Common() = std::move(*block);
  if (frame.terminal) {
    const platform::Status started = platform::StartTerminal(have_screen ? &screen : nullptr);
    if (!started.ok()) {
      throw StartFailure{frame.program_spec.code +
                         ": cannot take the terminal: " + started.error().detail};
    }
    // Asking the terminal for Esc between every two report lines costs more than the lines.
    SetReportCancelInterval(kTerminalCancelInterval);
  } else if (have_screen) {
    platform::TheConsole().SetState(screen);
  }
  if (block) return;
  // Nothing to go on (no colours, no keys): plain white on black, any key.
  auto& console = platform::TheConsole();
  console.Colour(7, 0);
  console.Cls();
  const std::string first =
      frame.program_spec.code + " was started without the suite's common block.";
  console.Locate(11, 1);
  console.Print(CentredText(first));
  console.Locate(13, 1);
  console.Print(CentredText("Press any key to start KESTOVAN."));
  console.ShowCursor(false);
  (void)platform::TheKeyboard().ReadKey();
  throw platform::SuiteRestartRequested{};
}

// The level the program works at, from the level table of the data directory its files are in:
// what the common block carries was made by a process of the user's own, and could have been
// made for another directory where the user stands higher.
void TakeLevelFromTable(const Frame& frame) {
  CommonBlock& block = Common();
  const auto sysparam = platform::HostPath(DataFilePath(block, kParameterFileName));
  LevelLookup level;
  std::string directory;
  if (sysparam.ok()) {
    const size_t slash = sysparam->rfind('/');
    directory = slash == std::string::npos ? "" : sysparam->substr(0, slash == 0 ? 1 : slash);
    level = LevelOfRealUser(directory);
  } else {
    level.answer = LevelAnswer::kNoDirectory;
    level.line1 = "The data directory cannot be used.";
    level.line2 = sysparam.error().detail;
  }
  if (level.answer == LevelAnswer::kFound) {
    block.UserLevel = LevelToWorkAt(block.UserLevel, level.level);
    return;
  }
  const std::string shown = "Data directory: " + (directory.empty() ? "." : directory);
  auto& console = platform::TheConsole();
  console.Colour(7, 0);
  console.Cls();
  console.ShowCursor(false);
  int row = 9;
  for (const std::string& line :
       {frame.program_spec.code + " cannot start.", level.line1, shown, level.line2}) {
    const std::string text = line.substr(0, platform::kScreenColumns - 2);
    console.Locate(row++, 1);
    console.Print(CentredText(text));
  }
  console.Locate(15, 1);
  console.Print(CentredText("Press any key to end."));
  try {
    (void)platform::TheKeyboard().ReadKey();
  } catch (const std::exception&) {
    // No keyboard to wait for (a headless probe): the report below still says why.
  }
  throw StartFailure{frame.program_spec.code + ": " + level.line1 + " " + shown};
}

void Start(const Frame& frame, const FrameSides& sides) {
  if (sides.read_settings) {
    auto settings = SuiteSettings::Load();
    platform::Status applied =
        settings.ok() ? ApplySuiteSettings(*settings) : platform::Status(settings.error());
    if (!applied.ok()) {
      throw StartFailure{frame.program_spec.code +
                         ": the suite's settings: " + applied.error().detail};
    }
  }
  ReceiveCommonBlock(frame, sides);
  if (frame.program_spec.level_from_table) TakeLevelFromTable(frame);
  if (frame.program_spec.check_rights) {
    std::string result;
    CheckUserAccess(frame.program_spec.access_code.empty() ? frame.program_spec.code
                                                           : frame.program_spec.access_code,
                    result);
    if (result == kAccessRefused) {
      CloseAllFiles();
      SuiteRestart();
    }
  }
}

// After the restart was asked for: KESTOVAN afresh, or the report of why it could not start.
int RestartSuite(const Frame& frame, std::string& report) {
  CloseAllFiles();
  const platform::Status started =
      StartWithTerminalLent(frame, [&] { return frame.starter->StartSuiteAfresh(); });
  if (started.ok()) return kExitHandedOver;
  report = frame.program_spec.code + ": cannot start KESTOVAN: " + started.error().detail;
  try {
    ClearLine(kErrorLine);
    PressSpaceMessage(StartFailureNotice(platform::kSuiteStartProgram, started.error()), kErrorLine,
                      0);
  } catch (...) {
    // The report on stderr still tells the user.
  }
  return kExitFatal;
}

int RunInside(const Frame& frame, const FrameSides& sides, const std::function<void()>& main,
              std::string& report) {
  try {
    try {
      Start(frame, sides);
      main();
      return kExitHandedOver;
    } catch (const HandedOver&) {
      return kExitHandedOver;
    } catch (const platform::SuiteRestartRequested&) {
      return RestartSuite(frame, report);
    }
  } catch (const StartFailure& failure) {
    report = failure.text;
  } catch (const platform::ProgramEnded& ended) {
    report =
        frame.program_spec.code + ": " + FatalErrorText(ended.error.Number(), ended.error.line);
    if (!ended.error.detail.empty()) report += " (" + ended.error.detail + ")";
  } catch (const std::exception& failure) {
    report = frame.program_spec.code + ": ended: " + failure.what();
  }
  return kExitFatal;
}

}  // namespace

std::string FileInUseText(std::string_view program_code, int line) {
  return "File is in use in program " + std::string(program_code) + " line " +
         RightAligned(line, 5) + ". Do you wish to wait? ";
}

std::string FatalErrorText(int code, int line) {
  return "Error code " + RightAligned(code, 4) + " occured at line " + RightAligned(line, 5) + ".";
}

void ErrorHandler::SleepFor(double seconds) {
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

ErrorHandler::ErrorHandler(std::string program_code, Pause pause)
    : program_code_(std::move(program_code)), pause_(std::move(pause)) {
  if (!pause_) pause_ = &ErrorHandler::SleepFor;
}

platform::Recovery ErrorHandler::Decide(const platform::DosError& error) {
  if (error.code == platform::DosCode::kDeviceFault) {
    if (++device_retries_ <= kDeviceFaultRetries) return platform::Recovery::kRetry;
    device_retries_ = 0;
    return FatalErrorReport(error);
  }
  if (error.IsLockConflict()) return LockWait(error);
  if (error.code == platform::DosCode::kOutOfPaper) return PrinterNotReadyNotice();
  return FatalErrorReport(error);
}

void ErrorHandler::Succeeded() {
  // A later conflict waits its full time again.
  waiting_ = false;
  device_retries_ = 0;
}

platform::Recovery ErrorHandler::LockWait(const platform::DosError& error) {
  // Timed on the monotonic clock: a wait across midnight or a clock change still lasts its
  // seconds, and never for ever.
  const double now = platform::CurrentClock().MonotonicSeconds();
  if (!waiting_) {
    waiting_ = true;
    wait_start_ = now;
  }
  // 0 means the default; kept in the block so that the programs after this one wait 20 too.
  if (Common().LockWaitSeconds <= 0) Common().LockWaitSeconds = kDefaultLockWaitSeconds;
  if (now - wait_start_ < Common().LockWaitSeconds) {
    // Sleep, not spin: the other station needs the time to finish its update.
    pause_(kLockRetryPause);
    return platform::Recovery::kRetry;
  }
  waiting_ = false;
  return FileInUseQuestion(error);
}

platform::Recovery ErrorHandler::FileInUseQuestion(const platform::DosError& error) {
  auto& console = platform::TheConsole();
  console.Bell();
  ClearLine(kErrorLine);
  console.Locate(kErrorLine, 6);
  console.ShowCursor(true);
  // Cut at column 80: the question never wraps off the last row.
  console.Print(FileInUseText(question_item_.value_or(program_code_), error.line)
                    .substr(0, platform::kScreenColumns - 5));
  std::string key;
  for (;;) {
    key = platform::TheKeyboard().ReadKey();
    if (key == "Y" || key == "y" || key == "N" || key == "n") break;
  }
  ClearLine(kErrorLine);
  console.ShowCursor(false);
  // The silent wait that may follow reads no key, and so would not show the cleared row.
  console.Flush();
  file_in_use_answer_ = (key == "Y" || key == "y") ? "Y" : "N";
  return file_in_use_answer_ == "Y" ? platform::Recovery::kRetry
                                    : platform::Recovery::kRestartSuite;
}

platform::Recovery ErrorHandler::PrinterNotReadyNotice() {
  ClearLine(kErrorLine);
  PressSpaceMessage(std::string(kPrinterNotReadyText), kErrorLine, 0);
  return platform::Recovery::kRetry;
}

platform::Recovery ErrorHandler::FatalErrorReport(const platform::DosError& error) {
  auto& console = platform::TheConsole();
  console.NewLine();
  console.Print(FatalErrorText(error.Number(), error.line));
  console.NewLine();
  return platform::Recovery::kEndProgram;
}

void StartUpScreen(StartUpStyle style) {
  auto& console = platform::TheConsole();
  const CommonBlock& block = Common();
  switch (style) {
    case StartUpStyle::kNone:
      return;
    case StartUpStyle::kTextOnly:
      console.Colour(block.ColourText);
      return;
    case StartUpStyle::kScreenColour:
    case StartUpStyle::kTextColour:
    case StartUpStyle::kKeepScreen:
      break;
  }
  const int foreground =
      style == StartUpStyle::kScreenColour ? block.ColourScreen : block.ColourText;
  console.Colour(foreground, block.ColourBackground);
  console.Border(block.ColourBorder);
  if (style != StartUpStyle::kKeepScreen) console.Cls();
  console.ShowCursor(false);
  console.Locate(1, 1);
  console.Print(kReadingMessage);
  console.Colour(block.ColourText);
}

int RunProgram(const ProgramSpec& program_spec, const std::function<void()>& main,
               FrameSides sides) {
  std::unique_ptr<platform::ProgramStarter> starter =
      sides.starter ? std::move(sides.starter) : platform::MakeExecProgramStarter();
  // First of all, before any file, screen or keyboard operation.
  ErrorHandler handler(program_spec.code, sides.pause);
  platform::InstallErrorPolicy(&handler);
  Frame frame{program_spec, starter.get(), sides.terminal, &handler};
  current_frame = &frame;
  SetProgramForm(program_spec.form);

  std::string report;
  const int status = RunInside(frame, sides, main, report);

  CloseAllFiles();
  if (sides.terminal) platform::StopTerminal();
  current_frame = nullptr;
  platform::InstallErrorPolicy(nullptr);
  // The platform's own report, on the shell's screen once the terminal is given back.
  if (!report.empty()) std::cerr << report << '\n';
  return status;
}

void HandOver(std::string_view code, std::string_view leaving_message, ReturnKeyRule rule) {
  // An end signal is not carried over to the next program: it ends this one here.
  platform::EndIfAsked();
  const Frame& frame = CurrentFrame();
  auto& console = platform::TheConsole();
  CommonBlock& block = Common();
  if (!leaving_message.empty()) {
    console.Locate(kPromptLine, 1);
    console.Print(CentreText(leaving_message));
  }
  if (rule == ReturnKeyRule::kOwnCode) block.ReturnKey = frame.program_spec.code + block.NameSuffix;
  // The screen-capable marker: the printer type is negative only while a report runs.
  if (frame.program_spec.report_program && block.PrinterType < 0) {
    block.PrinterType =
        block.PrinterType == INT16_MIN ? INT16_MAX : static_cast<int16_t>(-block.PrinterType);
  }
  CloseAllFiles();
  const std::string target = std::string(code) + block.NameSuffix;
  const platform::CarriedState state{EncodeCommonBlock(block, ProgramForm()),
                                     console.State().Serialize()};
  const platform::Status started =
      StartWithTerminalLent(frame, [&] { return frame.starter->StartProgram(target, state); });
  if (started.ok()) throw HandedOver{};
  // The files are closed already, so the program cannot go on; the user is told and the suite
  // starts afresh.
  ClearLine(kErrorLine);
  PressSpaceMessage(StartFailureNotice(target, started.error()), kErrorLine, 0);
  throw platform::SuiteRestartRequested{};
}

void HandOverToTableSetUp(const std::string& notice) {
  platform::TheConsole().Bell();
  PressSpaceMessage(notice, kPromptLine, Common().ColourMessage);
  HandOver("TTRP", "", ReturnKeyRule::kKeep);
}

void SuiteRestart() {
  CurrentFrame();
  throw platform::SuiteRestartRequested{};
}

void ShowProgramInFileInUse(std::string item) {
  if (current_frame != nullptr) current_frame->handler->ShowProgramInQuestion(std::move(item));
}

const std::string& ProgramCode() {
  static const std::string none;
  return current_frame != nullptr ? current_frame->program_spec.code : none;
}

std::string ClockStamp(StampDigits digits) {
  const auto seconds = static_cast<long>(std::floor(platform::TimeOfDaySeconds()));
  const long minute = (seconds / 60) % 60;
  const long second = seconds % 60;
  const auto two = [](long n) { return std::string(1, char('0' + n / 10)) + char('0' + n % 10); };
  if (digits == StampDigits::kMinutes) return two(minute);
  return std::string(1, static_cast<char>('0' + minute % 10)) + two(second);
}

std::string NextStamp(std::string_view stamp) {
  std::string next(stamp);
  for (auto it = next.rbegin(); it != next.rend(); ++it) {
    if (*it != '9') {
      ++*it;
      return next;
    }
    *it = '0';
  }
  return next;
}

std::string CreateWorkFiles(std::span<WorkFileRequest> files, StampDigits digits) {
  std::string stamp = ClockStamp(digits);
  long stamps = 1;
  for (size_t i = 0; i < stamp.size(); ++i) stamps *= 10;
  for (long attempt = 0; attempt < stamps; ++attempt) {
    size_t made = 0;
    while (made < files.size() &&
           files[made].file->CreateWork(files[made].prefix + stamp, files[made].record_length)) {
      ++made;
    }
    if (made == files.size()) {
      Common().WorkFileStamp = stamp;
      return stamp;
    }
    // Another station has this stamp for one of the files: give back what was made and take
    // the next stamp, so that the set keeps one stamp.
    for (size_t i = 0; i < made; ++i) {
      files[i].file->Close();
      RemoveWorkFile(files[i].prefix + stamp);
    }
    stamp = NextStamp(stamp);
  }
  const platform::DosError taken =
      platform::MakeError(platform::DosCode::kFileAlreadyExists, "every work-file stamp is taken");
  platform::Recover([&]() -> platform::Status { return taken; });
  throw platform::ProgramEnded{taken};
}

}  // namespace lib
