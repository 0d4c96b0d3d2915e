// The small utilities of the housekeeping menu: zeroing chosen customer links and balances and
// deleting the files they point into (a new period of use), zeroing one bill-to's balance and
// retiring its ledger items, and the tax registration number of the customer file header.
//
// Write order of ZeroKeyAmounts: the customer fields first, all of them one update through the
// journal (under ARCUSTS's lock), then the files they pointed into are deleted, so that no
// customer is left pointing into a deleted file while it still has its link: a stop in between
// leaves files nobody reaches, never a link into nothing.
// ZeroOneBalance is one update: the customer (balance, head, work link 0) and the retired
// ledger records of the bill-to code, all or none.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "housekeeping/master_files.h"
#include "lib/sysparam.h"

namespace housekeeping {

// The seven questions: sales of fiscal years 1, 2, 3; orders and invoices; contracts; profit
// margin records; ledger details.
struct ZeroOptions {
  std::array<bool, 7> yes{};
  bool Any() const {
    for (bool y : yes) {
      if (y) return true;
    }
    return false;
  }
};

// progress: the bill-to code of each customer walked.
void ZeroKeyAmounts(MasterFiles& files, const ZeroOptions& options,
                    const std::array<lib::FiscalYearRecord, 3>& years,
                    const std::function<void(const std::string&)>& progress = {});

// The bill-to at customer record `record`: balance, ledger head and work link 0, then every
// ledger record whose BillToCode is its code retired (type 9). Gives the records retired.
int ZeroOneBalance(MasterFiles& files, int record);

// Deletes a data file NAME.RND (a missing one is no error; one another station has open is the
// error handler's wait).
void DeleteDataFile(std::string_view name);

}  // namespace housekeeping
