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

bool CashReceiptDialog(DivisionDialog& d) {
  platform::TheConsole().Locate(d.row, d.prompt_column);
  platform::TheConsole().Print(d.prompt);
  if (d.account == nullptr) return false;
  if (!Ask(d, d.division_column, posting::SlotDivisions(*d.account), d.default_division,
           d.division)) {
    return false;
  }
  return Ask(d, d.centre_column, posting::SlotCentres(*d.account, d.division), "", d.centre);
}

}  // namespace crcp
