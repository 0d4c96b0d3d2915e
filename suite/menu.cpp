// MENU: the receivables menu and the master menu.
#include "suite/menu.h"

#include "lib/common.h"
#include "lib/spframe.h"
#include "lib/sphelp.h"
#include "lib/sysparam.h"
#include "platform/console.h"
#include "platform/keyboard.h"

namespace suite {
namespace {

constexpr int kFirstItemRow = 5;
constexpr int kRowsPerColumn = 10;
// The step from column 3 to column 41. An item is padded to one less, so the left bar ends at
// column 39 and column 40 stays free between the two.
constexpr int kColumnWidth = 38;
constexpr std::array<int, 2> kColumns = {3, 41};

enum class Screen { kReceivables, kMaster };

struct MenuState {
  Screen screen = Screen::kReceivables;
  size_t bar = 0;
};

// Items fill the left column downwards, then the right: index 13 goes to row 5 + 3 = 8, column 41.
// Two columns of ten hold 20 items; index 20 would wrap round to the place of index 0.
void DrawItem(const MenuItem& item, size_t index, bool highlighted) {
  auto& console = platform::TheConsole();
  const lib::CommonBlock& block = lib::Common();
  const int row = kFirstItemRow + static_cast<int>(index % kRowsPerColumn);
  const int column = kColumns[(index / kRowsPerColumn) % kColumns.size()];
  if (highlighted) {
    console.Colour(block.ColourBackground, block.ColourText);
  } else {
    console.Colour(block.ColourText, block.ColourBackground);
  }
  console.Locate(row, column);
  // Entries that MENU handles itself show four blanks for the code, which keeps the names in line.
  const std::string code = item.stays_in_menu ? std::string(4, ' ') : item.code;
  console.Print(lib::PadRight(" " + code + "  " + item.name, kColumnWidth - 1));
  console.Colour(block.ColourText, block.ColourBackground);
}

void DrawMenu(const std::vector<MenuItem>& items, const MenuState& state) {
  const bool master = state.screen == Screen::kMaster;
  DrawProgramScreen(master ? "Master menu" : "Accounts receivable menu");
  for (size_t i = 0; i < items.size(); ++i) DrawItem(items[i], i, i == state.bar);
  const lib::CommonBlock& block = lib::Common();
  auto& console = platform::TheConsole();
  console.Colour(block.ColourScreen);
  // A damaged fiscal calendar gives no period to show: its fault is shown instead.
  const lib::DamageCheck calendar = lib::CheckFiscalCalendar(lib::FiscalYearsOfBlock(block));
  PrintCentred(18, "Date " + lib::DottedDate(block.AccountingDate) + "    Level " +
                       block.UserLevel + "    Period " +
                       (calendar ? std::string("damaged") : std::to_string(block.CurrentPeriod)));
  // Just the first line of the notice is shown, on row 21 below the key help.
  if (calendar) PrintCentred(21, lib::DamageNoticeLines(*calendar).front());
  PrintCentred(20, master
                       ? "Arrow keys and <Enter> to choose, <f10> or <Esc> to sign off."
                       : "Arrow keys and <Enter> to choose, <f10> or <Esc> for the master menu.");
  console.Colour(block.ColourText);
}

// Up and down wrap round the ends; left and right jump ten places and stay put when no item is
// there. With 20 items right takes 3 to 13, with the master menu's seven it does nothing. The
// count must not be 0, or count - 1 would wrap to a huge index.
size_t Move(const std::string& key, size_t bar, size_t count) {
  const lib::CommonBlock& b = lib::Common();
  const size_t rows = kRowsPerColumn;
  if (key == b.KeyUp) return bar == 0 ? count - 1 : bar - 1;
  if (key == b.KeyDown) return bar + 1 >= count ? 0 : bar + 1;
  if (key == b.KeyRight) return bar + rows < count ? bar + rows : bar;
  if (key == b.KeyLeft) return bar >= rows ? bar - rows : bar;
  if (key == b.KeyHome || key == b.KeyPageUp) return 0;
  if (key == b.KeyEnd || key == b.KeyPageDown) return count - 1;
  return bar;
}

size_t ItemOf(const std::vector<MenuItem>& items, const std::string& code) {
  for (size_t i = 0; i < items.size(); ++i) {
    // The test for an empty calling_module keeps a return from HSKP off "Remove paid invoices",
    // which carries the same code with a request.
    if (!items[i].stays_in_menu && items[i].code == code && items[i].calling_module.empty()) {
      return i;
    }
  }
  // A code that is not in the list puts the bar on the first item, so the result is a valid index
  // for any list that is not empty.
  return 0;
}

// The screen MENU opens with, and the request it answers.
MenuState FirstScreen(const std::vector<MenuItem>& master) {
  lib::CommonBlock& block = lib::Common();
  MenuState state;
  const std::string back = CodeOfReturnKey(block.ReturnKey, block.NameSuffix);
  // TORV, LDGM, DRIX, TLBK and SCRV are master menu items and get the bar back, LDGM at index 2.
  // ORCM and TLCM are not listed there, so ItemOf gives 0.
  if (block.CallingModule == kMasterMenuRequest || back == "ORCM" || back == "TLCM" ||
      back == "TORV" || back == "LDGM" || back == "DRIX" || back == "TLBK" || back == "SCRV") {
    state.screen = Screen::kMaster;
    state.bar = ItemOf(master, back);
  } else {
    // This index is used later on MenuMain's own copy of the list, which holds because
    // ReceivablesMenu builds the same order on each call.
    state.bar = ItemOf(ReceivablesMenu(), back);
  }
  // Every request is answered once; the next program starts without it.
  block.CallingModule.clear();
  return state;
}

}  // namespace

std::vector<MenuItem> ReceivablesMenu() {
  std::vector<MenuItem> items;
  for (const auto& entry : kSystemPrograms) {
    items.push_back({std::string(entry.code), std::string(entry.name), "", false});
  }
  items.push_back({"HSKP", "Remove paid invoices", std::string(kRemovePaidInvoices), false});
  return items;
}

// The stays_in_menu entries are told apart by their code: an empty one signs off, any other opens
// the receivables menu.
std::vector<MenuItem> MasterMenu() {
  return {
      {"MENU", "Accounts receivable", "", true},
      {"TORV", "G/L special accounts", "", false},
      {"LDGM", "G/L chart of accounts", "", false},
      {"DRIX", "Special customer pricing", "", false},
      {"TLBK", "Point of sale utilities", "", false},
      {"SCRV", "Screen report viewer", "", false},
      {"", "Sign off", "", true},
  };
}

// Each turn of the loop handles one key. The full screen is drawn at the start and after a change
// of menu; moving the bar repaints two items.
void MenuMain(const ProgramCheck& built) {
  lib::StartUpScreen(lib::StartUpStyle::kScreenColour);
  const std::vector<MenuItem> receivables = ReceivablesMenu();
  const std::vector<MenuItem> master = MasterMenu();
  MenuState state = FirstScreen(master);
  const lib::CommonBlock& block = lib::Common();
  bool drawn = false;
  for (;;) {
    const std::vector<MenuItem>& items = state.screen == Screen::kMaster ? master : receivables;
    if (!drawn) {
      DrawMenu(items, state);
      drawn = true;
    }
    const std::string key = ReadMenuKey();
    // Cleared after the key is read, so a notice stays readable until the user presses something.
    ClearNotice();
    // From the receivables menu a leave key goes up to the master menu, and a second one there
    // signs off.
    if (IsLeaveKey(key)) {
      if (state.screen == Screen::kMaster) return;  // signed off
      state = {Screen::kMaster, 0};
      drawn = false;
      continue;
    }
    if (key != platform::keys::kEnter) {
      const size_t bar = Move(key, state.bar, items.size());
      if (bar != state.bar) {
        DrawItem(items[state.bar], state.bar, false);
        DrawItem(items[bar], bar, true);
        state.bar = bar;
      }
      continue;
    }
    const MenuItem& item = items[state.bar];
    // Must come before the look for an executable, since these entries start no program.
    if (item.stays_in_menu) {
      if (item.code.empty()) return;  // signed off
      state = {Screen::kReceivables, 0};
      drawn = false;
      continue;
    }
    if (item.code == "MCSH") {
      ShowNotice("Miscellaneous receipts (MCSH) is entered from cash receipts (CRCP).");
      continue;
    }
    // The name checked includes the block's NameSuffix, while the notice and HandOver use the
    // plain code.
    if (!built(item.code + block.NameSuffix)) {
      ShowNotice(item.name + " (" + item.code + ") is not built yet.");
      continue;
    }
    // Set before the hand-over because the started program finds its request in the common block;
    // an item without a request empties the field.
    lib::Common().CallingModule = item.calling_module;
    lib::HandOver(item.code, "Loading " + item.name + ". Please wait ...");
  }
}

}  // namespace suite
