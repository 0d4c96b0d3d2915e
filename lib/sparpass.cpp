// The rights check.
#include "lib/sparpass.h"

#include "lib/common.h"
#include "lib/spmessage.h"
#include "platform/console.h"

namespace lib {

bool LevelAllows(std::string_view levels, std::string_view user_level) {
  // The digit test also keeps a level of "@" from matching the end row's levels. With levels "98",
  // "9" passes and "7" does not.
  if (user_level.size() != 1 || user_level[0] < '0' || user_level[0] > '9') return false;
  return levels.find(user_level[0]) != std::string_view::npos;
}

void CheckUserAccess(std::string_view program_code, std::string& result) {
  // Refusal is set first, so each path that does not grant access leaves it in place.
  result = std::string(kAccessRefused);
  const AccessRow* row = nullptr;
  for (const AccessRow& candidate : AccessTable) {
    if (candidate.code == program_code || candidate.code == kAccessRefused) {
      row = &candidate;
      break;
    }
  }
  // Stopping at the end row means the code has no row of its own.
  if (row == nullptr || row->code == kAccessRefused) return;
  if (LevelAllows(row->levels, Common().UserLevel)) {
    result = std::string(row->levels);
    return;
  }
  auto& console = platform::TheConsole();
  console.Cls();
  console.Bell();
  PressSpaceMessage("User is not authorized to use this routine.", 12, Common().ColourMessage);
}

}  // namespace lib
