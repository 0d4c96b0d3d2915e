// DSLP's slip: the cash-journal entries of each period read and selected, sorted in runs of
// 800 keys with the rest in memory, merged while printing, with cheque and date subtotals.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>

#include "customers/customer_file.h"
#include "lib/common.h"
#include "lib/counted_file.h"
#include "lib/print_mask.h"
#include "lib/spheap.h"
#include "lib/sphelp.h"
#include "lib/spmessage.h"
#include "lib/spprint.h"
#include "lib/spready.h"
#include "listings/dslp/dslp.h"
#include "platform/console.h"
#include "platform/recovery.h"

namespace dslp {

namespace {

// Prints the slip one period at a time. PrintDepositSlip reads a period's entries, keeps those
// that SelectsEntry passes as 20-byte keys, and hands full batches of 800 to SpillSortRun;
// MergePeriod then repeatedly takes the smallest key and gives it to PrintDepositEntry. The key
// carries only the order and the record number, so the entry is read again for printing. One Slip
// holds page, line, totals and the previous entry over all periods. Amounts go up in steps, cheque
// to date to report, and a subtotal is printed only once the next entry or the end closes its
// group.
constexpr int kWidth = 132;
constexpr std::string_view kMoney = "#,###,###.##";

// Amount applied, discount given, credit applied, deposit.
using Four = std::array<double, 4>;

// Low byte first: record 258 is 1 * 256 + 2 and gives the bytes 2 and 1. PrintDepositEntry puts
// them together again in the same order.
std::string RecordNumberBytes(int record_number) {
  const auto n = static_cast<uint16_t>(static_cast<int16_t>(record_number));
  return std::string{static_cast<char>(n & 0xff), static_cast<char>(n >> 8)};
}

// Discount and credit stand in the entry with the opposite sign and are turned here, so the
// applied amount is a plain sum: a deposit of 150.00 with a stored discount of -3.00 and no credit
// gives 3.00 discount and 153.00 applied.
Four AmountsOf(const posting::GlEntryRecord& e) {
  using G = posting::GlEntryRecord;
  const lib::RecordView& r = e.Record();
  Four a{};
  a[3] = lib::FieldToRoundedDouble(r.Bytes(G::kAmountPos, 8), 2);
  a[1] = -lib::FieldToRoundedDouble(r.Bytes(G::kDiscountPos, 8), 2);
  a[2] = -lib::FieldToRoundedDouble(r.Bytes(G::kCreditPos, 8), 2);
  a[0] = lib::RoundToPlaces(lib::RoundToPlaces(a[3] + a[1], 2) + a[2], 2);
  return a;
}

void AddTo(Four& to, const Four& a) {
  for (size_t i = 0; i < to.size(); ++i) to[i] = lib::RoundToPlaces(to[i] + a[i], 2);
}

struct Slip {
  explicit Slip(Run& r) : run(r), s(r.selection) {}
  Run& run;
  const Selection& s;
  int16_t page = 0, line = 0;
  Four cheque{}, date{}, report{};
  int printed = 0, date_groups = 0;
  bool cancelled = false;
  bool heading_printed = false;
  bool first_entry = true;
  bool detail = true;
  std::string previous_date, previous_customer, previous_cheque;
  std::string cheque_heading;
  std::string start_text, end_text;
  int lines_per_page = 66;
};

lib::PrintOutput& Out() { return lib::PrintDestination(); }
int Column(int n) { return kReportColumns[static_cast<size_t>(n - 1)]; }

void PrintFour(const Four& a) {
  for (int i = 0; i < 4; ++i) {
    Out().PrintAt(Column(3 + i), lib::FormatMask(kMoney, a[static_cast<size_t>(i)]));
  }
}

void PrintDepositHeading(Slip& r) {
  const lib::CommonBlock& b = lib::Common();
  report_kit::StartWidePage(r.page, r.line);
  lib::PrintOutput& out = Out();
  out.Print(r.s.bank_name);
  out.PrintAt(125, lib::DottedDate(b.AccountingDate));
  out.PrintLine();
  out.Print("Division : " + (r.s.division == kAll ? std::string("All") : r.s.division));
  lib::PrintTitleLine("Cash Deposit Slip", kWidth, b.CondensedPrint);
  const std::string country = lib::TrimRight(b.CountryCode);
  out.Print(
      std::string(country == "B" || country == "C" ? "Profit Centre : " : "Profit Center : ") +
      (r.s.profit_centre == kAll ? std::string("All") : r.s.profit_centre));
  lib::PrintTitleLine(
      r.s.start_date == r.s.end_date ? r.start_text : r.start_text + " to " + r.end_text, kWidth,
      b.CondensedPrint);
  out.PrintLine();
  out.PrintLine("Cust          Customer                       " + r.cheque_heading +
                std::string(6, ' ') + " Amount     Discounts       Credits          Cash");
  out.PrintLine(std::string("Code          Name                                       ") +
                "Applied         Given       Applied       Deposit    C o m m e n t");
  out.PrintLine(std::string(kWidth, '-'));
  out.PrintLine();
  r.line = 9;
}

// In detail this is a line of its own with a blank one after it. In summary it completes the line
// on which PrintDepositEntry left the customer code and name open, so a cheque shows up once, with
// its summed amounts.
void PrintChequeSubtotal(Slip& r) {
  if (r.lines_per_page - 4 < r.line) PrintDepositHeading(r);
  const bool blank = lib::TrimRight(r.previous_cheque).empty();
  const std::string label = blank ? "Subtotal" : r.previous_cheque + " Subtotal";
  const std::string cheque_text = blank ? "" : r.previous_cheque;
  if (r.detail) {
    Out().PrintAt(30, r.run.check_word + label);
  } else if (!cheque_text.empty()) {
    Out().PrintAt(46, cheque_text);
  }
  PrintFour(r.cheque);
  if (r.detail) {
    Out().PrintLine();
    Out().PrintLine();
    r.line = static_cast<int16_t>(r.line + 2);
  } else {
    Out().PrintAt(Column(7), "Received " + lib::DottedDate(r.previous_date));
    Out().PrintLine();
    ++r.line;
  }
  AddTo(r.date, r.cheque);
  r.cheque = Four{};
}

// In customer order it returns before it counts a date group, so date_groups stays 0 and
// PrintDepositTotals prints no report total.
void PrintDateSubtotal(Slip& r) {
  if (r.s.order == SortOrder::kCustomerThenDate) return;
  if (r.lines_per_page - 6 < r.line) PrintDepositHeading(r);
  r.line = static_cast<int16_t>(r.line + 2);
  const std::string text = lib::ReportDateText(r.previous_date);
  // Right-aligns the date to end at column 42: March 10, 1993 has 14 characters and starts at 29.
  // The maximum keeps a very long text from starting before column 1.
  Out().PrintAt(std::max(1, 43 - static_cast<int>(text.size())), text + " Subtotal");
  PrintFour(r.date);
  Out().PrintLine();
  Out().PrintLine();
  if (r.detail) {
    Out().PrintLine();
    ++r.line;
  }
  AddTo(r.report, r.date);
  r.date = Four{};
  r.first_entry = true;
  ++r.date_groups;
}

std::string CustomerName(Run& run, const std::string& code) {
  const auto found = platform::Recover(
      [&] { return customers::FindCustomer(run.index, run.overflow, run.customers, code); });
  return found ? lib::TrimRight(found->record.Name()) : "* Not on customer file. *";
}

// The order is fixed: first the cheque that ends, then the date that ends, then the new date line,
// then the entry. The previous_ fields are set last because the subtotals still need the old
// values.
void PrintDepositEntry(Slip& r, const std::string& key) {
  // Without the step through unsigned char, a byte of 128 or more could turn negative where char
  // is signed and spoil the high half.
  const auto lo = static_cast<unsigned char>(key[18]);
  const auto hi = static_cast<unsigned char>(key[19]);
  const int record = static_cast<int16_t>(static_cast<uint16_t>(lo | (hi << 8)));
  const posting::GlEntryRecord e(r.run.entries.Read(record));
  ++r.printed;
  const std::string date = e.Date();
  const std::string customer = e.Reference().substr(0, 6);
  const std::string cheque = e.ChequeNumber();
  const bool cash = customer == customers::kCashCustomerCode;
  const bool by_date = r.s.order == SortOrder::kDateThenCustomer;
  lib::ShowLineAt(
      lib::kConfirmLine, 37,
      by_date ? lib::DottedDate(date) + "-" + customer : customer + "-" + lib::DottedDate(date));
  const bool same_cheque = cheque == r.previous_cheque && customer == r.previous_customer;
  // Blank cheque numbers of the cash customer don't form a group: two walk-in sales on one day get
  // a subtotal each, while blank numbers of another customer on one day share one.
  if (!r.first_entry &&
      (!same_cheque || date != r.previous_date || (lib::TrimRight(cheque).empty() && cash))) {
    PrintChequeSubtotal(r);
  }
  if (date != r.previous_date) {
    if (!r.first_entry) PrintDateSubtotal(r);
    if (by_date) {
      if (r.lines_per_page - 12 < r.line) PrintDepositHeading(r);
      r.line = static_cast<int16_t>(r.line + 2);
      Out().PrintAt(1, lib::ReportDateText(date));
      Out().PrintLine();
      Out().PrintLine();
    }
  }
  // The first entry of a group wants 8 free lines, later ones 4, so on a page of 66 lines a later
  // entry still prints when the count is 62.
  if (r.lines_per_page - (r.first_entry ? 8 : 4) < r.line) PrintDepositHeading(r);
  r.first_entry = false;
  std::string name;
  if (customer != r.previous_customer) Out().PrintAt(1, customer);
  if (cash) {
    Out().PrintAt(Column(2), lib::TrimRight(e.Description()));
  } else if (cheque != r.previous_cheque || customer != r.previous_customer) {
    name = CustomerName(r.run, customer);
    Out().PrintAt(Column(2), name);
  }
  const Four a = AmountsOf(e);
  if (r.detail) {
    PrintFour(a);
    if (cash) {
      Out().PrintAt(Column(7), "inv #" + e.InvoiceNumber());
    } else if (lib::TrimRight(e.Description()) != name) {
      // Leaves out the first seven characters of the description, so "Receipt ACME" prints as "
      // ACME". The name is empty when none was printed for this entry.
      Out().PrintAt(Column(7), lib::TrimRight(e.Description().substr(7, 22)));
    }
    Out().PrintLine();
    ++r.line;
  }
  AddTo(r.cheque, a);
  r.previous_date = date;
  r.previous_customer = customer;
  r.previous_cheque = cheque;
}

void PrintDepositTotals(Slip& r) {
  // The last cheque and date have no following entry to close them, so it happens here. After a
  // cancel no subtotals follow.
  if (r.printed > 0 && !r.cancelled) {
    PrintChequeSubtotal(r);
    PrintDateSubtotal(r);
    if (r.date_groups > 1) {
      if (r.lines_per_page - 6 < r.line) PrintDepositHeading(r);
      ++r.line;
      Out().PrintAt(41, "Total");
      PrintFour(r.report);
      Out().PrintLine();
    }
  }
  report_kit::EndPrinting(r.page, r.line);
  lib::ShowLineAt(lib::kPromptLine, 1, std::string(24, ' '));
}

// Expects exactly 800 keys, because MergePeriod reads every run up to record 800. The sort
// compares the first 18 characters and leaves out the record number.
void SpillSortRun(Run& run, std::vector<std::string>& keys) {
  lib::HeapSortStrings(1, 18, static_cast<int16_t>(keys.size()), keys);
  auto file = std::make_unique<SortRunFile>();
  file->Create(kKeyLength);
  for (size_t j = 0; j < keys.size(); ++j) {
    file->File().Write(static_cast<int64_t>(j) + 1, lib::RecordView(keys[j]));
  }
  run.runs.push_back(std::move(file));
  keys.clear();
  lib::ClearLine(lib::kConfirmLine);
}

// The merge of the period's runs and keys; false when Esc cancelled it.
bool MergePeriod(Slip& r, std::vector<std::string>& keys, size_t first_run) {
  Run& run = r.run;
  // Runs of earlier periods stay in run.runs until the slip ends; those from first_run on belong
  // to this period.
  const size_t runs = run.runs.size() - first_run;
  std::vector<int> position(runs, 1);
  std::vector<std::optional<std::string>> head(runs);
  auto read_head = [&](size_t i) {
    head[i].reset();
    if (position[i] > kRunEntries) return;
    head[i] = run.runs[first_run + i]->File().Read(position[i]).bytes();
  };
  for (size_t i = 0; i < runs; ++i) read_head(i);
  size_t memory = 0;
  for (;;) {
    if (lib::CheckReportCancel("-Report Printing Cancelled-", 52)) {
      ++r.line;
      r.cancelled = true;
      return false;
    }
    // Among equal dates and customers the lowest run wins; the keys in memory come last.
    const std::string* smallest = nullptr;
    long winner = -2;
    for (size_t i = 0; i < runs; ++i) {
      if (!head[i]) continue;
      if (smallest == nullptr ||
          head[i]->compare(0, kCompareLength, *smallest, 0, kCompareLength) < 0) {
        smallest = &*head[i];
        winner = static_cast<long>(i);
      }
    }
    if (memory < keys.size() &&
        (smallest == nullptr ||
         keys[memory].compare(0, kCompareLength, *smallest, 0, kCompareLength) < 0)) {
      smallest = &keys[memory];
      winner = -1;
    }
    if (smallest == nullptr) return true;
    // The copy is needed because read_head replaces the string that smallest points to.
    const std::string key = *smallest;
    if (winner == -1) {
      ++memory;
    } else {
      ++position[static_cast<size_t>(winner)];
      read_head(static_cast<size_t>(winner));
    }
    PrintDepositEntry(r, key);
  }
}

}  // namespace

// The first 12 characters are what the merge compares; the cheque number after them orders entries
// only within one sorted batch. Dates in year, month, day order sort correctly as text.
std::string DepositSortKey(SortOrder order, const posting::GlEntryRecord& e, int record_number) {
  const std::string customer = e.Reference().substr(0, 6);
  const std::string key =
      order == SortOrder::kDateThenCustomer ? e.Date() + customer : customer + e.Date();
  return key + e.ChequeNumber() + RecordNumberBytes(record_number);
}

// All limits count as inside. With key 1000000101 the bank is 100000, the division 01 and the
// profit centre 01.
bool SelectsEntry(const Selection& s, const posting::GlEntryRecord& e) {
  const std::string date = e.Date();
  if (date < s.start_date || date > s.end_date) return false;
  if (e.Journal() != "CJ") return false;
  if (s.bank_account.empty()) return false;
  const std::string key = e.AccountKey();
  // The bank may stand in the account or in the cheque field: an entry of account 200000 with
  // cheque number 100000 belongs to the slip of bank 100000.
  if (key.substr(0, 6) != s.bank_account && e.ChequeNumber() != s.bank_account) return false;
  if (s.division != kAll && key.substr(6, 2) != s.division) return false;
  if (s.profit_centre != kAll && key.substr(8, 2) != s.profit_centre) return false;
  const std::string customer = e.Reference().substr(0, 6);
  return customer >= s.first_bill_to && customer <= s.last_bill_to;
}

void PrintDepositSlip(Run& run) {
  lib::CommonBlock& b = lib::Common();
  Slip r(run);
  const Selection& s = run.selection;
  r.detail = s.slip_kind == "D";
  r.cheque_heading = r.detail ? std::string(6, ' ') : lib::PadRight(run.check_word, 6);
  r.start_text = lib::ReportDateText(s.start_date);
  r.end_text = lib::ReportDateText(s.end_date);
  report_kit::BeginPrinting(lib::kConfirmLine);
  // The report reads the files as they stand now, in one pass.
  const lib::FilePass pass({&run.index, &run.overflow, &run.customers, &run.entries});
  if (b.CondensedPrint != 0) Out().Print(b.PrinterInit);
  r.lines_per_page = b.LinesPerPage > 0 ? b.LinesPerPage : 66;
  lib::ShowLineAt(lib::kPromptLine, 1, lib::CentredText("Press <esc> to cancel report printing."));
  bool stop = false;
  // Each period is sorted and printed by itself, so in customer order the customers start again
  // with every period.
  for (int period = std::max(1, s.start_period); period <= s.end_period && period <= 36 && !stop;
       ++period) {
    std::vector<std::string> keys;
    const size_t first_run = run.runs.size();
    lib::ClearLine(lib::kConfirmLine);
    lib::ShowLineAt(lib::kConfirmLine, 32, "Reading [      ]");
    // Esc between periods counts as a cancel, so no totals follow; Esc while entries are read only
    // sets stop.
    if (lib::ReportCancelRequested()) {
      r.cancelled = true;
      break;
    }
    posting::OpenGlEntryFile(run.entries, period);
    const int count = lib::CountedRecords(run.entries);
    // Entries stand in records 2 to count + 1; nine entries are records 2 to 10.
    for (int record = 2; record <= count + 1; ++record) {
      if (lib::ReportCancelRequested()) {
        // Reading stops here; what was printed before is closed with its totals.
        keys.clear();
        stop = true;
        break;
      }
      const posting::GlEntryRecord e(run.entries.Read(record));
      if (!SelectsEntry(s, e)) continue;
      keys.push_back(DepositSortKey(s.order, e, record));
      lib::ShowLineAt(lib::kConfirmLine, 41, e.Reference().substr(0, 6) + "]");
      if (static_cast<int>(keys.size()) == kRunEntries) SpillSortRun(run, keys);
    }
    if (stop) break;
    lib::ClearLine(lib::kConfirmLine);
    // An empty keys list alone isn't enough: exactly 800 selected entries leave it empty with one
    // run waiting.
    if (keys.empty() && run.runs.size() == first_run) continue;
    lib::ShowLineAt(lib::kConfirmLine, 34, "[ Sorting ]");
    lib::HeapSortStrings(1, 18, static_cast<int16_t>(keys.size()), keys);
    if (!r.heading_printed) {
      PrintDepositHeading(r);
      r.heading_printed = true;
    }
    lib::ClearLine(lib::kConfirmLine);
    lib::ShowLineAt(lib::kConfirmLine, 27, "Printing [               ]");
    if (!MergePeriod(r, keys, first_run)) break;
  }
  run.entries.Close();
  for (auto& file : run.runs) file->Remove();
  run.runs.clear();
  PrintDepositTotals(r);
}

}  // namespace dslp
