// What the listing and label programs share about choosing customers: the customer files with
// their index view, the code tables as pick lists, the selection filters (territory pattern,
// type, terms, salesrep, currency), the balance from the ledger chain, and the selection
// questions that several of the programs ask the same way.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "customers/code_tables.h"
#include "customers/customer_file.h"
#include "lib/data_file.h"
#include "lib/spindex.h"
#include "lib/splookup.h"

namespace listings {

// "><" is an unset selection: all.
inline constexpr std::string_view kAll = "><";

// ARINDEX, AROVER and ARCUSTS opened shared, with the counts and the overflow list of the open.
struct CustomerFiles {
  lib::DataFile index;
  lib::DataFile overflow;
  lib::DataFile customers;
  int index_count = 0;
  int overflow_count = 0;
  int customer_count = 0;  // CustomerFileHeader.CustomerCount
  int records_on_file = 0;
  lib::OverflowList list;

  void Open();
  // The three files as they stand now, read in one pass for a walk over all the customers.
  lib::FilePass Pass() { return lib::FilePass({&index, &overflow, &customers}); }
  // The code field of the customer look-up at row, column (captions "Ship", "Name", "Bill").
  lib::CodeField Field(int row, int column, std::string_view prompt = "Enter customer code");
  // The customer of a record number, none when the number names no customer record.
  std::optional<customers::CustomerRecord> Read(int record_number);
};

// The walk over the customers in code order from a code (inclusive) to a code (inclusive).
class CodeRangeWalk {
 public:
  CodeRangeWalk(CustomerFiles& files, std::string first, std::string last);
  struct Step {
    std::string code;
    int record_number = 0;
  };
  std::optional<Step> Next();

 private:
  CustomerFiles* files_;
  lib::CodeField field_;
  lib::WalkPositions at_;
  std::string last_;
  int steps_ = 0;
};

// Pick lists: the row number left-justified in 2 + the first 12 characters of the description;
// salesreps: the first 28 characters of each code's first line (code 3 + name 25), by code.
std::vector<std::string> TermsPickList(const customers::TermsTable& table);
std::vector<std::string> TypePickList(const customers::TypeTable& table);
std::vector<std::string> SalesrepPickList(const customers::SalesrepTable& table);
// The distinct salesrep codes of the table.
int DistinctSalesreps(const customers::SalesrepTable& table);

// The selection that FilterCustomer applies.
struct CustomerFilter {
  std::string territory = std::string(kAll);  // 3 characters, "?" = any character
  std::string type = std::string(kAll);       // row number as 2 characters
  std::string terms = std::string(kAll);
  std::string salesrep = std::string(kAll);  // 3 characters
  std::string currency = std::string(kAll);  // "U" or "C"
};
bool FilterCustomer(const CustomerFilter& filter, const customers::CustomerRecord& customer);
// The territory pattern test alone.
bool TerritoryMatches(const std::string& pattern, const std::string& territory);

// The sum of the customer's ledger items dated on or before date (retired items skipped), each
// and the running sum rounded to two decimals. A damaged chain is the error handler's report.
double CustomerBalance(lib::DataFile& ledger, const customers::CustomerRecord& customer,
                       const std::string& date);

// The questions several programs ask the same way. Each returns the last key.
//
// A code through the look-up window on row 23 (frame at column 25, entry at 26). The result:
// the code padded to 6 (blank when cleared) and its record.
struct CodeAnswer {
  std::string code;
  int record_number = 0;
  std::optional<customers::CustomerRecord> record;
};
std::string AskCodeOnRow23(CustomerFiles& files, const std::string& hint, const std::string& start,
                           CodeAnswer& answer);
// The first (last) customer of the index whose code is its own bill-to code, within first..last.
std::optional<CodeRangeWalk::Step> FirstBillTo(CustomerFiles& files, const std::string& from);
std::optional<CodeRangeWalk::Step> LastBillTo(CustomerFiles& files, const std::string& down_to);
// The code a range question cleared takes: the first bill-to on file ("      " when there is
// none), or for the stop the last bill-to down to start (start when there is none).
std::string ClearedRangeEnd(CustomerFiles& files, bool first, const std::string& start);

enum class TableKind { kType, kTerms, kSalesrep };
struct TableQuestion {
  TableKind kind;
  int row = 0;
  std::string all_hint;  // "for all types."
  std::string all_echo;  // "Print report for all types."
  std::string one_echo;  // "Print report for type '"
};
// A type, terms or salesrep question: one entry is taken without asking; otherwise the pick list
// in a frame on row 23. selection gets the code ("><" for all).
std::string AskTableEntry(const TableQuestion& question, std::vector<std::string>& table,
                          std::string& selection);
// The territory question at the answer column of its row.
std::string AskTerritoryPattern(int row, int answer_column, std::string& selection);

}  // namespace listings
