/*
 * Checks the frame from the outside, through what it leaves on the screen, in the common block, on
 * disk and with the program starter. The error handler's tests pass failing operations to
 * platform::Recover, and the handler's pauses move a fake clock, so waits of 20 or 30 seconds take
 * no real time. The frame's tests go through RunProgram with replaced sides: the test supplies the
 * carried state, and a recorder that outlives the frame notes the starts. Clock, keyboard,
 * console, drive map and Common() are shared by the whole process, so a test must install or set
 * them before the call it checks.
 */
#include "lib/spframe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lib/common.h"
#include "lib/data_file.h"
#include "lib/sphelp.h"
#include "lib/suite_settings.h"
#include "lib/user_levels.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/host_path.h"
#include "platform/keyboard.h"
#include "platform/terminal.h"
#include "platform/user_account.h"
#include "tests/support/data_dir_fixture.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/temp_dir.h"

namespace lib {
namespace {

using platform::DosCode;
using platform::MakeError;
using platform::Status;

// Plays keys like the scripted keyboard and notes, at every key read, row 25, row 12 and the
// clock: what the user saw while the program waited.
class WatchingKeyboard final : public platform::Keyboard {
 public:
  // One snapshot for each key read, taken before the key is handed over, so seen[i] is the screen
  // that key i answered.
  struct Seen {
    std::string row25, row12;
    double monotonic = 0, time_of_day = 0;
  };
  explicit WatchingKeyboard(std::vector<std::string> keys) : keys_(std::move(keys)) {}
  // The snapshot is stored before the script is checked, so a read beyond the last key is still
  // recorded. That read throws instead of blocking, which lets an empty script stand for "no
  // question may come".
  std::string ReadKey() override {
    auto& console = platform::TheConsole();
    console.Flush();  // as every keyboard does before it waits
    seen.push_back({console.RowText(25), console.RowText(12),
                    platform::CurrentClock().MonotonicSeconds(),
                    platform::CurrentClock().SecondsSinceMidnight()});
    if (next_ >= keys_.size()) throw platform::KeyScriptExhausted();
    return keys_[next_++];
  }
  // Polling uses up no scripted key; each key is left for a real read.
  std::string PollKey() override { return {}; }
  std::vector<Seen> seen;

 private:
  std::vector<std::string> keys_;
  size_t next_ = 0;
};

// A row of blanks only becomes empty: find_last_not_of returns npos, adding 1 wraps it to 0, and
// everything is erased.
std::string Trimmed(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// A fake clock, a handler whose sleeps move it, and keys that record what was on the screen.
class ErrorHandlerTest : public testing_support::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    platform::InstallClock(&clock_);
    platform::InstallErrorPolicy(&handler_);
  }
  // The clock is a member installed by pointer, so it is taken out before the fixture is
  // destroyed.
  void TearDown() override {
    platform::InstallClock(nullptr);
    ScreenTest::TearDown();
  }
  // The reference is taken before ownership moves to the platform. It is good only while this
  // keyboard stays installed, so a test that calls Watch again must use the new reference.
  WatchingKeyboard& Watch(std::vector<std::string> keys) {
    auto keyboard = std::make_unique<WatchingKeyboard>(std::move(keys));
    WatchingKeyboard& watching = *keyboard;
    platform::InstallKeyboard(std::move(keyboard));
    return watching;
  }
  // Counts from start_, not from the start of the clock. A test that sets start_ again also
  // restarts the free_after time of the LockedFor operations.
  double Elapsed() const { return clock_.MonotonicSeconds() - start_; }
  // An operation that meets another station's lock until `free_after` seconds (never by default).
  auto LockedFor(double free_after = 1e9) {
    // Counts every attempt, including the one that succeeds. With free_after 7.0 it is refused
    // until Elapsed() reaches 7.0; the default lies so far ahead that only an answer of N ends the
    // wait.
    return [this, free_after]() -> Status {
      ++attempts_;
      if (Elapsed() < free_after) return MakeError(DosCode::kPermissionDenied, "locked");
      return {};
    };
  }

  // 36000 is 10:00 as time of day. Intervals are measured on the monotonic reading instead, which
  // the tests compare with start_.
  platform::SetClock clock_{36000};
  double start_ = 0;
  int pauses_ = 0;
  int attempts_ = 0;
  // The pause advances the clock instead of sleeping. A 20 second wait in steps of 0.05 is about
  // 400 passes and returns at once. Without the advance the silent wait would never reach its
  // limit.
  ErrorHandler handler_{"CRCP", [this](double seconds) {
                          ++pauses_;
                          clock_.Advance(seconds);
                        }};
};

// The default of 20 is written back to the common block, not merely used for this wait. Each
// refused attempt but the last is followed by one pause; the last leads to the question, hence one
// pause fewer than attempts.
TEST_F(ErrorHandlerTest, ZeroLockWaitBecomesTwentyAndStaysThenNRestartsTheSuite) {
  Common().LockWaitSeconds = 0;
  WatchingKeyboard& keys = Watch({"N"});
  EXPECT_THROW(platform::Recover(LockedFor()), platform::SuiteRestartRequested);
  EXPECT_EQ(Common().LockWaitSeconds, 20);
  ASSERT_EQ(keys.seen.size(), 1u);
  EXPECT_GE(keys.seen[0].monotonic - start_, 20.0);
  // The limit is noticed only between pauses, so the question may come slightly late; two pauses,
  // 0.1 seconds, are allowed.
  EXPECT_LT(keys.seen[0].monotonic - start_, 20.0 + 2 * ErrorHandler::kLockRetryPause);
  // The wait sleeps between attempts instead of spinning.
  EXPECT_EQ(pauses_, attempts_ - 1);
  EXPECT_EQ(Bells(), 1);
  EXPECT_EQ(handler_.FileInUseAnswer(), "N");
  // The answer N wipes the question and hides the cursor before the restart is thrown.
  EXPECT_EQ(Trimmed(RowRaw(25)), "");
  EXPECT_FALSE(platform::TheConsole().CursorVisible());
}

TEST_F(ErrorHandlerTest, QuestionNamesTheProgramAndTheFailingLineAtColumnSix) {
  WatchingKeyboard& keys = Watch({"x", "7", "n"});
  // The handler reports the line of the Recover call, so that call must stay directly below this
  // line. Anything put between them makes the expected number wrong.
  const int line = __LINE__ + 1;
  EXPECT_THROW(platform::Recover(LockedFor()), platform::SuiteRestartRequested);
  ASSERT_EQ(keys.seen.size(), 3u);  // other keys are ignored
  // Five blanks put the text at column 6. Only the start of the row is compared, so whatever
  // follows the question does not matter.
  const std::string expected = "     " + FileInUseText("CRCP", line);
  EXPECT_EQ(keys.seen[0].row25.substr(0, expected.size()), expected);
  // The line number is right-aligned in six places after the word "line": 123 has three blanks
  // before it.
  EXPECT_EQ(FileInUseText("CRCP", 123),
            "File is in use in program CRCP line   123. Do you wish to wait? ");
}

// An empty item still counts as an item: the question is then built with an empty name and does
// not fall back on CRCP.
TEST_F(ErrorHandlerTest, QuestionShowsTheProgramItemItIsGivenInPlaceOfTheCode) {
  // HSKP: nothing before a leave choice, then the program it is about to start.
  for (const std::string item : {"", "TXRT"}) {
    handler_.ShowProgramInQuestion(item);
    WatchingKeyboard& keys = Watch({"n"});
    const int line = __LINE__ + 1;
    EXPECT_THROW(platform::Recover(LockedFor()), platform::SuiteRestartRequested);
    ASSERT_EQ(keys.seen.size(), 1u);
    const std::string expected = "     " + FileInUseText(item, line);
    EXPECT_EQ(keys.seen[0].row25.substr(0, expected.size()), expected);
  }
}

// With no keys in the script, asking the question would throw. The lock goes at 7 of the 20
// seconds, and Waiting() being false afterwards shows that the success closed the wait.
TEST_F(ErrorHandlerTest, LockFreedDuringTheWaitSucceedsWithoutAnyMessage) {
  WatchingKeyboard& keys = Watch({});
  platform::Recover(LockedFor(7.0));
  EXPECT_TRUE(keys.seen.empty());
  EXPECT_EQ(Bells(), 0);
  EXPECT_EQ(Trimmed(RowRaw(25)), "");
  EXPECT_GE(Elapsed(), 7.0);
  EXPECT_FALSE(handler_.Waiting());
}

// 86395 is five seconds before midnight, so a 20 second wait ends at 15 seconds past it. A wait
// measured by the time of day would see the clock jump back and miss its end.
TEST_F(ErrorHandlerTest, WaitBegunBeforeMidnightEndsAfterItsSeconds) {
  clock_.Set(86395);
  start_ = clock_.MonotonicSeconds();
  WatchingKeyboard& keys = Watch({"N"});
  EXPECT_THROW(platform::Recover(LockedFor()), platform::SuiteRestartRequested);
  ASSERT_EQ(keys.seen.size(), 1u);
  EXPECT_NEAR(keys.seen[0].monotonic - start_, 20.0, 0.1);
  EXPECT_NEAR(keys.seen[0].time_of_day, 15.0, 0.1);
}

// The wait restarts from the answer: questions come at about 30 and 60 seconds. A LockWaitSeconds
// other than 0 is left as it was set.
TEST_F(ErrorHandlerTest, YesRetriesAtOnceAndTheNextQuestionComesAfterAnotherFullWait) {
  Common().LockWaitSeconds = 30;  // as while posting
  WatchingKeyboard& keys = Watch({"y", "N"});
  EXPECT_THROW(platform::Recover(LockedFor()), platform::SuiteRestartRequested);
  ASSERT_EQ(keys.seen.size(), 2u);
  EXPECT_NEAR(keys.seen[0].monotonic - start_, 30.0, 0.1);
  EXPECT_NEAR(keys.seen[1].monotonic - keys.seen[0].monotonic, 30.0, 0.1);
  EXPECT_EQ(Bells(), 2);
  EXPECT_EQ(Common().LockWaitSeconds, 30);
}

// Notes row 25 as the terminal would show it at each render.
class RowWatchingBackend final : public platform::ConsoleBackend {
 public:
  // Holds references to the test's vectors, so the record can still be read once the console has
  // dropped the backend. The vectors must outlive the time it is attached.
  RowWatchingBackend(std::vector<std::string>& rows, std::vector<double>& times)
      : rows_(rows), times_(times) {}
  void Render(const platform::ScreenState& screen) override {
    std::string row;
    // Cells are stored row by row from 0, so row 25 begins at index 24 * 80.
    for (int column = 0; column < 80; ++column) {
      row += static_cast<char>(screen.cells[24 * 80 + column].character);
    }
    rows_.push_back(Trimmed(row));
    times_.push_back(platform::CurrentClock().MonotonicSeconds());
  }
  void Bell() override {}

 private:
  std::vector<std::string>& rows_;
  std::vector<double>& times_;
};

TEST_F(ErrorHandlerTest, TheAnsweredQuestionLeavesTheScreenDuringTheNextSilentWait) {
  std::vector<std::string> rendered;
  std::vector<double> times;
  platform::TheConsole().AttachBackend(std::make_unique<RowWatchingBackend>(rendered, times));
  Watch({"Y", "N"});
  EXPECT_THROW(platform::Recover(LockedFor()), platform::SuiteRestartRequested);
  platform::TheConsole().DetachBackend();
  // Renders: the question (key Y), the cleared row (the wait begins), the question (key N), ...
  size_t first = 0;
  // Skips renders from before the first question. If none is found, the ASSERT_LT on second below
  // fails, before times is indexed.
  while (first < rendered.size() && rendered[first].find("File is in use") == std::string::npos) {
    ++first;
  }
  // Every render between the two questions must show an empty row 25. When second is just first +
  // 1, the old question was never seen to go.
  size_t second = first + 1;
  while (second < rendered.size() && rendered[second].find("File is in use") == std::string::npos) {
    EXPECT_EQ(rendered[second], "");
    ++second;
  }
  ASSERT_GT(second, first + 1) << "the cleared row was never shown";
  ASSERT_LT(second, rendered.size());
  // ... shown when the wait begins, not only when the next question comes.
  EXPECT_LT(times[first + 1] - times[first], 1.0);
}

// The lock outlasts the 20 second wait by a moment. The question comes once, and the silent wait
// after Y reaches the release without a second one.
TEST_F(ErrorHandlerTest, YesThenTheLockIsFreeSucceeds) {
  WatchingKeyboard& keys = Watch({"Y"});
  platform::Recover(LockedFor(20.01));
  EXPECT_EQ(keys.seen.size(), 1u);
  EXPECT_EQ(handler_.FileInUseAnswer(), "Y");
}

// If the first success did not end its wait, the second conflict would have only 5 of the 20
// seconds left.
TEST_F(ErrorHandlerTest, ASecondConflictWaitsItsFullTimeAgain) {
  WatchingKeyboard& keys = Watch({"N"});
  platform::Recover(LockedFor(15.0));  // 15 of the 20 seconds used
  start_ = clock_.MonotonicSeconds();
  EXPECT_THROW(platform::Recover(LockedFor()), platform::SuiteRestartRequested);
  ASSERT_EQ(keys.seen.size(), 1u);
  EXPECT_NEAR(keys.seen[0].monotonic - start_, 20.0, 0.1);
}

// Three faults bring the counter to 0; the fourth call succeeds and still decrements it, giving
// -1.
TEST_F(ErrorHandlerTest, DeviceFaultIsRetriedABoundedNumberOfTimes) {
  int faults = 3;
  platform::Recover([&]() -> Status {
    return faults-- > 0 ? Status(MakeError(DosCode::kDeviceFault)) : Status{};
  });
  EXPECT_EQ(faults, -1);

  // The three faults above do not count here: a success starts the count anew. The first attempt
  // and ten retries make 11 tries.
  int tries = 0;
  const int line = __LINE__ + 1;
  EXPECT_THROW(platform::Recover([&]() -> Status {
                 ++tries;
                 return MakeError(DosCode::kDeviceFault);
               }),
               platform::ProgramEnded);
  EXPECT_EQ(tries, ErrorHandler::kDeviceFaultRetries + 1);
  EXPECT_EQ(Trimmed(RowRaw(2)), FatalErrorText(25, line));
}

// Only the space is accepted, so the x is read and passed over. The operation is tried again after
// the key, and the notice is gone by then.
TEST_F(ErrorHandlerTest, PrinterNotReadyShowsTheNoticeThenRetries) {
  WatchingKeyboard& keys = Watch({"x", " "});
  int refusals = 1;
  platform::Recover([&]() -> Status {
    return refusals-- > 0 ? Status(MakeError(DosCode::kOutOfPaper)) : Status{};
  });
  ASSERT_EQ(keys.seen.size(), 2u);
  // Two blanks follow "ready." because the notice text itself ends in one and the prompt begins
  // with another.
  EXPECT_NE(keys.seen[0].row25.find("Printer is not ready.  Press <space> to continue."),
            std::string::npos);
  EXPECT_EQ(Trimmed(RowRaw(25)), "");
}

TEST_F(ErrorHandlerTest, AnyOtherErrorIsTheFatalReportOnANewLine) {
  platform::TheConsole().Locate(7, 30);
  platform::TheConsole().Print("half a line");
  // Two lines down, because the try line stands between this one and the Recover call whose line
  // is reported.
  const int line = __LINE__ + 2;
  try {
    platform::Recover([]() -> Status { return MakeError(DosCode::kDiskFull, "ARBKET"); });
    FAIL() << "no end";
  } catch (const platform::ProgramEnded& ended) {
    EXPECT_EQ(ended.error.code, DosCode::kDiskFull);
    EXPECT_EQ(ended.error.line, line);
  }
  // The cursor was in the middle of row 7, so the report moves to row 8 instead of running on from
  // "half a line", and the cursor ends on row 9.
  EXPECT_EQ(Trimmed(RowRaw(8)), FatalErrorText(61, line));
  EXPECT_EQ(platform::TheConsole().CursorRow(), 9);
  EXPECT_EQ(FatalErrorText(61, 1234), "Error code   61 occured at line  1234.");
}

// ---- the frame -------------------------------------------------------------------------

// Passes starts on to a recorder the test keeps after the frame is gone.
class ForwardingStarter final : public platform::ProgramStarter {
 public:
  // The frame owns and destroys its starter, so this one only refers to the recorder, which must
  // live longer.
  ForwardingStarter(platform::RecordingProgramStarter& to, std::function<void()> at_start)
      : to_(to), at_start_(std::move(at_start)) {}
  // The hook runs before the start is recorded and sees the program's state at that moment, such
  // as whether its files are closed. A restart of the suite does not call it.
  Status StartProgram(std::string_view name, const platform::CarriedState& state) override {
    if (at_start_) at_start_();
    return to_.StartProgram(name, state);
  }
  Status StartSuiteAfresh() override { return to_.StartSuiteAfresh(); }

 private:
  platform::RecordingProgramStarter& to_;
  std::function<void()> at_start_;
};

// Common base of the frame tests. block_ is only a draft: a change to it reaches the program when
// Carry encodes it, so Carry must come after the last change.
class FrameTest : public testing_support::ScreenDataDirTest {
 protected:
  void SetUp() override {
    ScreenDataDirTest::SetUp();
    block_ = testing_support::StandardBlock();
    block_.DataDrive = "K";
  }
  // Build a new set for each run, since RunProgram takes over the starter. The lambdas refer to
  // the fixture, and the carried state is returned as a copy, so one Carry can serve several runs.
  FrameSides Sides(std::function<void()> at_start = {}) {
    FrameSides sides;
    sides.starter = std::make_unique<ForwardingStarter>(recorder_, std::move(at_start));
    sides.terminal = false;
    sides.read_settings = false;
    sides.pause = [](double) {};
    sides.receive = [this]() -> platform::Result<platform::CarriedState> {
      if (carrier_) return *carrier_;
      return MakeError(DosCode::kFileNotFound, "no carrier");
    };
    return sides;
  }
  // The form given here must be the one in the ProgramSpec, which the frame uses to decode the
  // block.
  void Carry(const CommonBlock& block, BlockForm form = BlockForm::kStandard,
             const platform::ScreenState& screen = {}) {
    carrier_ = platform::CarriedState{EncodeCommonBlock(block, form), screen.Serialize()};
  }
  // ran_ is set just before main, so it stays false when the frame refuses to start the program.
  // It is not reset here; a test with several runs must do that itself.
  int Run(ProgramSpec program_spec, std::function<void()> main,
          std::function<void()> at_start = {}) {
    return RunProgram(
        program_spec,
        [&] {
          ran_ = true;
          main();
        },
        Sides(std::move(at_start)));
  }
  // Last() is null until a start is recorded, so call this only after one. A gtest ASSERT cannot
  // be used in a function that returns a value, so a block that does not decode is noted as a
  // failure and an empty one returned.
  CommonBlock Handed() const {
    auto decoded = DecodeCommonBlock(recorder_.Last()->state.block, BlockForm::kStandard);
    EXPECT_TRUE(decoded.ok());
    return decoded.ok() ? *decoded : CommonBlock{};
  }
  static ProgramSpec Spec(std::string code) {
    ProgramSpec program_spec;
    program_spec.code = std::move(code);
    return program_spec;
  }

  CommonBlock block_;
  std::optional<platform::CarriedState> carrier_;
  platform::RecordingProgramStarter recorder_;
  bool ran_ = false;
};

TEST_F(FrameTest, HandOverStartsCodePlusSuffixWithReturnKeyAndTheScreen) {
  block_.NameSuffix = "2";
  block_.LockWaitSeconds = 0;
  Carry(block_);
  DataFile file;
  // Begins as true, so the test also fails if the hook is never called.
  bool open_at_start = true;
  const int status = Run(
      Spec("CINQ"),
      [&] {
        file.Open("ARTEST", 8);
        HandOver("MENU", "Returning to a/r menu. Please wait ...");
      },
      [&] { open_at_start = file.IsOpen(); });
  EXPECT_EQ(status, kExitHandedOver);
  ASSERT_EQ(recorder_.Starts().size(), 1u);
  EXPECT_EQ(recorder_.Last()->target, "MENU2");
  EXPECT_TRUE(recorder_.Last()->carried);
  EXPECT_FALSE(open_at_start);
  const CommonBlock handed = Handed();
  EXPECT_EQ(handed.ReturnKey, "CINQ2");
  EXPECT_EQ(handed.UserLevel, "9");
  // No lock was met during the run, so the 0 travels on as it is; the default of 20 is filled in
  // only by a wait.
  EXPECT_EQ(handed.LockWaitSeconds, 0);
  platform::ScreenState screen;
  ASSERT_TRUE(screen.Parse(recorder_.Last()->state.screen));
  // The carried screen is loaded into the console so that the fixture's Row and CellAt can read
  // it. The 38 characters of the message start at column 22, so column 25 lies inside it, and the
  // low four bits of the attribute are the foreground.
  platform::TheConsole().SetState(screen);
  EXPECT_EQ(Row(24), CentredText("Returning to a/r menu. Please wait ..."));
  EXPECT_EQ(CellAt(24, 25).attribute & 0x0f, block_.ColourScreen);
}

TEST_F(FrameTest, HandOversThatKeepReturnKeyAndTheReportProgramsPrinterType) {
  block_.ReturnKey = "TLBK";
  block_.PrinterType = -3;
  Carry(block_);
  ProgramSpec program_spec = Spec("CLST");
  program_spec.report_program = true;
  Run(program_spec,
      [] { HandOver("TTRP", "Loading set-up. Please wait ...", ReturnKeyRule::kKeep); });
  EXPECT_EQ(recorder_.Last()->target, "TTRP");
  EXPECT_EQ(Handed().ReturnKey, "TLBK");
  EXPECT_EQ(Handed().PrinterType, 3);
}

TEST_F(FrameTest, AnEndSignalThatCameDuringTheRunEndsItAtTheHandOver) {
  Carry(block_);
  platform::NoteEndSignal(SIGTERM);
  const int status = Run(Spec("HSKP"), [] { HandOver("MENU", ""); });
  // The noted signal outlives the run, so it is cleared here; otherwise later tests would end at
  // their hand-over too.
  platform::NoteEndSignal(0);
  EXPECT_NE(status, kExitHandedOver);
  EXPECT_EQ(recorder_.Last(), nullptr);  // not carried on as MENU
}

// The level of the data directory's table, for the real user: a carried level lowers it, never
// raises it, and without a place in the table (or a directory) the program does not start.
TEST_F(FrameTest, EveryProgramTakesItsLevelFromTheDataDirectorysTable) {
  InstallLevelSource({});  // the real table, not the screen tests' stand-in
  const auto me = platform::RealLoginName();
  ASSERT_TRUE(me.has_value());
  dir_.Write("users.conf", *me + " = 3\n");
  // Sets the mode explicitly so that the umask of whoever runs the tests does not decide it.
  std::filesystem::permissions(dir_.File("users.conf"), std::filesystem::perms(0644));
  // The lower of the two levels counts: carried 9 against 3 gives 3, carried 1 stays 1. A carried
  // value that is not a single digit is passed over and the table's 3 holds.
  const struct {
    const char* carried;
    const char* works_at;
  } cases[] = {{"9", "3"}, {"3", "3"}, {"1", "1"}, {"", "3"}, {"x", "3"}, {"99", "3"}};
  for (const auto& c : cases) {
    block_.UserLevel = c.carried;
    Carry(block_);
    std::string level;
    ProgramSpec mcsh = Spec("MCSH");
    // With the rights check off, main runs at every level, so the level alone is under test.
    mcsh.check_rights = false;
    Run(mcsh, [&] { level = Common().UserLevel; });
    EXPECT_EQ(level, c.works_at) << "carried " << c.carried;
  }

  const struct {
    std::string table;
    std::string drive_root;
    std::string why;
  } refusals[] = {
      {"anna = 9\n", dir_.path().string(), "User " + *me + " is not in the level table."},
      {*me + " = 9\n", dir_.File("missing"), "The data directory does not exist."},
  };
  for (const auto& r : refusals) {
    dir_.Write("users.conf", r.table);
    // In the second case the table in dir_ would grant level 9, but drive K points to a directory
    // that does not exist. The refusal therefore comes from the directory, not from the table.
    platform::DriveMap drives;
    drives.Set('K', r.drive_root);
    platform::SetDriveMap(drives);
    block_.UserLevel = "9";
    Carry(block_);
    ran_ = false;
    Keys({"x"});
    EXPECT_EQ(Run(Spec("HSKP"), [] {}), kExitFatal);
    EXPECT_FALSE(ran_);
    EXPECT_EQ(Row(9), CentredText("HSKP cannot start."));
    EXPECT_EQ(Row(10), CentredText(r.why));
    EXPECT_EQ(Row(11), CentredText("Data directory: " + r.drive_root));
    EXPECT_TRUE(recorder_.Starts().empty());
  }
  // Looking for the table must not create the directory.
  EXPECT_FALSE(std::filesystem::exists(dir_.File("missing")));
}

TEST_F(FrameTest, TheCarriedBlockAndScreenAreThereWhenMainBegins) {
  block_.CompanyName = "Kestrel Ltd";
  platform::ScreenState screen;
  // Index 4 * 80 counts from 0 and is the cell that CellAt(5, 1), counting from 1, reads in main.
  screen.cells[4 * 80].character = 'Q';
  Carry(block_, BlockForm::kStandard, screen);
  Run(Spec("TRNP"), [] {
    EXPECT_EQ(Common().CompanyName, "Kestrel Ltd");
    EXPECT_EQ(platform::TheConsole().CellAt(5, 1).character, 'Q');
    EXPECT_EQ(ProgramCode(), "TRNP");
  });
  // The expectations inside main prove nothing if main is never called, so that is checked as
  // well.
  EXPECT_TRUE(ran_);
}

TEST_F(FrameTest, AFailedStartIsReportedOnTheMessageLineAndTheSuiteRestarts) {
  Carry(block_);
  // Only one start fails, so the restart that follows goes through. The failed start is not
  // recorded, which leaves KESTOVAN as the only entry.
  recorder_.FailNextStart(MakeError(DosCode::kFileNotFound, "no MENU"));
  auto keyboard = std::make_unique<WatchingKeyboard>(std::vector<std::string>{" "});
  WatchingKeyboard& keys = *keyboard;
  platform::InstallKeyboard(std::move(keyboard));
  EXPECT_EQ(Run(Spec("CMNT"), [] { HandOver("MENU", ""); }), kExitHandedOver);
  ASSERT_EQ(keys.seen.size(), 1u);
  EXPECT_NE(keys.seen[0].row25.find("Cannot start MENU (error 53)."), std::string::npos);
  ASSERT_EQ(recorder_.Starts().size(), 1u);
  EXPECT_EQ(recorder_.Last()->target, "KESTOVAN");
  EXPECT_FALSE(recorder_.Last()->carried);
}

TEST_F(FrameTest, WithoutACommonBlockTheProgramSaysSoAndRestartsTheSuite) {
  for (bool damaged : {false, true}) {
    SCOPED_TRACE(damaged);
    // Emptied by assignment for each round so that the count of one start holds both times.
    recorder_ = platform::RecordingProgramStarter{};
    ran_ = false;
    carrier_.reset();
    if (damaged) carrier_ = platform::CarriedState{"KCB1 not a block", ""};
    auto keyboard = std::make_unique<WatchingKeyboard>(std::vector<std::string>{"x"});
    WatchingKeyboard& keys = *keyboard;
    platform::InstallKeyboard(std::move(keyboard));
    EXPECT_EQ(Run(Spec("TRNP"), [] {}), kExitHandedOver);
    EXPECT_FALSE(ran_);
    ASSERT_EQ(keys.seen.size(), 1u);
    EXPECT_EQ(Row(11), CentredText("TRNP was started without the suite's common block."));
    ASSERT_EQ(recorder_.Starts().size(), 1u);
    EXPECT_EQ(recorder_.Last()->target, "KESTOVAN");
    EXPECT_FALSE(recorder_.Last()->carried);
  }
}

// The refusal comes before main: one bell, a notice that waits for a key, then the restart. The
// status is that of a hand-over, not of a fatal error.
TEST_F(FrameTest, ARefusedUserSeesTheNoticeAndTheSuiteRestarts) {
  block_.UserLevel = "5";
  Carry(block_);
  Keys({" "});
  EXPECT_EQ(Run(Spec("CRCP"), [] {}), kExitHandedOver);
  EXPECT_FALSE(ran_);
  EXPECT_EQ(Bells(), 1);
  EXPECT_EQ(recorder_.Last()->target, "KESTOVAN");
}

TEST_F(FrameTest, RightsAreAskedUnderTheAccessCodeAndMcshAsksNone) {
  block_.UserLevel = "1";
  Carry(block_);
  ProgramSpec shlb = Spec("SHLB");
  shlb.access_code = "CLST";  // "98765432": level 1 refused, though SHLB's own row allows it
  Keys({" "});
  Run(shlb, [] {});
  EXPECT_FALSE(ran_);

  // Level 0 would not pass a rights check, so main running shows that none was made. ran_ is still
  // false from the refused run above.
  block_.UserLevel = "0";
  Carry(block_, BlockForm::kReceiptHandOff);
  ProgramSpec mcsh = Spec("MCSH");
  mcsh.form = BlockForm::kReceiptHandOff;
  mcsh.check_rights = false;
  Run(mcsh, [] { EXPECT_EQ(ProgramForm(), BlockForm::kReceiptHandOff); });
  EXPECT_TRUE(ran_);
}

TEST_F(FrameTest, AFatalErrorEndsTheProgramWithStatusOneAndNoStart) {
  Carry(block_);
  // The report goes to stderr while RunProgram is working, so capturing must begin before the
  // call.
  testing::internal::CaptureStderr();
  const int status = Run(Spec("TRNP"), [] {
    DataFile file;
    file.Open("MISSING", 8, platform::OpenMode::kMustExist);
    file.Lock();
    file.Write(2, RecordView(8));
  });
  const std::string report = testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, kExitFatal);
  EXPECT_TRUE(recorder_.Starts().empty());
  EXPECT_NE(report.find("TRNP: Error code"), std::string::npos) << report;
}

TEST_F(FrameTest, TheSuitesSettingsAreAppliedAtStartAndABadFileStopsIt) {
  dir_.Write("kestovan.conf", "drive.F = " + dir_.path().string() + "/data\n");
  // The settings are read at the start of RunProgram, so the variable must be set before it. It
  // belongs to the whole process and is removed at the end for the tests that follow.
  setenv(kSettingsVariable, dir_.File("kestovan.conf").c_str(), 1);
  Carry(block_);
  FrameSides sides = Sides();
  sides.read_settings = true;
  const std::string data = dir_.path().string() + "/data";
  RunProgram(
      Spec("TRNP"), [&] { EXPECT_EQ(platform::CurrentDriveMap().Root('F').value_or(""), data); },
      std::move(sides));
  // Without the equals sign the line cannot be read as a setting; the program ends with the fatal
  // status before main.
  dir_.Write("kestovan.conf", "drive.F " + dir_.path().string() + "\n");
  sides = Sides();
  sides.read_settings = true;
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunProgram(
                Spec("TRNP"), [this] { ran_ = true; }, std::move(sides)),
            kExitFatal);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("settings line 1"), std::string::npos);
  EXPECT_FALSE(ran_);
  unsetenv(kSettingsVariable);
}

TEST_F(FrameTest, StartUpScreenStyles) {
  struct Case {
    StartUpStyle style;
    bool cleared;
    bool message;
    // Looked at only for styles that show the message: 14 is the block's ColourScreen and 15 its
    // ColourText here.
    int foreground_of_row1;
  };
  const Case cases[] = {
      {StartUpStyle::kScreenColour, true, true, 14}, {StartUpStyle::kTextColour, true, true, 15},
      {StartUpStyle::kKeepScreen, false, true, 15},  {StartUpStyle::kTextOnly, false, false, 7},
      {StartUpStyle::kNone, false, false, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.style));
    // Every round starts from a blank screen and the default colours, so nothing of the style
    // before it can pass for a result.
    platform::TheConsole().SetState(platform::ScreenState{});
    platform::TheConsole().Locate(10, 1);
    platform::TheConsole().Print("left by the caller");
    StartUpScreen(c.style);
    EXPECT_EQ(Row(10).empty(), c.cleared);
    EXPECT_EQ(Row(1), c.message ? std::string(kReadingMessage) : "");
    if (c.message) {
      // The attribute holds the background, 1, in the high bits and the foreground in the low
      // four: 30 for foreground 14 and 31 for 15.
      EXPECT_EQ(CellAt(1, 1).attribute, (1 << 4) | c.foreground_of_row1);
      EXPECT_FALSE(platform::TheConsole().CursorVisible());
    }
    // Even kScreenColour, which writes its message in 14, leaves 15 as the colour for what is
    // printed next.
    EXPECT_EQ(platform::TheConsole().Foreground(), c.style == StartUpStyle::kNone ? 7 : 15);
  }
}

// ---- work files ---------------------------------------------------------------------------

TEST(WorkFileStamp, DigitsOfTheTimeOfDay) {
  // The clock is local to the test, so it must be uninstalled before the function returns.
  platform::SetClock clock(10 * 3600 + 7 * 60 + 33);
  platform::InstallClock(&clock);
  EXPECT_EQ(ClockStamp(StampDigits::kMinutes), "07");
  EXPECT_EQ(ClockStamp(StampDigits::kMinuteSeconds), "733");
  platform::InstallClock(nullptr);
  // The width is kept, with leading zeros, and a full digit carries into the one before it; from
  // the highest stamp it wraps to zeros.
  EXPECT_EQ(NextStamp("07"), "08");
  EXPECT_EQ(NextStamp("09"), "10");
  EXPECT_EQ(NextStamp("99"), "00");
  EXPECT_EQ(NextStamp("799"), "800");
}

// The name already taken belongs to the second request, so the stamp must change for both files
// although CRCPIV07.NEW was free. That file must not be left behind either.
TEST_F(FrameTest, WorkFilesTakeTheNextStampWhenAnotherStationHasOne) {
  platform::SetClock clock(10 * 3600 + 7 * 60 + 33);
  platform::InstallClock(&clock);
  // CreateWorkFiles is called here without RunProgram, so no carried block has set the drive.
  Common().DataDrive = "K";
  dir_.Write("CRCPGL07.NEW", "");  // another station's, for the second file of the pair
  DataFile items;
  DataFile lines;
  WorkFileRequest files[] = {{"CRCPIV", 84, &items}, {"CRCPGL", 79, &lines}};
  EXPECT_EQ(CreateWorkFiles(files, StampDigits::kMinutes), "08");
  EXPECT_EQ(Common().WorkFileStamp, "08");
  EXPECT_TRUE(items.IsOpen());
  EXPECT_EQ(items.HostPath(), dir_.File("CRCPIV08.NEW"));
  EXPECT_EQ(lines.HostPath(), dir_.File("CRCPGL08.NEW"));
  EXPECT_FALSE(std::filesystem::exists(dir_.File("CRCPIV07.NEW")));
  platform::InstallClock(nullptr);
}

}  // namespace
}  // namespace lib
