// TLBK: the point-of-sale utilities stand-in.
#include "suite/tlbk.h"

#include "lib/common.h"
#include "lib/spframe.h"
#include "lib/sphelp.h"
#include "platform/console.h"
#include "platform/keyboard.h"

namespace suite {

// The codes carry no name suffix; TlbkMain adds it only when it asks whether the program is built.
// The order here is the order on the screen and of the number keys.
std::vector<MenuItem> PointOfSaleMenu() {
  return {
      {"HSKP", "Next invoice numbers", "", false},
      {"TTRP", "Salesreps and commission lines", "", false},
      {"SCOM", "Sales, commission and profit report", "PS", false},
  };
}

void TlbkMain(const ProgramCheck& built) {
  lib::StartUpScreen(lib::StartUpStyle::kScreenColour);
  const std::vector<MenuItem> items = PointOfSaleMenu();
  lib::CommonBlock& block = lib::Common();
  auto& console = platform::TheConsole();
  const std::string back = CodeOfReturnKey(block.ReturnKey, block.NameSuffix);
  // The bar starts on the program the user came back from, or on the first item when the return
  // code matches none.
  size_t bar = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i].code == back) bar = i;
  }
  // Reads bar by reference, so a redraw after a move paints the item in its new state. Items stand
  // on every second row: 7, 9 and 11.
  const auto draw_item = [&](size_t i) {
    if (i == bar) {
      console.Colour(block.ColourBackground, block.ColourText);
    } else {
      console.Colour(block.ColourText, block.ColourBackground);
    }
    console.Locate(7 + 2 * static_cast<int>(i), 20);
    console.Print(lib::PadRight(" " + std::to_string(i + 1) + "  " + items[i].name, 40));
    console.Colour(block.ColourText, block.ColourBackground);
  };
  DrawProgramScreen("Point of sale utilities");
  for (size_t i = 0; i < items.size(); ++i) draw_item(i);
  console.Colour(block.ColourScreen);
  // The "1 to 3" is fixed text, while the key check follows the size of the list, so a change to
  // the number of items must be made here too.
  PrintCentred(20, "Arrow keys and <Enter> or 1 to 3, <f10> or <Esc> for the master menu.");
  console.Colour(block.ColourText);
  for (;;) {
    const std::string key = ReadMenuKey();
    ClearNotice();
    if (IsLeaveKey(key)) break;
    // The size of the list stands for "nothing chosen", as no item has that index.
    size_t chosen = items.size();
    if (key == platform::keys::kEnter) chosen = bar;
    // With three items the upper bound is '4', so '1' to '3' pass and '2' gives index 1. A single
    // key can reach nine items at most.
    if (key.size() == 1 && key[0] >= '1' && key[0] < static_cast<char>('1' + items.size())) {
      chosen = static_cast<size_t>(key[0] - '1');
    }
    if (chosen == items.size()) {
      const size_t old = bar;
      if (key == block.KeyUp) bar = bar == 0 ? items.size() - 1 : bar - 1;
      if (key == block.KeyDown) bar = bar + 1 == items.size() ? 0 : bar + 1;
      if (bar != old) {
        draw_item(old);
        draw_item(bar);
      }
      continue;
    }
    const MenuItem& item = items[chosen];
    if (!built(item.code + block.NameSuffix)) {
      ShowNotice(item.name + " (" + item.code + ") is not built yet.");
      continue;
    }
    block.CallingModule = item.calling_module;
    lib::HandOver(item.code, "Loading " + item.name + ". Please wait ...");
  }
  block.CallingModule = std::string(kMasterMenuRequest);
  lib::HandOver("MENU", "Loading master menu. Please wait ...");
}

}  // namespace suite
