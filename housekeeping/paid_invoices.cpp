// Removing paid invoices; the write order is in paid_invoices.h.
#include "housekeeping/paid_invoices.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "customers/customer_file.h"
#include "housekeeping/rebuild_plan.h"
#include "lib/spdate.h"
#include "lib/sphelp.h"
#include "lib/update.h"

namespace housekeeping {

namespace {

// Rebuilds the ledger without its settled item groups. The cut-off and the company name choose the
// rule; each customer's chain is read from the old ledger, grouped in memory and copied as a new
// chain into a work file. The new chain heads are collected during that walk and written to the
// customer records only after the whole ledger copy is closed. The customer and ledger locks and
// one journaled update span these steps, so heads and ledger change together.
void Show(const Progress& p, const std::string& a, const std::string& b) {
  // Calling an empty std::function throws, and a caller may leave a callback unset.
  if (p) p(a, b);
}

double Add(double a, double b) { return lib::RoundToPlaces(a + b, 2); }

}  // namespace

// Compares the first nine characters without regard to case: "Odd Marlo Ltd" matches, "The Odd
// Marlo" does not.
bool IsOddMarloCompany(std::string_view company_name) {
  std::string head(company_name.substr(0, 9));
  for (char& c : head) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return head == "ODD MARLO";
}

Grouping GroupLedgerItems(const std::vector<posting::ChainEntry>& chain, std::string_view cutoff,
                          bool odd_marlo) {
  Grouping g;
  const std::string c(cutoff);
  // Flags kept beside the chain, which stays unchanged; the caller applies the newly retired
  // credits to its own copies.
  std::vector<bool> retired(chain.size());
  for (size_t i = 0; i < chain.size(); ++i) retired[i] = chain[i].entry.IsRetired();

  // Credit items up to the cut-off that sum to 0 are dropped together.
  double credits = 0;
  std::vector<int> credit_items;
  for (size_t i = 0; i < chain.size(); ++i) {
    const posting::LedgerRecord& e = chain[i].entry;
    if (retired[i] || e.InvoiceNumberView() != posting::kCreditInvoice || e.Date() > c) continue;
    credits = Add(credits, e.Amount());
    credit_items.push_back(static_cast<int>(i));
  }
  // All or nothing: credits of 50.00 and -50.00 are both retired, while 50.00 and -30.00 both stay
  // and go through the grouping below.
  if (credits == 0) {
    for (int i : credit_items) retired[static_cast<size_t>(i)] = true;
    g.retired_credits = credit_items;
  }

  std::vector<ItemGroup> groups;
  std::string last_invoice;
  std::string last_reference;
  for (size_t i = 0; i < chain.size(); ++i) {
    if (retired[i]) continue;
    const posting::LedgerRecord& e = chain[i].entry;
    const bool credit = e.InvoiceNumberView() == posting::kCreditInvoice;
    // An invoice starts a group every time. A credit does so only when its reference changes, and
    // an NSF cheque only when its invoice number differs from the current one; otherwise they join
    // the open group.
    const bool starts =
        e.TransactionType() == posting::kInvoice || (credit && e.Reference() != last_reference) ||
        (e.TransactionType() == posting::kNsfCheque && e.InvoiceNumber() != last_invoice);
    if (starts) {
      groups.push_back({e.Amount(), e.Date(), static_cast<int>(i), static_cast<int>(i)});
      if (credit) {
        last_invoice.clear();
        last_reference = e.Reference();
      } else {
        last_invoice = e.InvoiceNumber();
        last_reference.clear();
      }
    } else if (!groups.empty()) {
      ItemGroup& last = groups.back();
      last.balance = Add(last.balance, e.Amount());
      // This is the date of the last item in chain order, not the latest date in the group.
      last.date = e.Date();
      last.last = static_cast<int>(i);
    }
  }
  for (const ItemGroup& group : groups) {
    const double balance = lib::RoundToPlaces(group.balance, 2);
    // The odd_marlo rule ignores the date: 5.00 is dropped and 5.01 kept. Under the other rule a
    // zero balance dated after the cut-off stays.
    const bool keep =
        odd_marlo ? (balance > 5.00 || balance < -5.00) : !(balance == 0 && group.date <= c);
    if (keep) g.kept.push_back(group);
  }
  return g;
}

std::string DefaultCutOff(std::string_view accounting_date) {
  int yy = lib::DateField(accounting_date, 1);
  int mm = lib::DateField(accounting_date, 3) - 1;
  if (mm < 1) {
    mm = 12;
    // January goes back to December of the year before, wrapping within two digits: "000110" gives
    // "991231".
    yy = (yy + 99) % 100;
  }
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int dd = kDays[std::clamp(mm, 1, 12) - 1];
  if (mm == 2 && lib::IsLeapYear(static_cast<int16_t>(yy))) dd = 29;
  char text[8];
  std::snprintf(text, sizeof text, "%02d%02d%02d", yy % 100, std::clamp(mm, 1, 12), dd);
  return text;
}

int RemovePaidInvoiceRecords(MasterFiles& files, lib::DataFile& hskp1, lib::DataFile& hskp2,
                             std::string_view cutoff, std::string_view company_name,
                             const PaidInvoiceProgress& progress) {
  using customers::CustomerRecord;
  const bool odd_marlo = IsOddMarloCompany(company_name);
  const std::string c(cutoff);
  // The run's locks, held to the end, through the wait for a refused replace as well: nothing
  // another station writes can come between the copy and the replace.
  files.customers.Lock();
  files.ledger.Lock();
  // Checked under both locks, so what was found sound is still what the copy reads. On damage the
  // locks are released before the callback runs.
  if (const lib::DamageCheck damage = CheckBeforeRemovingPaidInvoices(files)) {
    files.ledger.Unlock();
    files.customers.Unlock();
    if (progress.damage) progress.damage(*damage);
    return -1;
  }
  lib::Update update({&files.customers});  // see (0)
  update.AddWorkFile(posting::kLedgerFileName);
  // The rebuild reads the old files whole, in one pass.
  const lib::FilePass pass({&files.customers, &files.ledger});
  lib::DataFile new_ledger;
  CreateRebuildFile(new_ledger, posting::kLedgerFileName, posting::kLedgerRecordLength);
  hskp1.Lock();
  hskp2.Lock();
  hskp2.Truncate(0);
  const int records_on_file = customers::CustomerRecordsOnFile(files.customers);

  lib::RecordView header(static_cast<size_t>(posting::kLedgerRecordLength));
  header.SetText(1, posting::kLedgerRecordLength, "");
  header.SetInt16(1, 0);
  new_ledger.Write(1, header);

  struct Head {
    int customer = 0;
    int head = 0;
  };
  std::vector<Head> heads;
  int m = 0;
  customers::CustomerCodeWalk walk(files.index, files.overflow);
  while (auto step = walk.Next()) {
    const CustomerRecord customer =
        Must(customers::ReadCustomer(files.customers, step->record_number, records_on_file));
    // Customers without a kept item stay in the list with head 0, so that their old head is
    // cleared later.
    Head head{step->record_number, 0};
    lib::RecordView journal(static_cast<size_t>(kChainHeadRecordLength));
    journal.SetInt16(1, static_cast<int16_t>(head.customer));
    journal.SetInt16(3, 0);
    // The record number is the list size plus one, and the customer is added to the list only at
    // the end of the pass, so the later write of the head lands on this same record.
    hskp2.Write(static_cast<int64_t>(heads.size()) + 1, journal);
    Show(progress.customer, customer.CustomerCode(), customer.Name());
    if (customer.LedgerHead() != 0) {
      const std::vector<posting::ChainEntry> chain =
          Must(posting::ReadLedgerChain(files.ledger, customer.LedgerHead(), true));
      const Grouping grouping = GroupLedgerItems(chain, c, odd_marlo);
      for (size_t k = 0; k < grouping.kept.size(); ++k) {
        const ItemGroup& group = grouping.kept[k];
        lib::RecordView item(static_cast<size_t>(kItemGroupRecordLength));
        item.SetDouble(1, group.balance);
        item.SetText(9, 6, group.date);
        // Group bounds are positions in the chain; the work file stores the ledger record numbers
        // found there.
        item.SetInt16(15, static_cast<int16_t>(chain[static_cast<size_t>(group.first)].record));
        item.SetInt16(17, static_cast<int16_t>(chain[static_cast<size_t>(group.last)].record));
        hskp1.Write(static_cast<int64_t>(k) + 1, item);
      }
      std::vector<bool> retired(chain.size());
      for (int i : grouping.retired_credits) retired[static_cast<size_t>(i)] = true;
      for (const ItemGroup& group : grouping.kept) {
        // Walks every position between the bounds, so retired entries skipped by the grouping are
        // copied when they stand inside a kept group.
        for (int i = group.first; i <= group.last; ++i) {
          posting::LedgerRecord entry = chain[static_cast<size_t>(i)].entry;
          if (retired[static_cast<size_t>(i)]) entry.SetTransactionType(posting::kRetired);
          // The old link points into the old ledger. Zero ends the chain here until a following
          // entry links itself on.
          entry.SetNextRecord(0);
          ++m;
          Show(progress.item, entry.InvoiceNumber(), lib::DottedDate(entry.Date()));
          new_ledger.Write(m + 1, entry.Record());  // see (1): the record first,
          header.SetInt16(1, static_cast<int16_t>(m));
          new_ledger.Write(1, header);  // then the count that covers it,
          if (head.head == 0) {
            head.head = m + 1;
            journal.SetInt16(3, static_cast<int16_t>(head.head));
            hskp2.Write(static_cast<int64_t>(heads.size()) + 1, journal);
          } else {  // then the link that reaches it
            // A customer's copies are consecutive, so the previous one is always record m: with m
            // = 3 the new entry is record 4 and record 3 gets the link.
            posting::LedgerRecord previous(new_ledger.Read(m));
            previous.SetNextRecord(m + 1);
            new_ledger.Write(m, previous.Record());
          }
        }
      }
    }
    heads.push_back(head);
  }
  // Closed before it is opened again below and before it replaces the ledger.
  new_ledger.Close();

  // See (2).
  for (const Head& h : heads) {
    CustomerRecord customer =
        Must(customers::ReadCustomer(files.customers, h.customer, records_on_file));
    customer.SetLedgerHead(static_cast<int16_t>(h.head));
    if (odd_marlo) {
      // Sorts below any real date, so a customer left without a chain counts as having no recent
      // item.
      std::string latest = "000000";
      if (h.head != 0) {
        lib::DataFile rebuilt;
        rebuilt.Open(posting::kLedgerFileName, posting::kLedgerRecordLength,
                     platform::OpenMode::kCreate, lib::FileKind::kWork);
        for (const posting::ChainEntry& e : Must(posting::ReadLedgerChain(rebuilt, h.head))) {
          latest = std::max(latest, e.entry.Date());
        }
        rebuilt.Close();
      }
      // Strictly earlier: an item dated on the cut-off itself keeps the customer.
      if (latest < c) customer.MarkDeleted();
    }
    Must(customers::WriteCustomer(files.customers, h.customer, customer));
  }
  hskp1.Unlock();
  hskp2.Unlock();
  update.ReplaceFiles({{posting::kLedgerFileName, &files.ledger}});  // see (3)
  update.Commit();
  // Reopening by name moves the descriptors to the replaced ledger and takes the counts and
  // overflow list afresh.
  files.CloseAll();
  files.OpenAll();
  return m;
}

}  // namespace housekeeping
