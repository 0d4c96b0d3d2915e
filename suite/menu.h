// MENU, the suite's menu program: the receivables system's programs by code and name, and the
// suite's master menu. It starts a program by HandOver with the common block; a program whose
// executable is not there is reported on the message line and the menu stays.
//
// The requests it reads at start (CommonBlock.CallingModule) and answers once:
//   "TOPBOARD"  the master menu first (HSKP's and STSU's master-menu key)
//   "1"         HSKP came back from removing paid invoices: the receivables menu
//   "IV", "PS"  order entry and point of sale asked for a report: that module's request ends here
// It starts HSKP with "1" for "Remove paid invoices", SCOM with "" (its report returns here),
// everything else with CallingModule emptied. ReturnKey puts the bar on the program that
// handed back, and a return from the order-entry or point-of-sale report menus (ORCM, TLCM)
// lands on the master menu.
#pragma once

#include <string>
#include <vector>

#include "suite/suite_programs.h"

namespace suite {

struct MenuItem {
  std::string code;            // the program to start
  std::string name;            // what the menu shows
  std::string calling_module;  // CallingModule for it
  bool stays_in_menu = false;  // a menu of MENU itself, no hand-over
};

// The receivables menu: the nineteen programs and HSKP's paid-invoice removal.
std::vector<MenuItem> ReceivablesMenu();
// The master menu: this module and the suite's programs beside it.
std::vector<MenuItem> MasterMenu();

inline constexpr std::string_view kRemovePaidInvoices = "1";
inline constexpr std::string_view kMasterMenuRequest = "TOPBOARD";

// The main routine; returns when the user signs off.
void MenuMain(const ProgramCheck& built = ProgramBuilt);

}  // namespace suite
