// LDGM, the general ledger's chart of accounts as this system needs it: the accounts of GLINDEX
// in number order, a page at a time, with the look-up field under the list. Levels 8 and 9 add
// accounts (a new number typed into the field), change an account's description and kinds, give
// it a division and profit-centre slot and load a chart from a CSV file; the other levels look.
// No account is ever removed. Then MENU.
//
//   list --account on file, Enter--> account form --<f10>/<Esc>, saved or not--> list
//        --new number (8, 9), Enter--> new-account form --> list
//        --<f2> (8, 9)--> CSV file name --> refusals shown, or the load asked and written --> list
//        --<PgUp>/<PgDn>--> the page before or after
//        --<f10>/<Esc>--> HandOver(MENU)
#pragma once

#include <string>

#include "lib/spscroll.h"
#include "suite/chart_csv.h"
#include "suite/chart_files.h"

namespace suite {

inline constexpr int kChartRowsShown = 12;

// CommonBlock.AccountDigits, 6 when it is not 1 to 6.
int ChartAccountDigits();

// The look-up field over GLINDEX with GLACCTS' descriptions, as every account field of the
// stand-ins has it (name_column 0: no description beside the field). The caller sets program.
lib::CodeField ChartLookUpField(ChartFiles& files, int row, int column, int name_column);

// What a row of the list shows for an account (76 characters from column 3).
std::string ChartListRow(const ChartAccount& account);

// Loads the CSV file at path after asking; shows the refusals when a line is wrong.
void LoadChartFromCsv(ChartFiles& files, const std::string& path);

void LdgmMain();

}  // namespace suite
