// What the housekeeping rebuilds may trust, decided before they read their input (the caller
// holds the run's locks; the screens ask that nobody else uses the system).
//
// Remove deleted customers walks the index pair when it is sound. When the pair is damaged it is
// rebuilt from the customer records themselves (customers::ListCustomersOnFile), so that no
// customer is lost because the index lacks it; that is also the way to rebuild a damaged index.
// Only damage of ARCUSTS itself (its count, a code on two records) stops it.
//
// Remove paid invoices copies the ledger chains of the customers it finds through the index: a
// customer the index lacks would lose its ledger. It runs only over a sound index pair and a
// sound ARBKET count.
#pragma once

#include <string>
#include <vector>

#include "customers/index_pair_check.h"
#include "housekeeping/master_files.h"
#include "lib/file_damage.h"

namespace housekeeping {

struct CustomerRebuildPlan {
  lib::DamageCheck refusal;       // nothing can be rebuilt: ARCUSTS itself is damaged
  lib::DamageCheck index_damage;  // the pair is damaged: the copy comes from the records
  std::vector<int> records;       // the ARCUSTS records to copy, in code order
  int not_in_index = 0;           // with index_damage: records the index did not reach
  int left_out = 0;               // with index_damage: copies and abandoned additions
};
CustomerRebuildPlan PlanCustomerRebuild(MasterFiles& files);

// What the rebuild found, for the screen (fits a notice row).
std::string RebuildFindings(const CustomerRebuildPlan& plan, int kept);

lib::DamageCheck CheckBeforeRemovingPaidInvoices(MasterFiles& files);

}  // namespace housekeeping
