// The report channel, the direct printer and the print-job and page helpers.
#include "lib/spprint.h"

#include <cmath>
#include <utility>

#include "lib/common.h"
#include "lib/sphelp.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/recovery.h"

namespace lib {
namespace {

bool screen_capable_mark = false;

// The print job as the spooler sees it (see SpoolPrintJob):
//
//   idle --start, to paper--> open --end--> idle
//   depth counts starts not yet ended; `open` is whether a start-of-job service is unanswered.
struct SpoolState {
  int depth = 0;
  bool open = false;
};
SpoolState spool;

PrintJobServices services;

// The output whose gathered bytes have not gone out yet: before the other output takes bytes it
// writes them, so that two outputs on one port keep the order they were written in.
PrintOutput* pending_output = nullptr;
bool flushing_outputs = false;

// The Esc check's interval and its last look at the keyboard.
double cancel_interval = 0;
bool cancel_looked = false;
double cancel_last_look = 0;

bool PaperSpoolMode(int16_t mode) { return mode > 0 && mode != 9; }

void ServiceStart() {
  if (services.start) {
    services.start();
  }
  spool.open = true;
}

void ServiceEnd() {
  spool.open = false;
  if (services.end) {
    services.end();
  } else {
    PrintDestination().EndJob();
  }
}

void Advance(int& column, std::string_view bytes) {
  int at = column;  // a local: the bytes' stores could not alias it
  for (const char c : bytes) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 32) {
      ++at;
    } else if (u == '\r' || u == '\n') {
      at = 1;
    } else if (u == '\b') {
      if (at > 1) --at;
    }
  }
  column = at;
}

int TitleColumn(int width, size_t length) {
  return static_cast<int>(
      RoundHalfEven((static_cast<double>(width) - static_cast<double>(length)) / 2.0 + 1.0));
}

}  // namespace

// --- print position ------------------------------------------------------------------------

void PrintOutput::Print(std::string_view text, std::source_location where) {
  if (text.empty()) return;
  Queue(0, text, {}, where);
  Advance(column_, text);
}

void PrintOutput::PrintLine(std::string_view text, std::source_location where) {
  Queue(0, text, kLineEnd, where);
  column_ = 1;
}

void PrintOutput::Queue(size_t blanks, std::string_view bytes, std::string_view end,
                        std::source_location where) {
  Accept(where);
  if (pending_output != nullptr && pending_output != this) pending_output->Flush(where);
  if (pending_.empty()) {
    // Reports gather their bytes from here on: the first wait for a key writes them.
    static const bool hooked = [] {
      platform::SetKeyWaitHook([] { FlushPrintOutputs(); });
      return true;
    }();
    (void)hooked;
  }
  if (blanks > 0) pending_.append(blanks, ' ');
  pending_ += bytes;
  if (!end.empty()) pending_ += end;
  pending_output = this;
  if (pending_.size() >= kPrintBlockBytes) Flush(where);
}

void PrintOutput::Flush(std::source_location where) {
  // The error handler's question inside a flush waits for a key, and the wait writes what was
  // gathered: that is this very block, which its retry sends. No flush in a flush.
  if (pending_.empty() || flushing_outputs) return;
  flushing_outputs = true;
  try {
    // A retry after "Printer is not ready." sends the same block again; the device sends only
    // what had not gone out.
    Send(pending_, where);
  } catch (...) {
    flushing_outputs = false;
    throw;
  }
  flushing_outputs = false;
  pending_.clear();
  if (pending_output == this) pending_output = nullptr;
}

std::string PrintOutput::TakePending() {
  if (pending_output == this) pending_output = nullptr;
  return std::exchange(pending_, std::string());
}

void FlushPrintOutputs(std::source_location where) {
  if (pending_output != nullptr) pending_output->Flush(where);
}

void PrintOutput::PrintAt(int column, std::string_view text, std::source_location where) {
  column = std::max(column, 1);
  if (column_ > column) {
    Queue(0, kLineEnd, {}, where);
    column_ = 1;
  }
  const auto blanks = static_cast<size_t>(column - column_);
  if (blanks == 0 && text.empty()) return;
  // The blanks up to the column and the text in one go.
  Queue(blanks, text, {}, where);
  column_ = column;
  Advance(column_, text);
}

// --- report channel ------------------------------------------------------------------------

ReportChannel::~ReportChannel() { CloseForHandOver(); }

void ReportChannel::OpenOnPort(std::source_location where) {
  Close(where);
  port_ = platform::PortFromText(Common().PrinterPort);
  target_ = Target::kPort;
  ResetColumn();
}

void ReportChannel::OpenOnScreenReport(std::source_location where) {
  Close(where);
  screen_ = platform::Recover(
      [&] { return platform::ScreenReportFile::Create(std::string(kScreenReportFile)); }, where);
  target_ = Target::kScreenReport;
  ResetColumn();
}

void ReportChannel::Close(std::source_location where) {
  Flush(where);
  if (printer_.IsOpen()) platform::Recover([&] { return printer_.Close(); }, where);
  if (screen_.IsOpen()) platform::Recover([&] { return screen_.Close(); }, where);
  target_ = Target::kClosed;
}

void ReportChannel::EndJob(std::source_location where) {
  Flush(where);
  if (printer_.IsOpen()) platform::Recover([&] { return printer_.Close(); }, where);
  ResetColumn();
}

void ReportChannel::CloseForHandOver() {
  // On the way out: what was gathered goes out once, but a job that cannot be finished is not
  // worth a question any more.
  const std::string rest = TakePending();
  if (!rest.empty()) {
    if (target_ == Target::kPort && (printer_.IsOpen() || printer_.Open(port_).ok())) {
      (void)printer_.Write(rest);
    } else if (target_ == Target::kScreenReport) {
      (void)screen_.Write(rest);
    }
  }
  (void)printer_.Close();
  (void)screen_.Close();
  target_ = Target::kClosed;
  ResetColumn();
}

void ReportChannel::Accept(std::source_location where) {
  // The port opens at the job's first byte, as it did when every byte was written at once.
  if (target_ == Target::kPort && !printer_.IsOpen()) {
    platform::Recover([&] { return printer_.Open(port_); }, where);
  }
  if (target_ != Target::kClosed) return;
  platform::Recover(
      [] {
        return platform::Status(
            platform::MakeError(platform::DosCode::kBadFileNumber, "report channel closed"));
      },
      where);
}

void ReportChannel::Send(std::string_view bytes, std::source_location where) {
  switch (target_) {
    case Target::kClosed:
      Accept(where);
      return;
    case Target::kPort:
      if (!printer_.IsOpen()) platform::Recover([&] { return printer_.Open(port_); }, where);
      platform::Recover([&] { return printer_.Write(bytes); }, where);
      return;
    case Target::kScreenReport:
      platform::Recover([&] { return screen_.Write(bytes); }, where);
      return;
  }
}

ReportChannel& TheReportChannel() {
  static ReportChannel channel;
  return channel;
}

// --- direct printer ------------------------------------------------------------------------

DirectPrinter::~DirectPrinter() { CloseForHandOver(); }

void DirectPrinter::EndJob(std::source_location where) {
  Flush(where);
  if (printer_.IsOpen()) platform::Recover([&] { return printer_.Close(); }, where);
  ResetColumn();
}

void DirectPrinter::CloseForHandOver() {
  const std::string rest = TakePending();
  if (!rest.empty() && (printer_.IsOpen() || printer_.Open(platform::PrinterPortName::kLpt1).ok())) {
    (void)printer_.Write(rest);
  }
  (void)printer_.Close();
  ResetColumn();
}

void DirectPrinter::Send(std::string_view bytes, std::source_location where) {
  if (!printer_.IsOpen()) {
    platform::Recover([&] { return printer_.Open(platform::PrinterPortName::kLpt1); }, where);
  }
  platform::Recover([&] { return printer_.Write(bytes); }, where);
}

DirectPrinter& TheDirectPrinter() {
  static DirectPrinter printer;
  return printer;
}

// --- destination ---------------------------------------------------------------------------

void TakeScreenCapableMark() {
  if (Common().PrinterType < 0) screen_capable_mark = true;
}

void MarkScreenCapableProgram() {
  CommonBlock& b = Common();
  if (b.PrinterType == 0) b.PrinterType = 1;
  if (b.PrinterType > 0) b.PrinterType = static_cast<int16_t>(-b.PrinterType);
  TakeScreenCapableMark();
}

bool IsScreenCapable() { return screen_capable_mark; }

bool IsScreenReport() { return screen_capable_mark && Common().ScreenReport != 0; }

PrintOutput& PrintDestination() {
  if (screen_capable_mark) return TheReportChannel();
  return TheDirectPrinter();
}

int16_t DefaultFormLength(int16_t printer) {
  const int p = std::abs(static_cast<int>(printer));
  return (p == 2 || p == 5 || p == 14) ? 60 : 66;
}

int16_t SavedPageLength() {
  const int16_t saved = Common().PrinterSlots[1].FormLength;
  if (saved >= 3 && saved <= 99) return saved;
  int16_t printer = Common().PrinterType;
  if (printer == 99 || printer == -99) printer = 16;
  return DefaultFormLength(printer);
}

// --- print job -----------------------------------------------------------------------------

void SetPrintJobServices(PrintJobServices s) { services = std::move(s); }

void SpoolPrintJob(int16_t /*spare*/, int16_t spool_mode, int16_t start,
                   std::source_location where) {
  TakeScreenCapableMark();
  if (start != 0) {
    // A start inside a job (the test page of the dialog): the outer job is ended first, so
    // that the inner one reaches the printer on its own and every start keeps its end.
    if (spool.open) ServiceEnd();
    ++spool.depth;
    if (PaperSpoolMode(spool_mode) && !IsScreenReport()) ServiceStart();
    return;
  }
  const int printer = std::abs(static_cast<int>(Common().PrinterType));
  if (printer == 5 && Common().ScreenReport == 0) {
    PrintDestination().Print("\x1b&l0H", where);  // page eject of the LaserJet II
  }
  if (IsScreenReport() && TheReportChannel().target() == ReportChannel::Target::kScreenReport) {
    TheReportChannel().PrintLine(std::string(1, kScreenReportEndMark), where);
    // The next program (and the next report of this one) prints on paper again.
    Common().LinesPerPage = SavedPageLength();
  }
  // The end of the report: everything gathered goes out now.
  PrintDestination().Flush(where);
  if (spool.open) ServiceEnd();
  if (spool.depth > 0) --spool.depth;
  if (spool.depth > 0 && PaperSpoolMode(spool_mode) && !IsScreenReport()) ServiceStart();
}

void SyncSpoolJobAfterDialog() {
  if (spool.depth == 0) return;
  const bool paper = PaperSpoolMode(Common().SpoolMode) && !IsScreenReport();
  if (spool.open && !paper) ServiceEnd();
  if (!spool.open && paper) ServiceStart();
}

void AbandonSpoolJob() {
  if (spool.open) ServiceEnd();
  spool.depth = 0;
}

// --- page helpers --------------------------------------------------------------------------

TitlePlacement PlaceTitle(std::string_view title, int16_t width, int16_t wide,
                          std::string_view expanded_on, std::string_view expanded_off,
                          std::string_view condensed_expanded_on,
                          std::string_view condensed_expanded_off) {
  if (width <= 80) return {TitleColumn(width, title.size()), std::string(title)};
  const std::string_view on = wide != 0 ? condensed_expanded_on : expanded_on;
  const std::string_view off = wide != 0 ? condensed_expanded_off : expanded_off;
  if (on.empty()) {
    std::string spaced;
    for (const char c : title) {
      spaced += c;
      spaced += ' ';
    }
    if (!spaced.empty()) spaced.pop_back();
    return {TitleColumn(width, spaced.size()), spaced};
  }
  std::string text(on);
  text += title;
  text += off;
  return {TitleColumn(width, 2 * title.size()), text};
}

void PrintTitleLine(std::string_view title, int16_t width, int16_t wide,
                    std::source_location where) {
  TakeScreenCapableMark();
  const CommonBlock& b = Common();
  const TitlePlacement placed = PlaceTitle(title, width, wide, b.PrinterControl1, b.PrinterControl2,
                                           b.PrinterControl3, b.PrinterControl4);
  PrintOutput& out = PrintDestination();
  out.PrintAt(placed.column, placed.text, where);
  out.PrintLine({}, where);
}

void TopOfForm(int16_t& page, int16_t& line, std::source_location where) {
  TakeScreenCapableMark();
  page = static_cast<int16_t>(page + 1);
  if (line <= 0) return;
  if (!IsScreenReport()) {
    // One write for the whole filler: a retry after "Printer is not ready." resends only what
    // had not gone out.
    const int lines = Common().LinesPerPage - line;
    if (lines > 0) {
      std::string filler;
      for (int i = 0; i < lines; ++i) filler += kLineEnd;
      PrintDestination().Print(filler, where);
    }
  }
  line = 0;
}

std::string ReportDateText(std::string_view date) {
  static constexpr std::string_view kMonths[] = {"January",   "February", "March",    "April",
                                                 "May",       "June",     "July",     "August",
                                                 "September", "October",  "November", "December"};
  auto digits = [&](size_t at) -> int {
    if (date.size() < at + 2) return -1;
    const char a = date[at], b = date[at + 1];
    if (a < '0' || a > '9' || b < '0' || b > '9') return -1;
    return (a - '0') * 10 + (b - '0');
  };
  const int yy = digits(0), mm = digits(2), dd = digits(4);
  if (yy < 0 || mm < 1 || mm > 12 || dd < 0) return std::string(date);
  return std::string(kMonths[mm - 1]) + " " + std::to_string(dd) + ", " +
         std::to_string(FullYear(static_cast<int16_t>(yy)));
}

// --- cancel between records ----------------------------------------------------------------

void SetReportCancelInterval(double seconds) {
  cancel_interval = seconds;
  cancel_looked = false;
}

bool ReportCancelRequested() {
  if (cancel_interval > 0) {
    const double now = platform::CurrentClock().MonotonicSeconds();
    if (cancel_looked && now - cancel_last_look < cancel_interval) return false;
    cancel_looked = true;
    cancel_last_look = now;
  }
  const std::string key = platform::TheKeyboard().PollKey();
  if (key.empty()) return false;
  return key == platform::keys::kEsc || (!Common().KeyEscape.empty() && key == Common().KeyEscape);
}

bool CheckReportCancel(std::string_view line, int column, std::source_location where) {
  if (!ReportCancelRequested()) return false;
  PrintOutput& out = PrintDestination();
  out.PrintAt(column, line, where);
  out.PrintLine({}, where);
  return true;
}

void ResetPrintStateForTests() {
  screen_capable_mark = false;
  spool = SpoolState{};
  services = PrintJobServices{};
  SetReportCancelInterval(0);
  TheReportChannel().CloseForHandOver();
  TheDirectPrinter().CloseForHandOver();
}

}  // namespace lib
