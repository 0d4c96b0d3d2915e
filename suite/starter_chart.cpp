// The starter chart of accounts.
#include "suite/starter_chart.h"

#include <algorithm>
#include <set>

#include "lib/common.h"
#include "lib/spmessage.h"
#include "suite/suite_programs.h"
#include "suite/torv_accounts.h"

namespace suite {
namespace {

using posting::SpecialAccount;

// The enum's value is the record number in the special accounts file and also the index into
// SpecialAccounts::account.
constexpr int Record(SpecialAccount which) { return static_cast<int>(which); }

// The accounts in number order; the taxes take their names from the country.
std::vector<StarterAccount> StarterAccounts(std::string_view country) {
  // These names stay when the country has no such tax; both tax accounts are set up all the same.
  std::string tax1 = "Tax 1", tax2 = "Tax 2";
  for (const SpecialAccountUse& use : AccountsUsed(country)) {
    if (use.record == Record(SpecialAccount::kTax1Account)) tax1 = use.name;
    if (use.record == Record(SpecialAccount::kTax2Account)) tax2 = use.name;
  }
  return {
      {1000, "Bank", " ", " ", Record(SpecialAccount::kBankAccount1)},
      {1200, "Accounts receivable", " ", " ", Record(SpecialAccount::kReceivableAccount)},
      {2100, "Customer deposits", " ", " ", Record(SpecialAccount::kDepositAccount)},
      {2300, tax1 + " payable", " ", " ", Record(SpecialAccount::kTax1Account)},
      {2400, tax2 + " payable", " ", " ", Record(SpecialAccount::kTax2Account)},
      {4000, "Sales", " ", "I", 0},
      {4100, "Finance charges", " ", "I", Record(SpecialAccount::kFinanceChargeAccount)},
      {4200, "Other charges", " ", "I", Record(SpecialAccount::kOtherChargesAccount)},
      {4500, "Discounts allowed", " ", "I", Record(SpecialAccount::kDiscountAccount)},
      {5000, "Cost of sales", " ", "I", 0},
      {7900, "Exchange gain and loss", " ", "I", Record(SpecialAccount::kExchangeAccount)},
  };
}
// These two must match the Sales and Cost of sales rows above, because the first reserved pair is
// built from them and not from the list.
constexpr int kSalesBase = 4000;
constexpr int kCostBase = 5000;

// Scales a four-digit base to the wanted length: 4500 becomes 450000 with six digits and 450 with
// three. Digits cut off are lost, so short lengths can make two accounts equal. StarterChartFits
// has to be asked first.
std::string Numbered(int base, int digits) {
  int n = base;
  for (int d = 4; d < digits; ++d) n *= 10;
  for (int d = 4; d > digits; --d) n /= 10;
  std::string text = std::to_string(n);
  return std::string(static_cast<size_t>(std::max<int>(digits - static_cast<int>(text.size()), 0)),
                     '0') +
         text;
}

}  // namespace

bool StarterChartFits(int digits) {
  if (digits < 1 || digits > kAccountWidth) return false;
  std::set<std::string> numbers;
  // Any country code would do here, since the country changes only the names of the tax accounts
  // and not the numbers.
  for (const StarterAccount& a : StarterAccounts("U")) {
    const std::string n = Numbered(a.base, digits);
    // A second account with the same number fails the insert. With one digit, 1000 and 1200 both
    // become 1, so the chart does not fit; with two they are 10 and 12.
    if (!IsAccountNumber(n, digits) || !numbers.insert(n).second) return false;
  }
  return true;
}

std::vector<ChartChange> StarterChartChanges(std::string_view country, int digits,
                                             std::string_view division,
                                             std::string_view profit_centre) {
  std::vector<ChartChange> changes;
  for (const StarterAccount& a : StarterAccounts(country)) {
    ChartChange change;
    change.number = Numbered(a.base, digits);
    change.description = a.description;
    change.kind = a.kind;
    change.balance_kind = a.balance_kind;
    // Each account starts with a single slot, the one for the given division and profit centre.
    change.new_slots.push_back({std::string(division), std::string(profit_centre), 0});
    changes.push_back(std::move(change));
  }
  return changes;
}

// Checks first, then writes the accounts, and only after that the special accounts that point at
// them. When the chart is refused, the special accounts file has not been touched.
std::string WriteStarterChart(std::string_view country, int digits, std::string_view division,
                              std::string_view profit_centre) {
  if (!StarterChartFits(digits)) return "Account numbers are too short for the starter chart.";
  ChartFiles files;
  files.Open(true);
  if (!ReadChartIndex(files).empty()) return "The chart of accounts already holds accounts.";
  const std::string refused =
      WriteChartChanges(files, StarterChartChanges(country, digits, division, profit_centre));
  files.Close();
  if (!refused.empty()) return refused;

  lib::DataFile special;
  special.Open(kSpecialAccountFile, kSpecialAccountLength);
  SpecialAccounts accounts = ReadSpecialAccounts(special);
  for (const StarterAccount& a : StarterAccounts(country)) {
    // The reference is taken before record 0 is ruled out, so the account list needs an element 0
    // even though nothing is stored there.
    std::string& account = accounts.account[static_cast<size_t>(a.special_record)];
    // Only empty entries are filled; a special account that someone has already set keeps its
    // number.
    if (a.special_record != 0 && account.empty()) account = Numbered(a.base, digits);
  }
  if (accounts.pairs.empty()) {
    accounts.pairs.push_back({Numbered(kSalesBase, digits), Numbered(kCostBase, digits)});
  }
  WriteSpecialAccounts(special, accounts);
  special.Close();
  return "";
}

// Returns without asking when the level may not change the ledger, the account digits do not suit
// or the chart has accounts. After a yes the caller gets a line to show in either case, success or
// refusal.
std::string OfferStarterChart() {
  const lib::CommonBlock& block = lib::Common();
  if (!LevelMayChange() || !StarterChartFits(block.AccountDigits)) return "";
  {
    // This object lives only for the test and is gone before WriteStarterChart opens the files for
    // itself.
    ChartFiles files;
    files.Open(false);
    if (!ReadChartIndex(files).empty()) return "";
  }
  int16_t column = 0;
  std::string answer;
  lib::AskYesNo("Set up a starter chart of accounts", lib::kPromptLine, column, 1, answer,
                block.ColourMessage);
  if (answer != "Y") return "";
  // WriteStarterChart tests the digits and the empty chart again, so accounts added while the
  // question stood on the screen lead to a refusal. The division and profit centre are padded to
  // two characters for the slot.
  const std::string refused = WriteStarterChart(block.CountryCode, block.AccountDigits,
                                                lib::PadRight(block.CurrentDivision, 2),
                                                lib::PadRight(block.CurrentProfitCentre, 2));
  if (!refused.empty()) return "No starter chart: " + refused;
  const size_t accounts = StarterAccounts(block.CountryCode).size();
  return "Starter chart: " + std::to_string(accounts) +
         " accounts and the special accounts set up (LDGM, TORV).";
}

}  // namespace suite
