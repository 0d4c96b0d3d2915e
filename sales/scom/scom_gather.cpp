// SCOM's gathering: the profit records of the chosen periods that pass the selection, one sort
// entry each, sorted in runs of 800 spilled to the work file; the paid-invoice test over the
// bill-to's ledger chain; the bill-to look-up.
#include <algorithm>

#include "customers/customer_file.h"
#include "lib/common.h"
#include "lib/counted_file.h"
#include "lib/spheap.h"
#include "lib/sphelp.h"
#include "lib/spmessage.h"
#include "lib/spprint.h"
#include "platform/console.h"
#include "platform/recovery.h"
#include "posting/ledger_file.h"
#include "sales/scom/scom.h"

namespace scom {

namespace {

// Turns the selected profit records into sorted entries that printing can trace back to their
// records. GatherInvoices sets the key layout, walks the period files and asks PassesInvoiceFilter
// about each record; what passes gets a key from CommissionSortKey, ending in the period and
// record number from which the record is read again. Full blocks go to the work file through
// SpillSortRun, and the last partial block stays sorted in run.memory for the merge. The filter
// and the paid test share one cached customer look-up, which GatherInvoices must reset before the
// first record.
std::string RecordNumberBytes(int record_number) {
  const auto n = static_cast<uint16_t>(static_cast<int16_t>(record_number));
  // Low byte first: record 300 becomes the bytes 44 and 1, and PrintInvoiceEntry puts them
  // together again in that order.
  return std::string{static_cast<char>(n & 0xff), static_cast<char>(n >> 8)};
}

// Two digits for the periods 1 to 36 that GatherInvoices reads, so that the period takes the same
// two places in each entry.
std::string PeriodText(int period) { return (period < 10 ? "0" : "") + std::to_string(period); }

void ShowCancelled() {
  lib::ClearLine(lib::kPromptLine);
  lib::ShowLineAt(lib::kPromptLine, 1, lib::CentredText(lib::kReportCancelledLine));
}

void SpillSortRun(Run& run) {
  ++run.run_count;
  const int length = run.layout.entry_length;
  lib::HeapSortStrings(1, static_cast<int16_t>(run.layout.key_length),
                       static_cast<int16_t>(run.memory.size()), run.memory);
  // Each run owns a block of kMemoryEntries records, numbered from 1: with 800 entries the second
  // run starts at record 801. The merge finds a run by this arithmetic alone, so a run must be
  // full when it is spilled.
  const int64_t base = static_cast<int64_t>(run.run_count - 1) * kMemoryEntries;
  for (size_t j = 0; j < run.memory.size(); ++j) {
    run.work.File().Write(base + static_cast<int64_t>(j) + 1,
                          lib::RecordView(lib::PadLeft(run.memory[j], length)));
  }
  run.memory.clear();
}

// The look-up of the last profit record, kept: the filter and the paid test ask for the same
// bill-to one after the other.
struct LookUpCache {
  std::string code;
  FoundBillTo found;
};
// One cache for the whole program run, so it outlives a report; GatherInvoices empties it to keep
// the next report from seeing old customer data.
LookUpCache& Cache() {
  static LookUpCache cache;
  return cache;
}

}  // namespace

// The widths must match what CommissionSortKey builds: customer, bill-to, date and document take 6
// each, salesrep and territory 3. By customer with bill-to totals that gives 6 + 6 + 6 + 6 = 24.
// The 4 added for the entry are two digits of period and two bytes of record number.
KeyLayout LayoutFor(std::string_view sort_order, bool bill_to_totals) {
  int key = 6;
  if (sort_order == "C") key = bill_to_totals ? 24 : 18;
  if (sort_order == "S" || sort_order == "T") key = 15;
  if (sort_order == "D") key = 12;
  return {key, key + 4};
}

std::string CommissionSortKey(const CommissionSelection& s, const posting::ProfitRecord& p,
                              std::string_view territory, int period, int record_number) {
  std::string key;
  const std::string& order = s.sort_order;
  if (order == "C") {
    if (s.bill_to_totals) key = EffectiveBillTo(p);
    key += p.CustomerCode() + p.Date() + p.DocumentNumber();
  } else if (order == "I") {
    key = p.DocumentNumber();
  } else if (order == "S") {
    key = p.SalesrepCode() + p.Date() + p.DocumentNumber();
  } else if (order == "T") {
    // Padded to 3 so that a short or blank territory doesn't shift the date; PrintInvoiceEntry
    // takes the territory back from these three characters.
    key = lib::PadRight(territory, 3) + p.Date() + p.DocumentNumber();
  } else {
    key = p.Date() + p.DocumentNumber();
  }
  return key + PeriodText(period) + RecordNumberBytes(record_number);
}

FoundBillTo FindCustomerRecord(Run& run, const posting::ProfitRecord& p) {
  const std::string code = EffectiveBillTo(p);
  LookUpCache& cache = Cache();
  // An empty code is looked up afresh, because it would otherwise match the cache as
  // GatherInvoices leaves it after the reset.
  if (cache.code == code && !code.empty()) return cache.found;
  FoundBillTo found;
  const auto customer = platform::Recover(
      [&] { return customers::FindCustomer(run.index, run.overflow, run.customers, code); });
  if (customer) {
    found.found = true;
    found.ledger_head = customer->record.LedgerHead();
    found.territory = customer->record.Territory();
  }
  // A failed look-up is kept too, so a missing bill-to isn't searched for again by the next
  // question about it.
  cache = {code, found};
  return found;
}

// The structure is set before the early returns because both the filter and the detail line need
// it, whatever the payment state. It is the digit after the three-character salesrep code: the
// entry "AB15" gives salesrep AB1 structure 5, and anything but a digit gives 0.
PaidTest IsInvoicePaid(Run& run, const posting::ProfitRecord& p) {
  PaidTest test;
  const std::string rep = p.SalesrepCode();
  for (const std::string& entry : run.salesreps) {
    if (entry.substr(0, 3) == rep) {
      const char digit = entry.size() > 3 ? entry[3] : ' ';
      test.structure = digit >= '0' && digit <= '9' ? digit - '0' : 0;
      break;
    }
  }
  if (p.BillToCode() == customers::kCashCustomerCode) {
    test.paid = true;
    return test;
  }
  const FoundBillTo bill_to = FindCustomerRecord(run, p);
  if (!bill_to.found || bill_to.ledger_head == 0) return test;
  const CommissionSelection& s = run.selection;
  const std::string document = p.DocumentNumber();
  bool counted = false;
  double sum = 0;
  std::string latest_payment;
  const platform::Result<int> walked = posting::WalkLedgerChain(
      run.ledger, bill_to.ledger_head, [&](int, const posting::LedgerRecord& entry) {
        if (entry.IsRetired()) return true;
        // Entries after the end date don't count, so an invoice settled later is still unpaid for
        // this report.
        if (entry.InvoiceNumber() != document || entry.Date() > s.end_date) return true;
        counted = true;
        // Rounded at each step because binary fractions leave a residue: 0.1 + 0.2 - 0.3 comes out
        // slightly above zero, and the test for sum <= 0 would then call a settled invoice unpaid.
        sum = lib::RoundToPlaces(sum + entry.Amount(), 2);
        if (entry.TransactionType() == posting::kPayment && entry.Date() > latest_payment) {
          latest_payment = entry.Date();
        }
        return true;
      });
  if (!walked.ok()) {
    // A damaged chain proves no payment: the invoice counts as unpaid, and the report says so.
    run.damaged_bill_to = lib::TrimRight(EffectiveBillTo(p));
    return test;
  }
  // Entries of 100.00, -40.00 and -60.00 sum to 0, and the invoice counts as paid if the later
  // payment falls within the range. An invoice brought to zero without a payment entry doesn't
  // count.
  test.paid = counted && sum <= 0 && !latest_payment.empty() && latest_payment >= s.start_date &&
              latest_payment <= s.end_date;
  return test;
}

// The tests on the record itself come before those that may read the customer or ledger files.
// Besides its answer it leaves the territory in run.last_territory, which GatherInvoices uses for
// the sort key.
bool PassesInvoiceFilter(Run& run, const posting::ProfitRecord& p) {
  const CommissionSelection& s = run.selection;
  if (p.CustomerCode() == customers::kDeletedCustomerCode ||
      p.BillToCode() == customers::kDeletedCustomerCode) {
    return false;
  }
  const std::string bill_to = EffectiveBillTo(p);
  if (bill_to < s.first_bill_to || bill_to > s.last_bill_to) return false;
  if (s.division != kAll && s.division != p.Division()) return false;
  if (s.profit_centre != kAll && s.profit_centre != p.ProfitCentre()) return false;
  const std::string document = p.DocumentNumber();
  if (document < s.first_invoice || document > s.last_invoice) return false;
  if (!PatternMatches(s.salesrep_pattern, p.SalesrepCode())) return false;
  run.last_territory.clear();
  if (s.territory_pattern != kAllPattern || s.sort_order == "T") {
    run.last_territory = FindCustomerRecord(run, p).territory;
    if (!PatternMatches(s.territory_pattern, run.last_territory)) return false;
  }
  const std::string date = p.Date();
  if (date > s.end_date) return false;
  // With the paid test in force an older invoice must get past this point, since its payment may
  // lie within the range.
  if (s.paid_only == "N" && date < s.start_date) return false;
  const double net = NetAmount(p);
  if (net == 0 && !s.include_non_sale) return false;
  if (s.paid_only == "N") return true;
  const PaidTest paid = IsInvoicePaid(run, p);
  // Structures 3, 5 and 7 hold the invoice back until it is paid; for the others the payment state
  // doesn't decide.
  const bool when_paid = paid.structure == 3 || paid.structure == 5 || paid.structure == 7;
  return !when_paid || paid.paid;
}

// A bill-to of SAME stands for the customer itself. The code is returned untrimmed, as the sort
// key counts on its full width.
std::string EffectiveBillTo(const posting::ProfitRecord& p) {
  const std::string code = p.BillToCode();
  return lib::TrimRight(code) == "SAME" ? p.CustomerCode() : code;
}

double NetAmount(const posting::ProfitRecord& p) {
  const lib::RecordView& r = p.Record();
  using P = posting::ProfitRecord;
  double net = lib::FieldToRoundedDouble(r.Bytes(P::kInvoiceAmountPos, 8), 2);
  // The taxes are stored as singles, so each is rounded before use: 7.35 held in four bytes reads
  // as about 7.3499999.
  net = lib::RoundToPlaces(net - lib::FieldToRoundedSingle(r.Bytes(P::kTax1Pos, 4), 2), 2);
  net = lib::RoundToPlaces(net - lib::FieldToRoundedSingle(r.Bytes(P::kTax2Pos, 4), 2), 2);
  net = lib::RoundToPlaces(net - lib::FieldToRoundedDouble(r.Bytes(P::kOtherChargesPos, 8), 2), 2);
  return net;
}

void ShowProfitRecord(const posting::ProfitRecord& p) {
  auto& console = platform::TheConsole();
  // The columns 31, 48 and 66 are the first places inside the brackets of the lines shown by
  // GatherInvoices and PrintCommissionReport; a change to either text must keep them.
  console.Locate(lib::kConfirmLine, 31);
  console.Print(p.BillToCode());
  console.Locate(lib::kConfirmLine, 48);
  console.Print(p.DocumentNumber());
  console.Locate(lib::kConfirmLine, 66);
  console.Print(p.SalesrepCode());
}

void GatherInvoices(Run& run) {
  CommissionSelection& s = run.selection;
  Cache() = {};
  run.layout = LayoutFor(s.sort_order, s.bill_to_totals);
  run.memory.clear();
  run.run_count = 0;
  run.work.Create(run.layout.entry_length);
  lib::ShowLineAt(lib::kConfirmLine, 12,
                  "Reading  customer [      ] invoice [      ] salesrep [   ]");
  lib::ShowLineAt(lib::kPromptLine, 1, lib::CentredText("Press <esc> to halt printing."));
  // With paid invoices only, an older invoice may have been paid within the range.
  const int first = s.paid_only == "Y" ? 1 : s.start_period;
  for (int period = std::max(first, 1); period <= s.end_period && period <= 36; ++period) {
    if (lib::ReportCancelRequested()) {
      ShowCancelled();
      run.cancelled = true;
      return;
    }
    posting::OpenProfitFile(run.profit, period);
    run.open_period = period;
    const int count = lib::CountedRecords(run.profit);
    lib::ShowLineAt(lib::kPromptLine, 1, lib::CentredText("Sorting records. Please wait ..."));
    // Profit records start at record 2, so a count of 5 means records 2 to 6.
    for (int record = 2; record <= count + 1; ++record) {
      if (lib::ReportCancelRequested()) {
        ShowCancelled();
        run.cancelled = true;
        run.profit.Close();
        return;
      }
      const posting::ProfitRecord p(run.profit.Read(record));
      if (!PassesInvoiceFilter(run, p)) continue;
      ShowProfitRecord(p);
      const std::string territory =
          run.last_territory.empty() ? FindCustomerRecord(run, p).territory : run.last_territory;
      run.memory.push_back(CommissionSortKey(s, p, territory, period, record));
      if (static_cast<int>(run.memory.size()) == kMemoryEntries) {
        if (run.run_count == kMaxRuns) {
          // The merge holds 20 read positions: a 20th run would be left out of the report.
          platform::TheConsole().Bell();
          lib::PressSpaceMessage("Too many invoices for one report. Please narrow the selection.",
                                 lib::kPromptLine, lib::Common().ColourMessage);
          run.cancelled = true;
          run.profit.Close();
          return;
        }
        SpillSortRun(run);
      }
    }
    run.profit.Close();
    // Zero matches no period, so the first printed entry opens its own file.
    run.open_period = 0;
  }
  // What is left is sorted but not spilled: 1700 entries give two runs on file and 100 in memory.
  // The merge relies on this order.
  lib::HeapSortStrings(1, static_cast<int16_t>(run.layout.key_length),
                       static_cast<int16_t>(run.memory.size()), run.memory);
  lib::ClearLine(lib::kPromptLine);
}

}  // namespace scom
