// The pure parts of the ledger report: the customer and posting tests, the four gathering passes
// that group a customer's chain into invoice and credit groups, and the days over due.
#include <algorithm>
#include <set>

#include "lib/spdate.h"
#include "lib/sphelp.h"
#include "lib/sysparam.h"
#include "statements/ldrp/ldrp.h"

namespace ldrp {

using posting::LedgerRecord;

// Works on the "yymm" part of the date and adds the days as text. For 920214 the month is "9202",
// the table gives 28 and the leap year makes it 29, so the range is 920201 to 920229. A month
// outside 1 to 12 keeps 31 days.
LedgerDates DefaultLedgerDates(std::string_view accounting_date,
                               const lib::LedgerHandOff& handoff) {
  static constexpr std::string_view kMonthLengths = "312831303130313130313031";
  const std::string month(accounting_date.substr(0, std::min<size_t>(4, accounting_date.size())));
  LedgerDates d;
  d.start = month + "01";
  const int16_t mm = lib::DateField(month, 3);
  std::string days = "31";
  if (mm >= 1 && mm <= 12)
    days = std::string(kMonthLengths.substr(static_cast<size_t>(mm - 1) * 2, 2));
  if (mm == 2 && lib::IsLeapYear(lib::DateField(month, 1))) days = "29";
  d.end = month + days;
  // Each hand-off date replaces its own end of the range, so one may be given without the other.
  // Their order is not checked here.
  if (!handoff.StartDate.empty()) d.start = handoff.StartDate;
  if (!handoff.EndDate.empty()) d.end = handoff.EndDate;
  return d;
}

std::vector<std::string> BuildDivisionList(const lib::CommonBlock& block) {
  std::vector<std::string> list;
  std::set<std::string> seen;
  bool out_of_order = false;
  // Entries are read from index 1, and the clamp keeps a negative or too large count from running
  // past entry 34.
  const int n = std::clamp<int>(block.DivisionCount, 0, 34);
  for (int i = 1; i <= n; ++i) {
    // Padding to 31 gives even an empty entry a two-character code, which the substr and compare
    // calls below rely on.
    const std::string entry = lib::PadRight(block.DivisionList[static_cast<size_t>(i)], 31);
    const std::string code = entry.substr(0, 2);
    if (!seen.insert(code).second) continue;
    // Comparing with the last entry kept is enough to find a break in the order: 02, 01, 03 sets
    // the flag at 01. Repeated codes have already been skipped.
    if (!list.empty() && code < list.back().substr(0, 2)) out_of_order = true;
    list.push_back(entry);
  }
  if (out_of_order) {
    std::stable_sort(list.begin(), list.end(), [](const std::string& a, const std::string& b) {
      return a.compare(0, 2, b, 0, 2) < 0;
    });
  }
  return list;
}

std::vector<std::string> BuildSalesrepList(const customers::SalesrepTable& table) {
  std::vector<std::string> list;
  std::set<std::string> seen;
  for (const customers::SalesrepRecord& line : table.Lines()) {
    // Deleted lines are skipped before the code is noted as seen; the other way round, a deleted
    // line would hide a later live line with the same code.
    if (line.IsDeleted()) continue;
    if (!seen.insert(line.SalesrepCode()).second) continue;
    list.push_back(line.SalesrepCode() + line.Name());
  }
  std::stable_sort(list.begin(), list.end(), [](const std::string& a, const std::string& b) {
    return a.compare(0, 3, b, 0, 3) < 0;
  });
  return list;
}

float LedgerExchangeRate(bool currency_mark, float stored_rate) {
  if (!currency_mark) return 1.0f;
  const float rate = lib::RoundToFour(stored_rate);
  // A rate that rounds to nothing, such as 0.00004, counts as not set and gives 1.0, while 1.23456
  // is used as 1.2346.
  if (lib::RoundToPlaces(rate, 5) == 0) return 1.0f;
  return rate;
}

double LedgerReportItem::Balance() const {
  // The mark and the number share the same eight bytes, so the mark must be tested first;
  // otherwise its letters would be read as an amount.
  if (IsActive()) return 0;
  return lib::FieldToRoundedDouble(record_.Bytes(kBalancePos, 8), 2);
}

// Writes over the whole field and so also takes away the "*ACTIVE*" mark. KeepLedgerItems uses
// this to turn a marked group back into one with a balance of 0.
void LedgerReportItem::SetBalance(double v) {
  record_.SetDouble(kBalancePos, lib::RoundToPlaces(v, 2));
}

bool IsCreditPosting(const LedgerRecord& p) {
  return p.InvoiceNumberView() == posting::kCreditInvoice;
}

// An invoice starts a group even when its number is the current one. The three credit types start
// one only under the credit invoice number and with a new reference, and an NSF cheque only under
// another invoice number. A payment never does; it can only join.
bool IsGroupStarter(const LedgerRecord& p, std::string_view invoice,
                    std::string_view credit_reference) {
  const int16_t type = p.TransactionType();
  if (type == posting::kInvoice) return true;
  if ((type == posting::kCreditAdjustment || type == posting::kOverpayment ||
       type == posting::kDeposit) &&
      IsCreditPosting(p) && p.ReferenceView() != credit_reference) {
    return true;
  }
  return type == posting::kNsfCheque && p.InvoiceNumberView() != invoice;
}

// Credit groups all carry the same invoice number, so the reference tells them apart; for other
// postings the invoice number alone decides.
bool BelongsTo(const LedgerRecord& p, const LedgerReportItem& item) {
  if (IsCreditPosting(p)) return item.IsCredit() && p.ReferenceView() == item.Reference();
  return p.InvoiceNumberView() == item.InvoiceNumber();
}

// Kept apart from FilterCustomer, which does not look at the salesrep, so a customer has to pass
// both tests to meet the whole selection.
bool PassesSalesrep(const customers::CustomerRecord& c, const Selection& s) {
  return s.salesrep == kAllSalesreps || c.SalesrepCode() == s.salesrep;
}

bool FilterCustomer(const customers::CustomerRecord& c, const Selection& s) {
  const std::string code = c.CustomerCode();
  if (!c.IsBillTo()) return false;
  // Compared as text with both ends included. The cash customer is refused even when the range
  // covers it; its code is compared with the two blanks that fill it to six characters.
  if (code < s.first_bill_to || code > s.last_bill_to) return false;
  if (code == "CASH  ") return false;
  if (s.territory != kAll && c.Territory() != s.territory) return false;
  if (s.type != 0 && c.TypeNumber() != s.type) return false;
  if (s.terms != 0 && c.TermsNumber() != s.terms) return false;
  return true;
}

namespace {

// The opening amount is the first balance, and later postings are added to it. The first posting
// is copied whole because the work record does not hold its type, which IsDepositGroup needs.
LedgerGroup StartGroup(const ExaminedPosting& p) {
  LedgerGroup g;
  g.item.SetInvoiceNumber(p.entry.InvoiceNumber());
  g.item.SetReference(p.entry.Reference());
  g.item.SetDate(p.entry.Date());
  g.item.SetBalance(p.entry.Amount());
  g.item.SetLastPayment(kNoPayment);
  g.item.SetFirstRecord(p.record);
  g.first = p.entry;
  return g;
}

bool InDateRange(const LedgerRecord& p, const Selection& s) {
  const std::string date = p.Date();
  return date >= s.start && date <= s.end;
}

}  // namespace

// Walks the postings once, in the order given, with one group under construction. The current
// invoice number and credit reference decide whether a posting joins that group; clearing both
// closes it to later postings, though it is still kept and stored.
Gathered GatherLedgerPostings(const std::vector<ExaminedPosting>& postings, const Selection& s,
                              std::string_view country_code) {
  Gathered g;
  std::string invoice, credit_reference;
  std::optional<LedgerGroup> building;
  std::string country(country_code);
  // For a text of blanks only, find_last_not_of gives npos, npos + 1 is 0, and the whole text is
  // erased. Trimming both sides lets codes of different widths compare equal.
  country.erase(country.find_last_not_of(' ') + 1);
  for (const ExaminedPosting& p : postings) {
    std::string currency = p.entry.Currency();
    currency.erase(currency.find_last_not_of(' ') + 1);
    // Summed before the division and grouping tests, so postings of other divisions and those that
    // join no group count as well.
    if (currency != country) {
      g.conversion_sum = lib::RoundToPlaces(g.conversion_sum + p.entry.Amount(), 2);
    }
    if (IsGroupStarter(p.entry, invoice, credit_reference)) {
      // Clearing the keys keeps the postings that follow a starter of another division from being
      // added to the group before it.
      if (s.division != kAll && p.entry.Division() != s.division) {
        invoice.clear();
        credit_reference.clear();
        continue;
      }
      // A group is stored only when the next one starts, so its balance is complete by then; the
      // last one is stored after the loop.
      if (building) g.groups.push_back(*building);
      building = StartGroup(p);
      if (IsCreditPosting(p.entry)) {
        credit_reference = p.entry.Reference();
      } else {
        invoice = p.entry.InvoiceNumber();
      }
      continue;
    }
    const bool joins = building && ((IsCreditPosting(p.entry) && !credit_reference.empty() &&
                                     p.entry.ReferenceView() == credit_reference) ||
                                    (!invoice.empty() && p.entry.InvoiceNumberView() == invoice));
    // A posting that fits neither key also ends the joining: what follows is passed over until a
    // posting starts a new group.
    if (!joins) {
      invoice.clear();
      credit_reference.clear();
      continue;
    }
    LedgerReportItem& item = building->item;
    item.SetBalance(lib::RoundToPlaces(item.Balance() + p.entry.Amount(), 2));
    if (p.entry.TransactionType() == posting::kPayment) {
      const std::string dotted = lib::DottedDate(p.entry.Date());
      // Dotted dates compare as text, year first. The "  (none)" text begins with a blank, which
      // sorts below any digit, so the first payment always replaces it.
      if (dotted > item.LastPayment()) item.SetLastPayment(dotted);
    }
  }
  if (building) g.groups.push_back(*building);
  return g;
}

// Keeps groups with a balance, and settled groups with a posting in the date range. The mark
// carries that second reason from the first loop to the last one, since a balance of 0 alone would
// drop the group.
void KeepLedgerItems(const std::vector<ExaminedPosting>& postings, const Selection& s,
                     std::vector<LedgerGroup>& groups) {
  double credit_sum = 0;
  bool credit_in_range = false;
  for (const ExaminedPosting& p : postings) {
    if (IsCreditPosting(p.entry)) {
      credit_sum = lib::RoundToPlaces(credit_sum - p.entry.Amount(), 2);
    }
    for (LedgerGroup& g : groups) {
      if (!BelongsTo(p.entry, g.item) || !InDateRange(p.entry, s)) continue;
      if (IsCreditPosting(p.entry)) credit_in_range = true;
      // IsActive is tested because Balance also gives 0 for a group that is already marked.
      if (!g.item.IsActive() && g.item.Balance() == 0) g.item.MarkActive();
    }
  }
  // Credit groups are dropped together, not one by one. Credits of -50 and 50 under two
  // references, both dated before the start, sum to 0, so both groups go although each has a
  // balance.
  if (credit_sum == 0 && !credit_in_range) {
    std::erase_if(groups, [](const LedgerGroup& g) { return g.item.IsCredit(); });
  }
  std::vector<LedgerGroup> kept;
  for (LedgerGroup& g : groups) {
    if (g.item.IsActive()) {
      // Puts a number back in place of the mark, so the stored field can be read as an amount
      // again.
      g.item.SetBalance(0);
      kept.push_back(g);
    } else if (g.item.Balance() != 0) {
      kept.push_back(g);
    }
  }
  groups = std::move(kept);
}

namespace {
bool IsDepositGroup(const LedgerGroup& g) {
  return IsCreditPosting(g.first) && g.first.TransactionType() == posting::kDeposit;
}
}  // namespace

void KeepDepositItems(std::vector<LedgerGroup>& groups) {
  std::erase_if(groups, [](const LedgerGroup& g) { return !IsDepositGroup(g); });
}

// Uses the same test as KeepDepositItems with the opposite result, so a group survives exactly one
// of the two.
void KeepReceivableItems(std::vector<LedgerGroup>& groups) {
  std::erase_if(groups, IsDepositGroup);
}

int LedgerDaysOver(const LedgerRecord& p, std::string_view end_date,
                   const customers::TermsTable& terms) {
  if (p.TransactionType() != posting::kInvoice) return 0;
  const std::string date = p.Date();
  const int age = lib::DaysBetween(date, end_date, 0);
  int net = 0, due = 0;
  if (const customers::TermsRecord* row = terms.Row(p.TermsNumber())) {
    net = row->NetDays();
    due = row->DueDay();
  }
  // Net days come before a due day, and without either, or without a terms row, the plain age is
  // returned. An invoice of 930115 at 930301 is 45 days old, so net 30 gives 15 and net 60 gives
  // -15, not yet due.
  if (net > 0) return age - net;
  if (due <= 0) return age;
  // That day of the month after the invoice's; a day beyond the month's length runs on.
  int yy = lib::DateField(date, 1);
  int mm = lib::DateField(date, 3) + 1;
  if (mm > 12) {
    mm = 1;
    yy = (yy + 1) % 100;
  }
  int dd = due;
  // Due day 31 for an invoice of 930115 falls in February 1993: 31 - 28 leaves 3, so it is due on
  // 930303 and 12 days over at 930315. The guard and the length test end the loop even if no month
  // length is given.
  for (int guard = 0; guard < 24; ++guard) {
    const int length = lib::MonthLength(static_cast<int16_t>(yy), static_cast<int16_t>(mm));
    if (length <= 0 || dd <= length) break;
    dd -= length;
    if (++mm > 12) {
      mm = 1;
      yy = (yy + 1) % 100;
    }
  }
  auto two = [](int n) { return std::string(1, char('0' + n / 10)) + char('0' + n % 10); };
  return lib::DaysBetween(two(yy) + two(mm) + two(dd), end_date, 0);
}

bool SelectLedgerPosting(const LedgerRecord& p, const Selection& s) {
  if (s.date_limit != "Y" && s.ledger_only != "Y" && s.ledger_only != "O") return true;
  // The date limit comes first and applies together with question 13, so a ledger-only posting
  // outside the range is still refused.
  if (s.date_limit == "Y" && !InDateRange(p, s)) return false;
  if (s.ledger_only == "Y") return p.IsLedgerOnly();
  if (s.ledger_only == "O") {
    // The posting number is a fraction, so it is rounded to four decimals before the comparison
    // with 0.
    return !p.IsLedgerOnly() && lib::RoundToPlaces(p.PostingNumber(), 4) == 0;
  }
  return true;
}

std::string DocumentCode(int16_t type) {
  switch (type) {
    case posting::kPayment:
      return "CK";
    case posting::kDebitAdjustment:
      return "DN";
    case posting::kCreditAdjustment:
      return "CN";
    case posting::kChequeReversal:
      return "CV";
    case posting::kOverpayment:
      return "OP";
    case posting::kDeposit:
      return "DP";
    case posting::kNsfCheque:
      return "NS";
    default:
      return "";
  }
}

}  // namespace ldrp
