// The printer dialog: printer table, ready prompt, printer list, settings window, port and spool
// batch, test page, save and restore.
#include "lib/spready.h"

#include <cmath>
#include <optional>

#include "lib/basic_number.h"
#include "lib/common.h"
#include "lib/data_file.h"
#include "lib/spframe.h"
#include "lib/sphelp.h"
#include "lib/spinput.h"
#include "lib/spmessage.h"
#include "lib/spoption.h"
#include "lib/spprint.h"
#include "lib/spshell.h"
#include "lib/spwindow.h"
#include "platform/command_shell.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/recovery.h"

namespace lib {
namespace {

// Builds an escape sequence: the ESC byte followed by the given characters, so Esc("E10") is four
// bytes long. Ch makes a one-byte string by count and not from a C string, which is why even Ch(0)
// yields a real NUL byte inside a control string.
std::string Esc(std::string_view s) { return "\x1b" + std::string(s); }
std::string Ch(int code) { return std::string(1, static_cast<char>(code)); }

// Fills the printer table for one variant. The vector has one element more than the list has
// entries, so the printer number is the index and element 0 stays an empty row.
std::vector<PrinterTableRow> BuildTable(PrinterTableVariant variant) {
  std::vector<PrinterTableRow> t(kPrinterListEntries + 1);
  // An empty ready name means that the ready prompt uses the name from the list. Rows 2, 5 and 14
  // pass a shorter one.
  auto row = [&](int n, std::string list, std::string ready, ControlStrings s) {
    t[static_cast<size_t>(n)] = {list, ready.empty() ? list : ready, std::move(s)};
  };
  // The ten strings of every row stand in the order of ControlStrings: Init, Reset, Control1 to
  // Control6, PitchOn, PitchOff. The even places undo the odd ones before them, and
  // SetControlStrings copies by position, so a string in the wrong place ends up in the wrong
  // common block field.
  row(1, "Okidata Printer", "",
      {Ch(29), Ch(30), Ch(31), Ch(30), Ch(31), Ch(29), Esc("T"), Esc("I"), Ch(28), Ch(30)});
  row(2, "Hewlett Packard Laser Jet 4 Printer", "HP Laser 4 Printer",
      {Esc("&k2S"), Esc("&k0S"), Esc("(s") + Ch(20) + "H", Esc("&k0S"), Esc("(s") + Ch(8) + "H",
       Esc("&k2S"), "", "", Esc("&k4S"), Esc("&k0S")});
  row(3, "Toshiba Printer", "",
      {Esc("["), Esc("]"), Esc("!"), Esc(Ch(34)), Esc("[") + Esc("!"), Esc(Ch(34)), Esc("K4"),
       Esc("M"), Esc("E10"), Esc("E12")});
  row(4, "Epson compatible Printer", "",
      {Ch(15), Ch(18), Ch(14), Ch(20), Ch(14), Ch(20), Esc("G"), Esc("H"), Esc("M"), Esc("P")});
  row(5, "Hewlett Packard Laser Jet II Printer", "HP Laser II Printer",
      {Esc("&k2S") + Ch(10), Esc("&k0S"), Esc("(s10h3B"), Esc("(s16h3B"), Esc("(s10h3B"),
       Esc("(s16h3B"), "", "", Esc("(s12H"), Esc("(s10H")});
  // Empty braces give ten empty strings: nothing is sent to this printer for condensed, expanded
  // or the other styles, and the text goes out plain.
  row(6, "Word Processing Printer", "", {});
  row(7, "IBM Pro Printer", "",
      {Ch(15), Ch(18), Ch(14), Ch(20), Ch(14), Ch(20), Esc("G"), Esc("H"), Esc(":"), Ch(18)});
  row(8, "C. Itoh Printer", "",
      {Esc("Q"), Esc("N"), Ch(14), Ch(15), Ch(14), Ch(15), Esc("!"), Esc(Ch(34)), Esc("E"),
       Esc("N")});
  row(9, "Citizen IDP-35XX Printer", "",
      {Ch(15), Ch(14), Ch(14), Ch(15), Ch(14), Ch(15), "", "", "", ""});
  row(10, "DH Technologies Printer", "",
      {Ch(15), Ch(18), Ch(14), Ch(20), Ch(14), Ch(20), Esc("G"), Esc("H"), Esc(":"), Ch(18)});
  row(11, "Star SP300 Printer", "",
      {Esc("M"), Esc("P"), Ch(14), Ch(20), Ch(14), Ch(20), Esc("E"), Esc("F"), Esc("P"), Esc("P")});
  row(12, "Star SP600 Printer", "",
      {Ch(15), Ch(18), Esc(Ch(14)), Ch(20), Esc(Ch(14)), Ch(20), "", "", "", ""});
  // Entry 13 is the one row that differs between the two variants; the number stays the same, so a
  // PrinterType of 13 means a different printer depending on the variant passed along.
  if (variant == PrinterTableVariant::kAgedReport) {
    // Kept as a value of its own because Control2 and Control4 send it again after switching their
    // style off. Expanded text inside a condensed line thus falls back to the state that Init had
    // set.
    const std::string pos_normal = Esc("M") + Esc(Ch(32)) + Ch(0);
    row(13, "Epson ESC/POS Printer", "",
        {pos_normal, Esc("P") + Esc(Ch(32)) + Ch(0), Esc("!") + Ch(32),
         Esc("!") + Ch(0) + pos_normal, Esc("!!"), Esc("!") + Ch(1) + pos_normal, "", "",
         Esc("P") + Esc(Ch(32)) + Ch(0), Esc("P") + Esc(Ch(32)) + Ch(0)});
  } else {
    row(13, "Star DP8340RC Printer", "",
        {Esc("M"), Esc("P"), Ch(14), Ch(20), Ch(14), Ch(20), Esc("E"), Esc("F"), Esc("P"),
         Esc("P")});
  }
  row(14, "Canon LBP-8III Laser Beam Printer", "Canon Laser Printer",
      {Esc("('$2") + Esc("[?1666 K"), Esc("(%$2") + Esc("[0 K"), Esc("[100;200 B"),
       Esc("[100;100 B"), Esc("[100;200 B"), Esc("[100;100 B"), "", "", Esc("[1 K") + Esc("[2y"),
       Esc("(%$2") + Esc("[0 K")});
  row(15, "Print to Screen", "", {});
  row(16, "User Defined Printer", "", {});
  row(17, "No change", "", {});
  return t;
}

// Module state for the program run.
std::string last_spool_batch;                        // for the test page
std::optional<ControlStrings> user_defined_strings;  // printer 16's, kept across a screen report
// When set, this replaces the normal way of leaving a cancelled report; see CancelReport.
std::function<void(const std::string&)> hand_over;
// Names collected by AddReportWorkFile. They stay listed until a cancel removes the files or
// ClearReportWorkFiles drops the names.
std::vector<std::string> report_work_files;

const std::string kPrompt = ". Press <space> to continue. ";

// An unset KeyEscape is left out of the comparison, since an empty key string would otherwise
// count as Escape and cancel the report.
bool IsEscape(const std::string& key) {
  return key == platform::keys::kEsc || (!Common().KeyEscape.empty() && key == Common().KeyEscape);
}

// Half the text goes left of column 40: 30 characters start at column 25. From 80 characters on
// the result is 0 or negative, for example -2 for 84, and ShowCentred raises it to column 1.
int CentredColumn(size_t length) {
  return static_cast<int>(RoundHalfEven(40.0 - static_cast<double>(length) / 2.0));
}

void ShowCentred(int row, const std::string& text) {
  auto& console = platform::TheConsole();
  console.Locate(row, std::max(1, CentredColumn(text.size())));
  console.Print(text);
}

// Blanks of the same length get the same start column as the text they cover, so the length must
// be that of the text last shown on the row. A shorter one would leave characters at both ends.
void ClearCentred(int row, size_t length) { ShowCentred(row, std::string(length, ' ')); }

// A refused choice: the notice centred on the prompt row until the space bar.
void RefusalNotice(int row, const std::string& text) {
  // Keys other than the space bar are read and dropped, so they don't reach the list or prompt
  // that follows. The message colour is set back to the text colour at the end, because the caller
  // goes on drawing.
  auto& console = platform::TheConsole();
  const CommonBlock& b = Common();
  const std::string shown = text + kPrompt;
  console.Colour(b.ColourMessage);
  ShowCentred(row, shown);
  while (platform::TheKeyboard().ReadKey() != " ") {
  }
  ClearCentred(row, shown.size());
  console.Colour(b.ColourText);
}

// The printer list and the port list are option windows in letter mode (the printer list has
// more entries than the ten digits), in the window's own place at the lower right. The option
// chosen, or 0 when the window is left.
int ChooseFromList(const std::string& title, std::vector<std::string>& entries, int start) {
  int16_t top = 0, left = 0;
  int16_t count = static_cast<int16_t>(entries.size());
  std::string mode = "A";
  // Goes into the window as the highlighted entry and is read back afterwards as the user's
  // choice, both counted from 1.
  int16_t choice = static_cast<int16_t>(start);
  OptionWindow(top, left, title, count, entries, mode, choice);
  return choice;
}

// Step 7 of the dialog: the control strings of printer p.
void SetUpControlStrings(int16_t p, PrinterTableVariant variant, bool screen_capable) {
  CommonBlock& b = Common();
  if (p == kPrintToScreen && screen_capable) {
    // Printer 16 has no strings in the table, so the common block holds the only copy. It must be
    // taken before the next statement empties the fields, otherwise a later paper report could not
    // get it back. PrinterType still names the paper printer at this point.
    if (b.PrinterType == kUserDefinedPrinter) user_defined_strings = CurrentControlStrings();
    SetControlStrings(ControlStrings{});
    TheReportChannel().OpenOnScreenReport();
    return;
  }
  // The table has strings for 1 to 14 only. Entries 15 to 17 hold empty ones, and copying them
  // would wipe the strings in use.
  if (p >= 1 && p <= 14) {
    SetControlStrings(PrinterTableEntry(p, variant).strings);
  } else if (p == kUserDefinedPrinter && user_defined_strings) {
    // The strings of the initialisation, emptied for a screen report earlier in the run.
    SetControlStrings(*user_defined_strings);
  }
}

// The channel of a screen-capable program follows the port of the common block.
void ChannelOnPort() {
  ReportChannel& channel = TheReportChannel();
  if (channel.target() != ReportChannel::Target::kPort ||
      channel.port() != platform::PortFromText(Common().PrinterPort)) {
    channel.OpenOnPort();
  }
}

// "No " with its blank, so that it covers a "Yes" shown before.
std::string YesNo(const std::string& answer) { return answer == "Y" ? "Yes" : "No "; }

// Column 65 is where the answers begin: the question texts start at column 19 and are padded to 46
// characters, 19 + 46 = 65. InputField is given the same column, so the answer replaces what was
// typed.
void ShowAnswer(int row, const std::string& text) {
  auto& console = platform::TheConsole();
  console.Colour(Common().ColourText);
  console.Locate(row, 65);
  console.Print(text);
}

// The settings window's colours: white on black, red on black on a colour screen.
void SettingsColours() { platform::TheConsole().Colour(Common().ScreenMode == 0 ? 7 : 4, 0); }

// Announces the batch, runs it if its file passes the check, and puts the screen back. The name
// comes without its extension; ".BAT" is added here.
void RunSpoolBatch(const std::string& name, PrinterTableVariant variant) {
  auto& console = platform::TheConsole();
  ClearLine(25);
  const std::string notice =
      (variant == PrinterTableVariant::kAgedReport ? "Execute network spool command in "
                                                   : "Will execute network spool command in ") +
      name + ".BAT.";
  PressSpaceMessage(notice, 25, 0);
  // The whole screen is kept because the batch gets the terminal and may write anywhere on it. The
  // copy is taken after the notice has been confirmed and before the colours change.
  std::string screen;
  SaveScreenArea(1, 1, 25, 80, screen);
  console.Colour(7, 0);
  const std::string file = name + ".BAT";
  std::string untrusted;
  // The state of the file decides: only kSetUp leads to a run, an empty file is removed, a missing
  // one is passed over silently. Each case ends at the restore below, so the settings window
  // reappears whatever happened to the batch.
  switch (platform::CheckBatchFile(file, &untrusted)) {
    case platform::BatchFileState::kSetUp:
      (void)platform::Recover([&] { return platform::RunBatchFile(file, LendTerminal()); });
      break;
    case platform::BatchFileState::kEmpty:
      platform::Recover([&] { return platform::RemoveEmptyBatchFile(file); });
      break;
    case platform::BatchFileState::kUntrusted:
      // Planted or changeable by another user: named, and the report goes on without it.
      ClearLine(25);
      PressSpaceMessage(untrusted, 25, 0);
      break;
    case platform::BatchFileState::kMissing:
      break;
  }
  // Also wipes the message about a refused file, which was drawn after the copy was taken. The
  // colours are set again because the settings window goes on drawing in them.
  RestoreScreenArea(1, 1, screen);
  SettingsColours();
}

// Question 3 of the settings window. Entries 1 to 4 set PrinterPort; entries 5 to 8 run a spool
// batch and leave PrinterPort unchanged.
void PortList(PrinterTableVariant variant, bool screen_capable) {
  std::vector<std::string> entries = {"LPT1:",
                                      "LPT2:",
                                      "COM1:",
                                      "COM2:",
                                      "Local Printer 1",
                                      "Local Printer 2",
                                      "Server Printer 1",
                                      "Server Printer 2"};
  // Both arrays run parallel to the list above: entry 7 is kBatches[7 - 5], NETWORK1, and entry 3
  // is kPorts[2], COM1. A change in the order of the list has to be made here as well.
  static const char* const kBatches[] = {"LOCAL1", "LOCAL2", "NETWORK1", "NETWORK2"};
  // The list shows the ports with a colon, but PrinterPort holds them without one, and the search
  // for the current port compares against these spellings.
  static const char* const kPorts[] = {"LPT1", "LPT2", "COM1", "COM2"};
  CommonBlock& b = Common();
  // The highlight starts on the port in use.
  int current = 1;
  for (int i = 1; i <= 4; ++i) {
    if (b.PrinterPort == kPorts[i - 1]) current = i;
  }
  const int choice = ChooseFromList("Printer Ports", entries, current);
  if (choice >= 5) {
    last_spool_batch = kBatches[choice - 5];
    RunSpoolBatch(last_spool_batch, variant);
  } else {
    // A window left without a choice returns 0 and takes index 0, so PrinterPort becomes LPT1 in
    // that case too.
    b.PrinterPort = kPorts[choice >= 1 ? choice - 1 : 0];
    // The test page and the report go to the port just chosen.
    if (screen_capable) ChannelOnPort();
  }
}

// Prints one page with a sample of each style. The two answers come in as parameters because
// CondensedPrint and LinesPerPage are written only once the settings are saved, while printer,
// port and control strings are already in the common block.
void TestPage(const std::string& condensed, const std::string& form_length,
              PrinterTableVariant variant) {
  CommonBlock& b = Common();
  const int16_t wide = condensed == "Y" ? -1 : 0;
  // Paired with the call at the end of the function, which passes 0 as the last argument;
  // everything the test page prints lies between the two.
  SpoolPrintJob(0, b.SpoolMode, -1);
  int16_t page = 0, line = 0;
  TopOfForm(page, line);
  PrintOutput& out = PrintDestination();
  out.Print(b.PrinterInit);
  out.Print(b.CompanyName);
  out.PrintAt(125, "Page   1");
  out.PrintLine();
  out.Print(DottedDate(b.AccountingDate));
  PrintTitleLine("Printer Settings", 132, wide);
  out.PrintLine();
  out.PrintLine(std::string(132, '-'));
  out.PrintLine();
  if (wide != 0) out.Print(b.PrinterReset);
  // Each styled sample carries its own on and off strings, so one style doesn't run into the next.
  // The combined sample nests them: Init, Control3, text, Control4, Reset. The closing "Normal
  // again." shows whether the printer really came back from the last style.
  const std::string samples[] = {"Normal.",
                                 b.PrinterInit + "Condensed." + b.PrinterReset,
                                 b.PrinterControl1 + "Expanded." + b.PrinterControl2,
                                 b.PrinterInit + b.PrinterControl3 + "Condensed-Expanded." +
                                     b.PrinterControl4 + b.PrinterReset,
                                 b.PrinterControl5 + "Double Strike." + b.PrinterControl6,
                                 b.PrinterPitchOn + "12 Characters Per Inch." + b.PrinterPitchOff,
                                 "Normal again."};
  for (const std::string& sample : samples) {
    out.PrintAt(30, sample);
    out.PrintLine();
    out.PrintLine();
  }
  out.PrintLine();
  // PrinterType already holds the printer just picked, although the settings are not yet saved, so
  // the page names the printer being tested.
  const PrinterTableRow& row = PrinterTableEntry(b.PrinterType, variant);
  const std::string lines[] = {
      "You have chosen '" + row.ready_name + "' printer.",
      "Wide reports will" + std::string(wide != 0 ? " " : " not ") +
          "be printed in condensed mode.",
      "Length of page is " + form_length + " lines.",
      last_spool_batch.empty() ? std::string("All reports will be sent to local port.")
                               : "All reports will be sent to port '" + last_spool_batch + "'."};
  for (const std::string& text : lines) {
    out.PrintAt(30, text);
    out.PrintLine();
  }
  // The prints above don't count into line, so it is set by hand before TopOfForm is called to
  // finish the page.
  line = 24;
  TopOfForm(page, line);
  SpoolPrintJob(0, b.SpoolMode, 0);
}

// The settings window and its five questions (steps 5.5 to 5.11).
void SettingsWindow(PrinterTableVariant variant, bool screen_capable, int16_t remembered_printer,
                    const std::string& remembered_port, const ControlStrings& remembered_strings) {
  auto& console = platform::TheConsole();
  CommonBlock& b = Common();
  const int16_t printer = b.PrinterType;
  std::string saved;
  // The area takes in the box and its shadow. The box is 1 + 70 + 1 characters wide from column 5,
  // so it ends at column 76 in rows 14 to 23; the shadow lies in column 4 and in row 24.
  SaveScreenArea(14, 4, 24, 76, saved);
  SettingsColours();
  auto at = [&](int r, int c, const std::string& s) {
    console.Locate(r, c);
    console.Print(s);
  };
  // One character per frame field; a block without one gets a blank, so the box keeps its width.
  auto frame = [](const std::string& text) { return text.empty() ? ' ' : text.front(); };
  auto box_row = [&](int r, const std::string& l, char fill, const std::string& right) {
    at(r, 5, frame(l) + std::string(70, fill) + frame(right));
  };
  const char rule = frame(b.Frame2Horizontal);
  box_row(14, b.Frame2TopLeft, rule, b.Frame2TopRight);
  for (int r = 15; r <= 22; ++r) {
    // The two cross lines split the box into the printer name in row 15, the four questions in
    // rows 17 to 20 and the help line in row 22.
    if (r == 16 || r == 21) {
      box_row(r, b.Frame2Joint4, rule, b.Frame2Joint2);
    } else {
      box_row(r, b.Frame2Vertical, ' ', b.Frame2Vertical);
    }
  }
  box_row(23, b.Frame2BottomLeft, rule, b.Frame2BottomRight);
  const std::string shade = Ch(176);
  for (int r = 15; r <= 23; ++r) at(r, 4, shade);
  std::string shade_row;
  for (int c = 4; c <= 73; ++c) shade_row += shade;
  at(24, 4, shade_row);

  console.Colour(b.ColourText);
  std::string name = PrinterTableEntry(printer, variant).list_name;
  // Short names are spread with blanks. "Okidata Printer" grows from 15 to 30 characters and
  // starts at column (80 - 30) / 2 = 25. A name of 23 characters becomes 46 and still fits the
  // box; longer names are shown as they are.
  if (name.size() < 24) {
    std::string spaced;
    for (char c : name) {
      spaced += c;
      spaced += ' ';
    }
    name = spaced;
  }
  at(15, static_cast<int>(RoundHalfEven((80.0 - static_cast<double>(name.size())) / 2.0)), name);
  const int16_t default_length = DefaultFormLength(printer);
  std::string condensed = b.CondensedPrint != 0 ? "Y" : "N";
  // Only a length that fits the two-digit field is offered. Zero, a negative value or one above 99
  // is replaced by the default of the chosen printer.
  std::string length =
      std::to_string(b.LinesPerPage >= 1 && b.LinesPerPage <= 99 ? b.LinesPerPage : default_length);
  std::string port = "N", test = "N", save = "Y";
  at(17, 19, "Should wide reports be printed in condensed?  " + YesNo(condensed));
  at(18, 19, "What is the length (lines) of the forms?      " + length);
  at(19, 19, "Do you wish to switch printer port?           No");
  at(20, 19, "Would you like to test your printer (y/n)?    No");
  // The strings must be in place before the questions, because the test page of question 4 prints
  // with them. If the settings aren't saved, they are taken back at the end.
  SetUpControlStrings(printer, variant, screen_capable);
  if (screen_capable) TheReportChannel().OpenOnPort();

  const std::string helps[] = {
      "Condensed print allows 132 characters per line.",
      "Default length is " + std::to_string(default_length) + " lines per page.",
      "Change default port to which reports are sent.", "Test printer settings and controls.",
      "Save above settings (y/n)?"};
  const int rows[] = {17, 18, 19, 20, 22};
  int question = 1;
  // The loop ends only when question 5 is left with a key that isn't one of the moving keys below;
  // the count then becomes 6.
  while (question <= 5) {
    console.Colour(b.ColourText);
    // The blanks cover columns 13 to 67. That removes the previous help text and also a "Yes" or
    // "No" left at columns 65 to 67 by question 5.
    at(22, 13, std::string(55, ' '));
    at(22, 13, helps[question - 1]);
    int16_t row = static_cast<int16_t>(rows[question - 1]), column = 65;
    // Question 2 takes two digits, the others one yes/no character. These are fresh variables on
    // each turn because InputField may change what it is handed.
    int16_t max_length = question == 2 ? 2 : 1, upper = 0;
    int16_t numeric = question == 2 ? 1 : 0, yes_no = question == 2 ? 0 : 1;
    int16_t masked = 0, exits = 1, width = max_length;
    std::string key;
    std::string* answer = question == 1   ? &condensed
                          : question == 2 ? &length
                          : question == 3 ? &port
                          : question == 4 ? &test
                                          : &save;
    // The field edits a copy. The stored answer changes only after the input has been checked or
    // completed below.
    std::string value = *answer;
    InputField(row, column, max_length, upper, numeric, yes_no, masked, exits, width, key, value);
    if (question == 2) {
      if (value.empty() || value.find_first_not_of(' ') == std::string::npos) {
        value = std::to_string(default_length);
      }
      // Sign and fraction are dropped before the range test: "-8" counts as 8 and is accepted, "2"
      // is below 3 and is refused.
      const double n = std::floor(std::abs(ReadNumber(value)));
      if (n < 3 || n > 99) {
        // A refused length is replaced by the default and shown. The continue skips the key
        // handling, so the key that ended the input doesn't move the user on and question 2 comes
        // up again with the default in the field.
        length = std::to_string(default_length);
        ShowAnswer(18, PadRight(length, 2));
        continue;  // asked again
      }
      length = std::to_string(static_cast<int>(n));
      // Padding to two places lets a one-digit length cover both digits of the one shown before.
      ShowAnswer(18, PadRight(length, 2));
    } else {
      // An emptied field gets the default of its question: Y for condensed and for saving, N for
      // the port list and the test page.
      if (value.empty()) value = question == 1 ? "Y" : (question == 5 ? "Y" : "N");
      *answer = value;
      // The list and the test page run at once, before the move to another question. A port chosen
      // in question 3 is therefore the one that the test in question 4 prints to.
      if (question == 3 && value == "Y") PortList(variant, screen_capable);
      if (question == 4 && value == "Y") TestPage(condensed, length, variant);
      ShowAnswer(rows[question - 1], YesNo(value));
    }
    // Up stops at question 1, Home goes there, and End goes to the last question before the save.
    // Escape does not leave the window but jumps to question 5, so the user still decides whether
    // the settings are kept.
    if (key == b.KeyUp) {
      if (question > 1) --question;
    } else if (key == b.KeyHome) {
      question = 1;
    } else if (key == b.KeyEnd) {
      question = 4;
    } else if (IsEscape(key)) {
      question = 5;
    } else {
      ++question;
    }
  }
  // Saving writes to the common block. All three slots get the same form length and close mode,
  // but only slot 1 takes the condensed answer. The length is known to be a number here: it comes
  // from std::to_string or has passed the range test.
  if (save == "Y") {
    for (int k = 1; k <= 3; ++k) {
      PrinterSlot& slot = b.PrinterSlots[static_cast<size_t>(k)];
      slot.Number = 0;
      slot.CloseMode = b.CloseMode;
      slot.Spare = "N";
      slot.FormLength = static_cast<int16_t>(std::stoi(length));
      slot.Condensed = k == 1 ? condensed : "N";
    }
    b.CondensedPrint = condensed == "Y" ? -1 : 0;
    b.LinesPerPage = static_cast<int16_t>(std::stoi(length));
  } else {
    // Only printer, port and strings need taking back, as condensed print and page length have not
    // been written yet. The report channel may still be open on the port tried out; PrinterReady
    // puts it right with ChannelOnPort before it returns.
    b.PrinterType = remembered_printer;
    b.PrinterPort = remembered_port;
    SetControlStrings(remembered_strings);
  }
  RestoreScreenArea(14, 4, saved);
  console.Colour(b.ColourText, b.ColourBackground);
}

// Step 5. True when "Print to Screen" was chosen.
bool PrinterDialog(int row, PrinterTableVariant variant, bool screen_capable) {
  CommonBlock& b = Common();
  // Copies, not references: the common block is overwritten during the dialog, and SettingsWindow
  // needs the old values if the user declines to save.
  const int16_t remembered_printer = b.PrinterType;
  const std::string remembered_port = b.PrinterPort;
  const ControlStrings remembered_strings = CurrentControlStrings();
  std::vector<std::string> names;
  for (int p = 1; p <= kPrinterListEntries; ++p) {
    names.push_back(PrinterTableEntry(p, variant).list_name);
  }
  // Turns the printer number into a list entry to highlight: 99 stands for printer 16, and other
  // numbers above 16 start on "No change".
  int start = remembered_printer;
  if (start == 99) start = 16;
  if (start > 16) start = 17;
  int16_t picked = 0;
  // A refused entry shows its notice and opens the list again. Entry 16 is refused every time, so
  // a user-defined printer is kept in use through "No change", not by picking it.
  for (;;) {
    picked = static_cast<int16_t>(ChooseFromList("P R I N T E R S", names, start));
    if (picked == kPrintToScreen && !screen_capable) {
      RefusalNotice(row, "ASCII file transfer not supported");
      continue;
    }
    if (picked == kUserDefinedPrinter) {
      RefusalNotice(row, "Set up in initialization");
      continue;
    }
    break;
  }
  // Leaving the list counts as "No change": the printer stays, but the settings window still opens
  // for it. With no printer set before there is nothing to set up, and the dialog ends.
  if (picked == 0 || picked == kNoChange) {
    if (remembered_printer == 0) return false;
    picked = remembered_printer;
  }
  // PrinterType keeps the paper printer here. SetUpControlStrings checks it to rescue the strings
  // of printer 16, and the next report needs it to get back to paper.
  if (picked == kPrintToScreen) {
    SetUpControlStrings(kPrintToScreen, variant, true);
    b.LinesPerPage = kScreenReportLines;
    b.ScreenReport = -1;
    return true;
  }
  b.PrinterType = picked;
  SettingsWindow(variant, screen_capable, remembered_printer, remembered_port, remembered_strings);
  return false;
}

// Never returns: it ends in the hand-over or in the exception, so the caller can't go on to print.
[[noreturn]] void CancelReport(int row) {
  auto& console = platform::TheConsole();
  CommonBlock& b = Common();
  console.Colour(b.ColourMessage);
  console.Locate(row, 22);
  console.Print("Printing cancelled. Please wait ...");
  console.Colour(b.ColourText);
  // Nothing of the report is left behind: the job is ended, the files closed and the report's
  // work files removed before the program leaves.
  AbandonSpoolJob();
  // The files are closed before the work files are removed, so none of them is still held open by
  // the program at that point.
  CloseAllFiles();
  for (const std::string& name : report_work_files) RemoveWorkFile(name);
  report_work_files.clear();
  // The report goes back to where it was started from. NameSuffix is added for the installed
  // hand-over and for the exception, while HandOver gets the bare code.
  const std::string code = CameFrom("KLTN") ? "KLTN" : "MENU";
  const std::string program = code + b.NameSuffix;
  if (hand_over) {
    hand_over(program);
  } else if (!ProgramCode().empty()) {
    // Inside a program: at once, with ReturnKey as it was.
    HandOver(code, "", ReturnKeyRule::kKeep);
  }
  // Reached when no hand-over took place or when the one called came back. The function is marked
  // noreturn, so running off its end would be undefined behaviour.
  throw PrintingCancelled{program};
}

}  // namespace

// Both tables are built on the first call and live until the program ends, so the returned
// reference stays valid. 99 is read as printer 16; 0, negative numbers and those above 17 give an
// empty row instead of an access outside the table.
const PrinterTableRow& PrinterTableEntry(int printer, PrinterTableVariant variant) {
  static const std::vector<PrinterTableRow> standard = BuildTable(PrinterTableVariant::kStandard);
  static const std::vector<PrinterTableRow> aged = BuildTable(PrinterTableVariant::kAgedReport);
  static const PrinterTableRow none;
  if (printer == 99) printer = kUserDefinedPrinter;
  if (printer < 1 || printer > kPrinterListEntries) return none;
  const auto& table = variant == PrinterTableVariant::kAgedReport ? aged : standard;
  return table[static_cast<size_t>(printer)];
}

// Reads the ten fields in the order in which SetControlStrings writes them, so a saved set can be
// put back unchanged. The two lists must be altered together.
ControlStrings CurrentControlStrings() {
  const CommonBlock& b = Common();
  return {b.PrinterInit,     b.PrinterReset,    b.PrinterControl1, b.PrinterControl2,
          b.PrinterControl3, b.PrinterControl4, b.PrinterControl5, b.PrinterControl6,
          b.PrinterPitchOn,  b.PrinterPitchOff};
}

void SetControlStrings(const ControlStrings& s) {
  CommonBlock& b = Common();
  b.PrinterInit = s[0];
  b.PrinterReset = s[1];
  b.PrinterControl1 = s[2];
  b.PrinterControl2 = s[3];
  b.PrinterControl3 = s[4];
  b.PrinterControl4 = s[5];
  b.PrinterControl5 = s[6];
  b.PrinterControl6 = s[7];
  b.PrinterPitchOn = s[8];
  b.PrinterPitchOff = s[9];
}

// An empty function removes the hand-over again, and CancelReport then falls back to HandOver or
// the exception.
void SetPrinterReadyHandOver(std::function<void(const std::string&)> h) {
  hand_over = std::move(h);
}

// The names outlive the report that added them. Unless ClearReportWorkFiles is called when a
// report is done, cancelling a later one would remove these files too.
void AddReportWorkFile(std::string name) { report_work_files.push_back(std::move(name)); }
void ClearReportWorkFiles() { report_work_files.clear(); }

void PrinterReady(int16_t& /*mode*/, int16_t& change_allowed, int16_t& /*spare*/, int16_t& row,
                  PrinterTableVariant variant) {
  // Whatever the report gathered is on paper before the dialog may change the destination.
  FlushPrintOutputs();
  auto& console = platform::TheConsole();
  CommonBlock& b = Common();
  // The sign of PrinterType is a flag: negative means the program can also report to the screen,
  // and the absolute value is the printer. The sign is taken off for the dialog and put back at
  // the end, so -4 is handled as printer 4 and returned as -4.
  const int16_t entry = b.PrinterType;
  const bool screen_capable = entry < 0;
  TakeScreenCapableMark();
  int16_t printer = static_cast<int16_t>(std::abs(entry));
  if (printer == 99) printer = kUserDefinedPrinter;
  b.PrinterType = printer;
  // Remembers the strings of printer 16 once per run. While ScreenReport is set the fields may
  // have been emptied for the screen, so they are not taken then.
  if (printer == kUserDefinedPrinter && b.ScreenReport == 0 && !user_defined_strings) {
    user_defined_strings = CurrentControlStrings();
  }
  // The previous report went to the screen. Its flag, its empty strings and its page length are
  // undone first, so this report starts out on paper unless the screen is chosen again.
  if (b.ScreenReport != 0) {
    b.ScreenReport = 0;
    SetUpControlStrings(printer, variant, screen_capable);
    b.LinesPerPage = SavedPageLength();
  } else if (b.LinesPerPage > 99) {
    // A screen report's page length handed on by another program: paper gets a real one.
    b.LinesPerPage = SavedPageLength();
  }
  // A paper report of a screen-capable program goes to the port, not into an old SCREEN.REP.
  if (screen_capable) ChannelOnPort();

  bool screen = false;
  bool dialog_used = std::abs(entry) == 99;  // 99: the dialog was used with printer 16 before
  for (;;) {
    // Read afresh on each pass, since the dialog may have changed the printer. A number outside 1
    // to 16 gives an empty prompt, but the keys are still read.
    const int16_t p = b.PrinterType;
    const std::string prompt =
        p >= 1 && p <= 16 ? "Ready " + PrinterTableEntry(p, variant).ready_name + kPrompt : "";
    ShowCentred(row, prompt);
    console.ShowCursor(true);
    const std::string key = platform::TheKeyboard().ReadKey();
    if (key == " " || key == platform::keys::kEnter) {
      console.Colour(b.ColourText, b.ColourBackground);
      ClearCentred(row, prompt.size());
      break;
    }
    if (IsEscape(key)) {
      // The notice stands alone on the row, not over the rest of the prompt.
      console.Colour(b.ColourText, b.ColourBackground);
      ClearCentred(row, prompt.size());
      CancelReport(row);
    }
    // With change_allowed at 0, or with no key set for F9, the key is ignored and the prompt is
    // shown again.
    if (!b.KeyFunction9.empty() && key == b.KeyFunction9 && change_allowed != 0) {
      ClearCentred(row, prompt.size());
      dialog_used = true;
      screen = PrinterDialog(row, variant, screen_capable);
      // A screen report needs no further confirmation; a paper printer goes back to the prompt
      // under its new name.
      if (screen) break;
      if (b.PrinterType == 0) continue;
    }
  }

  // For a screen report the entry value goes back untouched, sign included, so the next report
  // still finds the paper printer. Otherwise the chosen printer gets the sign of the entry: entry
  // -4 with printer 2 chosen returns -2, and entry -16 with the dialog used returns -99.
  if (b.ScreenReport != 0 || screen) {
    b.PrinterType = entry;
  } else {
    const int16_t chosen =
        b.PrinterType == kUserDefinedPrinter && dialog_used ? int16_t{99} : b.PrinterType;
    b.PrinterType = entry < 0 ? static_cast<int16_t>(-chosen) : chosen;
    // A port chosen but not saved has been reset in PrinterPort by now, while the channel may
    // still be on it. This brings the two together before the report prints its first line.
    if (screen_capable) ChannelOnPort();
  }
  // Comes last, when printer, port and channel have their final values.
  SyncSpoolJobAfterDialog();
}

// Clears all four module variables, so the hand-over and the list of work files are forgotten
// along with the batch name and the strings of printer 16.
void ResetPrinterReadyForTests() {
  last_spool_batch.clear();
  user_defined_strings.reset();
  hand_over = nullptr;
  report_work_files.clear();
}

}  // namespace lib
