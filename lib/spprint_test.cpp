/*
 * Checks the report channel, the direct printer, print jobs, page ends, titles, date texts and the
 * Esc check by comparing the exact bytes that reach captured ports or SCREEN.REP. The fixture
 * captures the ports and works in a temporary directory, and the tests steer the code through the
 * common block: a negative PrinterType selects the report channel, a positive one the direct
 * printer. SampleReport runs a whole job, and PaperGolden and Heading build the bytes it must
 * give. Print calls only gather bytes, so a test must flush, end the job, close or wait for a key
 * before it looks at a capture. The mark, the job state and the services last beyond a test, which
 * is why the fixture resets them on both sides of each one.
 */
#include "lib/spprint.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "lib/common.h"
#include "lib/data_file.h"
#include "lib/sphelp.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/printer_port.h"
#include "platform/recovery.h"
#include "tests/support/printer_capture.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/temp_dir.h"

namespace lib {
namespace {

using platform::DosCode;
using platform::PrinterCapture;
using platform::PrinterDestination;
using platform::PrinterPortName;

// Answers every failure with one decision and counts what it saw.
class CountingPolicy final : public platform::ErrorPolicy {
 public:
  explicit CountingPolicy(platform::Recovery answer) : answer_(answer) {}
  platform::Recovery Decide(const platform::DosError& error) override {
    // Recorded before the answer is given, so the code is there to check even when the answer ends
    // the program and the print call leaves by ProgramEnded.
    codes.push_back(error.Number());
    return answer_;
  }
  std::vector<int> codes;

 private:
  platform::Recovery answer_;
};

// Gives each test fresh print state, captured ports and a working directory of its own. Captured
// bytes add up over a test, so a test with several rounds must clear them or expect the sum.
class PrintTest : public testing_support::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    saved_dir_ = std::filesystem::current_path();
    // SCREEN.REP is opened in the working directory, so the test moves into its temporary one; the
    // old path is saved first for TearDown to return to.
    std::filesystem::current_path(dir_.path());
    printers_.CaptureAll();
    ResetPrintStateForTests();
    // DottedDate turns this into the 93.01.05 that Heading expects.
    Common().AccountingDate = "930105";
  }
  void TearDown() override {
    // Closes the outputs while the ports are still captured and the temporary directory is still
    // current, so nothing left over from a test can reach a real port or another directory.
    ResetPrintStateForTests();
    platform::ResetPrinterDestinations();
    std::filesystem::current_path(saved_dir_);
    ScreenTest::TearDown();
  }
  PrinterCapture& Port(PrinterPortName port) { return printers_.Port(port); }

  testing_support::TempDir dir_;

 private:
  std::filesystem::path saved_dir_;
  testing_support::CapturedPrinters printers_;
};

// A small report as the report programs write it: a two-line heading and five records, three
// to a page, so two pages.
void SampleReport() {
  // A heading counts as two lines, so a page is full at 2 + 3 = 5. Records 1 to 3 take line from 2
  // to 5, record 4 then starts page 2, and record 5 leaves line at 4 for the last page end.
  constexpr int kPageLimit = 5;
  int16_t page = 0, line = 0;
  SpoolPrintJob(1, Common().SpoolMode, -1);
  for (int record = 1; record <= 5; ++record) {
    if (line == 0 || line >= kPageLimit) {
      TopOfForm(page, line);
      PrintDestination().Print(DottedDate(Common().AccountingDate));
      PrintTitleLine("Customer Terms", 80, 0);
      // The title has already ended its own line, so this adds the empty second line of the
      // heading.
      PrintDestination().PrintLine();
      line = 2;
    }
    PrintDestination().PrintLine("Record " + std::to_string(record));
    ++line;
  }
  TopOfForm(page, line);
  SpoolPrintJob(1, Common().SpoolMode, 0);
  // TopOfForm raises page at the start of page 1, between the pages and after page 2, so two
  // printed pages leave 3.
  EXPECT_EQ(page, 3);
}

std::string Heading() {
  // "93.01.05" ends at column 8; the title of 14 characters is centred at column 34.
  return "93.01.05" + std::string(25, ' ') + "Customer Terms\r\n\r\n";
}

std::string Blank(int lines) {
  std::string s;
  for (int i = 0; i < lines; ++i) s += "\r\n";
  return s;
}

// The bytes of SampleReport on paper. Page 1 holds 5 lines and page 2 holds 4, so a length of 8
// gives 3 and 4 blank lines of filler, and a length of 12 gives 7 and 8.
std::string PaperGolden(int page_length) {
  return Heading() + "Record 1\r\nRecord 2\r\nRecord 3\r\n" + Blank(page_length - 5) + Heading() +
         "Record 4\r\nRecord 5\r\n" + Blank(page_length - 4);
}

// Runs the same report with different page lengths. Both values used lie above the 5 lines of a
// full page, so each page needs filler and a wrong count shows.
class PagedReport : public PrintTest, public ::testing::WithParamInterface<int16_t> {};

TEST_P(PagedReport, GoesToThePortOfTheCommonBlockFilledToEachPageEnd) {
  Common().PrinterType = -1;  // screen-capable
  Common().PrinterPort = "LPT2";
  Common().LinesPerPage = GetParam();
  TheReportChannel().OpenOnPort();
  SampleReport();
  EXPECT_EQ(Port(PrinterPortName::kLpt2).bytes, PaperGolden(GetParam()));
  EXPECT_EQ(Port(PrinterPortName::kLpt1).bytes, "");
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "SCREEN.REP"));
}

TEST_P(PagedReport, ScreenReportHasNoFillerAndEndsWithTheEndMark) {
  Common().PrinterType = -1;
  // Closing the screen report puts the paper page length back from this slot. The values 8 and 12
  // lie within the 3 to 99 that count as a saved length, so LinesPerPage must come back as exactly
  // this number and not as the printer's default.
  Common().PrinterSlots[1].FormLength = GetParam();
  Common().ScreenReport = -1;
  Common().LinesPerPage = kScreenReportLines;
  TheReportChannel().OpenOnScreenReport();
  SampleReport();
  TheReportChannel().Close();
  // The second heading follows record 3 directly, since a screen report has no filler. The end
  // mark on its own line comes from the end of the job: a channel that is only closed leaves none,
  // as the link and TopOfForm tests show.
  EXPECT_EQ(dir_.Read("SCREEN.REP"), Heading() + "Record 1\r\nRecord 2\r\nRecord 3\r\n" +
                                         Heading() + "Record 4\r\nRecord 5\r\n\x1a\r\n");
  EXPECT_EQ(Port(PrinterPortName::kLpt1).bytes, "");
  // The next report (or program) pages paper again.
  EXPECT_EQ(Common().LinesPerPage, GetParam());
}

INSTANTIATE_TEST_SUITE_P(PageLengths, PagedReport, ::testing::Values(int16_t{8}, int16_t{12}));

TEST_F(PrintTest, ProgramWithoutScreenReportWritesToTheFirstParallelPort) {
  Common().PrinterType = 1;
  // The direct printer does not read PrinterPort; COM1 is named here to prove that the bytes still
  // go to LPT1.
  Common().PrinterPort = "COM1";
  Common().LinesPerPage = 8;
  SampleReport();
  EXPECT_EQ(Port(PrinterPortName::kLpt1).bytes, PaperGolden(8));
  EXPECT_EQ(Port(PrinterPortName::kCom1).bytes, "");
}

TEST_F(PrintTest, ChannelOpensOnTheNamedPortElseLpt1) {
  Common().PrinterType = -1;
  const std::vector<std::pair<std::string, PrinterPortName>> cases = {
      {"LPT2", PrinterPortName::kLpt2}, {"COM1", PrinterPortName::kCom1},
      {"COM2", PrinterPortName::kCom2}, {"LPT1", PrinterPortName::kLpt1},
      {"", PrinterPortName::kLpt1},     {"PRN", PrinterPortName::kLpt1}};
  for (const auto& [text, port] : cases) {
    Common().PrinterPort = text;
    TheReportChannel().OpenOnPort();
    TakeScreenCapableMark();
    PrintDestination().PrintLine(text);
    TheReportChannel().Close();
    // Searches instead of comparing the whole capture, because LPT1 serves several of the cases
    // and keeps the lines of the earlier ones.
    EXPECT_NE(Port(port).bytes.find(text + "\r\n"), std::string::npos) << "port " << text;
  }
}

TEST_F(PrintTest, ScreenReportIsCreatedAfreshAndNeverThroughALink) {
  dir_.Write("SCREEN.REP", "an old report that is much longer than the new one\r\n");
  dir_.Write("victim", "keep me");
  TheReportChannel().OpenOnScreenReport();
  TheReportChannel().PrintLine("new");
  TheReportChannel().Close();
  EXPECT_EQ(dir_.Read("SCREEN.REP"), "new\r\n");

  std::filesystem::remove(dir_.path() / "SCREEN.REP");
  // Opening deletes the directory entry before it creates the file, so the link itself goes and
  // the file it points to keeps its text.
  std::filesystem::create_symlink(dir_.path() / "victim", dir_.path() / "SCREEN.REP");
  TheReportChannel().OpenOnScreenReport();
  TheReportChannel().PrintLine("report");
  TheReportChannel().Close();
  EXPECT_EQ(dir_.Read("victim"), "keep me");
  EXPECT_FALSE(std::filesystem::is_symlink(dir_.path() / "SCREEN.REP"));
  EXPECT_EQ(dir_.Read("SCREEN.REP"), "report\r\n");
}

TEST_F(PrintTest, PrinterNotReadyIsRetriedWithoutLosingOrDoublingBytes) {
  CountingPolicy policy(platform::Recovery::kRetry);
  platform::InstallErrorPolicy(&policy);
  Common().PrinterType = -1;
  Common().LinesPerPage = 8;
  TheReportChannel().OpenOnPort();
  Port(PrinterPortName::kLpt1).failures = 2;  // out of paper twice
  SampleReport();
  EXPECT_EQ(Port(PrinterPortName::kLpt1).bytes, PaperGolden(8));
  // One question for each failed attempt, and the golden bytes above show that the retries neither
  // drop nor repeat anything.
  EXPECT_EQ(policy.codes, (std::vector<int>{27, 27}));
}

TEST_F(PrintTest, OtherPrinterFailureEndsTheProgramThroughTheHandler) {
  CountingPolicy policy(platform::Recovery::kEndProgram);
  platform::InstallErrorPolicy(&policy);
  Common().PrinterType = -1;
  TheReportChannel().OpenOnPort();
  Port(PrinterPortName::kLpt1).failures = 1;
  Port(PrinterPortName::kLpt1).failure = DosCode::kDeviceIoError;
  // Only gathers the byte, so the failure set above does not show here but at the Flush that sends
  // it.
  TheReportChannel().PrintLine("x");
  EXPECT_THROW(TheReportChannel().Flush(), platform::ProgramEnded);
  EXPECT_EQ(policy.codes, (std::vector<int>{57}));
}

TEST_F(PrintTest, WritingToAClosedChannelIsABadFileNumber) {
  CountingPolicy policy(platform::Recovery::kEndProgram);
  platform::InstallErrorPolicy(&policy);
  // Needs no Flush to fail: the channel checks that it is open before it gathers bytes, so the
  // print call itself reports the error.
  EXPECT_THROW(TheReportChannel().PrintLine("x"), platform::ProgramEnded);
  EXPECT_EQ(policy.codes, (std::vector<int>{52}));
}

TEST_F(PrintTest, CloseAllFilesClosesTheReportChannel) {
  Common().PrinterType = -1;
  TheReportChannel().OpenOnPort();
  TheReportChannel().PrintLine("x");
  EXPECT_EQ(Port(PrinterPortName::kLpt1).opens, 1);
  CloseAllFiles();
  EXPECT_FALSE(TheReportChannel().IsOpen());
  EXPECT_EQ(Port(PrinterPortName::kLpt1).closes, 1);
}

TEST_F(PrintTest, TopOfFormFillsToThePageLength) {
  struct Case {
    int16_t line;
    int16_t lines_per_page;
    bool screen;
    int blank_lines;
  };
  const Case cases[] = {
      {0, 66, false, 0}, {60, 66, false, 6},   {70, 66, false, 0},
      {1, 3, false, 2},  {10, 32000, true, 0},
  };
  for (const Case& c : cases) {
    ResetPrintStateForTests();
    // The capture outlives the round; without this the blank lines of earlier cases would be
    // counted again.
    Port(PrinterPortName::kLpt1).bytes.clear();
    Common().PrinterType = -1;
    Common().ScreenReport = c.screen ? -1 : 0;
    Common().LinesPerPage = c.lines_per_page;
    if (c.screen) {
      TheReportChannel().OpenOnScreenReport();
    } else {
      TheReportChannel().OpenOnPort();
    }
    int16_t page = 4, line = c.line;
    TopOfForm(page, line);
    TheReportChannel().Close();
    EXPECT_EQ(page, 5);
    EXPECT_EQ(line, 0);
    const std::string written =
        c.screen ? dir_.Read("SCREEN.REP") : Port(PrinterPortName::kLpt1).bytes;
    EXPECT_EQ(written, Blank(c.blank_lines)) << "line " << c.line << " of " << c.lines_per_page;
    EXPECT_EQ(written.find('\f'), std::string::npos);
  }
}

TEST_F(PrintTest, PlaceTitleTable) {
  struct Case {
    std::string title;
    int16_t width, wide;
    std::string on, off, wide_on, wide_off;
    int column;
    std::string text;
  };
  // The column is (width - printed width) / 2 + 1, with halves rounded to the even number. 14
  // characters in 80 give 33 + 1 = 34. At 132, 16 characters at double width take 32 columns and
  // give 51, while letter-spaced they take 31 and 51.5 becomes 52. A condensed report uses the
  // second pair of strings only, so with that pair empty the title is letter-spaced even though
  // the first pair is set.
  const Case cases[] = {
      {"Customer Terms", 80, 0, "", "", "", "", 34, "Customer Terms"},
      {"Customer Terms", 80, -1, "<", ">", "[", "]", 34, "Customer Terms"},
      {"Printer Settings", 132, 0, "", "", "", "", 52, "P r i n t e r   S e t t i n g s"},
      {"Printer Settings", 132, 0, "<", ">", "", "", 51, "<Printer Settings>"},
      {"Printer Settings", 132, -1, "<", ">", "", "", 52, "P r i n t e r   S e t t i n g s"},
      {"Printer Settings", 132, -1, "", "", "[", "]", 51, "[Printer Settings]"},
      {"Odd", 80, 0, "", "", "", "", 40, "Odd"},    // 39.5 -> 40 (even)
      {"Even", 79, 0, "", "", "", "", 38, "Even"},  // 38.5 -> 38 (even)
      {"", 132, 0, "", "", "", "", 67, ""},
  };
  for (const Case& c : cases) {
    const TitlePlacement p =
        PlaceTitle(c.title, c.width, c.wide, c.on, c.off, c.wide_on, c.wide_off);
    EXPECT_EQ(p.column, c.column) << c.title << " " << c.width << " " << c.wide;
    EXPECT_EQ(p.text, c.text) << c.title << " " << c.width << " " << c.wide;
  }
}

TEST_F(PrintTest, PrintTitleLineStartsAfterWhatTheLineHoldsOrOnTheNextLine) {
  Common().PrinterType = 1;
  Common().PrinterControl1 = "\x1b(s20H";
  Common().PrinterControl2 = "\x1b&k0S";
  PrintDestination().Print("93.01.05");
  // Double width takes 32 of 132 columns, so the title starts at column 51: 8 characters of date
  // and 42 blanks. The control strings stand outside this count.
  PrintTitleLine("Printer Settings", 132, 0);
  PrintDestination().Print(std::string(60, 'x'));
  PrintTitleLine("Customer Terms", 80, 0);  // column 34 is passed: next line
  PrintDestination().Flush();
  EXPECT_EQ(Port(PrinterPortName::kLpt1).bytes,
            "93.01.05" + std::string(42, ' ') + "\x1b(s20HPrinter Settings\x1b&k0S\r\n" +
                std::string(60, 'x') + "\r\n" + std::string(33, ' ') + "Customer Terms\r\n");
}

TEST_F(PrintTest, DirectPrinterCountsItsOwnColumns) {
  Common().PrinterType = 1;
  DirectPrinter& lpt = TheDirectPrinter();
  lpt.Print("ABCDE");
  EXPECT_EQ(lpt.Column(), 6);
  lpt.Print("\b\b");
  EXPECT_EQ(lpt.Column(), 4);
  lpt.Print("\x1b(s12H");  // ESC does not move the head, the rest of the string counts
  EXPECT_EQ(lpt.Column(), 9);
  // From column 9 this needs three blanks to reach 12; the z then leaves the position at 13.
  lpt.PrintAt(12, "z");
  EXPECT_EQ(lpt.Column(), 13);
  lpt.PrintLine();
  EXPECT_EQ(lpt.Column(), 1);
  Common().PrinterPort = "LPT2";
  TheReportChannel().OpenOnPort();
  TheReportChannel().Print("abc");
  EXPECT_EQ(lpt.Column(), 1);  // the channel's position is its own
  // The direct printer is never flushed by name here, so these bytes are out only because turning
  // to the report channel sends what the other output had gathered.
  EXPECT_EQ(Port(PrinterPortName::kLpt1).bytes, "ABCDE\b\b\x1b(s12H   z\r\n");
}

struct ServiceCount {
  int starts = 0;
  int ends = 0;
};

TEST_F(PrintTest, SpoolServicesOnlyForPaperJobsInModesAbove0Not9) {
  struct Case {
    int16_t mode;
    bool screen;
    int calls;
  };
  const Case cases[] = {{0, false, 0}, {9, false, 0}, {-1, false, 0},
                        {1, false, 1}, {2, false, 1}, {1, true, 0}};
  for (const Case& c : cases) {
    ResetPrintStateForTests();
    ServiceCount count;
    // Has to follow the reset, which drops the services; those of the previous round refer to a
    // count that no longer exists.
    SetPrintJobServices({[&] { ++count.starts; }, [&] { ++count.ends; }});
    Common().PrinterType = -1;
    Common().ScreenReport = c.screen ? -1 : 0;
    if (c.screen) TheReportChannel().OpenOnScreenReport();
    SpoolPrintJob(1, c.mode, -1);
    SpoolPrintJob(1, c.mode, 0);
    EXPECT_EQ(count.starts, c.calls) << c.mode;
    EXPECT_EQ(count.ends, c.calls) << c.mode;
  }
}

TEST_F(PrintTest, DefaultEndOfJobHandsTheJobToThePort) {
  Common().PrinterType = -1;
  Common().SpoolMode = 1;
  TheReportChannel().OpenOnPort();
  SpoolPrintJob(1, 1, -1);
  TheReportChannel().PrintLine("one");
  SpoolPrintJob(1, 1, 0);
  EXPECT_EQ(Port(PrinterPortName::kLpt1).closes, 1);
  SpoolPrintJob(1, 1, -1);
  TheReportChannel().PrintLine("two");
  SpoolPrintJob(1, 1, 0);
  // Ending a job closes the port, and the first byte of the next job opens it again, so a print
  // command behind the port gets two jobs.
  EXPECT_EQ(Port(PrinterPortName::kLpt1).opens, 2);
  EXPECT_EQ(Port(PrinterPortName::kLpt1).bytes, "one\r\ntwo\r\n");
}

TEST_F(PrintTest, SecondLaserPrinterEjectsAtTheEndOfEveryPaperJob) {
  Common().PrinterType = 5;
  SpoolPrintJob(1, 0, -1);
  SpoolPrintJob(1, 0, 0);
  // Mode 0 calls no job services, yet the end of the job still sends this string for printer 5 and
  // flushes it. Printer 4 adds nothing, so the same total is expected again below.
  EXPECT_EQ(Port(PrinterPortName::kLpt1).bytes, "\x1b&l0H");
  Common().PrinterType = 4;
  SpoolPrintJob(1, 0, -1);
  SpoolPrintJob(1, 0, 0);
  EXPECT_EQ(Port(PrinterPortName::kLpt1).bytes, "\x1b&l0H");
}

TEST_F(PrintTest, StartAndEndPairWhateverTheDialogDecides) {
  ServiceCount count;
  SetPrintJobServices({[&] { ++count.starts; }, [&] { ++count.ends; }});
  Common().PrinterType = -1;
  Common().SpoolMode = 1;

  // Started while the last report's screen flag was still set, then the dialog chose paper.
  Common().ScreenReport = -1;
  SpoolPrintJob(1, 1, -1);
  EXPECT_EQ(count.starts, 0);
  Common().ScreenReport = 0;
  // The start above was skipped because the screen flag was set; with the flag cleared, this call
  // makes up for it so that the end has a start to match.
  SyncSpoolJobAfterDialog();
  SpoolPrintJob(1, 1, 0);
  EXPECT_EQ(count.starts, 1);
  EXPECT_EQ(count.ends, 1);

  // Started on paper, then the dialog chose the screen.
  SpoolPrintJob(1, 1, -1);
  TheReportChannel().OpenOnScreenReport();
  Common().ScreenReport = -1;
  // The paper job is ended here, so the SpoolPrintJob end that follows finds none open and must
  // not call the service a second time.
  SyncSpoolJobAfterDialog();
  SpoolPrintJob(1, 1, 0);
  EXPECT_EQ(count.starts, 2);
  EXPECT_EQ(count.ends, 2);

  // The test page inside the report's job: the test page is a job of its own, the report's job
  // goes on after it.
  Common().ScreenReport = 0;
  SpoolPrintJob(1, 1, -1);
  // A start inside an open job: the outer job is ended (ends 2 to 3) before the test page starts
  // its own (starts 3 to 4).
  SpoolPrintJob(0, 1, -1);
  EXPECT_EQ(count.starts, 4);
  EXPECT_EQ(count.ends, 3);
  // Ends the test page (ends 4) and starts the report's job again (starts 5), so the report's own
  // end below still has a job to close.
  SpoolPrintJob(0, 1, 0);
  EXPECT_EQ(count.starts, 5);
  EXPECT_EQ(count.ends, 4);
  SpoolPrintJob(1, 1, 0);
  EXPECT_EQ(count.starts, 5);
  EXPECT_EQ(count.ends, 5);

  // A cancelled report.
  SpoolPrintJob(1, 1, -1);
  AbandonSpoolJob();
  EXPECT_EQ(count.starts, 6);
  EXPECT_EQ(count.ends, 6);
  SpoolPrintJob(1, 1, 0);  // an end without a job calls nothing
  EXPECT_EQ(count.ends, 6);
}

TEST_F(PrintTest, EscBetweenRecordsPrintsTheCancelLine) {
  Common().PrinterType = -1;
  TheReportChannel().OpenOnPort();
  EXPECT_FALSE(CheckReportCancel(kReportCancelledLine, 26));  // nothing waiting
  Keys({"x"});
  EXPECT_FALSE(CheckReportCancel(kReportCancelledLine, 26));  // taken and ignored
  EXPECT_TRUE(KeysUsedUp());
  Keys({platform::keys::kEsc});
  EXPECT_TRUE(CheckReportCancel(kReportCancelledLine, 26));
  Keys({Common().KeyEscape});
  EXPECT_TRUE(ReportCancelRequested());
  PrintDestination().Flush();
  // Column 26 means 25 blanks. The line stands here once although Esc was seen twice, since
  // ReportCancelRequested only answers and prints nothing.
  EXPECT_EQ(Port(PrinterPortName::kLpt1).bytes,
            std::string(25, ' ') + "- Report Printing Cancelled -\r\n");
}

TEST_F(PrintTest, ReportBytesGoOutInBlocksAndBeforeEveryWaitForAKey) {
  Common().PrinterType = -1;
  TheReportChannel().OpenOnPort();
  PrinterCapture& lpt1 = Port(PrinterPortName::kLpt1);
  TheReportChannel().PrintLine("first line");
  EXPECT_EQ(lpt1.opens, 1);  // the job starts at its first byte
  EXPECT_EQ(lpt1.bytes, "");
  Keys({"x"});
  (void)platform::TheKeyboard().ReadKey();
  EXPECT_EQ(lpt1.bytes, "first line\r\n");

  // A full block goes out on its own, whole; the rest waits for the end of the job.
  const std::string line(99, 'a');
  std::string all = lpt1.bytes;
  // Each line is 101 bytes with its line end. The loop stops at 12 + 330 * 101 = 33342 bytes, more
  // than one block of 32768 but far less than two, so one block must be out and a rest must still
  // be waiting.
  while (all.size() < kPrintBlockBytes + 500) {
    TheReportChannel().PrintLine(line);
    all += line + "\r\n";
  }
  EXPECT_GE(lpt1.bytes.size(), kPrintBlockBytes);
  EXPECT_LT(lpt1.bytes.size(), all.size());
  EXPECT_EQ(all.compare(0, lpt1.bytes.size(), lpt1.bytes), 0);
  TheReportChannel().EndJob();
  EXPECT_EQ(lpt1.bytes, all);
  EXPECT_EQ(lpt1.closes, 1);
}

// The error handler as users meet it: the question waits for a key, then the retry.
class AskingPolicy final : public platform::ErrorPolicy {
 public:
  // The wait for a key runs the hook that flushes the print outputs while the failed block is
  // still being sent. That inner flush must neither send the block again nor raise a second
  // question.
  platform::Recovery Decide(const platform::DosError& error) override {
    codes.push_back(error.Number());
    (void)platform::TheKeyboard().ReadKey();
    return platform::Recovery::kRetry;
  }
  std::vector<int> codes;
};

TEST_F(PrintTest, PrinterNotReadyInAFullBlockIsAskedOnceAndEveryByteGoesOutOnce) {
  AskingPolicy policy;
  platform::InstallErrorPolicy(&policy);
  Common().PrinterType = -1;
  TheReportChannel().OpenOnPort();
  PrinterCapture& lpt1 = Port(PrinterPortName::kLpt1);
  lpt1.failures = 1;
  // One key for the one question expected.
  Keys({" "});
  std::string all;
  // Goes on past two blocks, so the failure strikes inside a PrintLine with a full block and not
  // first at the end of the job.
  for (int i = 0; all.size() < 2 * kPrintBlockBytes; ++i) {
    const std::string line = "line " + std::to_string(i);
    TheReportChannel().PrintLine(line);
    all += line + "\r\n";
  }
  TheReportChannel().EndJob();
  EXPECT_EQ(policy.codes, (std::vector<int>{27}));
  EXPECT_EQ(lpt1.bytes, all);
}

TEST_F(PrintTest, GatheredBytesKeepTheirOrderAcrossBothOutputsAndReachTheHandOver) {
  // The report channel and the direct printer on one port: the bytes in the order written.
  Common().PrinterType = -1;
  TheReportChannel().OpenOnPort();
  TheReportChannel().Print("A");
  TheDirectPrinter().Print("B");
  // A, B and C go to two outputs that gather separately. Their order on the port holds only
  // because a write to one output first sends out what the other has gathered.
  TheReportChannel().Print("C");
  TheReportChannel().EndJob();
  TheDirectPrinter().EndJob();
  EXPECT_EQ(Port(PrinterPortName::kLpt1).bytes, "ABC");

  // Leaving the program writes the rest of a screen report without a question.
  TheReportChannel().OpenOnScreenReport();
  TheReportChannel().PrintLine("last line");
  // Closes the channel by the hand-over path, which has to write the gathered line itself. The job
  // was never ended, so the file has no end mark.
  CloseAllFiles();
  EXPECT_EQ(dir_.Read("SCREEN.REP"), "last line\r\n");
}

TEST_F(PrintTest, EscCheckLooksAtTheKeyboardOncePerIntervalOfTheMonotonicClock) {
  platform::SetClock clock(9 * 3600);
  platform::InstallClock(&clock);
  SetReportCancelInterval(kTerminalCancelInterval);
  EXPECT_FALSE(ReportCancelRequested());  // the first check looks: nothing waiting
  Keys({platform::keys::kEsc});
  // The look just before was at the same clock time, so this check answers false without taking
  // the key.
  EXPECT_FALSE(ReportCancelRequested());  // too soon: the key stays waiting
  EXPECT_FALSE(KeysUsedUp());
  clock.Advance(kTerminalCancelInterval / 2);
  EXPECT_FALSE(ReportCancelRequested());
  // The two halves add up to the full interval, at which the check looks again and takes the
  // waiting Esc.
  clock.Advance(kTerminalCancelInterval / 2);
  EXPECT_TRUE(ReportCancelRequested());
  EXPECT_TRUE(KeysUsedUp());
  // The clock is a local of this test, so it must be taken out before it goes out of scope.
  platform::InstallClock(nullptr);
}

TEST_F(PrintTest, ReportDateTextTable) {
  // Years 93 and 99 become 19yy and 24 becomes 2024; a day loses its leading zero, so 05 prints as
  // 5. Month 13 and the empty date come back unchanged.
  const std::pair<std::string, std::string> cases[] = {
      {"930105", "January 5, 1993"},
      {"931125", "November 25, 1993"},
      {"990909", "September 9, 1999"},
      {"991210", "December 10, 1999"},
      {"240229", "February 29, 2024"},
      {"931305", "931305"},
      {"", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(ReportDateText(in), out) << in;
}

}  // namespace
}  // namespace lib
