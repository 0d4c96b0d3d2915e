// Choosing customers: the files, the pick lists, the filters, the balance and the shared
// questions of the listing and label programs.
#include "listings/customer_selection.h"

#include <algorithm>
#include <cstdint>
#include <map>

#include "customers/index_pair_check.h"
#include "lib/common.h"
#include "lib/sphelp.h"
#include "lib/sppick.h"
#include "lib/spscroll.h"
#include "report_kit/question_screen.h"
#include "report_kit/screen_fields.h"
#include "posting/ledger_file.h"
#include "report_kit/report_run.h"

namespace listings {

using report_kit::PrintAt;
using report_kit::ClearRow;
using report_kit::Echo;
using report_kit::InputText;
using report_kit::IsLeaveKey;
using report_kit::Trim;
using report_kit::TypedValue;
using report_kit::Hint;

using customers::CustomerRecord;
// Serves the listing programs from one opened set of customer files. Open fills the counts and the
// overflow list that the look-up field, Read and the walks rely on, so it comes first. The walks
// deliver codes with record numbers from the index side, Read turns a number into a record, and
// the filter and the balance work on that record. The table and territory questions write a
// selection string in the form FilterCustomer tests, with "><" for all, and the questions return
// the last key so that the caller can tell leaving from an answer.
constexpr int kKeyWidth = customers::kCustomerCodeWidth;

void CustomerFiles::Open() {
  customers::OpenCustomerIndex(index);
  customers::OpenCustomerOverflow(overflow);
  customers::OpenCustomerFile(customers);
  index_count = lib::ReadIndexEntryCount(index);
  overflow_count = lib::ReadIndexEntryCount(overflow);
  customer_count = customers::ReadCustomerFileHeader(customers).CustomerCount();
  records_on_file = customers::CustomerRecordsOnFile(customers);
  // Emptied first, because with no overflow entries the load below is skipped and a second Open
  // would keep the old list.
  list.clear();
  if (overflow_count > 0) lib::LoadOverflowIndex(kKeyWidth, 0, overflow, overflow_count, list);
  // A damaged index would give an empty or short listing that looks complete.
  if (lib::RefuseIfDamaged(customers::CheckIndexForReading(index, overflow, customers))) {
    report_kit::LeaveReport();
  }
}

lib::CodeField CustomerFiles::Field(int row, int column, std::string_view prompt) {
  lib::CodeField field = customers::CustomerLookUpField(index, list, index_count, customers);
  field.PlaceAt(static_cast<int16_t>(row), static_cast<int16_t>(column),
                static_cast<int16_t>(column + 7));
  // With the entry at column 26, the name at 33 runs to column 55, just inside the closing bracket
  // that AskCodeOnRow23 puts at 56.
  field.name_width = 23;
  field.window.prompt = std::string(prompt);
  return field;
}

std::optional<CustomerRecord> CustomerFiles::Read(int record_number) {
  // The bound is the count taken at Open, and records_on_file + 1 itself still passes. A number
  // out of range and a failed read both give none, so callers have one case to handle.
  if (record_number < customers::kFirstCustomerRecord || record_number > records_on_file + 1) {
    return std::nullopt;
  }
  auto read = customers::ReadCustomer(customers, record_number, records_on_file);
  if (!read.ok()) return std::nullopt;
  return std::move(read).value();
}

// The field at 1, 1 serves only for its access to the index and the list. The walk keeps a pointer
// to files, which must outlive it.
CodeRangeWalk::CodeRangeWalk(CustomerFiles& files, std::string first, std::string last)
    : files_(&files), field_(files.Field(1, 1)), last_(std::move(last)) {
  at_ = lib::StartAround(field_, customers::PadCustomerCode(first), lib::WalkFrom::kFrom);
}

std::optional<CodeRangeWalk::Step> CodeRangeWalk::Next() {
  // Bounded by the entries the two lists hold: a damaged index never walks for ever.
  if (steps_++ > files_->index_count + static_cast<int>(files_->list.size()) + 1) {
    return std::nullopt;
  }
  const lib::NextKey key = lib::WalkStep(field_, true, at_);
  // Neither source gave a key: the index and the overflow list are both used up.
  if (!key.from_main && !key.from_list) return std::nullopt;
  // Keys come in ascending order, so the first one past last_ ends the walk. last_ is compared as
  // given, without padding, so it must have the full code width: "ABC   " already sorts after
  // "ABC".
  if (key.key > last_) return std::nullopt;
  return Step{key.key, key.record_number};
}

namespace {

// Row 3 becomes "3 " followed by 12 characters of description. AskTableEntry cuts the text at the
// same two characters to get the code back.
template <class Table>
std::vector<std::string> RowTexts(const Table& table) {
  std::vector<std::string> texts;
  for (int i = 1; i <= table.Count(); ++i) {
    texts.push_back(lib::PadRight(std::to_string(i), 2) +
                    lib::PadRight(table.Row(i)->Description(), 12));
  }
  return texts;
}

}  // namespace

std::vector<std::string> TermsPickList(const customers::TermsTable& table) {
  return RowTexts(table);
}
std::vector<std::string> TypePickList(const customers::TypeTable& table) { return RowTexts(table); }

std::vector<std::string> SalesrepPickList(const customers::SalesrepTable& table) {
  std::vector<std::string> texts;
  for (const customers::SalesrepRecord& rep : table.Salesreps()) {
    texts.push_back(rep.Bytes().substr(0, 28));
  }
  // Only the three-character code decides the order; the name plays no part.
  std::sort(texts.begin(), texts.end(), [](const std::string& a, const std::string& b) {
    return a.substr(0, 3) < b.substr(0, 3);
  });
  return texts;
}

int DistinctSalesreps(const customers::SalesrepTable& table) {
  return static_cast<int>(table.Salesreps().size());
}

bool TerritoryMatches(const std::string& pattern, const std::string& territory) {
  return report_kit::PatternMatches(pattern, territory);
}

namespace {
// Compares as numbers, so the padding of a selection such as "3 " does not matter.
bool NumberMatches(const std::string& selection, int value) {
  if (selection == kAll) return true;
  return static_cast<int>(TypedValue(selection)) == value;
}
}  // namespace

bool FilterCustomer(const CustomerFilter& filter, const CustomerRecord& customer) {
  // Tested before the selections, so a deleted customer is left out even when every selection is
  // "><".
  if (customer.IsDeleted()) return false;
  if (filter.territory != kAll && !TerritoryMatches(filter.territory, customer.Territory())) {
    return false;
  }
  if (!NumberMatches(filter.type, customer.TypeNumber())) return false;
  if (!NumberMatches(filter.terms, customer.TermsNumber())) return false;
  // The selection is padded because the record's code is compared at its full three characters.
  if (filter.salesrep != kAll && lib::PadRight(filter.salesrep, 3) != customer.SalesrepCode()) {
    return false;
  }
  if (filter.currency != kAll && filter.currency != customer.Currency()) return false;
  return true;
}

double CustomerBalance(lib::DataFile& ledger, const CustomerRecord& customer,
                       const std::string& date) {
  double sum = 0;
  // Without a ledger chain there is nothing to walk and the balance is zero.
  if (customer.LedgerHead() <= 0) return 0;
  (void)posting::WalkLedgerChain(ledger, customer.LedgerHead(),
                                 [&](int, const posting::LedgerRecord& entry) {
                                   // Dates compare as text, so date must be in the same form as
                                   // the ledger's.
                                   if (!entry.IsRetired() && entry.Date() <= date) {
                                     // Rounding after each addition keeps binary remainders from
                                     // building up: 0.1 + 0.2 is brought back to 0.3.
                                     sum = lib::RoundToPlaces(sum + entry.Amount(), 2);
                                   }
                                   // The walk goes on even after an entry dated too late, so the
                                   // chain need not be in date order.
                                   return true;
                                 });
  return sum;
}

std::string AskCodeOnRow23(CustomerFiles& files, const std::string& hint, const std::string& start,
                           CodeAnswer& answer) {
  Hint("Clear any entry, press <enter> for " + hint);
  PrintAt(23, 25, "[" + std::string(30, ' ') + "]");
  lib::CodeField field = files.Field(23, 26);
  lib::CodeChoice choice = lib::PickRecordFrom(field, start);
  // 32 blanks wipe the 30 inner columns and both brackets.
  PrintAt(23, 25, std::string(32, ' '));
  ClearRow(24);
  answer.code = customers::PadCustomerCode(choice.code);
  answer.record_number = choice.record_number;
  // Cleared first so that a record from an earlier question does not survive leaving or a blank
  // code. The record can also stay empty after a typed code, when Read finds none.
  answer.record.reset();
  if (!IsLeaveKey(choice.exit_key) && Trim(answer.code) != "") {
    answer.record = files.Read(choice.record_number);
  }
  return choice.exit_key;
}

std::optional<CodeRangeWalk::Step> FirstBillTo(CustomerFiles& files, const std::string& from) {
  // The tilde is the highest printable ASCII character, so this upper end lets the walk run
  // through all ordinary codes.
  CodeRangeWalk walk(files, from, "~~~~~~");
  while (auto step = walk.Next()) {
    auto record = files.Read(step->record_number);
    if (record && record->IsBillTo() && record->BillToCode() == step->code) return step;
  }
  return std::nullopt;
}

// Walks backwards from the last code and takes the first customer that is its own bill-to. The
// step limit serves the same purpose as in CodeRangeWalk.
std::optional<CodeRangeWalk::Step> LastBillTo(CustomerFiles& files, const std::string& down_to) {
  lib::CodeField field = files.Field(1, 1);
  lib::WalkPositions at = lib::StartAtLast(field);
  const int bound = files.index_count + static_cast<int>(files.list.size()) + 1;
  for (int i = 0; i <= bound; ++i) {
    const lib::NextKey key = lib::WalkStep(field, false, at);
    if (!key.from_main && !key.from_list) break;
    // Keys now descend, so the first one below down_to ends the search; down_to itself still
    // counts.
    if (key.key < customers::PadCustomerCode(down_to)) break;
    auto record = files.Read(key.record_number);
    if (record && record->IsBillTo() && record->BillToCode() == key.key) {
      return CodeRangeWalk::Step{key.key, key.record_number};
    }
  }
  return std::nullopt;
}

std::string ClearedRangeEnd(CustomerFiles& files, bool first, const std::string& start) {
  if (first) {
    // Six blanks sort before any printable code, so the search begins at the start of the index.
    const auto found = FirstBillTo(files, "      ");
    return found ? found->code : "      ";
  }
  const auto found = LastBillTo(files, start);
  return found ? found->code : start;
}

std::string AskTableEntry(const TableQuestion& q, std::vector<std::string>& table,
                          std::string& selection) {
  const bool rep = q.kind == TableKind::kSalesrep;
  const int code_width = rep ? 3 : 2;
  // The single entry is taken as the answer and the down key is returned, as if the user had moved
  // on. An empty table does not take this path.
  if (table.size() == 1) {
    selection = table[0].substr(0, static_cast<size_t>(code_width));
    Echo(q.row, q.one_echo + Trim(table[0].substr(static_cast<size_t>(code_width))) + "'.");
    return lib::Common().KeyDown;
  }
  Hint("Clear any entry, press <enter> " + q.all_hint);
  const int frame_column = rep ? 27 : 34;
  const int inner = rep ? 25 : 12;
  PrintAt(23, frame_column, "[" + std::string(static_cast<size_t>(inner), ' ') + "]");
  int16_t count = static_cast<int16_t>(table.size());
  // One blank column separates code and description: types have the code at 35 and 36 and the
  // description from 38, salesreps the code at 28 to 30 and the description from 32.
  int16_t description_row = 23,
          description_column = static_cast<int16_t>(frame_column + 4 + (rep ? 1 : 0));
  int16_t field_row = 23, field_column = static_cast<int16_t>(frame_column + 1);
  int16_t padded = static_cast<int16_t>(code_width), key_width = static_cast<int16_t>(code_width);
  bool upper = true, digits = !rep, blank = true, found = false;
  float position = 0;
  std::string exit_key;
  // An unset selection is offered as an empty field, not as "><".
  std::string code = selection == kAll ? std::string() : selection;
  lib::PickListItem(table, count, description_row, description_column, field_row, field_column,
                    padded, key_width, upper, digits, blank, found, position, exit_key, code);
  PrintAt(23, frame_column, std::string(static_cast<size_t>(inner + 2), ' '));
  ClearRow(24);
  // Leaving returns before selection is touched, so the earlier answer stands.
  if (IsLeaveKey(exit_key)) return exit_key;
  if (Trim(code).empty()) {
    selection = std::string(kAll);
    Echo(q.row, q.all_echo);
    return exit_key;
  }
  selection = lib::PadRight(code, code_width);
  std::string description;
  for (const std::string& row : table) {
    // Both sides are trimmed so that a typed "3" finds the row "3 ". Without a match the echoed
    // description stays empty.
    if (Trim(row.substr(0, static_cast<size_t>(code_width))) == Trim(code)) {
      description = Trim(row.substr(static_cast<size_t>(code_width)));
      break;
    }
  }
  Echo(q.row, q.one_echo + description + "'.");
  return exit_key;
}

std::string AskTerritoryPattern(int row, int answer_column, std::string& selection) {
  Hint("Clear any entry, press <enter> for all territories.");
  std::string value = selection == kAll ? std::string() : Trim(selection);
  const std::string key = InputText({row, answer_column, 3, true, false, false, 3}, value);
  ClearRow(24);
  if (IsLeaveKey(key)) return key;
  if (Trim(value).empty()) {
    selection = std::string(kAll);
    Echo(row, "Print report for all territories.");
  } else {
    // Padded to the three characters of a territory, so a typed "N" is kept as "N" and two blanks.
    selection = lib::PadRight(value, 3);
    Echo(row, "Print report for territory '" + selection + "'.");
  }
  return key;
}

}  // namespace listings
