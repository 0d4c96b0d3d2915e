// The printer ports LPT1, LPT2, COM1 and COM2. Each port maps, through the suite's settings, to
// a destination: a file (appended), a device, or a print command fed through a pipe. Bytes go
// out exactly as the program wrote them. A destination that cannot be opened or stops taking
// bytes is a DOS device error for the error handler (68 device unavailable, 57 device I/O,
// 27 printer not ready, 61 disk full), never silently dropped.
//
// A file destination takes a report only when it is a plain file of the user's own (or is made
// so): never through a link, and never a FIFO or another user's file put in its place.
//
// The map lives in the process: every program's start fills it from the suite's settings (a
// hand-over starts a fresh process). Until then each port writes to a file of its own name in
// the working directory (LPT1.PRN, ...).
//
// Real and fake side: a captured destination keeps the bytes in memory for tests, chosen by the
// map like any other destination.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dos_error.h"

namespace platform {

enum class PrinterPortName { kLpt1, kLpt2, kCom1, kCom2 };

// "LPT1", "LPT2", "COM1", "COM2".
std::string_view PortText(PrinterPortName port);
// The report channel's rule: "LPT2", "COM1" and "COM2" (any case, a trailing ":" and blanks
// allowed) name those ports; anything else is LPT1.
PrinterPortName PortFromText(std::string_view text);

// The fake side: a job's bytes kept in memory. Shared between the map and the test.
struct PrinterCapture {
  std::string bytes;  // everything written, across jobs
  int opens = 0;
  int closes = 0;
  // The next `failures` writes fail with `failure` (and write nothing): a printer out of paper.
  int failures = 0;
  DosCode failure = DosCode::kOutOfPaper;
};

struct PrinterDestination {
  enum class Kind { kFile, kDevice, kCommand, kCapture };
  Kind kind = Kind::kFile;
  std::string target;  // the file or device path, or the command line for /bin/sh -c
  std::shared_ptr<PrinterCapture> capture;

  static PrinterDestination File(std::string path);
  static PrinterDestination Device(std::string path);
  static PrinterDestination Command(std::string command_line);
  static PrinterDestination Captured(std::shared_ptr<PrinterCapture> capture);
};

// A setting of the suite's settings file: "file:PATH", "device:PATH" or "command:COMMAND LINE".
// The command comes from the administrator's settings only, never from data.
Result<PrinterDestination> ParsePrinterDestination(std::string_view setting);

void SetPrinterDestination(PrinterPortName port, PrinterDestination destination);
// Every port back to its default file.
void ResetPrinterDestinations();
PrinterDestination PrinterDestinationOf(PrinterPortName port);
// "LPT1.PRN" and so on, in the working directory.
std::string DefaultPrinterFile(PrinterPortName port);

// How long a device or print command may refuse bytes before a write reports the printer as not
// ready (27), so that the error handler asks the user instead of the program hanging.
void SetPrinterStallTimeout(std::chrono::milliseconds timeout);

// One print job on one port: Open, Write as often as needed, Close.
//
// A failed Write remembers how far it got: the next Write with the same bytes is its retry (the
// error handler's) and sends only the rest, so a retried line is neither lost nor doubled.
class PrinterOutput {
 public:
  PrinterOutput();
  ~PrinterOutput();  // an abandoned job is closed; its result is lost with it
  PrinterOutput(PrinterOutput&&) noexcept;
  PrinterOutput& operator=(PrinterOutput&&) noexcept;

  Status Open(PrinterPortName port);
  Status Write(std::string_view bytes);
  // Ends the job: for a print command, waits for it and reports a non-zero exit.
  Status Close();
  bool IsOpen() const { return sink_ != nullptr; }

  class Sink;

 private:
  std::unique_ptr<Sink> sink_;
  std::string failed_bytes_;  // the bytes of the last failed Write
  size_t failed_sent_ = 0;    // how many of them went out before it failed
  bool has_failed_ = false;
};

}  // namespace platform
