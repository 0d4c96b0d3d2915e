// Removing deleted customers: ARCUSTS and ARINDEX rebuilt without the customers marked deleted
// (BillToCode "*@*@*@"), the kept ones in ascending code order in consecutive records, AROVER
// emptied and every bill-to's ship-to chain linked again for the new record numbers. Ledger,
// sales-history and order files are not touched.
//
// Write order (one update through the journal: a stop at any point, or a refused replace that
// the user gives up on, ends with all three files old or all three new):
//  (0) ARINDEX, AROVER and ARCUSTS are locked for the whole run, the wait for the replace
//      included, so nothing another station writes can be lost by the replace;
//  (1) every kept record, its ship-to link already set for its new place, and the new header
//      are written to ARCUSTS.NEW and ARINDEX.NEW, which no other program reads;
//  (2) AROVER is cut to length 0 under its lock (rewritten in place, since other stations keep it
//      open in their normal work), its old bytes in the journal;
//  (3) ARCUSTS.NEW and ARINDEX.NEW replace ARCUSTS and ARINDEX, once nobody else has either
//      open; the journal's plan says from then on that the update goes forward;
//  (4) the commit: the journal removed.
// The chains are built in memory before (1), so the live file never holds half-linked chains.
#pragma once

#include <functional>

#include "housekeeping/master_files.h"
#include "housekeeping/rebuild_plan.h"

namespace housekeeping {

struct RemoveDeletedProgress {
  Progress copying;     // code, name of each customer kept
  Progress connecting;  // ship-to code, bill-to code of each ship-to linked
  Progress cleaning;    // code, name of each record of the new file
  // Told what the files are found to be before anything is read for the copy (damage, or the
  // rebuild from the customer records); false stops the run with nothing changed. Without it a
  // refusal stops the run and a damaged index is rebuilt from the records.
  std::function<bool(const CustomerRebuildPlan&)> plan;
};

// Runs the rebuild over the files of the run (opened again here) and gives the number of
// customers kept, or -1 when it stopped before its first write (see plan). The counts and
// overflow list of files are refreshed.
int RemoveDeletedCustomerRecords(MasterFiles& files, const RemoveDeletedProgress& progress = {});

}  // namespace housekeeping
