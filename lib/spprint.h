// SPPRINT: where a report's lines go and what every report does around them. The report channel
// (file number 99) on the printer port of the common block or on the screen-report file
// SCREEN.REP; the direct printer on LPT1 that the statements and the programs without a screen
// report write to; the print job (SpoolPrintJob), the centred title line (PrintTitleLine), the
// page end (TopOfForm), the date in words of report headings (ReportDateText) and the Esc check
// between records.
//
// Every write goes through the retry point: a printer that is not ready is the error handler's
// "Printer is not ready. " and a retry of the same bytes (the port sends only what had not gone
// out), anything else its fatal report.
//
// Both outputs gather their bytes and write whole blocks: a block goes out when it is full, at
// the end of a job or of the report, before every wait for a key (the keyboard's wait hook) and
// before the printer dialog, so that what the user sees on paper or in SCREEN.REP is complete
// whenever the program waits for them. The bytes and their order are the ones written; only the
// number of writes changes. A failure is reported at the line of the print call that filled the
// block (or of the call that flushed it).
//
// The print destination. A program that keeps CommonBlock.PrinterType negative is screen-capable
// and writes through the report channel; any other program writes to the direct printer. The
// procedures below take that mark the first time they see a negative printer number and keep it
// for the run (one mark for all of them).
//
// Report sequence of a program:
//   SpoolPrintJob(1, mode, -1) -> PrinterReady -> [TopOfForm, heading with PrintTitleLine,
//   lines]... -> TopOfForm -> SpoolPrintJob(1, mode, 0) -> hand-over (SCRV after a screen report)
#pragma once

#include <cstdint>
#include <functional>
#include <source_location>
#include <string>
#include <string_view>

#include "lib/data_file.h"
#include "platform/printer_port.h"
#include "platform/screen_report_file.h"

namespace lib {

inline constexpr int kReportChannelNumber = 99;
inline constexpr std::string_view kScreenReportFile = "SCREEN.REP";
// The last line of SCREEN.REP holds this one character.
inline constexpr char kScreenReportEndMark = 26;
// The page length of a screen report: no page ends.
inline constexpr int16_t kScreenReportLines = 32000;
inline constexpr std::string_view kLineEnd = "\r\n";
inline constexpr std::string_view kReportCancelledLine = "- Report Printing Cancelled -";

// Lines and texts with a print position: the column of the next character, 1 = the first. Line
// ends bring it back to 1, a backspace moves it back by one, other control characters (the
// printers' escape character, shift-in and -out) do not move it; every other byte is one column.
class PrintOutput {
 public:
  virtual ~PrintOutput() = default;

  // Text, no line end.
  void Print(std::string_view text, std::source_location where = std::source_location::current());
  // Text and the line end (carriage return, line feed).
  void PrintLine(std::string_view text = {},
                 std::source_location where = std::source_location::current());
  // Text from column c of this line, or of the next one when this line has passed c already.
  void PrintAt(int column, std::string_view text,
               std::source_location where = std::source_location::current());
  int Column() const { return column_; }
  // Ends the print job on the printer port (a print command gets the job now); the next byte
  // starts a new one. Nothing for a file of its own.
  virtual void EndJob(std::source_location where = std::source_location::current()) = 0;
  // Writes the gathered bytes now.
  void Flush(std::source_location where = std::source_location::current());
  bool HasPending() const { return !pending_.empty(); }

 protected:
  PrintOutput() = default;
  PrintOutput(const PrintOutput&) = delete;
  PrintOutput& operator=(const PrintOutput&) = delete;
  // Checks, before bytes are gathered, that they can go anywhere (the closed channel's error).
  virtual void Accept(std::source_location /*where*/) {}
  // Writes one block to the device, through the retry point.
  virtual void Send(std::string_view bytes, std::source_location where) = 0;
  void ResetColumn() { column_ = 1; }
  // The gathered bytes, handed over and forgotten: for a last write without questions.
  std::string TakePending();

 private:
  // Gathers blanks, then bytes, then end.
  void Queue(size_t blanks, std::string_view bytes, std::string_view end,
             std::source_location where);

  int column_ = 1;
  std::string pending_;
};

// The bytes a full block holds (a pipe to a print command takes 64 KB without waiting).
inline constexpr size_t kPrintBlockBytes = 32 * 1024;

// Writes whatever either output has gathered (the keyboard's wait hook runs this).
void FlushPrintOutputs(std::source_location where = std::source_location::current());

// Report channel, file number 99. Opening it on a port takes the port; the device itself is
// opened at the first byte, so a program that never prints starts no print command.
class ReportChannel final : public OpenFile, public PrintOutput {
 public:
  enum class Target { kClosed, kPort, kScreenReport };

  ReportChannel() = default;
  ~ReportChannel() override;

  // Closes the channel and opens it on CommonBlock.PrinterPort ("LPT2", "COM1", "COM2", else
  // LPT1).
  void OpenOnPort(std::source_location where = std::source_location::current());
  // Closes the channel, deletes SCREEN.REP in the working directory and opens a new one.
  void OpenOnScreenReport(std::source_location where = std::source_location::current());
  void Close(std::source_location where = std::source_location::current());

  Target target() const { return target_; }
  bool IsOpen() const { return target_ != Target::kClosed; }
  platform::PrinterPortName port() const { return port_; }

  void EndJob(std::source_location where = std::source_location::current()) override;
  void CloseForHandOver() override;

 protected:
  void Accept(std::source_location where) override;
  void Send(std::string_view bytes, std::source_location where) override;

 private:
  Target target_ = Target::kClosed;
  platform::PrinterPortName port_ = platform::PrinterPortName::kLpt1;
  platform::PrinterOutput printer_;
  platform::ScreenReportFile screen_;
};

ReportChannel& TheReportChannel();

// The workstation's first parallel printer, written directly: customer statements and the
// reports of programs without a screen report. Its print position is its own.
class DirectPrinter final : public OpenFile, public PrintOutput {
 public:
  DirectPrinter() = default;
  ~DirectPrinter() override;
  void EndJob(std::source_location where = std::source_location::current()) override;
  void CloseForHandOver() override;

 protected:
  void Send(std::string_view bytes, std::source_location where) override;

 private:
  platform::PrinterOutput printer_;
};

DirectPrinter& TheDirectPrinter();

// The screen-capable mark: taken when CommonBlock.PrinterType is negative, kept for the run.
void TakeScreenCapableMark();
// What a report program that can print to the screen does at start: PrinterType made negative
// (no printer chosen yet, 0, counts as the first printer, since 0 cannot carry the sign) and the
// mark taken.
void MarkScreenCapableProgram();
bool IsScreenCapable();
// A report of a screen-capable program while CommonBlock.ScreenReport is set.
bool IsScreenReport();
// The report channel for a screen-capable program, else the direct printer.
PrintOutput& PrintDestination();

// The printer's page length when the user set none: 60 for the laser printers (2, 5, 14), 66
// for the others.
int16_t DefaultFormLength(int16_t printer);
// The page length of paper reports: the saved form length of slot 1 when it is 3 to 99, else
// the chosen printer's default.
int16_t SavedPageLength();

// The platform's start- and end-of-print-job services, called around every job that goes to
// paper while CommonBlock.SpoolMode is above 0 and not 9. The default start does nothing (the
// port opens at the first byte) and the default end ends the job on the port, so that a print
// command receives each report as one job. Empty functions put the defaults back.
struct PrintJobServices {
  std::function<void()> start;
  std::function<void()> end;
};
void SetPrintJobServices(PrintJobServices services);

// Starts (start not 0) or ends (start 0) a print job. Spare is not read. A start-of-job service
// is always followed by exactly one end-of-job service: a job started before the printer dialog
// chose the screen is ended there, one the dialog turns to paper is started there, and a start
// inside a job (the dialog's test page) ends the outer job first and starts it again after.
void SpoolPrintJob(int16_t spare, int16_t spool_mode, int16_t start,
                   std::source_location where = std::source_location::current());
// For the printer dialog: the report's job follows the destination just chosen.
void SyncSpoolJobAfterDialog();
// For a cancelled report: the job open on paper is ended before the program leaves.
void AbandonSpoolJob();

// The title line of a page heading, centred in width (80 or 132); wide not 0 when the report is
// printed condensed. Titles of wide reports print at double width with the printer's expanded
// strings, or letter-spaced when the printer has none.
void PrintTitleLine(std::string_view title, int16_t width, int16_t wide,
                    std::source_location where = std::source_location::current());
// The column and the bytes PrintTitleLine writes (pure, for the table tests).
struct TitlePlacement {
  int column = 1;
  std::string text;
};
TitlePlacement PlaceTitle(std::string_view title, int16_t width, int16_t wide,
                          std::string_view expanded_on, std::string_view expanded_off,
                          std::string_view condensed_expanded_on,
                          std::string_view condensed_expanded_off);

// Ends a page: page + 1; when lines were printed (line above 0) blank lines up to
// CommonBlock.LinesPerPage (none for a screen report); line = 0. Never a form feed.
void TopOfForm(int16_t& page, int16_t& line,
               std::source_location where = std::source_location::current());

// "yymmdd" -> "January 5, 1993". The century comes from FullYear (years 00 to 49 are 20yy).
// A date with a month outside 1..12 gives its digits as they stand.
std::string ReportDateText(std::string_view date);

// The Esc check between records: takes one waiting key, if any; true for Esc (the Esc character
// or CommonBlock.KeyEscape). Any other key is taken and ignored. It looks at the keyboard at most
// once per check interval of the monotonic clock (CurrentClock), so that a report does not spend
// its time asking the terminal; between two looks it answers false.
bool ReportCancelRequested();
// The check interval in seconds: 0 (the default, every check looks, as the key scripts of the
// tests count on) or kTerminalCancelInterval, which the frame sets for a run on the terminal.
inline constexpr double kTerminalCancelInterval = 0.005;
void SetReportCancelInterval(double seconds);
// When Esc is waiting, prints line from column (text and line end) to the print destination and
// returns true: the caller ends its walk and closes the report as usual.
bool CheckReportCancel(std::string_view line, int column,
                       std::source_location where = std::source_location::current());

// Tests: forget the mark, the job state and the services; close both outputs.
void ResetPrintStateForTests();

}  // namespace lib
