// Receipt posting: divisions, bank and conversion, then under whole-file locks the ledger
// records, the customer balance and the G/L batch of the receipt.
//
// Write order (a crash after any single write leaves every chain whole):
//   (1) everything the posting decides on is checked before the first write: the ledger's room
//       for every record of the receipt, the customer record and the G/L batch (CheckGlBatch);
//   (2) each ledger record is written, then the count that covers it, then (after the file is
//       re-opened) the link that makes it reachable (posting::InsertLedgerRecord);
//   (3) the customer balance after the ledger records it sums;
//   (4) the G/L batch after the ledger (posting::WriteGlBatch keeps its own order), the batch
//       number stamped into the ledger records after the first entry;
//   (5) (2) to (4) are one update (posting/posting_update.h): GLBUDGET, the entry file, ARCUSTS
//       and ARBKET attached in their lock order, the commit after the batch; a record or batch
//       that cannot be written after the first write rolls the whole receipt back. The work
//       files CRCPIV and CRCPGL are CRCP's own and go with its session (crcp.cpp).
#include <algorithm>
#include <cmath>

#include "lib/basic_number.h"
#include "lib/common.h"
#include "lib/counted_file.h"
#include "lib/sphelp.h"
#include "lib/spmessage.h"
#include "platform/console.h"
#include "posting/bank_choice.h"
#include "posting/crcp/crcp.h"
#include "posting/crcp/spcrcp03.h"
#include "posting/customer_fields.h"
#include "posting/gl_files.h"
#include "posting/ledger_file.h"
#include "posting/posting_update.h"
#include "posting/write_hook.h"

namespace crcp {
namespace {

using posting::GlWorkRecord;
using posting::LedgerRecord;
using posting::OpenItemLine;

using posting::R2;
// Turns a finished receipt into ledger records, a new customer balance and a G/L batch.
// PostReceipt asks for bank and divisions, has the operator confirm, and calls WriteReceipt, which
// locks the files, plans and checks the posting, and then writes it as one update. The receipt's
// new items join the gathered lines first, so that PlanLedgerRecords and BuildGlLines both work
// from one list. PostingChoice carries the chosen accounts and divisions in, and PostingOutcome
// brings back what was written or why it was refused.
bool Reversal(const std::string& t) { return t == "C" || t == "N"; }

using posting::PrintAt;
using posting::Trim;

std::string TermsOfCustomer(const Crcp& c) {
  const int t = c.customer.TermsNumber();
  // As in TermsTextOf, a number outside the table gives twelve blanks.
  if (t < 1 || t > c.terms_count) return std::string(12, ' ');
  return lib::PadRight(lib::Common().Receipt.TermsTable[static_cast<size_t>(t)].substr(0, 12), 12);
}

// The amount comes in negative, because a credit lowers the balance. It is entered as applied in
// full, leaving a new balance of 0, so PlanLedgerRecords finds all of it in CreditApplied. The
// type is kept as the new item type, from which AppendLedgerRecord picks the OP or DP numbering.
OpenItemLine NewCreditLine(const Crcp& c, double amount, int16_t type) {
  OpenItemLine l;
  l.SetInvoiceNumber("CREDIT");
  l.SetItemDate(lib::DottedDate(lib::Common().Receipt.Date));
  l.SetTermsText(TermsOfCustomer(c));
  l.SetFirstAmount(amount);
  l.SetOpenBalance(amount);
  l.SetCashApplied(amount);
  l.SetDiscountAvailable(amount);
  l.SetCreditApplied(amount);
  l.SetDiscountTaken(0);
  l.SetNewBalance(0);
  l.SetNewItemType(type);
  return l;
}

// The new items of the receipt, added to the end of CRCPIV (step 1 of SaveApplyLines).
std::vector<OpenItemLine> AddNewItems(Crcp& c) {
  const lib::CommonBlock& b = lib::Common();
  const std::string type = b.Receipt.TransactionType;
  std::vector<OpenItemLine> items = posting::ReadOpenItemLines(c.open_items, c.item_count);
  if (type == "D") {
    // A deposit is applied to no invoice, so its own credit line replaces the gathered lines. With
    // a zero amount the list stays empty.
    items.clear();
    if (R2(b.Receipt.CashAmount) != 0) {
      items.push_back(NewCreditLine(c, -b.Receipt.CashAmount, posting::kDeposit));
    }
  } else if (Reversal(type) && R2(c.leftover) != 0) {
    // What a reversal could not place on existing items becomes a new item of two lines under one
    // number: the head brings just number and type, the second line the amounts.
    OpenItemLine head;
    head.SetInvoiceNumber(c.new_item_number);
    head.SetNewItemType(posting::kInvoice);
    items.push_back(head);
    OpenItemLine l;
    l.SetInvoiceNumber(c.new_item_number);
    l.SetItemDate(lib::DottedDate(b.Receipt.Date));
    l.SetTermsText(TermsOfCustomer(c));
    l.SetFirstAmount(c.leftover);
    l.SetOpenBalance(c.leftover);
    l.SetCashApplied(c.leftover);
    l.SetDiscountAvailable(c.leftover);
    l.SetNewItemType(type == "N" ? posting::kNsfCheque : posting::kChequeReversal);
    items.push_back(l);
  } else if (type == "P" && R2(c.overpayment) != 0) {
    items.push_back(NewCreditLine(c, -c.overpayment, posting::kOverpayment));
  }
  // File and item_count change together, as the count tells later readers how many lines to take.
  posting::WriteOpenItemLines(c.open_items, items);
  c.item_count = static_cast<int>(items.size());
  return items;
}

// One ledger record to write: the line, its amount, its code and its given reference.
struct PlannedRecord {
  // An index into the list AddNewItems returned, so that list must keep its order until the
  // records are written.
  size_t line = 0;
  double amount = 0;
  int16_t code = 0;
  // When empty, the record gets the cheque number, or a fresh OP or DP number if it opens such a
  // credit.
  std::string reference;
};

// Plans without writing, so that WriteReceipt can compare the number of records with the ledger's
// room beforehand. Amounts that round to zero get no record.
std::vector<PlannedRecord> PlanLedgerRecords(Crcp& c, const std::vector<OpenItemLine>& items) {
  const lib::CommonBlock& b = lib::Common();
  const std::string type = b.Receipt.TransactionType;
  const double s = Reversal(type) ? -1 : 1;
  std::vector<PlannedRecord> plan;
  // A copy, because the loop below uses up the remaining amounts while c.credits_used has to stay
  // as it is.
  std::vector<CreditUsed> credits = c.credits_used;
  for (size_t i = 0; i < items.size(); ++i) {
    const OpenItemLine& l = items[i];
    if (!l.IsCredit()) {
      if (Reversal(type)) {
        // A reversal puts cash and discount back in one record. With 50 cash and 2 discount the
        // plan holds -52, which AppendLedgerRecord negates to 52 for an existing item, raising the
        // customer's debt again.
        const double a = R2(s * (l.CashApplied() + l.DiscountTaken()));
        if (a != 0) {
          plan.push_back({i, a, type == "N" ? posting::kNsfCheque : posting::kChequeReversal, ""});
        }
        continue;
      }
      // A payment keeps cash, discount and used credit in separate records, so one invoice line
      // can lead to several.
      double a = R2(s * l.CashApplied());
      if (a != 0) plan.push_back({i, a, posting::kPayment, ""});
      a = R2(s * l.DiscountTaken());
      if (a != 0) plan.push_back({i, a, posting::kCreditAdjustment, ""});
      double credit = R2(s * l.CreditApplied());
      // Spreads the credit applied to this invoice over the credits used, in their order. With 100
      // applied and credits of 60 and 70 remaining, it plans 60 under the first reference and 40
      // under the second, which keeps 30 for later invoices.
      for (CreditUsed& used : credits) {
        if (R2(credit) == 0) break;
        if (used.remaining <= 0) continue;
        const double take = R2(std::min(credit, used.remaining));
        plan.push_back({i, take, posting::kCreditAdjustment, used.reference});
        // Rounding after each subtraction stops a binary remainder from planning one more record
        // of next to nothing.
        used.remaining = R2(used.remaining - take);
        credit = R2(credit - take);
      }
    } else {
      // The credit's own side of the posting, one record under the credit's reference. A deposit
      // of 200 arrives here as -200 and is planned with that sign.
      const double a = Reversal(type) ? l.CashApplied() : R2(s * l.CreditApplied());
      if (R2(a) != 0) plan.push_back({i, a, posting::kCreditAdjustment, l.CreditReference()});
    }
  }
  return plan;
}

// AppendLedgerRecord with LinkLedgerRecord; false when the ledger refused it.
bool AppendLedgerRecord(Crcp& c, const OpenItemLine& l, const PlannedRecord& p,
                        const PostingChoice& choice, PostingOutcome& out) {
  const lib::CommonBlock& b = lib::Common();
  const std::string type = b.Receipt.TransactionType;
  const int bill_to = b.Receipt.CustomerRecord;
  PrintAt(24, 40, l.InvoiceNumber());
  const int16_t k = l.NewItemType();
  double a = p.amount;
  if (Reversal(type) && k == 1) a = -a;
  const bool credit_line = l.IsCredit();
  // All credits share the invoice number CREDIT, so one already in the ledger is searched by its
  // reference. A new overpayment or deposit has no reference yet; its search supplies the highest
  // one in use instead.
  const bool existing_credit = credit_line && k != posting::kOverpayment && k != posting::kDeposit;
  LedgerSearch search = existing_credit
                            ? FindInvoiceInLedger(c, "CREDIT", l.CreditReference(), false)
                            : FindInvoiceInLedger(c, l.InvoiceNumber(), "", false);
  // A record for an existing credit goes directly behind the credit's own record; all others go in
  // at the insertion point of the search.
  int after =
      existing_credit && search.credit_found ? search.credit_record : search.insertion_point;
  // A found record serves as the template, so customer, terms and currency carry over from the
  // item. When nothing was found the record starts as blanks.
  LedgerRecord r(search.found && search.found_record > 0
                     ? c.ledger.Read(search.found_record)
                     : lib::RecordView(std::string(posting::kLedgerRecordLength, ' ')));
  // A new item, or one the ledger does not hold, takes these fields from the receipt and the
  // customer.
  if (!search.found || k > 0) {
    r.SetCustomerCode(b.Receipt.CustomerCode);
    r.SetBillToCode(b.Receipt.CustomerCode);
    r.SetTermsNumber(c.customer.TermsNumber());
    r.SetCurrency(search.currency.empty() ? b.Receipt.Currency : search.currency);
  }
  r.SetDivision(choice.receivable_division);
  r.SetDate(b.Receipt.Date);
  // The planned code decides only for a payment on an invoice line. A payment's credit line
  // becomes a debit adjustment, and the other receipt types use their own code throughout. New
  // items can still change this below.
  int16_t t = p.code;
  if (type == "P") t = credit_line ? posting::kDebitAdjustment : p.code;
  if (type == "C") t = posting::kChequeReversal;
  if (type == "D") t = posting::kDeposit;
  if (type == "N") t = posting::kNsfCheque;
  std::string reference = b.Receipt.ChequeNumber;
  // These records name the credit concerned instead of the cheque, which ties the invoice's record
  // to the credit's.
  if (((type == "P" && (t == 3 || t == 4)) || (Reversal(type) && credit_line)) &&
      !p.reference.empty()) {
    reference = p.reference;
  }
  // A new item's own type takes precedence. Overpayments and deposits are numbered on from the
  // highest credit reference the search met, in place of the cheque number.
  if (k > 0) {
    t = k;
    if (type == "P" && k != posting::kOverpayment) t = credit_line ? 3 : p.code;
    if (k == posting::kOverpayment)
      reference = NextNumberAfter("OP", search.highest_credit_reference);
    if (k == posting::kDeposit) reference = NextNumberAfter("DP", search.highest_credit_reference);
  }
  r.SetTransactionType(t);
  r.SetInvoiceNumber(credit_line
                         ? std::string("CREDIT")
                         : lib::PadLeft(posting::RightJustifiedNumber(l.InvoiceNumber()), 6));
  // Emptied on purpose, since the template may have brought the item's own value along; the
  // original amount and the next link below are reset for the same reason.
  r.SetPurchaseOrder("");
  r.SetReference(lib::PadLeft(posting::RightJustifiedNumber(reference), 6));
  // On invoices a planned amount is positive when it lowers the debt, so it is stored negated: a
  // payment of 50 goes in as -50. Credit lines are planned with the ledger's sign already: a
  // deposit planned as -200 is stored as -200.
  r.SetAmount(credit_line ? a : -a);
  r.SetPostingNumber(0);
  // CRCS marks a ledger-only receipt. WriteReceipt changes CRCF to CRCN when a normal receipt
  // turns out to need no batch.
  r.SetSourceTag(c.ledger_only ? "CRCS" : "CRCF");
  r.SetComment(R2(l.DiscountTaken()) != 0
                   ? "Gave discount $ " + lib::DoubleToText(l.DiscountTaken(), 20)
                   : "");
  const std::string rep = search.salesrep;
  // The salesrep found with the item wins; the customer's own fills in when that is blank.
  r.SetSalesrepCode(Trim(rep).empty() ? c.customer.SalesrepCode() : rep);
  r.SetOriginalAmount(0);
  r.SetNextRecord(0);

  posting::LedgerPosition position;
  position.bill_to_record = bill_to;
  // Head and count are read anew for each record, because the record inserted just before may have
  // changed both.
  position.head = posting::customer::LedgerHead(c.customers.Read(bill_to));
  position.count = lib::ReadRecordCount(c.ledger).count;
  position.previous = after;
  // With after at 0 the record becomes the first of the chain and points to the old head;
  // otherwise it goes between after and that record's successor.
  position.next = after > 0 ? LedgerRecord(c.ledger.Read(after)).NextRecord() : position.head;
  const auto inserted = posting::InsertLedgerRecord(c.customers, c.ledger, position, r);
  if (!inserted.ok()) return false;
  // Noted after a successful insertion alone, since the balance and the batch are later built on
  // these record numbers.
  out.ledger_records.push_back(*inserted);
  out.ledger_written = true;
  posting::ReopenLocked(c.ledger);
  return true;
}

// A work record of the table of G/L lines.
GlWorkRecord Line(const std::string& account, const std::string& description,
                  const std::string& division, const std::string& centre, double amount,
                  bool debit) {
  GlWorkRecord w;
  w.SetAccount(account);
  w.SetDescription(description);
  w.SetDivisionAndCentre(division, centre);
  // The amount may be negative and D or C follows the flag alone; ToBatchLine joins the two into
  // one sign.
  w.SetAmount(amount);
  w.SetDebitCredit(debit ? "D" : "C");
  return w;
}

std::string Yymmdd(const std::string& dotted) {
  if (dotted.size() < 8) return "000000";
  // Picks the digit pairs around the dots: 98.03.15 gives 980315. The length test above keeps
  // substr within the text and answers six zeros for a shorter date.
  return dotted.substr(0, 2) + dotted.substr(3, 2) + dotted.substr(6, 2);
}

// The customer-side accounts (receivable, deposit) and the exchange account are in the
// customer's funds and stay as they are; the deposit account is kept with them so that a
// converted deposit balances against its exchange line.
posting::GlBatchLine ToBatchLine(const GlWorkRecord& w, double bank_rate, double home_rate,
                                 const std::string& deposit_account) {
  const lib::CommonBlock& b = lib::Common();
  posting::GlBatchLine line;
  line.account = w.Account();
  line.division = w.Division();
  line.profit_centre = w.ProfitCentre();
  // The batch has one signed amount: a debit of 40 becomes 40 and a credit of 40 becomes -40. The
  // credit detail is signed the opposite way.
  double amount = w.IsDebit() ? w.Amount() : -w.Amount();
  double discount = w.Discount();
  double credit = w.IsDebit() ? -w.Credit() : w.Credit();
  // The discount account converts at the home rate and the bank side at the bank rate, though a
  // discount noted on a bank line still uses the home rate. At a bank rate of 1.5, 100 on the bank
  // becomes 150 while the receivable stays 100.
  if (w.Account() == b.Receipt.DiscountAccount) {
    amount = R2(amount * home_rate);
    discount = R2(discount * home_rate);
    credit = R2(credit * home_rate);
  } else if (w.Account() != b.Receipt.ReceivableAccount &&
             w.Account() != b.Receipt.ExchangeAccount && w.Account() != deposit_account) {
    amount = R2(amount * bank_rate);
    credit = R2(credit * bank_rate);
    discount = R2(discount * home_rate);
  }
  line.amount = amount;
  line.discount = discount;
  line.credit = credit;
  line.description = w.Description();
  const std::string number = w.InvoiceNumber();
  line.invoice_number = Trim(number).empty() ? "" : number;
  line.aux_text = w.InvoiceDate();
  line.aux_amount = w.OpenBalance();
  return line;
}

}  // namespace

// Puts the receipt's totals first, then one bank line for each item that received something, so
// the bank amount can be traced to single invoices. It may also set both exchange rates to 1, so
// ToBatchLine has to run after it.
std::vector<GlWorkRecord> BuildGlLines(Crcp& c, const PostingChoice& ch,
                                       const std::vector<OpenItemLine>& items) {
  lib::CommonBlock& b = lib::Common();
  const std::string type = b.Receipt.TransactionType;
  // True for payments and deposits. Lines shared by all types take their side from it, so a
  // reversal swaps debit and credit.
  const bool pd = !Reversal(type);
  const double R = b.Receipt.CashAmount, D = c.discount_total, L = c.leftover, O = c.overpayment;
  const double F = c.finance_charge, DA = c.deposit_applied, CR = c.credit_reversed;
  const double T = R2(R + D + L + O);
  const std::string name = lib::PadRight(b.Receipt.CustomerName, 30);
  const std::string code = lib::PadRight(b.Receipt.CustomerCode, 6);
  const std::string& receivable = b.Receipt.ReceivableAccount;
  const std::string &ad = ch.receivable_division, &ac = ch.receivable_centre;
  const std::string &bd = ch.bank_division, &bc = ch.bank_centre;
  const std::string& bank = ch.bank_account;
  std::vector<GlWorkRecord> out;
  if (type == "D" && T != 0) out.push_back(Line(c.deposit_account, name, ad, ac, R + D + L, false));
  // A reversal debits the receivable in two parts: the reversed credits on a line of their own,
  // then the rest.
  if (!pd && T != 0 && R2(CR) != 0) out.push_back(Line(receivable, name, ad, ac, CR, true));
  if (!pd && T != 0 && R2(R - CR) != 0) {
    out.push_back(Line(receivable, name, ad, ac, R + D - CR - F, true));
  }
  if (type == "P" && T != 0) out.push_back(Line(receivable, name, ad, ac, R + D + L - F, false));
  // Moves an applied deposit to the receivable; six blanks mean there is no deposit account. The
  // first line is a credit of -DA and so works as a debit: with 30 applied, ToBatchLine yields 30
  // on the deposit account and -30 on the receivable.
  if (type == "P" && c.deposit_account != "      " && R2(DA) != 0) {
    out.push_back(Line(c.deposit_account, name, ad, ac, -DA, false));
    out.push_back(Line(receivable, code + " apply deposit", ad, ac, DA, false));
  }
  if (R2(F) != 0) {
    // The charge and its bank line take opposite sides, so the pair cancels out.
    out.push_back(Line(b.Receipt.FinanceChargeAccount, name, ad, ac, F, !pd));
    out.push_back(Line(bank, code + " finance charge", bd, bc, F, pd));
  }
  // The overpaid part belongs to no invoice, and its CREDIT line is passed over in the loop below,
  // so the bank gets it here.
  if (R2(O) != 0) out.push_back(Line(bank, code + " overpayment", bd, bc, O, pd));
  // Offsets the deposit account's line above: with R = 200 and the other totals at 0, the deposit
  // account is credited with 200 and the bank debited with 200.
  if (type == "D" && R2(R) != 0) out.push_back(Line(bank, code + " deposit", bd, bc, R, true));
  // A receipt in the home currency needs no conversion, whatever rate was set before.
  if (!c.search_currency.empty() && b.CountryCode.substr(0, 1) == c.search_currency) {
    b.Receipt.ExchangeRate = 1.0f;
    c.home_rate = 1.0;
  }
  const double bank_rate = b.Receipt.ExchangeRate;
  if (Trim(b.Receipt.ExchangeAccount) != "" && (bank_rate != 1.0 || c.home_rate != 1.0)) {
    // Takes up what conversion adds to the bank and discount lines. A payment of 100 at a bank
    // rate of 1.5 without discount gives -100 on the receivable, 150 on the bank and -50 here,
    // which sums to 0.
    out.push_back(Line(b.Receipt.ExchangeAccount, code + " exchange", bd, bc,
                       R2((bank_rate - 1) * R + (c.home_rate - 1) * D), !pd));
  }
  std::vector<GlWorkRecord> discounts;
  for (const OpenItemLine& l : items) {
    if (l.IsCredit() && pd) continue;
    // Items the receipt did not touch get no line.
    if (R2(l.CashApplied() + l.DiscountTaken() + l.CreditApplied()) == 0) continue;
    std::string description = code + " inv #" + l.InvoiceNumber();
    if (l.IsCredit()) description += " " + l.TermsText().substr(0, 10);
    GlWorkRecord w = Line(bank, description, bd, bc, l.CashApplied(), pd);
    w.SetItemTail(l.DiscountTaken(), l.CreditApplied(), Yymmdd(l.ItemDate()), l.OpenBalance());
    out.push_back(w);
    // The discount is posted in the receivable's division and centre, not the bank's.
    if (R2(l.DiscountTaken()) != 0) {
      out.push_back(Line(b.Receipt.DiscountAccount, code + " inv #" + l.InvoiceNumber(), ad, ac,
                         l.DiscountTaken(), pd));
    }
  }
  return out;
}

// False means that nothing may be posted: the receivable account was not found or a division
// dialog was given up. The answers go into choice, and a conversion also changes the exchange
// rates kept in the common block and in c.
bool ChooseBankAndDivisions(Crcp& c, PostingChoice& choice) {
  lib::CommonBlock& b = lib::Common();
  lib::ClearLine(24);
  const int receivable = posting::LookUpAccount(c.account_index, c.account_index_count, c.accounts,
                                                b.Receipt.ReceivableAccount);
  if (receivable == 0) {
    PrintAt(24, 15, "Post to A/R in division   , profit center   .");
    lib::ClearLine(24);
    return false;
  }
  const posting::AccountRecord ar(c.accounts.Read(receivable));
  DivisionDialog d;
  d.prompt = "Post to A/R in division   , profit center   .";
  d.default_division = b.CurrentDivision;
  d.account = &ar;
  if (!CashReceiptDialog(d)) {
    lib::ClearLine(24);
    return false;
  }
  choice.receivable_division = d.division;
  choice.receivable_centre = d.centre;

  // The first bank is taken unless there are several to pick from. A ledger-only receipt writes no
  // batch, so the bank question is spared.
  int bank = 1;
  if (b.Receipt.BankCount > 1 && !c.ledger_only)
    bank = posting::PickBank(b.Receipt, b.Receipt.BankCount);
  choice.bank_account = b.Receipt.BankList[static_cast<size_t>(bank)].substr(0, 6);
  const int bank_record = posting::LookUpAccount(c.account_index, c.account_index_count, c.accounts,
                                                 choice.bank_account);
  lib::ClearLine(24);
  // Without an account record there is nothing to base the bank dialog on, so conversion and bank
  // division are skipped and the posting goes on.
  if (bank_record == 0) return true;
  const posting::AccountRecord bank_account(c.accounts.Read(bank_record));

  // The cash amount must not be zero because the rate is found by dividing by it.
  if (b.Receipt.ExchangeRate != 1.0f && Trim(b.Receipt.Currency) != Trim(b.CountryCode) &&
      b.Receipt.BankCount > 1 && R2(b.Receipt.CashAmount) != 0) {
    const bool canadian = b.CountryCode == "C";
    if (posting::AskConvertedDeposit(Trim(bank_account.Description()), canadian)) {
      const FieldAnswer a = AskField(24, canadian ? 58 : 56, 10, false, true,
                                     lib::DoubleToText(c.converted_amount, 12), false);
      c.converted_amount = R2(lib::ReadNumber(a.value));
      // The rate comes from the amount the bank credited: 150 for a receipt of 100 gives 1.5, used
      // for both the bank and the home rate.
      const double rate = R2(c.converted_amount / b.Receipt.CashAmount);
      b.Receipt.ExchangeRate = static_cast<float>(rate);
      c.home_rate = rate;
    } else {
      b.Receipt.ExchangeRate = 1.0f;
    }
    lib::ClearLine(24);
  }

  DivisionDialog bd;
  bd.prompt_column = 14;
  bd.prompt = "Post to Bank in division   , profit center   .";
  bd.division_column = 39;
  bd.centre_column = 57;
  bd.default_division = b.CurrentDivision;
  bd.account = &bank_account;
  const bool taken = CashReceiptDialog(bd);
  lib::ClearLine(24);
  if (!taken) return false;
  choice.bank_division = bd.division;
  choice.bank_centre = bd.centre;
  return true;
}

// Locks, plans, checks and writes in that order. A refusal clears fit, which skips the writing but
// still reaches the closing steps at the end.
PostingOutcome WriteReceipt(Crcp& c, const PostingChoice& choice) {
  lib::CommonBlock& b = lib::Common();
  PostingOutcome out;
  b.LockWaitSeconds = 30;
  lib::DataFile entries;
  c.account_periods.Lock();
  posting::OpenGlEntryFile(entries, b.Receipt.Period);
  entries.Lock();
  c.customers.Lock();
  c.ledger.Lock();

  // See (1).
  const int bill_to = b.Receipt.CustomerRecord;
  // Data records start at 2, so with 10 counted customers the valid numbers are 2 to 11.
  bool fit = bill_to >= 2 && bill_to <= lib::CountedRecords(c.customers) + 1;
  if (const auto damage = posting::CheckBeforePosting(c.customers, c.ledger, {bill_to})) {
    fit = false;
    out.refusal = lib::DamageNoticeLines(*damage).front();
  }
  std::vector<OpenItemLine> items;
  std::vector<PlannedRecord> plan;
  if (fit) {
    // The new items have to be in the list before planning, as each planned record refers to its
    // line by index.
    items = AddNewItems(c);
    plan = PlanLedgerRecords(c, items);
    // The whole plan must fit, not just the next record, or the receipt would stop halfway.
    fit = lib::ReadRecordCount(c.ledger).count + static_cast<int>(plan.size()) <=
          lib::kMaxDataRecords;
  }
  // The G/L batch is built and checked before the first write too: a batch the writer would
  // refuse must not leave the ledger posted without it.
  std::vector<GlWorkRecord> lines;
  bool with_batch = false;
  posting::GlBatch batch;
  posting::GlFiles files{c.account_index, c.account_index_count, c.accounts, c.account_periods,
                         entries};
  if (fit && !c.ledger_only) {
    lines = BuildGlLines(c, choice, items);
    const double T = R2(b.Receipt.CashAmount + c.discount_total + c.leftover + c.overpayment);
    // Applying a deposit needs a batch even when the total is 0, because money moves between two
    // accounts. If both are the same account there is nothing to move.
    with_batch = (T != 0 && !lines.empty()) ||
                 (R2(c.deposit_applied) != 0 && c.deposit_account != b.Receipt.ReceivableAccount);
    if (with_batch) {
      batch.period = b.Receipt.Period;
      batch.journal = posting::GlJournal::kCash;
      batch.date = b.Receipt.Date;
      batch.currency = c.search_currency.empty() ? b.Receipt.Currency : c.search_currency;
      const lib::RecordView customer = c.customers.Read(bill_to);
      batch.reference =
          posting::customer::CustomerCode(customer) + posting::customer::BillToCode(customer);
      const std::string& t = b.Receipt.TransactionType;
      batch.transaction_type = t == "P" ? 2 : t == "C" ? 5 : t == "D" ? 7 : 8;
      batch.cheque_number = b.Receipt.ChequeNumber;
      batch.fallback_slot = true;
      for (const GlWorkRecord& w : lines) {
        batch.lines.push_back(
            ToBatchLine(w, b.Receipt.ExchangeRate, c.home_rate, c.deposit_account));
      }
      batch.ledger = &c.ledger;
      if (auto checked = posting::CheckGlBatch(files, batch); !checked.ok()) {
        fit = false;
        out.refusal = "The G/L batch cannot be written (" + checked.error().detail + ").";
      }
    }
  }
  if (fit) {
    // See (5).
    posting::PostingUpdate update;
    // Attached and kept ahead of the first AppendLedgerRecord, so that a rollback can cover every
    // record the receipt changes.
    for (lib::DataFile* file : {&c.account_periods, &entries, &c.customers, &c.ledger}) {
      update.Attach(*file);
    }
    update.Keep(c.customers, bill_to);
    update.Keep(c.ledger, 1);
    if (with_batch) update.KeepGlBatch(files, batch);
    PrintAt(24, 24, "Saving invoice [      ]");
    double sum = 0;
    bool whole = true;
    for (const PlannedRecord& p : plan) {  // see (2)
      const size_t before = out.ledger_records.size();
      if (!AppendLedgerRecord(c, items[p.line], p, choice, out)) {
        whole = false;
        break;
      }
      if (out.ledger_records.size() > before) {
        // The amount is read back from the stored record, so the balance gets the ledger's sign: a
        // payment of 50 adds -50.
        sum = R2(sum + LedgerRecord(c.ledger.Read(out.ledger_records.back())).Amount());
      }
    }
    // See (3).
    if (out.ledger_written) posting::AddToCustomerBalance(c.customers, bill_to, sum);

    if (!c.ledger_only) {
      posting::WriteGlWorkRecords(c.gl_work, lines);
      if (with_batch) {  // see (4)
        // The record numbers exist only now, after the ledger was written; the batch checked
        // earlier went without them.
        batch.ledger_records = out.ledger_records;
        PrintAt(24, 26, "Saving G/L [      ]");
        const auto written = posting::WriteGlBatch(files, batch);
        if (written.ok()) {
          out.entry_written = written->written;
          out.batch_sum = written->sum;
        } else {
          whole = false;
          out.refusal = "The G/L batch cannot be written (" + written.error().detail + ").";
        }
      } else {
        // No batch will refer to these records, so their tag changes from CRCF to CRCN.
        for (int r : out.ledger_records) {
          LedgerRecord e(c.ledger.Read(r));
          e.SetSourceTag("CRCN");  // the batch number stays the 0 it was written with
          posting::WriteUpdateRecord(c.ledger, r, e.Record());
        }
      }
    }
    if (whole) {
      update.Commit();
    } else {  // nothing of the receipt stays
      update.Rollback();
      // The reason is saved across the reset. The fresh outcome tells PostReceipt that neither
      // ledger nor G/L holds anything of the receipt.
      const std::string why = out.refusal;
      out = PostingOutcome{};
      out.refusal = why.empty() ? "The receipt cannot be posted: nothing was written." : why;
    }
  }

  // Reached on every path, posted or refused, so the entry file is always closed and the lock wait
  // always returns to 0.
  c.ledger.ReopenAfterWrite();
  c.customers.ReopenAfterWrite();
  entries.Unlock();
  entries.Close();
  c.account_periods.ReopenAfterWrite();
  b.LockWaitSeconds = 0;
  lib::ClearLine(24);
  return out;
}

// Asks all its questions before WriteReceipt takes the posting locks, so those files are not held
// while the operator decides. Giving up a question, or any answer but Y, ends without posting.
void PostReceipt(Crcp& c) {
  lib::CommonBlock& b = lib::Common();
  PostingChoice choice;
  const bool chosen = ChooseBankAndDivisions(c, choice);
  if (!chosen) return;
  PrintAt(24, 27, "Post this entry (y/n)?");
  const std::string answer = AskYesNoAnswer(24, 50);
  lib::ClearLine(24);
  if (answer != "Y") return;
  const PostingOutcome out = WriteReceipt(c, choice);
  if (!out.refusal.empty()) lib::PressSpaceMessage(out.refusal, 24, b.ColourMessage);
  if (out.ledger_written && !c.cash_customer) {
    // Row 6 shows the balance as the posting left it, not the one read before it.
    LoadOpenItems(c, false);
    ShowBalance(c);
  }
  // A ledger-only receipt has no G/L side to report on, and without cash these notices are left
  // out.
  if (!c.ledger_only && R2(b.Receipt.CashAmount) != 0) {
    if (!out.entry_written) lib::PressSpaceMessage("Transaction didn't post to G/L.", 24, 0);
    if (!out.ledger_written) {
      lib::PressSpaceMessage("Transaction didn't post to Receivables.", 24, 0);
    }
    // The sum of the written batch should be 0; any difference is shown to the operator, but the
    // posting stands.
    if (R2(out.batch_sum) != 0) {
      lib::PressSpaceMessage(
          "G/L posting out of balance by " + lib::DoubleToText(out.batch_sum, 20) + ".", 24, 0);
    }
    b.Receipt.CustomerCode = std::string(6, ' ');
    b.Receipt.CustomerName.clear();
  }
}

}  // namespace crcp
