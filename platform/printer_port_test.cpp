/*
 * Runs print jobs through PrinterOutput against plain files, devices, shell commands and in-memory
 * captures, then checks both the bytes that arrived and the DOS error code of a failure. The usual
 * path is to map a port to a destination, open it, write, close, and read the result back. The
 * port map and the stall timeout belong to the process, so the fixture puts both back after its
 * tests and gives each one its own working directory for the default port files.
 */
#include "platform/printer_port.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "tests/support/temp_dir.h"

namespace platform {
namespace {

using Kind = PrinterDestination::Kind;

// Every byte value, so that nothing on the way may translate or drop one.
std::string AllBytes(size_t size) {
  std::string bytes(size, '\0');
  // 7 and 256 share no factor, so the values run 0, 7, 14 ... and at index 37 wrap to 3 (259 -
  // 256), repeating only after 256 bytes. A size of 256 or more therefore holds each byte value.
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 % 256);
  return bytes;
}

class PrinterPortTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The old directory has to be read before the change, or TearDown could not go back to it.
    saved_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_.path());
  }
  void TearDown() override {
    // Leaves the temporary directory while dir_ still exists; members are destroyed only after
    // TearDown.
    std::filesystem::current_path(saved_);
    ResetPrinterDestinations();
    SetPrinterStallTimeout(std::chrono::seconds(30));
  }
  // Returns the first failure of the three steps. After a failed Write the destructor closes the
  // job and drops that result, so the caller sees the Write's error; a command's exit status can
  // come back only through Close.
  static Status PrintJob(PrinterPortName port, std::string_view bytes) {
    PrinterOutput out;
    if (Status s = out.Open(port); !s.ok()) return s;
    if (Status s = out.Write(bytes); !s.ok()) return s;
    return out.Close();
  }

  testing_support::TempDir dir_;
  std::filesystem::path saved_;
};

TEST(PrinterPortText, ReportChannelRuleNamesThePort) {
  const struct {
    const char* text;
    PrinterPortName port;
  } cases[] = {
      {"LPT1", PrinterPortName::kLpt1},  {"LPT2", PrinterPortName::kLpt2},
      {"COM1", PrinterPortName::kCom1},  {"COM2", PrinterPortName::kCom2},
      {"com2:", PrinterPortName::kCom2}, {"LPT2 ", PrinterPortName::kLpt2},
      {"", PrinterPortName::kLpt1},      {"LPT3", PrinterPortName::kLpt1},
      {"COM1X", PrinterPortName::kLpt1}, {"COM1:X", PrinterPortName::kLpt1},
  };
  // COM1X and COM1:X begin with a port name but carry more than a colon and blanks, so matching on
  // the first four letters would fail here.
  for (const auto& c : cases) EXPECT_EQ(PortFromText(c.text), c.port) << '"' << c.text << '"';
  EXPECT_EQ(PortText(PrinterPortName::kCom1), "COM1");
}

TEST(PrinterPortText, SettingsNameTheDestination) {
  const struct {
    const char* setting;
    bool ok;
    Kind kind;
    const char* target;
  } cases[] = {
      {"file:/var/spool/lpt1.out", true, Kind::kFile, "/var/spool/lpt1.out"},
      {"device:/dev/usb/lp0", true, Kind::kDevice, "/dev/usb/lp0"},
      {"command:lp -d office -o raw", true, Kind::kCommand, "lp -d office -o raw"},
      {"command:", false, Kind::kFile, ""},
      {"printer:/dev/lp0", false, Kind::kFile, ""},
      {"/dev/lp0", false, Kind::kFile, ""},
  };
  for (const auto& c : cases) {
    Result<PrinterDestination> parsed = ParsePrinterDestination(c.setting);
    ASSERT_EQ(parsed.ok(), c.ok) << c.setting;
    // In the failing rows the kind and target are only fillers and are not compared. A bare path
    // is refused too: there is no default kind.
    if (!c.ok) {
      EXPECT_EQ(parsed.error().code, DosCode::kDeviceUnavailable);
      continue;
    }
    EXPECT_EQ(parsed->kind, c.kind) << c.setting;
    EXPECT_EQ(parsed->target, c.target);
  }
}

TEST_F(PrinterPortTest, DefaultIsAFilePerPortInTheWorkingDirectory) {
  ASSERT_TRUE(PrintJob(PrinterPortName::kLpt1, "one\r\n").ok());
  ASSERT_TRUE(PrintJob(PrinterPortName::kCom2, "two\r\n").ok());
  EXPECT_EQ(dir_.Read("LPT1.PRN"), "one\r\n");
  EXPECT_EQ(dir_.Read("COM2.PRN"), "two\r\n");
  // A port's file is made by opening that port, not by filling the map.
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "LPT2.PRN"));
}

TEST_F(PrinterPortTest, FileIsAppendedAcrossJobsWithBytesUnchanged) {
  // Text already in the file shows whether opening a job cuts it off.
  dir_.Write("report.out", "earlier\n");
  SetPrinterDestination(PrinterPortName::kLpt2, PrinterDestination::File(dir_.File("report.out")));
  const std::string first = AllBytes(300), second = "\x1b&l0H\x1a\0end" + std::string(1, '\0');
  ASSERT_TRUE(PrintJob(PrinterPortName::kLpt2, first).ok());
  ASSERT_TRUE(PrintJob(PrinterPortName::kLpt2, second).ok());
  EXPECT_EQ(dir_.Read("report.out"), "earlier\n" + first + second);
}

TEST_F(PrinterPortTest, CommandReceivesTheExactBytesThroughItsPipe) {
  // More than a pipe holds, so the writer has to wait for the command to read.
  const std::string job = AllBytes(300000);
  SetPrinterDestination(PrinterPortName::kCom1,
                        PrinterDestination::Command("cat > '" + dir_.File("queue") + "'"));
  PrinterOutput out;
  ASSERT_TRUE(out.Open(PrinterPortName::kCom1).ok());
  // 300000 bytes go out as 300 writes of 1000, all within one job and so to one running command.
  for (size_t at = 0; at < job.size(); at += 1000) {
    ASSERT_TRUE(out.Write(std::string_view(job).substr(at, 1000)).ok());
  }
  // Close must come before the read below: it waits for cat to end, and until then the queue file
  // may be incomplete.
  ASSERT_TRUE(out.Close().ok());
  EXPECT_EQ(dir_.Read("queue"), job);
}

TEST_F(PrinterPortTest, FailingCommandIsReportedWithItsMessage) {
  // The command reads its whole input before it fails, so the write goes through and the error
  // comes from Close, which has to carry both the exit status and the text from stderr.
  SetPrinterDestination(
      PrinterPortName::kLpt1,
      PrinterDestination::Command("cat >/dev/null; echo 'queue office is down' >&2; exit 3"));
  Status status = PrintJob(PrinterPortName::kLpt1, "line\r\n");
  ASSERT_FALSE(status.ok());
  EXPECT_EQ(status.error().code, DosCode::kDeviceIoError);
  EXPECT_NE(status.error().detail.find("status 3"), std::string::npos) << status.error().detail;
  EXPECT_NE(status.error().detail.find("queue office is down"), std::string::npos);

  // The shell itself starts, so the missing command shows up later, in Write or in Close depending
  // on timing. The code is the same either way.
  SetPrinterDestination(PrinterPortName::kLpt1,
                        PrinterDestination::Command("no-such-print-command-here"));
  status = PrintJob(PrinterPortName::kLpt1, "line\r\n");
  ASSERT_FALSE(status.ok());
  EXPECT_EQ(status.error().code, DosCode::kDeviceIoError);
}

TEST_F(PrinterPortTest, CommandThatStopsReadingIsAnErrorNotSigpipe) {
  SetPrinterDestination(PrinterPortName::kLpt1, PrinterDestination::Command("exit 0"));
  PrinterOutput out;
  ASSERT_TRUE(out.Open(PrinterPortName::kLpt1).ok());
  Status written;
  // The command may not have ended yet when the first bytes go; the pipe fills or breaks soon.
  for (int i = 0; i < 100 && written.ok(); ++i) written = out.Write(AllBytes(100000));
  ASSERT_FALSE(written.ok());
  EXPECT_EQ(written.error().code, DosCode::kDeviceIoError);
  EXPECT_NE(written.error().detail.find("stopped reading"), std::string::npos);
  EXPECT_TRUE(out.Close().ok());  // it did exit 0; the lost bytes were reported above
}

TEST_F(PrinterPortTest, DestinationThatCannotBeOpenedOrTakeBytesIsADeviceError) {
  const struct {
    PrinterDestination destination;
    DosCode code;
  } cases[] = {
      {PrinterDestination::File("/no-such-directory/LPT1.PRN"), DosCode::kDeviceUnavailable},
      {PrinterDestination::File("/"), DosCode::kDeviceUnavailable},
      {PrinterDestination::Device("/dev/no-such-printer"), DosCode::kDeviceUnavailable},
      {PrinterDestination::File("/dev/full"), DosCode::kDeviceUnavailable},  // no plain file
      {PrinterDestination::Device("/dev/full"), DosCode::kOutOfPaper},
  };
  // /dev/full appears twice: as a file it is refused at Open, being a character device, while as a
  // device it opens and its write fails with ENOSPC, which has to be reported as out of paper
  // (27), not as disk full (61).
  for (const auto& c : cases) {
    SetPrinterDestination(PrinterPortName::kLpt2, c.destination);
    const Status status = PrintJob(PrinterPortName::kLpt2, "x");
    ASSERT_FALSE(status.ok()) << c.destination.target;
    EXPECT_EQ(status.error().code, c.code) << c.destination.target << ": " << status.error().detail;
    EXPECT_FALSE(status.error().detail.empty());
  }
}

// A port file planted in a shared working directory by another user: a link to a file of the
// printing user's, a FIFO, a file of someone else. None of them takes the report.
TEST_F(PrinterPortTest, APortFileIsOnlyAPlainFileOfTheUsersOwn) {
  testing_support::TempDir victim;
  victim.Write("notes.txt", "mine\n");
  std::filesystem::create_symlink(victim.File("notes.txt"), dir_.File("LPT1.PRN"));
  // This link points to nothing yet. An open that followed it and created the file would leave
  // new.txt behind, which is checked at the end.
  std::filesystem::create_symlink(victim.File("new.txt"), dir_.File("LPT2.PRN"));
  // A FIFO without a reader blocks a plain open for writing, so Open has to turn it down without
  // waiting.
  ASSERT_EQ(mkfifo(dir_.File("COM1.PRN").c_str(), 0666), 0);
  std::vector<PrinterPortName> ports = {PrinterPortName::kLpt1, PrinterPortName::kLpt2,
                                        PrinterPortName::kCom1};
  // Giving a file to another user takes root, so COM2 joins the list only then.
  if (getuid() == 0) {
    dir_.Write("COM2.PRN", "");
    ASSERT_EQ(chown(dir_.File("COM2.PRN").c_str(), 12345, 12345), 0);
    ports.push_back(PrinterPortName::kCom2);
  }
  // No destination is set, so each port goes to its default file, which is the planted name.
  for (PrinterPortName port : ports) {
    const Status status = PrintJob(port, "report\r\n");
    ASSERT_FALSE(status.ok()) << PortText(port);
    EXPECT_EQ(status.error().code, DosCode::kDeviceUnavailable);
    EXPECT_NE(status.error().detail.find("not a plain file"), std::string::npos)
        << status.error().detail;
  }
  EXPECT_EQ(victim.Read("notes.txt"), "mine\n");
  EXPECT_FALSE(std::filesystem::exists(victim.path() / "new.txt"));
  if (getuid() == 0) {
    EXPECT_EQ(dir_.Read("COM2.PRN"), "");
  }
}

TEST_F(PrinterPortTest, StalledPrinterIsNotReadyAndARetrySendsOnlyTheRest) {
  // Much shorter than the command's one-second sleep, so the pipe fills and the first write gives
  // up before anything is read.
  SetPrinterStallTimeout(std::chrono::milliseconds(100));
  // The queue takes nothing for a while, then everything.
  SetPrinterDestination(PrinterPortName::kLpt1,
                        PrinterDestination::Command("sleep 1; cat > '" + dir_.File("queue") + "'"));
  const std::string job = AllBytes(500000);
  PrinterOutput out;
  ASSERT_TRUE(out.Open(PrinterPortName::kLpt1).ok());
  Status written = out.Write(job);
  ASSERT_FALSE(written.ok());
  EXPECT_EQ(written.error().code, DosCode::kOutOfPaper);
  // What the error handler does on "Printer is not ready. ": the same write again.
  for (int retries = 0; !written.ok() && retries < 100; ++retries) written = out.Write(job);
  ASSERT_TRUE(written.ok());
  // Different bytes after a finished retry are a new write and must go out whole; the comparison
  // below would show a lost or doubled part.
  ASSERT_TRUE(out.Write("end").ok());
  ASSERT_TRUE(out.Close().ok());
  EXPECT_EQ(dir_.Read("queue"), job + "end");
}

TEST_F(PrinterPortTest, CaptureKeepsTheBytesAndFailsWhenAsked) {
  auto capture = std::make_shared<PrinterCapture>();
  SetPrinterDestination(PrinterPortName::kCom2, PrinterDestination::Captured(capture));
  PrinterOutput out;
  // Writing before Open is an error of its own and leaves the capture untouched.
  EXPECT_EQ(out.Write("x").error().code, DosCode::kBadFileNumber);
  ASSERT_TRUE(out.Open(PrinterPortName::kCom2).ok());
  // The explicit length keeps the NUL and the b; built from the literal alone, the string would
  // stop after a.
  ASSERT_TRUE(out.Write(std::string("a\0b", 3)).ok());
  // One failure is used up by the first write of c, which stores nothing; the second stores it, so
  // c appears once in the capture.
  capture->failures = 1;
  EXPECT_EQ(out.Write("c").error().code, DosCode::kOutOfPaper);
  ASSERT_TRUE(out.Write("c").ok());
  ASSERT_TRUE(out.Close().ok());
  EXPECT_TRUE(out.Close().ok());  // closing a closed port does nothing
  EXPECT_EQ(capture->bytes, std::string("a\0bc", 4));
  EXPECT_EQ(capture->opens, 1);
  EXPECT_EQ(capture->closes, 1);
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// A print command that never reads its job nor ends: Esc stops the wait for it, and the program
// ends it and what it started when the job is closed.
TEST_F(PrinterPortTest, ACommandThatTakesNothingIsCancelledByEscAndEndedWithItsChildren) {
  // The shell writes its own process number first, then stays as the parent of a sleep, so
  // stopping the shell alone would leave a child running.
  SetPrinterDestination(PrinterPortName::kLpt1,
                        PrinterDestination::Command("echo $$ > '" + dir_.File("pid") +
                                                    "'; sleep 600; sleep 600"));
  InstallKeyboard(std::make_unique<ScriptedKeyboard>(std::vector<std::string>{keys::kEsc}));
  PrinterOutput out;
  ASSERT_TRUE(out.Open(PrinterPortName::kLpt1).ok());
  const Status written = out.Write(AllBytes(500000));
  // Replaced before the first check, since a failed ASSERT leaves the test and the scripted Esc
  // would stay installed.
  InstallKeyboard(std::make_unique<ScriptedKeyboard>());
  ASSERT_FALSE(written.ok());
  EXPECT_EQ(written.error().code, DosCode::kOutOfPaper);
  // A stall gives code 27 as well, so only the text tells that Esc ended the wait.
  EXPECT_NE(written.error().detail.find("printing cancelled"), std::string::npos);

  // Shortened only after the write, where a 100 ms stall could have ended the wait in place of
  // Esc.
  SetPrinterStallTimeout(std::chrono::milliseconds(100));
  const Status closed = out.Close();
  ASSERT_FALSE(closed.ok());
  EXPECT_NE(closed.error().detail.find("did not end and was stopped"), std::string::npos);
  // The group is gone once its last member, no child of ours, is reaped by its new parent.
  const pid_t group = static_cast<pid_t>(std::stoi(dir_.Read("pid")));
  bool gone = false;
  for (int i = 0; i < 200 && !gone; ++i) {
    // Signal 0 sends nothing and only asks whether the group has members; ESRCH means none is
    // left. The loop allows about two seconds, 200 rounds of 10 ms.
    gone = ::kill(-group, 0) == -1 && errno == ESRCH;
    if (!gone) ::usleep(10000);
  }
  EXPECT_TRUE(gone);
}

}  // namespace
}  // namespace platform
