// The receipt line on row 4: type, apply method, cheque number, date and amount.
#include "lib/basic_number.h"
#include "lib/common.h"
#include "lib/print_mask.h"
#include "lib/spdate.h"
#include "lib/spframe.h"
#include "lib/sphelp.h"
#include "lib/spmessage.h"
#include "lib/spoption.h"
#include "platform/console.h"
#include "posting/crcp/crcp.h"
#include "posting/ledger_file.h"

namespace crcp {
namespace {

// Leads the operator along the receipt line as a small state machine: EnterReceiptLine runs the
// questions in order, and each one answers with a Step that goes on, goes back or leaves. The
// answers collect in the common block's Receipt and in Crcp, and later questions build on earlier
// ones: the type decides which methods are offered, and the date can reload the open items. When
// the line is complete, miscellaneous receipts are handed to MCSH, deposits go straight to
// PostReceipt and the rest to ApplyScreen.
void PrintAt(int row, int column, const std::string& text, int colour = -1) {
  auto& console = platform::TheConsole();
  const lib::CommonBlock& b = lib::Common();
  // A negative colour stands for the normal text colour, which is also restored after printing.
  console.Colour(colour < 0 ? b.ColourText : colour, b.ColourBackground);
  console.Locate(row, column);
  console.Print(text);
  console.Colour(b.ColourText, b.ColourBackground);
}

// Padding to nine columns lets a shorter or empty text wipe the banner that stood there.
void Banner(const std::string& text) {
  const lib::CommonBlock& b = lib::Common();
  platform::TheConsole().Colour(b.ColourHighlight1, b.ColourHighlight2);
  platform::TheConsole().Locate(1, 45);
  platform::TheConsole().Print(lib::PadRight(text, 9));
  platform::TheConsole().Colour(b.ColourText, b.ColourBackground);
}

// A question's answer to EnterReceiptLine: one question back, out of the line altogether, or on to
// the next.
enum class Step { kBack, kLeave, kNext };

// The option window's closing key: Esc/leave leaves; any other closing key (PgUp, Home, F1:
// Up moves the highlight inside the window) goes back a question.
Step ClosingStep(const std::string& mode, int16_t choice) {
  const lib::CommonBlock& b = lib::Common();
  if (Is(mode, b.KeyEscape) || (mode.empty() && choice == 0)) return Step::kLeave;
  if (!mode.empty()) return Step::kBack;
  return Step::kNext;
}

// As the first question it has nothing to go back to, so a back key in the first window leaves the
// line. In the second, ledger-only window the same key reopens the first.
Step ChooseTransactionType(Crcp& c) {
  lib::CommonBlock& b = lib::Common();
  const bool canadian = b.CountryCode == "B" || b.CountryCode == "C";
  std::vector<std::string> all = {"Payment", canadian ? "Cheque reversal" : "Check reversal",
                                  canadian ? "NSF cheque" : "NSF check", "Deposit",
                                  "A/R ledger only"};
  static const std::vector<std::pair<std::string, std::string>> kShown = {{"P", "Payment        "},
                                                                          {"C", "Check Reversal"},
                                                                          {"N", "N.S.F. Check  "},
                                                                          {"D", "Deposit       "}};
  const bool five = c.ledger_only_allowed && !c.cash_customer;
  for (;;) {
    std::vector<std::string> options = all;
    // A cash customer is offered just the first two types, payment and reversal.
    int16_t count = c.cash_customer ? 2 : 4;
    if (five) {
      // Reopening the first window also drops an earlier ledger-only choice, together with its
      // banner.
      c.ledger_only = false;
      c.amount_typed = false;
      Banner("");
      count = 5;
    }
    int16_t top = 0, left = 0, choice = 1;
    std::string mode;
    lib::OptionWindow(top, left, "Transaction Type", count, options, mode, choice);
    Step step = ClosingStep(mode, choice);
    if (step != Step::kNext) return Step::kLeave;
    // The fifth choice is no transaction type: it sets the ledger-only mode and asks again among
    // the four real types, so that the index into kShown below stays within its four entries.
    if (choice == 5) {
      c.ledger_only = true;
      Banner(" Ledger ");
      options = all;
      count = 4;
      choice = 1;
      mode.clear();
      lib::OptionWindow(top, left, "Transaction Type", count, options, mode, choice);
      step = ClosingStep(mode, choice);
      if (step == Step::kBack) continue;
      if (step == Step::kLeave) return Step::kLeave;
    }
    // Choices count from 1 and the table from 0: choice 3 gives type N.
    const auto& picked = kShown[static_cast<size_t>(choice - 1)];
    b.Receipt.TransactionType = picked.first;
    PrintAt(4, 5, picked.second);
    return Step::kNext;
  }
}

Step ChooseApplyMethod(Crcp& c) {
  lib::CommonBlock& b = lib::Common();
  const std::string& type = b.Receipt.TransactionType;
  // Cash customers and deposits have a single possible method, so it is set without a question.
  if (c.cash_customer) {
    b.Receipt.ApplyMethod = "M";
    PrintAt(4, 23, "Misc. receipts ");
    return Step::kNext;
  }
  if (type == "D") {
    b.Receipt.ApplyMethod = "C";
    PrintAt(4, 23, "To 'CREDIT'    ");
    return Step::kNext;
  }
  std::vector<std::string> options;
  std::vector<std::string> codes;
  int16_t choice = 1;
  if (type == "C" || type == "N") {
    options = {"Select manually", "Misc. receipts"};
    codes = {"S", "M"};
  } else {
    options = {"Pay all invoices", "Pay oldest", "Select manually", "Misc. receipts"};
    codes = {"P", "O", "S", "M"};
    // Proposes a method from the figures LoadOpenItems left: a zero balance highlights
    // miscellaneous receipts, exactly one open invoice highlights paying all, and anything else
    // highlights manual selection.
    choice = lib::RoundToPlaces(c.balance, 2) == 0 ? 4 : c.open_invoice_count == 1 ? 1 : 3;
  }
  int16_t top = 0, left = 0, count = static_cast<int16_t>(options.size());
  std::string mode;
  lib::OptionWindow(top, left, "Apply Method", count, options, mode, choice);
  const Step step = ClosingStep(mode, choice);
  if (step != Step::kNext) return step;
  // codes runs parallel to options, so the two lists must change together: choice 2 of a payment
  // gives O, while choice 2 of a reversal gives M.
  b.Receipt.ApplyMethod = codes[static_cast<size_t>(choice - 1)];
  static const std::vector<std::pair<std::string, std::string>> kShown = {{"P", "Pay all      "},
                                                                          {"O", "Pay oldest     "},
                                                                          {"S", "Select manually"},
                                                                          {"M", "Misc. receipts "}};
  for (const auto& [code, text] : kShown) {
    if (code == b.Receipt.ApplyMethod) PrintAt(4, 23, text);
  }
  return Step::kNext;
}

Step EnterCheque() {
  lib::CommonBlock& b = lib::Common();
  std::string current = b.Receipt.ChequeNumber;
  // For an all-blank number find_first_not_of returns npos, and erase then empties the string.
  current.erase(0, current.find_first_not_of(' '));
  const FieldAnswer a = AskField(4, 41, 6, true, false, current);
  if (Is(a.key, b.KeyEscape)) return Step::kLeave;
  if (Is(a.key, b.KeyUp)) return Step::kBack;
  // Stored in the same right-justified form of six that AppendLedgerRecord gives to references.
  b.Receipt.ChequeNumber = lib::PadLeft(posting::RightJustifiedNumber(a.value), 6);
  PrintAt(4, 41, b.Receipt.ChequeNumber);
  return Step::kNext;
}

// CheckPostingPeriod.
Step EnterDate(Crcp& c) {
  lib::CommonBlock& b = lib::Common();
  // Asks until a date is accepted. Receipt is not touched before that, so a closed date or a
  // refused period leaves the previous values standing.
  for (;;) {
    int16_t row = 4, column = 52, exits = 1, check = lib::kCheckFiscal;
    std::string key, date = b.Receipt.Date;
    lib::InputDate(row, column, exits, check, key, date);
    if (Is(key, b.KeyEscape)) return Step::kLeave;
    if (Is(key, b.KeyUp)) return Step::kBack;
    // Six blanks mean that no closing date is set. The closing date itself is refused as well as
    // the days before it.
    if (c.closed_date != "      " && c.closed_date >= date) {
      lib::PressSpaceMessage("Periods prior to " + lib::DottedDate(c.closed_date) + " are closed.",
                             24, 0);
      continue;
    }
    if (b.EnteredPeriod != b.CurrentPeriod) {
      PrintAt(24, 23, "Not in current period, continue?");
      const std::string answer = AskYesNoAnswer(24, 56);
      lib::ClearLine(24);
      if (answer == "N") return Step::kLeave;
      // N gives up the whole line; an answer other than Y or N asks for the date again.
      if (answer != "Y") continue;
    }
    // The date is accepted from here on, and all fields derived from its period change together.
    // WriteReceipt later opens the entry file by Receipt.Period.
    const int16_t p = b.EnteredPeriod;
    b.Receipt.Date = date;
    b.Receipt.Period = p;
    b.Receipt.PeriodSuffix = lib::PeriodFileSuffix(p);
    const int y = lib::FiscalYearOfPeriod(p);
    b.Receipt.PeriodInYear = static_cast<int16_t>(lib::PeriodInYear(p));
    b.Receipt.YearSuffix = lib::YearFileSuffix(b, y);
    // From y = 3 on there is no following year to name, and the suffix stays empty.
    b.Receipt.NextYearSuffix = y < 3 ? lib::YearFileSuffix(b, y + 1) : "";
    b.Receipt.YearField = static_cast<int16_t>(29 + y);
    c.period_end = lib::FiscalPeriodEnd(b, y, b.Receipt.PeriodInYear);
    platform::TheConsole().Colour(b.ColourHighlight1, b.ColourHighlight2);
    platform::TheConsole().Locate(1, 57);
    platform::TheConsole().Print(
        lib::FormatMask("Month Ending \\      \\", lib::DottedDate(c.period_end)));
    platform::TheConsole().Colour(b.ColourText, b.ColourBackground);
    // The list depends on date and type, since later items are left out and discounts belong to
    // payments. It is rebuilt when the date changed, and for the other types even when it did not.
    if (date != c.previous_date || b.Receipt.TransactionType != "P") {
      LoadOpenItems(c, true);
      c.list_page = 1;
      ShowOpenItems(c, true);
    }
    c.previous_date = date;
    return Step::kNext;
  }
}

Step EnterAmount(Crcp& c) {
  lib::CommonBlock& b = lib::Common();
  // Paying all asks for no amount, so CashAmount and amount_typed stay as they were.
  if (b.Receipt.ApplyMethod == "P" && b.Receipt.TransactionType != "D") return Step::kNext;
  for (;;) {
    const FieldAnswer a = AskField(4, 66, 10, false, true, "");
    if (Is(a.key, b.KeyEscape)) return Step::kLeave;
    if (Is(a.key, b.KeyUp)) return Step::kBack;
    const double amount = lib::RoundToPlaces(lib::ReadNumber(a.value), 2);
    // The amount is rounded before the test: 0.004 becomes 0, which a miscellaneous receipt
    // refuses and the other methods accept. A refused amount simply asks again.
    const bool low_ok = b.Receipt.ApplyMethod == "M" ? amount > 0 : amount >= 0;
    if (!low_ok || amount > 999999) continue;
    b.Receipt.CashAmount = amount;
    c.amount_typed = true;
    PrintAt(4, 66, lib::FormatMask("#######.##", amount));
    return Step::kNext;
  }
}

}  // namespace

// Control does not come back from here, so the method is set and the work files are unlocked and
// handed on before the switch.
[[noreturn]] void HandOverToMcsh(Crcp& c) {
  lib::CommonBlock& b = lib::Common();
  b.Receipt.ApplyMethod = "M";
  c.gl_work.Unlock();
  c.open_items.Unlock();
  c.work_files.HandOn();  // MCSH names them in a session of its own
  lib::HandOver("MCSH", "", lib::ReturnKeyRule::kKeep);
}

void EnterReceiptLine(Crcp& c) {
  lib::CommonBlock& b = lib::Common();
  b.Receipt.ChequeNumber = std::string(6, ' ');
  b.Receipt.Date = b.AccountingDate;
  // Starting with equal dates means that EnterDate reloads a payment's list just when the operator
  // changes the date.
  c.previous_date = b.AccountingDate;
  int step = 2;
  while (step >= 2 && step <= 6) {
    Step s = Step::kNext;
    switch (step) {
      case 2:
        s = ChooseTransactionType(c);
        break;
      case 3:
        s = ChooseApplyMethod(c);
        break;
      case 4:
        s = EnterCheque();
        break;
      case 5:
        s = EnterDate(c);
        break;
      case 6:
        s = EnterAmount(c);
        break;
    }
    // Leaving posts nothing, though answers already given stay in Receipt.
    if (s == Step::kLeave) return;
    step += s == Step::kBack ? -1 : 1;
    // For these receipts step 3 answers itself and would return at once to the cheque number, so
    // the operator could never get back to the type.
    if (step == 3 && s == Step::kBack && (c.cash_customer || b.Receipt.TransactionType == "D")) {
      step = 2;  // no method question to go back to
    }
  }
  if (step < 2) return;
  // HandOverToMcsh does not return, so what follows deals with the other methods alone.
  if (b.Receipt.ApplyMethod == "M") HandOverToMcsh(c);
  c.sign = 1;
  if (b.Receipt.TransactionType == "D") {
    PostReceipt(c);
  } else {
    ApplyScreen(c);
  }
}

}  // namespace crcp
