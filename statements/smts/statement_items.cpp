// The statement's walks over the ledger chain and its work files (see statement_items.h).
#include "statements/smts/statement_items.h"

#include "lib/sphelp.h"

namespace smts {

namespace {

using posting::LedgerRecord;

// Turns one customer's ledger chain into statement lines in two stages. Gather nets the chain into
// group records in the items work file, then a body printer ages the chain, walks it again and
// hands each line to a sink. Gather must come first, because both body printers match ledger items
// against the group records and group_count_ it leaves. Chain walks go through Walk, which keeps a
// chain error in damage_ so that the caller can return false. PrintBalanceForwardBody writes its
// consolidated lines over the groups in the items file, so another Gather is needed before the
// groups are used again.
bool IsCredit(std::string_view invoice) { return invoice == posting::kCreditInvoice; }

}  // namespace

double StatementItem::Amount() const {
  return lib::FieldToRoundedDouble(record_.Bytes(kAmountPos, 8), 2);
}

double AgingItem::Amount() const {
  return lib::FieldToRoundedDouble(record_.Bytes(kAmountPos, 8), 2);
}

bool StartsNewGroup(int16_t type, std::string_view invoice, std::string_view reference,
                    std::string_view group_invoice, std::string_view group_credit_reference) {
  if (type == posting::kInvoice) return true;
  // Credit items all carry the same invoice text, so only a change of reference separates one
  // credit group from the next.
  if (IsCredit(invoice) && reference != group_credit_reference) return true;
  // An NSF cheque on the group's own invoice stays in that group. One carrying the credit text
  // starts a group every time, since group_invoice is empty for a credit group.
  if (type == posting::kNsfCheque && invoice != group_invoice) return true;
  return false;
}

CustomerStatement::CustomerStatement(lib::DataFile& ledger, WorkFiles work,
                                     const ItemSelection& selection, const AgingLimits& limits,
                                     const customers::TermsTable& terms,
                                     const customers::CustomerRecord& customer)
    : ledger_(ledger),
      work_(work),
      selection_(selection),
      limits_(limits),
      terms_(terms),
      customer_(customer) {}

// A visitor ends the walk early by returning false, and callers rely on that still counting as
// success. They pass their own result out through captured variables.
bool CustomerStatement::Walk(int head, const std::function<bool(int, const LedgerRecord&)>& visit) {
  const platform::Result<int> walked = posting::WalkLedgerChain(ledger_, head, visit);
  if (walked.ok()) return true;
  damage_ = walked.error();
  // Nothing here clears the flag again, so one damaged walk marks the object for good.
  failed_ = true;
  return false;
}

// An item dated on the end date itself still qualifies.
bool CustomerStatement::Qualifies(const LedgerRecord& e) const {
  return !e.IsRetired() && e.Date() <= selection_.end_date;
}

StatementItem CustomerStatement::Group(int i) { return StatementItem(work_.items->Read(i)); }

bool CustomerStatement::Gather() {
  total_ = 0;
  group_count_ = 0;
  std::optional<StatementItem> pending;
  std::string group_invoice, group_reference;  // of the pending group, as the rule reads them
  const bool ok = Walk(customer_.LedgerHead(), [&](int, const LedgerRecord& e) {
    // Returning true only skips this item; the walk goes on.
    if (!Qualifies(e)) return true;
    const double amount = e.Amount();
    total_ = lib::RoundToPlaces(total_ + amount, 2);
    const std::string invoice = e.InvoiceNumber(), reference = e.Reference();
    if (StartsNewGroup(e.TransactionType(), invoice, reference, group_invoice, group_reference)) {
      // A group is written once its successor appears, when its net is final. At the first group
      // nothing is pending, so record 0 is never written.
      if (pending) work_.items->Write(group_count_, pending->Record());
      ++group_count_;
      pending.emplace();
      pending->SetInvoiceNumber(invoice);
      pending->SetReference(reference);
      pending->SetDate(e.Date());
      pending->SetAmount(amount);
      pending->SetLedgerRecordBlank();
      // One of the two keys is left empty, so that an invoice group cannot match on a credit
      // reference, nor a credit group on an invoice number.
      group_invoice = IsCredit(invoice) ? "" : invoice;
      group_reference = IsCredit(invoice) ? reference : "";
    } else if (pending) {
      pending->SetAmount(lib::RoundToPlaces(pending->Amount() + amount, 2));
    }
    return true;
  });
  if (!ok) return false;
  // The last group has no successor to trigger its write.
  if (pending) work_.items->Write(group_count_, pending->Record());
  if (!selection_.paid_invoices) {
    int kept = 0;
    // Closes the gaps in place. With nets 100, 0 and 25 the third group moves to record 2 and the
    // count becomes 2. As kept never exceeds i, no unread group is overwritten.
    for (int i = 1; i <= group_count_; ++i) {
      const StatementItem g = Group(i);
      if (g.Amount() == 0) continue;
      ++kept;
      if (kept != i) work_.items->Write(kept, g.Record());
    }
    group_count_ = kept;
  }
  return true;
}

// Makes its own pass over the chain and does not use Gather's groups, so groups netting to zero
// are aged too, even when the statement drops them.
bool CustomerStatement::AgeStatementItems() {
  int count = 0;
  std::string remembered_invoice, remembered_reference;
  AgingItem last;
  const bool ok = Walk(customer_.LedgerHead(), [&](int, const LedgerRecord& e) {
    if (e.IsRetired()) return true;
    const std::string invoice = e.InvoiceNumber(), reference = e.Reference();
    const bool in_time = e.Date() <= selection_.end_date;
    // The comparison is with the item just before, not with the first item of the group as in
    // Gather.
    if (in_time && StartsNewGroup(e.TransactionType(), invoice, reference, remembered_invoice,
                                  remembered_reference)) {
      last = AgingItem();
      last.SetInvoiceNumber(invoice);
      last.SetDate(e.Date());
      last.SetAmount(e.Amount());
      last.SetTermsNumber(e.TermsNumber());
      work_.aging->Write(++count, last.Record());
    } else if (count > 0 && in_time && invoice == last.InvoiceNumber()) {
      last.SetAmount(lib::RoundToPlaces(last.Amount() + e.Amount(), 2));
      work_.aging->Write(count, last.Record());
    }
    // Remembered after every item, also one dated after the end date.
    remembered_invoice = IsCredit(invoice) ? "" : invoice;
    remembered_reference = IsCredit(invoice) ? reference : "";
    return true;
  });
  if (!ok) return false;
  StatementAger ager(selection_.end_date, selection_.finance, limits_, terms_,
                     customer_.TermsNumber(), customer_.StatementOption());
  for (int i = 1; i <= count; ++i) {
    const AgingItem a(work_.aging->Read(i));
    ager.Add({a.InvoiceNumber(), a.Date(), a.Amount(), a.TermsNumber()});
  }
  aging_ = ager.Finish();
  return true;
}

namespace {
bool Matches(const LedgerRecord& e, const StatementItem& group) {
  return IsCredit(e.InvoiceNumberView()) ? e.Reference() == group.Reference()
                                         : e.InvoiceNumber() == group.InvoiceNumber();
}
}  // namespace

// Decides whether the open-item line for this item carries the group's balance, by looking ahead
// from the item's successor.
bool CustomerStatement::IsLastOfGroup(const LedgerRecord& item, int group) {
  const bool credit = IsCredit(item.InvoiceNumberView());
  const std::string invoice = item.InvoiceNumber(), reference = item.Reference();
  bool last = false;
  if (group < group_count_) {
    // The next qualifying item starts a new group.
    bool seen = false;
    const bool ok = Walk(item.NextRecord(), [&](int, const LedgerRecord& e) {
      if (!Qualifies(e)) return true;
      seen = true;
      // Rebuilds the keys Gather would hold for this item's group. Only the first qualifying
      // successor is examined; with none, the answer is false.
      last = StartsNewGroup(e.TransactionType(), e.InvoiceNumber(), e.Reference(),
                            credit ? "" : invoice, credit ? reference : "");
      return false;
    });
    if (!ok || !seen) return false;
    return last;
  }
  // The last group: no later qualifying item of the same invoice (or credit reference).
  last = true;
  const bool ok = Walk(item.NextRecord(), [&](int, const LedgerRecord& e) {
    if (!Qualifies(e)) return true;
    if (credit ? e.Reference() == reference : e.InvoiceNumber() == invoice) {
      last = false;
      return false;
    }
    return true;
  });
  return ok && last;
}

// Lines come out in chain order. Items of a group dropped as paid find no match and are not
// printed.
bool CustomerStatement::PrintOpenItemBody(const LineSink& line) {
  if (!AgeStatementItems()) return false;
  bool damaged = false;
  const bool ok = Walk(customer_.LedgerHead(), [&](int, const LedgerRecord& e) {
    if (!Qualifies(e)) return true;
    for (int g = 1; g <= group_count_; ++g) {
      const StatementItem group = Group(g);
      if (!Matches(e, group)) continue;
      StatementLine l;
      l.item = e;
      l.amount = e.Amount();
      l.shows_balance = IsLastOfGroup(e, g);
      // The look-ahead runs inside this walk, and stopping here leaves the outer walk successful,
      // so the damage needs its own flag.
      if (failed_) {
        damaged = true;
        return false;
      }
      l.balance = group.Amount();
      line(l);
    }
    return true;
  });
  return ok && !damaged;
}

bool CustomerStatement::PrintBalanceForwardBody(const LineSink& line) {
  if (!AgeStatementItems()) return false;
  double balance_forward = 0;
  int count = 0;
  const bool ok = Walk(customer_.LedgerHead(), [&](int record, const LedgerRecord& e) {
    if (!Qualifies(e)) return true;
    for (int g = 1; g <= group_count_; ++g) {
      if (!Matches(e, Group(g))) continue;
      const double amount = e.Amount();
      // Items before the start date are only summed into the opening balance; an item on the start
      // date gets a line.
      if (e.Date() < selection_.start_date) {
        balance_forward = lib::RoundToPlaces(balance_forward + amount, 2);
        continue;
      }
      StatementItem s;
      s.SetInvoiceNumber(e.InvoiceNumber());
      s.SetReference(e.Reference());
      s.SetDate(e.Date());
      s.SetAmount(amount);
      s.SetLedgerRecordNumber(static_cast<int16_t>(record));
      work_.balance_forward->Write(++count, s.Record());
    }
    return true;
  });
  if (!ok) return false;
  // Consolidation into SMT1: consecutive items of one reference and date become one line.
  const int64_t on_file = ledger_.RecordCount();
  const int ledger_count = posting::LedgerFileHeader(ledger_.Read(1)).RecordCount();
  int lines = 0;
  std::string previous_key;
  StatementItem current;
  for (int i = 1; i <= count; ++i) {
    const StatementItem s(work_.balance_forward->Read(i));
    const int n = s.LedgerRecordNumber();
    // Record 1 is the ledger header, so items occupy 2 to count + 1: a header count of 50 allows 2
    // to 51. The check precedes every read by a stored number, and a failure returns before any
    // line reaches the sink.
    if (n < 2 || n > ledger_count + 1 || n > on_file) {
      damage_ = platform::MakeError(platform::DosCode::kBadRecordNumber,
                                    "ARBKET record " + std::to_string(n));
      return false;
    }
    const LedgerRecord e(ledger_.Read(n));
    // Two payments of -30.00 and -20.00 with one reference and date become a single -50.00 line,
    // while an invoice opens a line even when the key repeats.
    if (e.TransactionType() == posting::kInvoice || s.ReferenceAndDate() != previous_key) {
      current = s;
      current.SetAmount(e.Amount());
      work_.items->Write(++lines, current.Record());
    } else {
      current.SetAmount(lib::RoundToPlaces(current.Amount() + e.Amount(), 2));
      work_.items->Write(lines, current.Record());
    }
    previous_key = s.ReferenceAndDate();
  }
  StatementLine opening;
  opening.balance_forward = true;
  opening.amount = balance_forward;
  opening.shows_balance = true;
  opening.balance = balance_forward;
  line(opening);
  for (int i = 1; i <= lines; ++i) {
    const StatementItem s(work_.items->Read(i));
    StatementLine l;
    // The line shows its first item's ledger record, but the consolidated amount.
    l.item = LedgerRecord(ledger_.Read(s.LedgerRecordNumber()));
    l.amount = s.Amount();
    l.shows_balance = true;
    l.balance = s.Amount();
    line(l);
  }
  return true;
}

}  // namespace smts
