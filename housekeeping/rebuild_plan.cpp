// The housekeeping rebuilds' input checks; see rebuild_plan.h.
#include "housekeeping/rebuild_plan.h"

#include "customers/customer_file.h"
#include "lib/counted_file.h"

namespace housekeeping {

CustomerRebuildPlan PlanCustomerRebuild(MasterFiles& files) {
  CustomerRebuildPlan plan;
  if (auto d = lib::CheckCountedFile(files.customers)) {
    plan.refusal = d;
    return plan;
  }
  plan.index_damage = customers::CheckIndexPair(files.index, files.overflow, files.customers,
                                                customers::PairCheck::kAlone);
  if (!plan.index_damage) {
    customers::CustomerCodeWalk walk(files.index, files.overflow);
    while (auto step = walk.Next()) plan.records.push_back(step->record_number);
    return plan;
  }
  const customers::CustomersOnFile on_file =
      customers::ListCustomersOnFile(files.index, files.overflow, files.customers);
  if (on_file.damage) {
    plan.refusal = on_file.damage;
    return plan;
  }
  for (const customers::CustomerOnFile& c : on_file.customers) {
    plan.records.push_back(c.record_number);
    if (!c.indexed) ++plan.not_in_index;
  }
  plan.left_out = on_file.left_out;
  return plan;
}

std::string RebuildFindings(const CustomerRebuildPlan& plan, int kept) {
  if (!plan.index_damage) return "";
  std::string text = "Index rebuilt from the customer records: " + std::to_string(kept) + " kept";
  if (plan.not_in_index > 0) text += ", " + std::to_string(plan.not_in_index) + " not indexed";
  if (plan.left_out > 0) text += ", " + std::to_string(plan.left_out) + " left out";
  return text + ".";
}

lib::DamageCheck CheckBeforeRemovingPaidInvoices(MasterFiles& files) {
  if (auto d = customers::CheckIndexPair(files.index, files.overflow, files.customers,
                                         customers::PairCheck::kAlone)) {
    return d;
  }
  return lib::CheckCountedFile(files.ledger);
}

}  // namespace housekeeping
