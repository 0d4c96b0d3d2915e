// SPCRCP03: the division and profit-centre dialog of a posting to a G/L account. CRCP asks it
// for the receivable account and for the bank; the choices are the slots the account has in use.
#pragma once

#include <string>

#include "posting/gl_files.h"

namespace crcp {

struct DivisionDialog {
  int row = 24;
  int prompt_column = 15;  // where the prompt text goes
  std::string prompt;      // "Post to A/R in division   , profit center   ."
  int division_column = 39;
  int centre_column = 57;
  std::string default_division;
  const posting::AccountRecord* account = nullptr;
  // Out.
  std::string division = "  ";
  std::string centre = "  ";
};

// One choice is taken and shown without a question; several are asked (two characters, upper
// case) until the entry is one of them; none leaves blanks (the batch writer then falls back to
// a slot in use or skips the line). False when the user leaves.
bool CashReceiptDialog(DivisionDialog& dialog);

}  // namespace crcp
