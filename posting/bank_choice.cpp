// The bank pick and the converted-deposit question of the receipt postings.
#include "posting/bank_choice.h"

#include <vector>

#include "lib/spmessage.h"
#include "lib/spoption.h"
#include "platform/console.h"

namespace posting {

int PickBank(const lib::ReceiptHandOff& receipt, int count) {
  std::vector<std::string> options;
  // BankList is read from index 1 while options starts at 0; the window's picks count from 1, so
  // pick 2 is BankList[2]. The caller must keep count within the list.
  for (int i = 1; i <= count; ++i) options.push_back(receipt.BankList[static_cast<size_t>(i)]);
  for (;;) {
    // The window's arguments are set afresh on every pass, so a pick below 1 leaves nothing behind
    // for the next try.
    int16_t top = 0, left = 0, shown = static_cast<int16_t>(options.size()), pick = 1;
    std::string mode;
    lib::OptionWindow(top, left, "Select Bank Number", shown, options, mode, pick);
    if (pick >= 1) return pick;
  }
}

bool AskConvertedDeposit(const std::string& bank_description, bool canadian) {
  std::string answer;
  int16_t column = 0;
  lib::AskYesNo("Is '" + bank_description + (canadian ? "' a US bank" : "' a Canadian bank"), 24,
                column, 1, answer, 0);
  // Any answer other than exactly "N" counts as no conversion and leaves row 24 as the question
  // left it.
  if (answer != "N") return false;
  lib::ClearLine(24);
  platform::TheConsole().Locate(24, canadian ? 8 : 11);
  platform::TheConsole().Print(canadian ? "Enter deposit amount converted in Canadian funds:"
                                        : "Enter deposit amount converted in US funds:");
  return true;
}

}  // namespace posting
