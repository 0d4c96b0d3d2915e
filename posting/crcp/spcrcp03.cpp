// SPCRCP03: CashReceiptDialog, the division and profit-centre questions of a receipt posting.
#include "posting/crcp/spcrcp03.h"

#include <algorithm>

#include "lib/common.h"
#include "lib/sphelp.h"
#include "platform/console.h"
#include "posting/crcp/crcp.h"

namespace crcp {
namespace {

bool Ask(const DivisionDialog& d, int column, const std::vector<std::string>& choices,
         const std::string& default_value, std::string& out) {
  const lib::CommonBlock& b = lib::Common();
  // With no slot in use nothing can be entered: only the leave key ends the question.
  if (choices.size() == 1) {
    out = choices.front();
    platform::TheConsole().Locate(d.row, column);
    platform::TheConsole().Print(out);
    return true;
  }
  std::string value = default_value;
  for (;;) {
    const FieldAnswer a = AskField(d.row, column, 2, true, false, value);
    if (Is(a.key, b.KeyEscape)) return false;
    const std::string entered = lib::PadRight(a.value, 2);
    if (entered != "  " && std::find(choices.begin(), choices.end(), entered) != choices.end()) {
      out = entered;
      return true;
    }
    value = a.value;
  }
}

}  // namespace

std::vector<std::string> SlotDivisions(const posting::AccountRecord& account) {
  std::vector<std::string> out;
  for (int k = 1; k <= posting::AccountRecord::kSlots; ++k) {
    const posting::AccountSlot slot = account.Slot(k);
    const std::string d = lib::PadRight(slot.division, 2);
    if (slot.InUse() && std::find(out.begin(), out.end(), d) == out.end()) out.push_back(d);
  }
  return out;
}

std::vector<std::string> SlotCentres(const posting::AccountRecord& account,
                                     const std::string& division) {
  std::vector<std::string> out;
  for (int k = 1; k <= posting::AccountRecord::kSlots; ++k) {
    const posting::AccountSlot slot = account.Slot(k);
    const std::string c = lib::PadRight(slot.profit_centre, 2);
    if (slot.InUse() && lib::PadRight(slot.division, 2) == division &&
        std::find(out.begin(), out.end(), c) == out.end()) {
      out.push_back(c);
    }
  }
  return out;
}

bool CashReceiptDialog(DivisionDialog& d) {
  platform::TheConsole().Locate(d.row, d.prompt_column);
  platform::TheConsole().Print(d.prompt);
  if (d.account == nullptr) return false;
  if (!Ask(d, d.division_column, SlotDivisions(*d.account), d.default_division, d.division)) {
    return false;
  }
  return Ask(d, d.centre_column, SlotCentres(*d.account, d.division), "", d.centre);
}

}  // namespace crcp
