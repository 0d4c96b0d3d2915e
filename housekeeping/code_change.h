// Changing a customer code in every file of the suite that holds customer codes. A field changes
// only where it equals the old code exactly (6 characters, blank-padded); each file is walked
// over its data records and a changed record is written back at once.
//
// Order and write rules (the whole change is one update through the journal: a stop at any
// point, or a refused replace that the user gives up on, leaves every file with the old code, or
// every file with the new one):
//  (0) every file is opened and locked first, in the global lock order (GLBKET01-36, ARINDEX,
//      AROVER, ARCUSTS, ARBKET, ARPROF01-36, ARSALE, then the order-entry files), and stays
//      locked to the end, the wait for the replace included;
//  (1) ARINDEX.NEW is written whole: the live index entries (deleted ones dropped) and the live
//      AROVER entries, the old code replaced, sorted by code, then the header;
//  (2) AROVER is cut to length 0 under its lock (its entries are in the new index);
//  (3) ARCUSTS: the customer's own code and every BillToCode of the old code (its ship-tos);
//  (4) ARBKET, ARSALE of the three fiscal years, ARPROF01-36, GLBKET01-36 (sales and cash
//      journals only), INBKET, INSECOMM, IVTOP, IVBODY, IVSPCUST, IVDUTY01-36, RBTOP, RBBODY,
//      JCMASTER, JCINVOIC, PSBDY, in that order, each record written back as it changes;
//  (5) ARINDEX.NEW replaces ARINDEX in one rename, once nobody else has ARINDEX open;
//  (6) the commit: the journal removed.
// Files that do not exist are not created.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "housekeeping/master_files.h"
#include "lib/sysparam.h"

namespace housekeeping {

// Whether a code is in the index (live) or in AROVER (live), read under each file's lock.
bool CodeIsOnFile(MasterFiles& files, std::string_view code);

// file name (8 characters), record number
using FileProgress = std::function<void(const std::string& file, int record)>;

// The whole change over the files of the run (closed and opened again here). The codes are
// padded to 6 characters; equal codes change nothing.
void ChangeCustomerCodeEverywhere(MasterFiles& files, std::string_view old_code,
                                  std::string_view new_code,
                                  const std::array<lib::FiscalYearRecord, 3>& years,
                                  const FileProgress& progress = {});

}  // namespace housekeeping
