// What HSKP shows of damaged files before a rebuild reads them.
#include "housekeeping/hskp/hskp.h"
#include "lib/file_damage.h"
#include "lib/spmessage.h"

namespace hskp {

bool AcceptRebuildPlan(const housekeeping::CustomerRebuildPlan& plan) {
  if (plan.refusal) {
    lib::ShowFileDamage(*plan.refusal);
    return false;
  }
  if (!plan.index_damage) return true;
  lib::FileDamage notice = *plan.index_damage;
  notice.advice = "It will be rebuilt from the customer records.";
  lib::ShowFileDamage(notice);
  return Confirm(lib::kPromptLine);
}

}  // namespace hskp
