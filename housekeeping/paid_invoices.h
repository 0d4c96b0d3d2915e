// Removing paid invoices: ARBKET rebuilt without the paid item groups. Each customer's ledger
// chain is grouped into items (an invoice with its payments and adjustments, a credit item with
// its applications, an NSF cheque with its items); a group whose balance is 0 and whose last
// item is on or before the cut-off date is dropped, the others are copied, in chain order, into
// new chains of a new ledger.
//
// HSKP1 (ItemGroup, 18 bytes, rewritten from record 1 for each customer)
//   Pos  Width  Enc   Field
//   1    8      D8    balance: the items' amounts, rounded to 2 decimals after each addition
//   9    6      text  date "yymmdd" of the item added last
//   15   2      I2    first ledger record of the group (old ledger)
//   17   2      I2    last ledger record of the group (old ledger)
// HSKP2 (ChainHeadRecord, 4 bytes, record k for the k-th customer of the walk)
//   1    2      I2    customer record in ARCUSTS
//   3    2      I2    first record of the customer's new chain; 0 = none
//
// Write order (one update through the journal: a stop at any point, or a refused replace that
// the user gives up on, ends with the old ledger and the old heads, or with the new ones):
//  (0) ARCUSTS and ARBKET are locked for the whole run, the wait for the replace included, and
//      ARCUSTS's old records go into the journal before the first head is rewritten;
//  (1) ARBKET.NEW gets every kept item, a record before the count in its header that covers it
//      and before the link that reaches it; HSKP2 gets each customer's new head. The old ledger
//      is not written at all: zero-sum credit items are left out of the copy in memory (and go
//      along retired only where they stand inside a kept group);
//  (2) the customers' LedgerHead fields, from HSKP2, and the ODD MARLO deletion marks;
//  (3) ARBKET.NEW replaces ARBKET in one rename, once nobody else has ARBKET open; the journal's
//      plan says from then on that the update goes forward;
//  (4) the commit: the journal removed.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "housekeeping/master_files.h"
#include "lib/file_damage.h"
#include "posting/ledger_file.h"

namespace housekeeping {

inline constexpr int kItemGroupRecordLength = 18;
inline constexpr int kChainHeadRecordLength = 4;

struct ItemGroup {
  double balance = 0;
  std::string date;
  int first = 0;  // index into the chain given to GroupLedgerItems
  int last = 0;
};

// The client whose rule is "keep a group above 5.00 or below -5.00" and whose customers with no
// item after the cut-off are marked deleted.
bool IsOddMarloCompany(std::string_view company_name);

struct Grouping {
  std::vector<ItemGroup> kept;       // the groups that stay, in chain order
  std::vector<int> retired_credits;  // chain indexes of the zero-sum credit items
};
// Groups one customer's chain (retired records included, in chain order) against cut-off c.
Grouping GroupLedgerItems(const std::vector<posting::ChainEntry>& chain, std::string_view cutoff,
                          bool odd_marlo);

struct PaidInvoiceProgress {
  Progress customer;  // code, name
  Progress item;      // invoice number, dotted date
  // Told of damage found before the run reads its input; the run then stops, nothing changed.
  std::function<void(const lib::FileDamage&)> damage;
};

// The whole run over the files of the run (closed and opened again here). hskp1 and hskp2 are
// the run's open work files. Gives the number of ledger records kept, or -1 when damage of the
// index pair or of ARBKET's count stopped it before its first write.
int RemovePaidInvoiceRecords(MasterFiles& files, lib::DataFile& hskp1, lib::DataFile& hskp2,
                             std::string_view cutoff, std::string_view company_name,
                             const PaidInvoiceProgress& progress = {});

// The default cut-off: the last day of the month before the accounting date's month.
std::string DefaultCutOff(std::string_view accounting_date);

}  // namespace housekeeping
