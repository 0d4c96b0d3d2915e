// SPREADY: the printer dialog every report passes before its first line. PrinterReady shows the
// chosen printer and waits for the user to confirm it; F9 opens the dialog: the printer list
// (sixteen printer types and "Print to Screen"), the settings window (condensed print, form
// length, port or spool batch, test page, save), and Esc cancels the report and leaves for the
// menu. What it decides goes into the common block: printer number, port, control strings,
// condensed flag, page length and the screen-report flag; the report channel is left open on the
// printer port or on SCREEN.REP.
//
//   entry --> ready prompt --space/Enter--> return
//               |   ^  \--Esc--> cancel: job ended, files closed, work files removed, MENU
//               F9  |
//               v   | (printer 1..16)
//             printer list --"Print to Screen"--> SCREEN.REP opened --> return
//               |  \--refused choice--> notice, list again
//               v
//             settings window: questions 1..5 --> save or restore --> ready prompt
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lib {

// The aged receivables report has its own entry 13.
enum class PrinterTableVariant { kStandard, kAgedReport };

inline constexpr int kPrinterListEntries = 17;
inline constexpr int16_t kPrintToScreen = 15;
inline constexpr int16_t kUserDefinedPrinter = 16;
inline constexpr int16_t kNoChange = 17;

// Init, Reset, Control1 to Control6, PitchOn, PitchOff.
using ControlStrings = std::array<std::string, 10>;

struct PrinterTableRow {
  std::string list_name;
  std::string ready_name;
  ControlStrings strings;
};

// Row 1..17 of the printer table (anything else gives an empty row).
const PrinterTableRow& PrinterTableEntry(int printer, PrinterTableVariant variant);

ControlStrings CurrentControlStrings();
void SetControlStrings(const ControlStrings& strings);

// The hand-over of a cancelled report, to "MENU" + CommonBlock.NameSuffix (or to KLTN when the
// program was started from there). Set by the program frame; it does not return. Unset, or when
// it returns, PrinterReady throws PrintingCancelled so that the caller never prints.
void SetPrinterReadyHandOver(std::function<void(const std::string& program)> hand_over);
struct PrintingCancelled {
  std::string program;
};

// Work files of the running report, removed when the report is cancelled in the dialog.
void AddReportWorkFile(std::string name);
void ClearReportWorkFiles();

// Mode, ChangeAllowed, Spare and Row as the programs pass them (1 or 3, -1, -1, 20 to 24).
// ChangeAllowed 0 keeps F9 from opening the dialog.
void PrinterReady(int16_t& mode, int16_t& change_allowed, int16_t& spare, int16_t& row,
                  PrinterTableVariant variant = PrinterTableVariant::kStandard);

// Tests: forget the spool batch chosen last and the user-defined printer's strings.
void ResetPrinterReadyForTests();

}  // namespace lib
