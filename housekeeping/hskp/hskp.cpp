// HskpMain: start-up, the menu, the direct modes and the leaving.
#include "housekeeping/hskp/hskp.h"

#include <algorithm>

#include "lib/common.h"
#include "lib/spframe.h"
#include "lib/sphelp.h"
#include "lib/spmenu.h"
#include "lib/spmessage.h"
#include "platform/clock.h"
#include "platform/console.h"

namespace hskp {

// Drives a run from start-up to hand-over around one HskpState, a function-local static that
// outlives HskpMain, so start-up refills its fields before using them. ReadParameters fills the
// fiscal years and divisions, CreateWorkFiles opens the two stamped work files, and the menu loop
// dispatches to utilities that return here. Leave ends the loop: it closes and removes what the
// run opened, then hands over. The stamp has to be set before CreateWorkFiles, because the file
// names are built from it.
HskpState& State() {
  static HskpState state;
  return state;
}

namespace {

constexpr std::string_view kCode = "HSKP";
const std::string kMenuTitle = "Accounts Receivable Utilities Menu";

// The last minute digit and the seconds of the time of day.
std::string RunStamp() { return platform::TimeStamp().substr(3, 3); }

void ReadParameters(HskpState& s) {
  lib::CommonBlock& b = lib::Common();
  const lib::ParameterFile params = lib::LoadParameterFile();
  s.year_labels = {};
  s.years = params.years;
  // Without parameters the year labels stay "" and the count of 0 makes the division loop below
  // add nothing.
  if (params.empty) {
    b.DivisionCount = 0;
    b.FiscalYear1.clear();
    b.FiscalYear2.clear();
    b.FiscalYear3.clear();
  } else {
    // Pairs the block's three separate fields with indexes 0 to 2 of params.years, so one loop can
    // fill both the copies and the labels.
    std::string* copies[3] = {&b.FiscalYear1, &b.FiscalYear2, &b.FiscalYear3};
    for (int y = 0; y < 3; ++y) {
      const lib::FiscalYearRecord& year = params.years[static_cast<size_t>(y)];
      if (!year.IsSetUp()) continue;  // the block's copy stays as it came in
      *copies[y] = year.Bytes();
      s.year_labels[static_cast<size_t>(y)] = lib::YearOfCode(year.YearCode());
    }
    lib::LoadDivisionList(params, b);
  }
  // The distinct divisions, in code order.
  s.divisions.clear();
  // The list is read from index 1, and the bound of 34 holds whatever count the block carries.
  for (int i = 1; i <= b.DivisionCount && i <= 34; ++i) {
    const std::string& d = b.DivisionList[static_cast<size_t>(i)];
    // An entry needs 2 characters of code and 29 of name; a shorter one is left out.
    if (d.size() < 31) continue;
    const std::string entry = d.substr(0, 31);
    // Only the code is compared, so the first entry of a code wins: a second "01" with another
    // name is dropped.
    const bool known =
        std::any_of(s.divisions.begin(), s.divisions.end(),
                    [&](const std::string& e) { return e.compare(0, 2, entry, 0, 2) == 0; });
    if (!known) s.divisions.push_back(entry);
  }
  std::stable_sort(
      s.divisions.begin(), s.divisions.end(),
      [](const std::string& a, const std::string& b2) { return a.compare(0, 2, b2, 0, 2) < 0; });
}

// Leaves both work files open and empty. It can be called again while they are open, as Leave
// does, hence the closing first; the names enter the journal only when there is no journal yet.
void CreateWorkFiles(HskpState& s) {
  s.hskp1.Close();
  s.hskp2.Close();
  if (!s.run) {
    // Known to a journal of the run: a HSKP that stops dead leaves them to the next station.
    s.run = std::make_unique<lib::Update>();
    // The names are recorded before the files exist, so a stop between the two steps leaves no
    // file the journal doesn't know.
    s.run->AddWorkFile("HSKP1" + s.stamp);
    s.run->AddWorkFile("HSKP2" + s.stamp);
  }
  // The three-character stamp comes round again every ten minutes, so a file of the same name may
  // already be there.
  lib::RemoveWorkFile("HSKP1" + s.stamp);
  lib::RemoveWorkFile("HSKP2" + s.stamp);
  s.hskp1.Open("HSKP1" + s.stamp, 18, platform::OpenMode::kCreate, lib::FileKind::kWork);
  s.hskp2.Open("HSKP2" + s.stamp, 4, platform::OpenMode::kCreate, lib::FileKind::kWork);
}

// Callers have no break or return after this call and rely on it not coming back; everything that
// must travel in the common block has to be set before it.
[[noreturn]] void Leave(const std::string& next, const std::string& message) {
  HskpState& s = State();
  s.next_program = next;
  lib::ShowProgramInFileInUse(next);
  lib::ClearLine(lib::kPromptLine);
  CreateWorkFiles(s);
  s.hskp1.Close();
  s.hskp2.Close();
  s.files.CloseAll();
  lib::CloseAllFiles();
  lib::RemoveWorkFile("HSKP1" + s.stamp);
  lib::RemoveWorkFile("HSKP2" + s.stamp);
  // The journal goes on naming the work files until both are removed. The reset after it lets a
  // later HskpMain in the same process start a new journal under its own stamp.
  if (s.run) s.run->Commit();
  s.run.reset();
  lib::HandOver(next, message + ". Please wait ...");
}

}  // namespace

std::vector<std::string> MenuItems(const std::string& country) {
  std::vector<std::string> items = {"Remove deleted customer records",
                                    "Reset the next invoice number",
                                    "Reset key customer amounts to zero",
                                    "Zero one customer's balance",
                                    "Change customer default GST rates",
                                    "Set up statement form print positions",
                                    "Change customer code",
                                    "Set up GST registration number",
                                    "Return to accounts receivable menu"};
  if (country == "U") {
    items[4] = "Change customer default city sales tax rates";
    // Taking out index 7 moves the return item from choice 9 to choice 8; the dispatch in HskpMain
    // depends on these positions and must change with them.
    items.erase(items.begin() + 7);
  }
  return items;
}

void Beep(int times) {
  for (int i = 0; i < times; ++i) platform::TheConsole().Bell();
}

void Text(int row, int column, const std::string& text) {
  auto& c = platform::TheConsole();
  c.Locate(row, column);
  c.Print(text);
}

// A utility reads no key while it works: its progress reaches the terminal a few times a second.
void Progress(int row, int column, const std::string& text) {
  Text(row, column, text);
  platform::TheConsole().FlushIfDue();
}

void DrawTitle(int row, int column, const std::string& title, int line_length) {
  const lib::CommonBlock& b = lib::Common();
  Text(row, column, title);
  std::string line;
  // On an empty Frame2Horizontal substr(0, 1) gives an empty string, so the underline is blank and
  // nothing throws.
  for (int i = 0; i < line_length; ++i) line += b.Frame2Horizontal.substr(0, 1);
  Text(row + 1, column, line);
}

bool Confirm(int row) {
  std::string answer;
  int16_t column = 0;
  lib::AskYesNo("Are you sure you want to continue", static_cast<int16_t>(row), column, 1, answer,
                0);
  // Only "Y" agrees; an answer left empty counts as no.
  return answer == "Y";
}

void HskpMain() {
  HskpState& s = State();
  lib::CommonBlock& b = lib::Common();
  s.next_program.clear();
  lib::ShowProgramInFileInUse("");
  s.tax_label =
      (b.CountryCode == "B" || b.CountryCode == "C") ? "General Sales tax" : "City sales tax ";
  s.stamp = RunStamp();
  b.WorkFileStamp = s.stamp;
  auto& console = platform::TheConsole();
  console.Colour(b.ColourText, b.ColourBackground);
  console.Border(b.ColourBorder);
  ReadParameters(s);
  // The shared state may still hold files open from an earlier run in this process.
  s.files.CloseAll();
  s.files.OpenAll();
  CreateWorkFiles(s);

  std::string choice;
  for (;;) {
    // Both direct modes are tested ahead of the menu and end in Leave, so they never reach it.
    // CallingModule "1" wins if the program was also started by TLBK.
    if (b.CallingModule == "1") {
      RemovePaidInvoices();
      Leave("MENU", "Returning to accounts receivable menu");
    }
    if (lib::CameFrom("TLBK")) {
      ResetNextInvoiceNumbers();
      Leave("TLBK", "Returning to point of sale utilities menu");
    }
    std::vector<std::string> items = MenuItems(b.CountryCode);
    int16_t count = static_cast<int16_t>(items.size());
    std::string key;
    choice.clear();
    lib::MenuWindow(count, kMenuTitle, items, key, choice);
    const bool us = b.CountryCode == "U";
    // If KeyEscape is empty it equals the empty key of an ordinary choice; the second test keeps
    // that from leaving the program.
    if (key == b.KeyEscape && !key.empty()) {
      Leave("MENU", "Returning to accounts receivable menu");
    }
    if (choice == "M") {
      b.CallingModule = "TOPBOARD";
      Leave("MENU", "Loading master menu");
    }
    if (choice == "1") {
      RemoveDeletedCustomers();
    } else if (choice == "2") {
      ResetNextInvoiceNumbers();
    } else if (choice == "3") {
      ZeroKeyCustomerAmounts();
    } else if (choice == "4") {
      ZeroOneCustomerBalance();
    } else if (choice == "5") {
      Leave("TXRT", "Going to A/R change customer " + s.tax_label + " rates program");
    } else if (choice == "6") {
      Leave("STSU", "Going to A/R statement set up menu");
    } else if (choice == "7") {
      ChangeCustomerCode();
    } else if (choice == "8" && !us) {
      SetGstRegistrationNumber();
    } else if ((choice == "9" && !us) || (choice == "8" && us)) {
      Leave("MENU", "Returning to accounts receivable menu");
    }
    // Reached after a utility returns or a choice matches nothing; the colours are set again
    // before the screen is cleared for the next menu.
    console.Colour(b.ColourText, b.ColourBackground);
    console.Cls();
  }
}

}  // namespace hskp
