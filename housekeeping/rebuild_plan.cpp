// The housekeeping rebuilds' input checks; see rebuild_plan.h.
#include "housekeeping/rebuild_plan.h"

#include "customers/customer_file.h"
#include "lib/counted_file.h"
#include "posting/ledger_file.h"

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
  // More customers in the index beyond the records than on file: the records were lost, not
  // the index (a file emptied or cut back); a rebuild would keep only what is left.
  if (on_file.past_end > static_cast<int>(on_file.customers.size())) {
    plan.refusal = lib::FileDamage{
        std::string(customers::kCustomerFileName),
        std::to_string(on_file.past_end) + " customers of the index lie beyond its records",
        std::string(lib::kRestoreAdvice)};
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
  if (auto d = lib::CheckCountedFile(files.ledger)) return d;
  // Every chain walked before the first write: the run retires and copies chain by chain, and a
  // damaged chain found half way would leave the ledger half done.
  const int records = customers::CustomerRecordsOnFile(files.customers);
  customers::CustomerCodeWalk walk(files.index, files.overflow);
  while (auto step = walk.Next()) {
    const auto customer = customers::ReadCustomer(files.customers, step->record_number, records);
    if (!customer.ok() || customer->LedgerHead() == 0) continue;
    const auto chain = posting::ReadLedgerChain(files.ledger, customer->LedgerHead(), true);
    if (!chain.ok()) {
      std::string what = chain.error().detail;
      const std::string prefix = files.ledger.Name() + ": ";
      if (what.rfind(prefix, 0) == 0) what.erase(0, prefix.size());
      return lib::FileDamage{files.ledger.Name(),
                             "customer " + lib::QuotedCode(step->code) + ": " + what,
                             std::string(lib::kRestoreAdvice)};
    }
  }
  return std::nullopt;
}

}  // namespace housekeeping
