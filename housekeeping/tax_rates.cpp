// The default tax-rate change.
#include "housekeeping/tax_rates.h"

#include "customers/customer_file.h"
#include "housekeeping/master_files.h"
#include "lib/sphelp.h"
#include "lib/update.h"

namespace housekeeping {

// Changes the second tax rate of customers in a code range who are on a default tax status,
// walking the index pair under the customer file's lock. The changes form one journaled update,
// committed once after the walk, however the walk ended.
bool TakesDefaultRate(std::string_view tax_status) {
  return tax_status == "E       " || tax_status == "I       ";
}

int ChangeDefaultTaxRate(lib::DataFile& index, lib::DataFile& overflow, lib::DataFile& customers,
                         const TaxRateChange& change, const std::function<bool()>& stop,
                         const std::function<void(const std::string&)>& changed) {
  // Padded to the width of the codes, so that the text comparisons below line up.
  const std::string first = lib::PadRight(change.first, 6);
  const std::string last = lib::PadRight(change.last, 6);
  const double old_rate = lib::RoundToPlaces(change.old_rate, 2);
  int n = 0;
  customers.Lock();
  lib::Update update({&customers});
  const int on_file = customers::CustomerRecordsOnFile(customers);
  customers::CustomerCodeWalk walk(index, overflow);
  while (auto step = walk.Next()) {
    if (step->code < first) continue;
    // The walk runs in ascending code order, so nothing further can be in range.
    if (step->code > last) break;
    if (stop && stop()) break;
    customers::CustomerRecord c =
        Must(customers::ReadCustomer(customers, step->record_number, on_file));
    if (c.IsDeleted()) continue;
    // An old rate of 0 matches every rate; otherwise both sides are compared at two decimals.
    if (old_rate != 0 && lib::RoundToPlaces(c.TaxRate2(), 2) != old_rate) continue;
    if (!TakesDefaultRate(c.TaxStatus2())) continue;
    if (changed) changed(c.CustomerCode());
    c.SetTaxRate2(change.new_rate);
    Must(customers::WriteCustomer(customers, step->record_number, c));
    ++n;
  }
  update.Commit();  // Esc keeps what was changed; a stopped program keeps nothing
  customers.Unlock();
  customers.ReopenAfterWrite();
  return n;
}

}  // namespace housekeeping
