// TRNP's entry line (row 5): type, invoice number, credit-note number, purchase order, date,
// comment and amount, each checked against the bill-to's chain, the calendar and the balances.
// Nothing is written here; the postings test the chain again inside their locks.
#include <string>
#include <vector>

#include "lib/basic_number.h"
#include "lib/common.h"
#include "lib/print_mask.h"
#include "lib/spdate.h"
#include "lib/sphelp.h"
#include "lib/spmessage.h"
#include "lib/spoption.h"
#include "platform/console.h"
#include "posting/ledger_file.h"
#include "posting/trnp/trnp_internal.h"

namespace posting::trnp {

using lib::Common;

namespace {

constexpr std::string_view kNextHint = "Clear any entry, press <enter> for the next number.";
constexpr int16_t kHintColour = 23;

void Hint(std::string_view text) {
  Trnp::Clear(kPromptRow);
  Trnp::Put(kPromptRow, 1, lib::CentredText(text), kHintColour);
}

// What a walk of the chain for a document finds.
struct ChainMatch {
  bool found = false;
  // Stays false when nothing matched. Otherwise it is true if the matching entry carries the
  // customer of the cycle, or if that customer is the bill-to itself, who may use every entry on
  // the chain.
  bool for_customer = false;
  std::string salesrep;
};

// The picks of the type menu: I, D, C, S.
char PickTransactionType(Trnp& t, bool with_ledger, bool& done) {
  // The order must follow that of the options below: choice counts from 1, so 3 gives kLetters[2],
  // 'C'. 'S' stands last because its option is added only when with_ledger is set.
  static constexpr char kLetters[] = {'I', 'D', 'C', 'S'};
  for (;;) {
    std::vector<std::string> options = {"Invoice", "Debit and increase receivables",
                                        "Credit and reduce receivables"};
    if (with_ledger) options.push_back("A/R ledger only");
    int16_t top = 14, left = 0, count = static_cast<int16_t>(options.size()), choice = 1;
    std::string mode;
    lib::OptionWindow(top, left, "Transaction Type", count, options, mode, choice);
    if (IsPageDown(mode)) {
      t.ShowLedger();
      continue;
    }
    // The blank returned here is no transaction type; callers must test done before they use the
    // letter.
    if (IsLeaveKey(mode) || choice < 1) {
      done = true;
      Trnp::Clear(kPromptRow);
      return ' ';
    }
    const char letter = kLetters[choice - 1];
    if ((letter == 'D' || letter == 'C') && !t.adjust_allowed) {
      Trnp::Beep();
      lib::PressSpaceMessage(letter == 'D' ? "Password level not allow debit posting."
                                           : "Password level not allow credit posting.",
                             kMessageRow, Common().ColourMessage);
      continue;
    }
    if (letter != 'S') {
      Trnp::Put(kEntryRow, 2,
                lib::PadRight(letter == 'I'   ? "Inv."
                              : letter == 'D' ? "Dr."
                                              : "Cr.",
                              4));
    }
    Trnp::Clear(kPromptRow);
    return letter;
  }
}

}  // namespace

namespace {

// Looks for t.invoice, which must be set in its 6-character form beforehand. The callback returns
// true to go on and false to stop, so the first match alone decides the salesrep and for_customer.
ChainMatch WalkForInvoice(Trnp& t) {
  ChainMatch m;
  std::string previous_number;
  bool have_previous = false;
  (void)WalkLedgerChain(t.ledger, t.head, [&](int, const LedgerRecord& e) {
    // Skipped before previous_number is updated, so a retired entry never counts as the one before
    // an NSF cheque.
    if (e.IsRetired()) return true;
    const std::string number = e.InvoiceNumber();
    const int code = e.TransactionType();
    // An NSF cheque stands for the document only where it opens a run of its number. With "   123"
    // typed, a cheque that follows another live entry of "   123" is passed over, while one that
    // follows "   122", or comes first, matches. For "CREDIT" the entry's type does not matter.
    const bool match = t.invoice == number &&
                       (code == kInvoice || t.invoice == "CREDIT" ||
                        (code == kNsfCheque && (!have_previous || number != previous_number)));
    previous_number = number;
    have_previous = true;
    if (!match) return true;
    m.found = true;
    m.salesrep = e.SalesrepCode();
    m.for_customer = e.CustomerCode() == t.customer_code || t.IsBillTo();
    return false;
  });
  return m;
}

// Credit items all share the invoice number "CREDIT" and are told apart by their reference, so
// t.credit must be set before the call.
ChainMatch WalkForCreditNote(Trnp& t) {
  ChainMatch m;
  (void)WalkLedgerChain(t.ledger, t.head, [&](int, const LedgerRecord& e) {
    if (e.IsRetired()) return true;
    if (e.InvoiceNumber() != "CREDIT" || e.Reference() != t.credit) return true;
    m.found = true;
    m.for_customer = e.CustomerCode() == t.customer_code || t.IsBillTo();
    return false;
  });
  return m;
}

// The keys every entry field answers alike: <page down> shows the ledger and the field is asked
// again; the leave key ends the entry.
enum class FieldKey { kOther, kAgain, kLeft };
FieldKey EntryKey(Trnp& t, const std::string& key) {
  if (IsPageDown(key)) {
    t.ShowLedger();
    return FieldKey::kAgain;
  }
  if (IsLeaveKey(key)) {
    t.done = true;
    return FieldKey::kLeft;
  }
  return FieldKey::kOther;
}

// What one reading of a document-number field gave.
enum class NumberEntry { kAgain, kLeft, kNext, kEntered };

// Reads the 6-character number at column of the entry line: <page down> shows the ledger and
// asks again; "END" or the leave key ends the entry; a blank field makes number "NEXT #" where
// next_allowed (else a beep and the question again). value is the entry right-justified.
NumberEntry ReadDocumentNumber(Trnp& t, int column, bool next_allowed, std::string& number,
                               std::string& trimmed, std::string& value) {
  if (next_allowed) Hint(kNextHint);
  FieldInput in = ReadSwitchField(kEntryRow, column, 6, true, false, 6, "");
  // Typing 123 gives trimmed "123" and value "   123", the form compared with the chain. This is
  // also why END is tested below as "   END".
  trimmed = lib::TrimRight(in.value);
  value = lib::PadLeft(trimmed, 6);
  Trnp::Clear(kPromptRow);
  const FieldKey key = EntryKey(t, in.exit_key);
  if (key == FieldKey::kAgain) return NumberEntry::kAgain;
  if (key == FieldKey::kLeft || value == "   END") {
    t.done = true;
    return NumberEntry::kLeft;
  }
  // An empty string gives npos as well, so this covers a field left untouched. Past this point
  // trimmed holds at least one non-blank character, which EnterInvoiceNumber relies on for its
  // substr.
  if (trimmed.find_first_not_of(' ') == std::string::npos) {
    if (!next_allowed) {
      Trnp::Beep();
      return NumberEntry::kAgain;
    }
    // number refers to the caller's t.invoice or t.credit and is written only here; after kEntered
    // the caller stores value itself.
    number = "NEXT #";
    Trnp::Put(kEntryRow, column, "next #", kHintColour);
    return NumberEntry::kNext;
  }
  return NumberEntry::kEntered;
}

void EnterInvoiceNumber(Trnp& t) {
  const lib::CommonBlock& c = Common();
  for (;;) {
    // Reset on every round, since a refused number may already have set the invoice and the
    // matched salesrep.
    t.used_credit = false;
    t.invoice = std::string(6, ' ');
    t.matched_salesrep.clear();
    std::string trimmed, value;
    const NumberEntry read =
        ReadDocumentNumber(t, 7, t.type == 'I' && !t.ledger_only, t.invoice, trimmed, value);
    if (read == NumberEntry::kAgain) continue;
    if (read != NumberEntry::kEntered) return;
    const std::string inner = trimmed.substr(trimmed.find_first_not_of(' '));
    // The word CREDIT is let through before the numeric test. Leading blanks are gone from inner,
    // so a blank still found lies inside the number, as in "12 4", and the entry is refused.
    if (value != "CREDIT" &&
        (inner.find(' ') != std::string::npos || lib::ReadNumber(inner) > 999999)) {
      Trnp::Beep();
      continue;
    }
    t.invoice = value;
    Trnp::Put(kEntryRow, 7, value);
    const ChainMatch m = WalkForInvoice(t);
    if (m.found) t.matched_salesrep = m.salesrep;
    // A new invoice needs a number free on the whole bill-to chain, so m.found alone refuses it,
    // whichever customer the entry belongs to. "CREDIT" is refused because IsCreditItem takes that
    // number as the mark of a credit item.
    if (t.type == 'I') {
      if (value == "CREDIT") {
        Trnp::Beep();
        continue;
      }
      if (m.found) {
        Trnp::Beep();
        Trnp::Message("Invoice exists.");
        continue;
      }
      return;
    }
    if (t.type == 'D') {
      // A debit adjusts something that exists, so the entry must be on the chain and open to this
      // customer. "CREDIT" can pass too; EnterCreditNoteNumber then asks which note is meant.
      if (!m.found || !m.for_customer) {
        Trnp::Beep();
        Trnp::Message("Invoice does not exist.");
        continue;
      }
      t.InvoiceBalance();
      return;
    }
    // A credit adjustment. A typed "CREDIT" always makes a new credit item: its credit-note
    // number is asked next, and the posting must not look for an invoice "CREDIT".
    if (value == "CREDIT") {
      t.used_credit = true;
      return;
    }
    if (m.found && m.for_customer) {
      t.InvoiceBalance();
      return;
    }
    int16_t column = 0;
    std::string answer;
    // Also reached when the invoice exists but belongs to another customer of the bill-to. Any
    // answer but "Y" goes round the loop and asks for the number again.
    lib::AskYesNo("Invoice does not exist, use 'CREDIT'", kPromptRow, column, 1, answer,
                  c.ColourMessage);
    if (answer == "Y") {
      t.invoice = "CREDIT";
      t.used_credit = true;
      Trnp::Put(kEntryRow, 7, "CREDIT");
      return;
    }
  }
}

void EnterCreditNoteNumber(Trnp& t) {
  t.credit = std::string(6, ' ');
  // A credit always carries a credit-note number, even against an ordinary invoice; a debit does
  // so only when its invoice is "CREDIT". In the other cases the field is not asked and credit
  // stays six blanks.
  if (!(t.type == 'C' || (t.type == 'D' && t.IsCreditItem()))) return;
  for (;;) {
    std::string trimmed, value;
    const NumberEntry read =
        ReadDocumentNumber(t, 14, t.type == 'C' && !t.ledger_only, t.credit, trimmed, value);
    if (read == NumberEntry::kAgain) continue;
    // "NEXT #" leaves here without a new balance: invoice_balance keeps what the invoice step
    // left, or the 0 set by EnterTransaction for a new credit item.
    if (read != NumberEntry::kEntered) return;
    t.credit = value;
    Trnp::Put(kEntryRow, 14, value);
    const ChainMatch m = WalkForCreditNote(t);
    // Only a debit depends on the note being on file; for a credit the result of the walk refuses
    // nothing.
    if (t.type == 'D' && (!m.found || !m.for_customer)) {
      Trnp::Message("Credit note not on file.");
      continue;
    }
    t.InvoiceBalance();
    return;
  }
}

void EnterPurchaseOrder(Trnp& t) {
  t.purchase_order = std::string(7, ' ');
  if (t.type != 'I') return;
  for (;;) {
    FieldInput in = ReadSwitchField(kEntryRow, 21, 7, true, false, 7, "");
    if (IsPageDown(in.exit_key)) {
      t.ShowLedger();
      continue;
    }
    t.purchase_order = lib::PadRight(in.value, 7);
    // The value is padded to 7 before the test, so END has to be compared with its four trailing
    // blanks.
    if (t.purchase_order == "END    " || IsLeaveKey(in.exit_key)) t.done = true;
    return;
  }
}

void EnterPostingDate(Trnp& t) {
  lib::CommonBlock& c = Common();
  // Declared outside the loop, so a refused date is offered again rather than the accounting date.
  std::string date = c.AccountingDate;
  for (;;) {
    int16_t row = kEntryRow, column = 29, exits = 1;
    int16_t mode = t.ledger_only ? lib::kCheckCalendar : lib::kCheckFiscal;
    std::string exit_key;
    lib::InputDate(row, column, exits, mode, exit_key, date);
    Trnp::Clear(kPromptRow);
    const FieldKey key = EntryKey(t, exit_key);
    if (key == FieldKey::kAgain) continue;
    if (key == FieldKey::kLeft) return;
    // The strings are compared character by character, which is date order only while both have
    // the same layout with the year first. A date equal to closed_before is refused too.
    if (!t.closed_before.empty() && t.closed_before >= date) {
      Trnp::Message("Periods prior to " + lib::DottedDate(t.closed_before) + " are closed.");
      continue;
    }
    // c is a reference to the common block, so EnteredPeriod is read after InputDate has run. Date
    // and period are stored together, and only once both tests are passed.
    if (c.EnteredPeriod != c.CurrentPeriod &&
        !Trnp::Ask("Not in current period, continue", c.ColourMessage)) {
      continue;
    }
    t.date = date;
    t.period = c.EnteredPeriod;
    return;
  }
}

void EnterComment(Trnp& t) {
  t.comment = std::string(30, ' ');
  // A ledger-only entry skips this field and the amount, so PostLedgerOnly starts with 30 blanks
  // and an amount of 0.
  if (t.ledger_only) return;
  for (;;) {
    FieldInput in = ReadSwitchField(kEntryRow, 38, 30, false, false, 30, "");
    const FieldKey key = EntryKey(t, in.exit_key);
    if (key == FieldKey::kAgain) continue;
    if (key == FieldKey::kLeft) return;
    t.comment = lib::PadRight(in.value, 30);
    return;
  }
}

void EnterAmount(Trnp& t) {
  for (;;) {
    FieldInput in = ReadNumberField(kEntryRow, 69, 10, 10, "");
    Trnp::Clear(kPromptRow);
    const FieldKey key = EntryKey(t, in.exit_key);
    if (key == FieldKey::kAgain) continue;
    if (key == FieldKey::kLeft) return;
    // Rounded before the test, so 0.004 becomes 0.00 and is refused. The negated form also turns
    // away a value that is not a number.
    const double value = lib::RoundToPlaces(lib::ReadNumber(in.value), 2);
    if (!(value > 0)) {
      Trnp::Beep();
      continue;
    }
    // Both sides are rounded to cents so that a binary remainder cannot refuse an exact payoff:
    // with a balance of 100.00, 100.00 passes and 100.01 does not. A credit on a "CREDIT" item has
    // no ceiling.
    if (t.type == 'C' && !t.IsCreditItem() && value > lib::RoundToPlaces(t.invoice_balance, 2)) {
      Trnp::Beep();
      Trnp::Message("Cannot post more than invoice balance.");
      continue;
    }
    // An open credit item has a negative balance, hence the sign change: at -50.00 up to 50.00 may
    // be debited. A debit on an ordinary invoice has no ceiling.
    if (t.type == 'D' && t.IsCreditItem() && value > lib::RoundToPlaces(-t.invoice_balance, 2)) {
      Trnp::Beep();
      Trnp::Message("Cannot post more than credit note balance.");
      continue;
    }
    t.amount = value;
    Trnp::Put(kEntryRow, 69, lib::FormatMask("#######.##", value));
    // A warning only, as the amount is already accepted. With a limit of 1000.00 and a balance of
    // 950.00, 50.00 passes silently and 50.01 brings the message. A limit of 0 turns the test off.
    if (t.type == 'I' && t.credit_limit > 0 &&
        lib::RoundToPlaces(t.customer_balance + value, 2) > t.credit_limit) {
      Trnp::Message("Exceeded credit limit of $" + lib::DoubleToText(t.credit_limit, 20) + ".");
    }
    return;
  }
}

}  // namespace

// The Trnp object outlives the transaction, so the fields of the last one are cleared first. The
// steps then depend on their order: the credit-note step reads the invoice number, and the amount
// is checked against the balance fetched before it. done is true on every return, whether the
// entry was posted or left.
void Trnp::EnterTransaction() {
  const lib::CommonBlock& c = Common();
  invoice = std::string(6, ' ');
  credit = std::string(6, ' ');
  purchase_order = std::string(7, ' ');
  invoice_balance = 0;
  done = false;
  ledger_only = false;
  Clear(kQuestionRow);
  Put(kQuestionRow, 1, lib::CentredText("Press <page down> to display transactions."));
  type = ' ';
  amount = 0;
  Put(kEntryRow, 2, "    ", c.ColourFrame);
  // These columns and widths repeat the literals in the field routines above, so moving or
  // widening a field means changing both places.
  for (int col : {7, 14, 21, 29, 38, 69}) {
    const int width = col == 7 || col == 14 ? 6
                      : col == 21           ? 7
                      : col == 29           ? 8
                      : col == 38           ? 30
                                            : 10;
    Put(kEntryRow, col, std::string(static_cast<size_t>(width), ' '));
  }

  char letter = PickTransactionType(*this, ledger_allowed, done);
  // 'S' only switches to ledger-only mode. The menu then comes up again without that option, so
  // type ends as 'I', 'D' or 'C', or blank when the entry was left.
  if (!done && letter == 'S') {
    ledger_only = true;
    PutHighlight(kBalanceRow, 55, " Ledger ");
    letter = PickTransactionType(*this, false, done);
  } else {
    ledger_only = false;
    ClearFrom(kBalanceRow, 55, 11);
  }
  type = letter;
  if (!done) EnterInvoiceNumber(*this);
  if (!done) EnterCreditNoteNumber(*this);
  if (!done) EnterPurchaseOrder(*this);
  if (!done) EnterPostingDate(*this);
  if (!done) EnterComment(*this);
  if (!done && !ledger_only) EnterAmount(*this);
  if (!done) {
    Clear(kQuestionRow);
    if (ledger_only) {
      PostLedgerOnly();
    } else {
      EnterDistribution();
    }
    done = true;
  }
  Clear(kQuestionRow);
  ClearFrom(kBalanceRow, 55, 11);
}

}  // namespace posting::trnp
