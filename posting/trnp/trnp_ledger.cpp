// TRNP's balances, the ledger display, the document-number draw and the ledger-only posting.
//
// Write-ordering rules of the ledger-only posting (ARCUSTS then ARBKET locked throughout):
//  (1) The document number is drawn (ARINVNUM, locked after the two) before the position test: a
//      refused posting still uses the number up.
//  (2) The position test reads the head, the count and the chain again inside the locks; a
//      refusal unlocks before its message, so no lock is held while the user reads it.
//  (3) The record, its count and its link are written by InsertLedgerRecord in its own order;
//      the customer's balance is written after the record it sums.
//  (4) The ledger record and the balance are one update (posting/posting_update.h): ARCUSTS and
//      ARBKET attached in their lock order, the commit after the balance.
#include <algorithm>

#include "customers/customer_file.h"
#include "lib/common.h"
#include "lib/print_mask.h"
#include "lib/spheap.h"
#include "lib/sphelp.h"
#include "lib/spinput.h"
#include "lib/spmessage.h"
#include "lib/sppick.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "posting/customer_fields.h"
#include "posting/document_number.h"
#include "posting/ledger_file.h"
#include "posting/posting_update.h"
#include "posting/trnp/trnp_internal.h"

namespace posting::trnp {

using lib::Common;

namespace {

// The bill-to's chain head as it stands now (another station may have posted).
int CurrentHead(lib::DataFile& customers, int bill_to_record, int fallback) {
  // Customer records start at 2. For a number outside the file the head already held is returned,
  // so the read below only gets a valid record number.
  if (bill_to_record < 2 || bill_to_record > customers.RecordCount()) return fallback;
  return customer::LedgerHead(customers.Read(bill_to_record));
}

void ShowChainError(const platform::DosError& error) {
  Trnp::Message("The ledger of this customer is damaged (" + error.detail + ").");
}

}  // namespace

// Sums the chain afresh from its current head. A bill-to counts all its live entries, its
// ship-tos' included; a ship-to counts only its own. With invoice 500 of 200.00 posted for S1 on
// C1's chain, both C1 and S1 show 200.00.
void Trnp::CustomerBalance() {
  head = CurrentHead(customers, bill_to_record, head);
  double sum = 0;
  auto walked = WalkLedgerChain(ledger, head, [&](int, const LedgerRecord& entry) {
    // In these walks, returning true goes on to the next entry. A retired entry stays linked in
    // the chain but adds nothing.
    if (entry.IsRetired()) return true;
    if (IsBillTo() || entry.CustomerCode() == customer_code) {
      // Rounding after each addition keeps binary fractions from building up over a long chain, so
      // the sum stays in whole cents.
      sum = lib::RoundToPlaces(sum + entry.Amount(), 2);
    }
    return true;
  });
  customer_balance = sum;
  ClearFrom(kBalanceRow, 2, 27);
  Put(kBalanceRow, 2, BalanceText("Cust Bal $$######.##", sum));
  // The sum is stored and shown before the error, so after a failed walk it covers just the
  // entries the walk handed over.
  if (!walked.ok()) ShowChainError(walked.error());
}

// Leaves in invoice_balance the figure that PostLedgerOnly tests amounts against. Credit items
// share the invoice number "CREDIT", so their reference tells them apart. Invoice numbers are
// compared as stored, right-justified to six characters ("   500"), and the customer code plays no
// part.
void Trnp::InvoiceBalance() {
  head = CurrentHead(customers, bill_to_record, head);
  double sum = 0;
  const bool credit_item = IsCreditItem();
  auto walked = WalkLedgerChain(ledger, head, [&](int, const LedgerRecord& entry) {
    if (entry.IsRetired()) return true;
    const bool match = credit_item
                           ? entry.InvoiceNumber() == "CREDIT" && entry.Reference() == credit
                           : entry.InvoiceNumber() == invoice;
    if (match) sum = lib::RoundToPlaces(sum + entry.Amount(), 2);
    return true;
  });
  invoice_balance = sum;
  ClearFrom(kBalanceRow, 30, 24);
  Put(kBalanceRow, 30, BalanceText("Inv Bal $$#####.##", sum));
  if (!walked.ok()) ShowChainError(walked.error());
}

void Trnp::ClearLedgerArea() {
  // Another grid on the screen is left alone. ShowLedger therefore sets grid before it calls this.
  if (grid != GridShown::kLedger) return;
  for (int row = kFirstDetailRow; row <= kLastDetailRow; ++row) {
    Put(row, 1, empty_row, Common().ColourFrame);
  }
}

namespace {

// The page check of the display: false when the user stopped it.
bool PageCheck(Trnp& t, int& line, int& page) {
  // The caller has already advanced line to the row it wants, so the prompt comes only when that
  // row lies below the last detail row.
  if (line <= kLastDetailRow) return true;
  for (;;) {
    Trnp::Put(kPromptRow, 17, "Press <space> for next page, or <f10> to exit.");
    FieldInput in = ReadSwitchField(kPromptRow, 65, 1, false, false, 1, "");
    if (IsLeaveKey(in.exit_key)) {
      Trnp::Clear(kPromptRow);
      return false;
    }
    // Only a space or an empty entry without an exit key turns the page; after other input the
    // prompt is drawn again.
    if (in.exit_key.empty() && (in.value.empty() || in.value == " ")) break;
  }
  Trnp::Clear(kPromptRow);
  // The caller prints on this row without advancing again, so the first row of the new page is not
  // skipped.
  line = kFirstDetailRow;
  ++page;
  for (int row = kFirstDetailRow; row <= kLastDetailRow; ++row) {
    Trnp::Put(row, 1, t.empty_row, Common().ColourFrame);
  }
  Trnp::PutHighlight(kBalanceRow, 75, lib::FormatMask("###", page));
  return true;
}

// The sign chooses the column and the amount prints without it: 40.00 stands at column 54 as a
// debit, -40.00 at column 67 as a credit. Zero goes to the debit column.
void AmountAt(int row, double amount, int colour) {
  const std::string text = lib::FormatMask("#,###,###.##", amount < 0 ? -amount : amount);
  Trnp::Put(row, amount >= 0 ? 54 : 67, text, colour);
}

}  // namespace

// Prints the chain as groups, one for each invoice number or each credit item's reference, with a
// subtotal after each. It compares an entry only with the one printed before it, so entries of one
// invoice must stand together in the chain; otherwise the invoice gets several subtotals.
void Trnp::ShowLedger() {
  if (grid != GridShown::kLedger) {
    // Titles and widths pair up in order. The columns used below follow from the widths plus one
    // separator: 2, then 2+8+1=11, 11+14+1=26, 29, 32, 39, 47, 54 and 67.
    DrawGrid({"Date", "Trans. Type", "Dv", "Tm", "Inv#", " PO ", "CN/CK#", " Debit ", "Credit"},
             {8, 14, 2, 2, 6, 7, 6, 12, 12});
    grid = GridShown::kLedger;
  }
  Put(kBalanceRow, 70, "Page ");
  PutHighlight(kBalanceRow, 75, lib::FormatMask("###", 1));
  Clear(kQuestionRow);
  Clear(kPromptRow);
  ClearLedgerArea();
  const lib::CommonBlock& c = Common();
  // Rows are taken by advancing line first, so the first entry prints on row 11.
  int line = 10, page = 1;
  double subtotal = 0;
  bool first = true, stopped = false;
  std::string previous, last_printed;
  head = CurrentHead(customers, bill_to_record, head);
  // A subtotal takes a row of its own and may turn the page. It returns false when the user leaves
  // at that prompt, and the callers must then stop printing.
  auto subtotal_line = [&]() {
    ++line;
    if (!PageCheck(*this, line, page)) return false;
    Put(line, 1, empty_row, c.ColourHighlight1, c.ColourHighlight2);
    AmountAt(line, subtotal, c.ColourHighlight1);
    subtotal = 0;
    return true;
  };
  auto walked = WalkLedgerChain(ledger, head, [&](int, const LedgerRecord& e) {
    if (e.IsRetired()) return true;
    if (!IsBillTo() && e.CustomerCode() != customer_code) return true;
    const bool credit_item = e.InvoiceNumber() == "CREDIT";
    // The group closes before the new amount is added, so 200.00 and -40.00 on invoice 500 give
    // 160.00 and the next invoice starts from zero. The first flag prevents a subtotal ahead of
    // the first printed entry.
    if (!first && ((!credit_item && e.InvoiceNumber() != previous) ||
                   (credit_item && e.Reference() != previous))) {
      if (!subtotal_line()) {
        stopped = true;
        return false;
      }
    }
    subtotal = lib::RoundToPlaces(subtotal + e.Amount(), 2);
    ++line;
    if (!PageCheck(*this, line, page)) {
      stopped = true;
      return false;
    }
    Put(line, 1, empty_row, c.ColourFrame);
    Put(line, 2, lib::DottedDate(e.Date()));
    Put(line, 11, TransactionTypeName(e.TransactionType(), c.CountryCode));
    Put(line, 26, e.Division());
    // Terms, invoice number and purchase order print only when the invoice number changes, and a
    // page turn does not repeat them. Successive credit items all carry "CREDIT", so only the
    // first shows it, though each reference has its own subtotal.
    if (e.InvoiceNumber() != last_printed) {
      Put(line, 29, lib::FormatMask("##", e.TermsNumber()));
      Put(line, 32, e.InvoiceNumber());
      Put(line, 39, e.PurchaseOrder());
      last_printed = e.InvoiceNumber();
    }
    Put(line, 47, e.Reference());
    AmountAt(line, e.Amount(), c.ColourText);
    first = false;
    previous = credit_item ? e.Reference() : e.InvoiceNumber();
    return true;
  });
  // The last group has no following entry to close it, so its subtotal is printed here. If no
  // entry qualified, that line shows zero. A damaged chain or a stopped display gets no closing
  // subtotal.
  if (!walked.ok()) {
    ShowChainError(walked.error());
  } else if (!stopped && subtotal_line()) {
    lib::PressSpaceMessage("End of display.", kPromptRow, 0);
  }
  Clear(kQuestionRow);
  Put(kQuestionRow, 1, lib::CentredText("Press <pg dn> to display transactions."));
}

std::string Trnp::PickLedgerProfitCentre() {
  const lib::CommonBlock& c = Common();
  std::vector<std::string> centres;
  for (int i = 1; i <= 34; ++i) {
    const std::string& entry = c.DivisionList[static_cast<size_t>(i)];
    // The length test comes first because the centre is the two characters at offset 39; a shorter
    // entry could not supply both.
    if (entry.size() >= 41 && entry.substr(0, 2) == lib::PadRight(c.CurrentDivision, 2)) {
      centres.push_back(entry.substr(39, 2));
    }
  }
  if (centres.empty()) return "  ";  // the division offers none: the blank centre
  lib::HeapSortStrings(1, 2, static_cast<int16_t>(centres.size()), centres);
  if (centres.size() == 1) return lib::PadRight(centres[0], 2);
  Put(kPromptRow, 32, "Profit center?");
  std::string code;
  for (;;) {
    int16_t count = static_cast<int16_t>(centres.size());
    int16_t description_row = 0, description_column = 0, field_row = kPromptRow, field_column = 47,
            padded = 2, key_width = 2;
    bool upper = true, digits = false, blank = false, found = false;
    float position = 0;
    std::string exit_key;
    lib::SwitchPickListItem(centres, count, description_row, description_column, field_row,
                            field_column, padded, key_width, upper, digits, blank, found, position,
                            exit_key, code);
    if (IsLeaveKey(exit_key)) {
      // The caller recognises leaving by done, not by the returned text. A division without
      // centres returns two blanks and the posting goes on.
      done = true;
      Clear(kPromptRow);
      return "";
    }
    if (found && exit_key.empty()) break;
  }
  Clear(kPromptRow);
  return lib::PadRight(code, 2);
}

// Changes terms_number only when a row was picked that exists in the terms table; otherwise the
// number set by the caller stands.
void Trnp::AskTerms() {
  Clear(kPromptRow);
  Put(kPromptRow, 3,
      "Enter payment terms for this invoice: " + std::to_string(terms_number) + " - ");
  // The description stands where the pick list shows the description of the row walked to,
  // beside the field at column 46 that would cover it right after the " - ".
  if (const customers::TermsRecord* row = terms.Row(terms_number)) {
    Put(kPromptRow, 49, row->Description());
  }
  if (terms_texts.empty()) {
    Clear(kPromptRow);
    return;
  }
  int16_t count = static_cast<int16_t>(terms_texts.size());
  int16_t description_row = kPromptRow, description_column = 49, field_row = kPromptRow,
          field_column = 46, padded = 2, key_width = 2;
  bool upper = false, digits = true, blank = false, found = false;
  float position = static_cast<float>(terms_number);
  std::string exit_key, code = lib::PadRight(std::to_string(terms_number), 2);
  lib::PickListItem(terms_texts, count, description_row, description_column, field_row,
                    field_column, padded, key_width, upper, digits, blank, found, position,
                    exit_key, code);
  if (found) {
    const int row = static_cast<int>(position);
    if (row >= 1 && row <= terms.Count()) terms_number = static_cast<int16_t>(row);
  }
  Clear(kPromptRow);
}

bool Trnp::NextDocumentNumber(std::string_view division, std::string_view centre) {
  std::string& number = type == 'I' ? invoice : credit;
  const DocumentNumber drawn = DrawDocumentNumber(number, division, centre, &ledger);
  if (!drawn.ok()) {
    Message(drawn.message.empty() ? std::string(kNotInitializedMessage) : drawn.message);
    return false;
  }
  number = drawn.number;
  if (drawn.outcome == DocumentNumberOutcome::kIssued) {
    PutHighlight(kEntryRow, type == 'I' ? 7 : 14, number);
  }
  return true;
}

namespace {

// The refusal of a posting by the position test; "" when it may go on.
std::string PositionRefusal(const Trnp& t, const LedgerPosition& p, bool full) {
  const std::string suffix = full ? " for '" + t.customer_code + "'." : ".";
  // An invoice must be new to the chain, so any match refuses it. Debit adjustments, and credits
  // that do not use an existing credit, need the opposite: both found flags set.
  if (t.type == 'I' && p.found) {
    return "Invoice '" + t.invoice + "' exists" + suffix;
  }
  if ((t.type == 'D' || (t.type == 'C' && !t.used_credit)) && (!p.found || !p.found_for_customer)) {
    return "Invoice '" + t.invoice + "' does not exist" + suffix;
  }
  return "";
}

}  // namespace

std::string LedgerRefusal(const Trnp& t, const LedgerPosition& p, bool full) {
  return PositionRefusal(t, p, full);
}

// Fills the fields known from the entry line. The caller still has to set reference, amounts,
// source tag, comment and salesrep. The next record stays 0 until InsertLedgerRecord links the
// record.
LedgerRecord Trnp::NewLedgerRecord(std::string_view division) const {
  LedgerRecord record;
  record.SetCustomerCode(customer_code);
  record.SetBillToCode(bill_to_code);
  record.SetDivision(division);
  record.SetTermsNumber(terms_number);
  record.SetCurrency(currency);
  record.SetDate(date);
  record.SetTransactionType(TransactionTypeOfLetter(type));
  record.SetInvoiceNumber(RightJustifiedNumber(invoice));
  record.SetPurchaseOrder(purchase_order);
  record.SetPostingNumber(0);
  record.SetNextRecord(0);
  return record;
}

// All questions are asked before the locks are taken, so no station waits on a user's typing. Once
// the damage check has passed, each outcome runs through the same release of both files, with any
// refusal shown afterwards.
void Trnp::PostLedgerOnly() {
  lib::CommonBlock& c = Common();
  double value = 0;
  for (;;) {
    Clear(kQuestionRow);
    Put(kQuestionRow, 27, "Amount to post?");
    FieldInput in = ReadSwitchField(kQuestionRow, 43, 10, false, true, 10, "");
    if (IsLeaveKey(in.exit_key)) {
      Clear(kQuestionRow);
      return;
    }
    value = lib::RoundToPlaces(lib::ReadNumber(in.value), 2);
    // Written as a negated comparison so that zero, negative amounts and a value that is not a
    // number are all turned down.
    if (!(value > 0)) {
      Beep();
      continue;
    }
    InvoiceBalance();
    // A credit may not exceed what the invoice still owes: with 200.00 open, 200.00 passes and
    // 200.01 is asked again. A debit on a credit item is limited the same way, with the sign
    // turned because its balance is negative: -50.00 allows up to 50.00.
    if ((type == 'C' && !IsCreditItem() && value > lib::RoundToPlaces(invoice_balance, 2)) ||
        (type == 'D' && IsCreditItem() && value > lib::RoundToPlaces(-invoice_balance, 2))) {
      Beep();
      continue;
    }
    break;
  }
  const std::string division = lib::PadRight(c.CurrentDivision, 2);
  std::string centre = "  ";
  // Only invoices and credits draw a document number, which needs the centre; a debit adjustment
  // draws none.
  if (type == 'I' || type == 'C') {
    centre = PickLedgerProfitCentre();
    if (done) return;
  }
  const customers::CustomerRecord posted_to(customers.Read(customer_record));
  terms_number = posted_to.TermsNumber();
  if (type == 'I') AskTerms();
  const bool post = Ask("Do you wish to post this entry", 0);
  Clear(kQuestionRow);
  if (!post) return;

  c.LockWaitSeconds = 30;
  customers.Lock();
  ledger.Lock();
  // Checked under the locks but before the number is drawn, so damaged files use up no document
  // number.
  if (const lib::DamageCheck damage =
          CheckBeforePosting(customers, ledger, {bill_to_record, customer_record})) {
    ledger.ReopenAfterWrite();
    customers.ReopenAfterWrite();
    c.LockWaitSeconds = 0;
    lib::ShowFileDamage(*damage);
    return;
  }
  Put(kQuestionRow, 29, "Posting to ledger.");
  // Credits are stored negative, so a typed 50 becomes -50.00 both in the ledger record and in the
  // customer's balance.
  const double posted = type == 'C' ? -value : value;
  std::string refusal;
  bool number_ok = true;
  if (type == 'I' || type == 'C') {  // see (1)
    const DocumentNumber drawn =
        DrawDocumentNumber(type == 'I' ? invoice : credit, division, centre, &ledger);
    if (drawn.ok()) {
      (type == 'I' ? invoice : credit) = drawn.number;
      if (drawn.outcome == DocumentNumberOutcome::kIssued) {
        PutHighlight(kEntryRow, type == 'I' ? 7 : 14, drawn.number);
      }
    } else {
      number_ok = false;
      refusal = drawn.message.empty() ? std::string(kNotInitializedMessage) : drawn.message;
    }
  }
  if (number_ok) {
    auto position = TestLedgerPosition(customers, ledger, bill_to_record, customer_record, invoice,
                                       credit, type);  // see (2)
    if (!position.ok()) {
      refusal = "The ledger of this customer is damaged (" + position.error().detail + ").";
    } else if (refusal = PositionRefusal(*this, *position, false); refusal.empty()) {
      LedgerRecord record = NewLedgerRecord(division);
      // A blank credit number is stored as six spaces; a typed 88 becomes "    88".
      record.SetReference(lib::PadRight(credit, 6) == "      " ? std::string(6, ' ')
                                                               : RightJustifiedNumber(credit));
      record.SetAmount(posted);
      record.SetSourceTag("TRNS");
      record.SetComment(std::string(30, ' '));
      // The salesrep of the matched record takes precedence; if it is blank, the customer's own is
      // used.
      record.SetSalesrepCode(lib::PadRight(matched_salesrep, 3) != "   "
                                 ? matched_salesrep
                                 : posted_to.SalesrepCode());
      record.SetOriginalAmount(posted);
      PostingUpdate update;  // see (4)
      update.Attach(customers);
      update.Attach(ledger);
      auto inserted = InsertLedgerRecord(customers, ledger, *position, record);  // see (3)
      if (inserted.ok()) {
        // The balance goes to the customer posted to, which may be a ship-to, while the chain
        // belongs to the bill-to.
        AddToCustomerBalance(customers, customer_record, posted);
        update.Commit();
      } else {
        refusal = "Transaction didn't post to Receivables (" + inserted.error().detail + ").";
      }
    }
  }
  ledger.ReopenAfterWrite();
  customers.ReopenAfterWrite();
  if (!refusal.empty()) Message(refusal);
  ClearFrom(kBalanceRow, 30, 38);
  Clear(kQuestionRow);
  // Walks the chain again from the head just read, so a record that became the new head is
  // included in the balance shown.
  CustomerBalance();
  c.LockWaitSeconds = 0;
}

}  // namespace posting::trnp
