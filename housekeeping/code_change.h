// Changing a customer code in every file of the suite that holds customer codes. A field changes
// only where it equals the old code exactly (6 characters, blank-padded); each file is walked
// over its data records and a changed record is written back at once.
//
// Order and write rules:
//  (1) ARINDEX.NEW is written whole: the live index entries (deleted ones dropped) and the live
//      AROVER entries, the old code replaced, sorted by code, then the header;
//  (2) ARINDEX.NEW replaces ARINDEX in one rename, before any other file changes, so that a
//      replacement refused while another station has the index open changes nothing;
//  (3) AROVER is cut to length 0 under its lock (its entries are in the new index);
//  (4) ARCUSTS: the customer's own code and every BillToCode of the old code (its ship-tos);
//  (5) ARBKET, ARSALE of the three fiscal years, ARPROF01-36, GLBKET01-36 (sales and cash
//      journals only), INBKET, INSECOMM, IVTOP, IVBODY, IVSPCUST, IVDUTY01-36, RBTOP, RBBODY,
//      JCMASTER, JCINVOIC, PSBDY, in that order, each file under its own whole-file lock.
// Files that do not exist are not created. A run stopped half-way leaves the index and the
// customer file in step from (4) on, and some other files with the new code, some with the old.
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
