// HSKP: the receivables housekeeping program. From MENU it shows the utilities menu; started
// with CommonBlock.CallingModule "1" it only removes paid invoices; started by TLBK it only
// edits the next invoice numbers. Every utility rewrites whole files and holds its locks for its
// whole run; the screens ask that nobody else uses the system.
//
// Life of a run (HskpMain):
//
//   start-up (rights, stamp, SYSPARAM copies, the four files, HSKP1/HSKP2)
//     --CallingModule "1"--> RemovePaidInvoices --> leave to MENU
//     --ReturnKey TLBK-----> ResetNextInvoiceNumbers --> leave to TLBK
//     --otherwise----------> menu loop: 1 2 3 4 7 (and 8 for "B"/"C") run and come back;
//                            5 TXRT, 6 STSU, M / leave key / last item MENU
//   leave: message, work files removed, HandOver (ReturnKey := HSKP + suffix)
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "housekeeping/master_files.h"
#include "housekeeping/rebuild_plan.h"
#include "lib/data_file.h"
#include "lib/sysparam.h"
#include "lib/update.h"

namespace hskp {

struct HskpState {
  std::string tax_label;
  std::array<std::string, 3> year_labels;  // the year in its century, or "" when not set up
  std::array<lib::FiscalYearRecord, 3> years;
  std::vector<std::string> divisions;  // distinct division code (2) + name (29)
  housekeeping::MasterFiles files;
  lib::DataFile hskp1;
  lib::DataFile hskp2;
  std::unique_ptr<lib::Update> run;  // names HSKP1/HSKP2 for the recovery of a stopped run
  std::string stamp;
  std::string next_program;
};

HskpState& State();

void HskpMain();

// The utilities (the screens of the menu items).
void RemoveDeletedCustomers();
void RemovePaidInvoices();
void ChangeCustomerCode();
void ZeroKeyCustomerAmounts();
void ZeroOneCustomerBalance();
void SetGstRegistrationNumber();
void ResetNextInvoiceNumbers();

// Shows what the rebuild found before it reads its input: damage that stops it, or a damaged
// index pair to be rebuilt from the customer records (asked again). False stops it.
bool AcceptRebuildPlan(const housekeeping::CustomerRebuildPlan& plan);

// The menu's items for a country ("U" has 8, "B" and "C" 9).
std::vector<std::string> MenuItems(const std::string& country);

// Shared by the screens.
void Beep(int times);
void Text(int row, int column, const std::string& text);
void Progress(int row, int column, const std::string& text);
void DrawTitle(int row, int column, const std::string& title, int line_length);
bool Confirm(int row);

}  // namespace hskp
