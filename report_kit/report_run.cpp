// The frame of a report program's run (see report_run.h).
#include "report_kit/report_run.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>

#include "customers/customer_file.h"
#include "customers/index_pair_check.h"
#include "lib/common.h"
#include "lib/spheap.h"
#include "lib/sphelp.h"
#include "lib/print_mask.h"
#include "lib/spprint.h"
#include "platform/recovery.h"

namespace report_kit {

namespace {

// Set by BeginPrinting: CommonBlock.ScreenReport alone may be a flag handed in
// by an earlier program, with no report of this run behind it.
bool screen_report_this_run = false;

}  // namespace

// Clears the flag before the screen is set up, so a report shown by an earlier run in the same
// process cannot send this run's LeaveReport to SCRV.
void StartReportRun(lib::StartUpStyle style) {
  screen_report_this_run = false;
  lib::MarkScreenCapableProgram();
  lib::StartUpScreen(style);
}

// Opens the index, the overflow index and the customer file, keeping both counts for the later
// look-ups and walks. The overflow list is loaded only when its header counts entries.
void CustomerFiles::Open() {
  customers::OpenCustomerIndex(index);
  index_count = lib::ReadIndexEntryCount(index);
  customers::OpenCustomerOverflow(overflow);
  const int overflow_count = lib::ReadIndexEntryCount(overflow);
  customers::OpenCustomerFile(customers);
  customer_count = customers::ReadCustomerFileHeader(customers).CustomerCount();
  if (overflow_count > 0) {
    lib::LoadOverflowIndex(lib::kCodeKeyWidth, 0, overflow, overflow_count, overflow_list);
  }
  // A damaged index would give an empty or short report that looks complete.
  if (lib::RefuseIfDamaged(customers::CheckIndexForReading(index, overflow, customers))) {
    LeaveReport();
  }
}

lib::CodeField CustomerFiles::CodeField(std::string_view program_code) {
  return customers::CustomerLookUpField(index, overflow_list, index_count, customers, program_code);
}

// The look-up of the one-argument form, placed on the screen with its name column and name width.
lib::CodeField CustomerFiles::CodeField(std::string_view program_code, int16_t row,
                                        int16_t column, int16_t name_column, int16_t name_width) {
  lib::CodeField field = CodeField(program_code);
  field.PlaceAt(row, column, name_column);
  field.name_width = name_width;
  return field;
}

// Record numbers outside kFirstCustomerRecord to on_file + 1 give false without a read: with 7
// customers on file, record 8 is still read and record 9 is not. An index entry pointing outside
// the file is thus passed over like a ship-to.
bool CustomerFiles::IsBillTo(int record_number) {
  const int on_file = customers::CustomerRecordsOnFile(customers);
  if (record_number < customers::kFirstCustomerRecord || record_number > on_file + 1) return false;
  const customers::CustomerRecord c =
      platform::Recover([&] { return customers::ReadCustomer(customers, record_number, on_file); });
  return c.IsBillTo();
}

// Walks the index and the overflow list together, from the first code when up is true and from the
// last otherwise, and gives the first bill-to met, padded. Ship-tos are stepped over; "" means
// there is none.
std::string CustomerFiles::EndBillTo(std::string_view program_code, bool up,
                                     std::string_view floor) {
  const lib::CodeField field = CodeField(program_code);
  lib::WalkPositions at = up ? lib::StartAtFirst(field) : lib::StartAtLast(field);
  // One step more than both lists have entries, enough to see the end of the walk; it also ends a
  // walk that would go round in a circle.
  const int bound = index_count + static_cast<int>(overflow_list.size()) + 1;
  for (int step = 0; step < bound; ++step) {
    const lib::NextKey key = lib::WalkStep(field, up, at);
    // A key from neither list means the walk has run out of codes.
    if (!key.from_main && !key.from_list) return "";
    const std::string code = customers::PadCustomerCode(key.key);
    // The floor counts only on the way down, where codes fall: with floor "BETA  ", reaching
    // "ACME02" ends the search, since each code after it is lower still.
    if (!up && code < floor) return "";
    if (IsBillTo(key.record_number)) return code;
  }
  return "";
}

bool PatternMatches(std::string_view pattern, std::string_view value) {
  std::string filled = lib::PadRight(pattern, 3);
  const std::string own = lib::PadRight(value, 3);
  for (size_t i = 0; i < filled.size(); ++i) {
    if (filled[i] == '?') filled[i] = own[i];
  }
  return filled == own;
}

// Every answer must hold, and kAll passes its test unread. Type and terms are compared as numbers,
// so "2" and "02" both fit type 2; the salesrep is padded to 3 first, so "JS" fits "JS ".
bool MatchesTableAnswers(const customers::CustomerRecord &c, const std::string &type,
                         const std::string &terms, const std::string &salesrep,
                         const std::string &currency) {
  if (type != kAll && std::atoi(type.c_str()) != c.TypeNumber()) return false;
  if (terms != kAll && std::atoi(terms.c_str()) != c.TermsNumber()) return false;
  if (salesrep != kAll && lib::PadRight(salesrep, 3) != c.SalesrepCode()) return false;
  return currency == kAll || currency == c.Currency();
}

// Tables not asked for stay empty. One DataFile serves all three in turn, so each is closed before
// the next is opened.
CodeTables LoadCodeTables(const TablesNeeded &needed) {
  CodeTables tables;
  lib::DataFile file;
  if (needed.terms) {
    customers::OpenTermsFile(file);
    tables.terms = customers::LoadTermsTable(file);
    file.Close();
  }
  if (needed.types) {
    customers::OpenCustomerTypeFile(file);
    tables.types = customers::LoadTypeTable(file);
    file.Close();
  }
  if (needed.salesreps) {
    customers::OpenSalesrepFile(file);
    tables.salesrep_header_count = customers::ReadSalesrepHeader(file).RecordCount();
    tables.salesreps = customers::LoadSalesrepTable(file);
    file.Close();
  }
  return tables;
}

// Missing tables are reported before oversized ones. A limit of 0 means no limit, and a table of
// exactly the limit passes.
void RequireCodeTables(const CodeTables &tables, const TablesNeeded &needed) {
  if (needed.terms && tables.terms.empty()) {
    lib::HandOverToTableSetUp("Customer terms are not set up.");
  }
  if (needed.types && tables.types.empty()) {
    lib::HandOverToTableSetUp("Customer types are not set up.");
  }
  if (needed.salesreps &&
      (tables.salesreps.empty() || (needed.salesrep_header && tables.salesrep_header_count <= 0))) {
    lib::HandOverToTableSetUp("Sales representatives are not set up.");
  }
  if (needed.terms_limit > 0 && tables.terms.Count() > needed.terms_limit) {
    lib::HandOverToTableSetUp("Too many customer terms.");
  }
  if (needed.types_limit > 0 && tables.types.Count() > needed.types_limit) {
    lib::HandOverToTableSetUp("Too many Customer types.");
  }
}

std::vector<std::string> TermsPickList(const customers::TermsTable &terms) {
  std::vector<std::string> list;
  for (const std::string &text : terms.PickTexts()) list.push_back(lib::PadRight(text, 14));
  return list;
}

std::vector<std::string> TypePickList(const customers::TypeTable &types) {
  std::vector<std::string> list;
  for (const std::string &text : types.PickTexts()) list.push_back(lib::PadRight(text, 14));
  return list;
}

// Entries are 28 wide, code 3 and name 25, so a pick from this list needs a key width of 3.
std::vector<std::string> SalesrepPickList(const customers::SalesrepTable &salesreps) {
  std::vector<std::string> list;
  for (const customers::SalesrepRecord &rep : salesreps.Salesreps()) {
    list.push_back(lib::PadRight(rep.SalesrepCode(), 3) + lib::PadRight(rep.Name(), 25));
  }
  return list;
}

namespace {

// Entries of DivisionList (padded to 73) that keep() takes, cut by cut(): each
// code once.
std::vector<std::string> DistinctCodes(int limit,
                                       const std::function<bool(const std::string &)> &keep,
                                       const std::function<std::string(const std::string &)> &cut) {
  const lib::CommonBlock &b = lib::Common();
  std::vector<std::string> list;
  bool out_of_order = false;
  // DivisionList is read from entry 1, and limit caps the entries read, not the codes found:
  // duplicates and entries keep() turns down use it up too.
  const int n = std::min<int>(b.DivisionCount, limit);
  for (int i = 1; i <= n; ++i) {
    // The padding keeps the cuts in range: substr throws when it starts past the end of a short
    // entry.
    const std::string record = lib::PadRight(b.DivisionList[static_cast<size_t>(i)], 73);
    if (!keep(record)) continue;
    const std::string entry = cut(record);
    const bool seen = std::any_of(list.begin(), list.end(), [&](const std::string &e) {
      return e.substr(0, 2) == entry.substr(0, 2);
    });
    // The first entry with a code wins, name included. Codes 03, 01, 03 leave 03, 01, which is
    // marked out of order and sorted to 01, 03.
    if (seen) continue;
    if (!list.empty() && entry.substr(0, 2) < list.back().substr(0, 2)) out_of_order = true;
    list.push_back(entry);
  }
  if (out_of_order) lib::HeapSortStrings(1, 2, static_cast<int16_t>(list.size()), list);
  return list;
}

}  // namespace

std::vector<std::string> DivisionPickList(int limit) {
  return DistinctCodes(
      limit, [](const std::string &) { return true; },
      [](const std::string &record) { return record.substr(0, 31); });
}

// The division is compared with the entry's first two characters, so it must be given as the full
// two-character code. The centre's code and name are the 31 characters from offset 39.
std::vector<std::string> ProfitCentrePickList(const std::string &division, int limit) {
  return DistinctCodes(
      limit, [&](const std::string &record) { return record.substr(0, 2) == division; },
      [](const std::string &record) { return record.substr(39, 31); });
}

// The screen flag is taken after PrinterReady, so that a destination chosen there counts.
// PrinterType is left negative while printing, whatever its sign before (1 and -1 both give -1);
// LeaveReport turns it back.
void BeginPrinting(int16_t row, lib::PrinterTableVariant variant) {
  lib::CommonBlock &b = lib::Common();
  lib::SpoolPrintJob(1, b.SpoolMode, -1);
  int16_t mode = 1, change = -1, spare = -1;
  lib::PrinterReady(mode, change, spare, row, variant);
  screen_report_this_run = b.ScreenReport != 0;
  b.PrinterType = static_cast<int16_t>(-std::abs(b.PrinterType));
}

// Takes over the destination as it stands, without the spooling, printer set-up and PrinterType
// change of BeginPrinting.
void NoteReportDestination() {
  screen_report_this_run = lib::Common().ScreenReport != 0;
  lib::MarkScreenCapableProgram();
}

bool ScreenReportOfThisRun() { return screen_report_this_run; }

// The reset goes out after the last page and before the spool job is ended, so that it belongs to
// this report's output. The counters are copies; the caller's stay as they were.
void EndPrinting(int16_t page, int16_t line) {
  lib::CommonBlock &b = lib::Common();
  lib::TopOfForm(page, line);
  if (b.CondensedPrint != 0) lib::PrintDestination().Print(b.PrinterReset);
  lib::SpoolPrintJob(1, b.SpoolMode, 0);
}

// The heading prints page as TopOfForm leaves it, so the caller must not count the page again
// itself before the heading.
void StartWidePage(int16_t &page, int16_t &line) {
  lib::TopOfForm(page, line);
  lib::PrintOutput &out = lib::PrintDestination();
  out.Print(lib::TrimRight(lib::Common().CompanyName));
  out.PrintAt(125, lib::FormatMask("Page ###", page));
  out.PrintLine();
}

// A report shown on the screen in this run goes to SCRV instead, and target and message are then
// not used; screen_rule, when given, replaces rule on that way only.
void LeaveReport(std::string_view target, std::string_view message, lib::ReturnKeyRule rule,
                 std::optional<lib::ReturnKeyRule> screen_rule) {
  lib::CommonBlock &b = lib::Common();
  b.PrinterType = static_cast<int16_t>(std::abs(b.PrinterType));
  if (screen_report_this_run) {
    // No return follows, so the code counts on HandOver not coming back; otherwise target would be
    // handed over to as well.
    lib::HandOver("SCRV", "Loading screen report program. Please wait ...",
                  screen_rule.value_or(rule));
  }
  lib::HandOver(target, message, rule);
}

void LeaveWithStickers() {
  lib::CommonBlock &b = lib::Common();
  // Set before LeaveReport, which gives control away; kKeep is passed along with it.
  b.ReturnKey = "STICKERS";
  int16_t &type = b.PrinterType;
  // INT16_MIN is left out because its negation, 32768, does not fit an int16_t.
  if (type < 0 && type != INT16_MIN) type = static_cast<int16_t>(-type);
  LeaveReport("MENU", "Returning to accounts receivable reports menu. Please wait ...",
              lib::ReturnKeyRule::kKeep);
}

}  // namespace report_kit
