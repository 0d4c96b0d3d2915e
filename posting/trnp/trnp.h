// TRNP, transaction posting: invoices, debit adjustments and credit adjustments posted to the
// receivables ledger, the customer's balance, the sales history, the period's G/L entries and
// balances and the profit file; at level 9 also to the ledger alone.
//
// The program's life:
//
//   TrnpMain --StartUp--> special accounts missing --> HandOver TORV (ReturnKey kept)
//            --StartUp--> customer cycle: code picked --EnterTransaction--> entry line
//                 entry line --ledger only--> PostLedgerOnly --> customer cycle
//                 entry line --EnterDistribution--> grid, checks, confirmation
//                        --PostWithDistribution--> customer cycle
//            customer "END" or LeaveKey --> HandOver MENU
//            foreign customer without an exchange account --> HandOver TORV
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "posting/gl_files.h"

namespace posting::trnp {

// The program's main routine, run inside lib::RunProgram; leaves by a hand-over.
void TrnpMain();

// One line of the G/L distribution; the 49-character text of the line table holds the same.
struct DistributionLine {
  std::string account;        // 6
  std::string description;    // 30
  std::string division;       // 2
  std::string profit_centre;  // 2
  double amount = 0;          // 0 or positive
  char side = ' ';            // 'D' or 'C'; ' ' while the line has none
};
inline constexpr int kDistributionLineWidth = 49;
std::string PackDistributionLine(const DistributionLine& line);
DistributionLine UnpackDistributionLine(std::string_view text);

// The sums of ComputePostingValues, each rounded to 2 decimals after each step.
struct PostingValues {
  double tax1 = 0, tax2 = 0, other13 = 0, sales = 0, cost = 0;
  double history_sales = 0, history_cost = 0;  // S and C
  bool history_lines = false;
};
// The sums over the kept lines (see the table of the full posting): lines to tax1, tax2, other,
// and to the first and second accounts of the reserved pairs (each line counted at most once as a
// first and once as a second account, at the first pair it matches). credit_item: E is "CREDIT".
PostingValues SumPostingValues(const std::vector<DistributionLine>& lines,
                               std::string_view tax1_account, std::string_view tax2_account,
                               std::string_view other_account,
                               const std::vector<ReservedAccountPair>& pairs, bool history,
                               bool credit_item);

// The lines that are posted: a blank account or an amount not above 0 is dropped.
std::vector<DistributionLine> KeptLines(const std::vector<DistributionLine>& lines);

// N: the debits minus the credits, each term and each partial sum rounded to 2 decimals.
double NetOfLines(const std::vector<DistributionLine>& lines);

}  // namespace posting::trnp
