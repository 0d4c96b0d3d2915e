// TRNP's G/L distribution screen, the receivables side with the confirmation, and the full
// posting.
//
// Write-ordering rules of the full posting:
//  (1) The document number is drawn from ARINVNUM before any other lock: a posting refused later
//      still uses the number up, and ARINVNUM is never held under the other locks.
//  (2) GLBUDGET, the period's GLBKET, ARCUSTS, ARBKET and the period's ARPROF are locked in that
//      order (the system's lock order) and held to the end; ARSALE is locked inside them.
//  (3) Everything the posting decides on is checked inside the locks before the first write: the
//      position test on the chain read again, room in ARBKET, ARPROF and GLBKET, and every G/L
//      line resolved (CheckGlBatch). A refusal unlocks everything before its message.
//  (4) The sales history is written first (the posting's year, then the next year's bucket 1).
//  (5) The ledger record and its link (InsertLedgerRecord's own order), then the customer's
//      balance after the record it sums.
//  (6) The G/L batch (WriteGlBatch's own order), which stamps the ledger record with the batch.
//  (7) The profit record, before its count.
//  (8) Steps (4) to (7) are one update (posting/posting_update.h): the files of (2) are attached
//      in their lock order (ARSALE as it is locked), the records the posting overwrites are kept
//      in one journal write, and the update commits after (7). A failure after the first write
//      rolls every file back and the transaction is not posted at all.
#include <algorithm>
#include <array>

#include "customers/customer_file.h"
#include "lib/basic_number.h"
#include "lib/common.h"
#include "lib/counted_file.h"
#include "lib/print_mask.h"
#include "lib/spheap.h"
#include "lib/sphelp.h"
#include "lib/splookup.h"
#include "lib/spmessage.h"
#include "lib/sppick.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "posting/customer_fields.h"
#include "posting/document_number.h"
#include "posting/ledger_file.h"
#include "posting/posting_update.h"
#include "posting/sales_history.h"
#include "posting/trnp/trnp_internal.h"

namespace posting::trnp {

using lib::Common;

namespace {

// The ceiling that the insert key checks before it adds a line to the grid.
constexpr int kMaxLines = 20;
// The width of the mask "##,###,###.##" and of the blanks that wipe an amount column; the three
// have to stay equal, or remains of an old amount stay on the screen.
constexpr int kAmountLength = 13;

using lib::Trimmed;

// A blank b matches nothing, not even a blank a. GlAmount relies on this: when there is no
// exchange account, a line is not mistaken for the exchange line. Both sides are padded to 6, so
// "1200" equals "1200  ".
bool SameAccount(std::string_view a, std::string_view b) {
  return lib::PadRight(b, 6) != "      " && lib::PadRight(a, 6) == lib::PadRight(b, 6);
}

// The divisions of an account's slots in use, sorted, without duplicates.
std::vector<std::string> SortedSlotDivisions(const AccountRecord& account) {
  // Several slots may share a division and differ in profit centre, so a division can enter the
  // list more than once.
  std::vector<std::string> list;
  for (int k = 1; k <= AccountRecord::kSlots; ++k) {
    const AccountSlot slot = account.Slot(k);
    if (slot.InUse()) list.push_back(lib::PadRight(slot.division, 2));
  }
  if (!list.empty()) lib::HeapSortStrings(1, 2, static_cast<int16_t>(list.size()), list);
  // std::unique drops equal neighbours and nothing else, so the sort above has to come first.
  list.erase(std::unique(list.begin(), list.end()), list.end());
  return list;
}

// Unlike the divisions, the centres are not made unique: two slots in use with the same division
// and centre give two rows in the pick.
std::vector<std::string> SortedSlotCentres(const AccountRecord& account,
                                           std::string_view division) {
  std::vector<std::string> list;
  for (int k = 1; k <= AccountRecord::kSlots; ++k) {
    const AccountSlot slot = account.Slot(k);
    if (slot.InUse() && lib::PadRight(slot.division, 2) == lib::PadRight(division, 2)) {
      list.push_back(lib::PadRight(slot.profit_centre, 2));
    }
  }
  if (!list.empty()) lib::HeapSortStrings(1, 2, static_cast<int16_t>(list.size()), list);
  return list;
}

// A pick of one of list at (row, column); the only one is taken without asking. Gives the key
// that ended it ("" for a choice).
std::string PickOne(std::vector<std::string> list, int row, int column, std::string_view preset,
                    std::string& code) {
  // No slot to choose from counts as a choice of two blanks, not as a refusal. For a division the
  // callers replace the blanks with the current division; for a profit centre the blanks stand.
  if (list.empty()) {
    code = "  ";
    return "";
  }
  if (list.size() == 1) {
    code = list[0];
    Trnp::Put(row, column, code);
    return "";
  }
  code = std::string(preset);
  // The entries are 2 wide, so the preset must be too if it is to match. One that is not in the
  // list, such as the empty centre of a new line, gives way to the first entry. With "01", "02",
  // "05" and preset "02" the position below is 2.
  auto at = std::find(list.begin(), list.end(), code);
  if (at == list.end()) at = list.begin();
  code = *at;
  // The walk keys step from the preselected row: the position is that row's number.
  float position = static_cast<float>(at - list.begin() + 1);
  // Ends on an exit key or on a code that was found; anything else asks again. The settings are
  // declared inside the loop so that each try starts with the same values, while code and position
  // carry over.
  for (;;) {
    int16_t count = static_cast<int16_t>(list.size());
    int16_t description_row = 0, description_column = 0, field_row = static_cast<int16_t>(row),
            field_column = static_cast<int16_t>(column), padded = 2, key_width = 2;
    bool upper = true, digits = false, blank = false, found = false;
    std::string exit_key;
    lib::SwitchPickListItem(list, count, description_row, description_column, field_row,
                            field_column, padded, key_width, upper, digits, blank, found, position,
                            exit_key, code);
    code = lib::PadRight(code, 2);
    if (!exit_key.empty()) return exit_key;
    if (found) return "";
  }
}

AccountRecord ReadAccount(Trnp& t, std::string_view account, int& record) {
  // Record 0 means the account is not in the index, and an empty record comes back. A caller that
  // has to tell a missing account from one without slots tests record, not the result.
  record = LookUpAccount(t.gl_index, t.gl_index_count, t.gl_accounts, account);
  return record == 0 ? AccountRecord() : AccountRecord(t.gl_accounts.Read(record));
}

void ShowDistributionLine(int row, const DistributionLine& line) {
  Trnp::Put(row, 3, lib::PadRight(line.account, 6));
  Trnp::Put(row, 11, lib::PadRight(line.description, 30));
  Trnp::Put(row, 43, lib::PadRight(line.division, 2));
  Trnp::Put(row, 48, lib::PadRight(line.profit_centre, 2));
  // The amount goes to the column of its side and the other column is blanked, so a line that
  // changed sides leaves nothing behind. A line without a side shows no amount.
  const std::string amount = lib::FormatMask("##,###,###.##", line.amount);
  Trnp::Put(row, 52, line.side == 'D' ? amount : std::string(kAmountLength, ' '));
  Trnp::Put(row, 66, line.side == 'C' ? amount : std::string(kAmountLength, ' '));
}

}  // namespace

namespace {

// Edits Trnp's lines in place, one line at a time through a working copy. The line number is
// 1-based and may point past the last line, where a new one is entered. Net and undistributed are
// renewed in Trnp after each stored or deleted line, so the totals row follows the grid.
class DistributionEditor {
 public:
  explicit DistributionEditor(Trnp& t) : t_(t), c_(Common()) {}

  // Edits until the user leaves the grid.
  void Edit() {
    int line = 1;
    ShowPage(line);
    for (;;) {
      const int count = static_cast<int>(t_.lines.size());
      const bool is_line = line <= count;
      // The fields change this copy, not the list. What is typed reaches t_.lines through the
      // store below, and insert and delete throw it away.
      DistributionLine w = is_line ? t_.lines[static_cast<size_t>(line - 1)] : DistributionLine{};
      std::string key;
      bool stored = false;
      for (int field = 1; field <= 5;) {
        key = EnterField(field, RowOf(line), w, is_line);
        if (!key.empty()) break;
        ++field;
      }
      const bool insert_or_delete = IsKey(key, c_.KeyFunction1) || IsKey(key, c_.KeyFunction2);
      // An existing line is stored whichever key ended it, insert and delete apart, so a
      // half-finished change is kept. A new line is stored when all five fields were passed with
      // Enter; leaving it earlier with a key drops it. Taking an account also sets the side, so
      // these two tests keep out lines whose account was never taken.
      if (!insert_or_delete && (is_line || key.empty()) && w.side != ' ' &&
          Trimmed(w.account) != "") {
        // The resize also fills a gap between the last line and this one with empty lines; their
        // blank account makes KeptLines drop them.
        if (line > count) t_.lines.resize(static_cast<size_t>(line));
        t_.lines[static_cast<size_t>(line - 1)] = w;
        stored = true;
      }
      if (stored) {
        ShowDistributionLine(RowOf(line), w);
        t_.DistributionTotals();
      }
      // Counted again because the store may have added a line; the movement keys below must see
      // the new end of the list.
      const int now = static_cast<int>(t_.lines.size());
      const int old_page = PageOf(line);
      if (key.empty()) {  // Enter on field 5
        if (line >= 19) return;
        ++line;
      } else if (IsLeaveKey(key)) {
        return;
      } else if (IsKey(key, c_.KeyUp)) {
        line = std::max(1, line - 1);
      } else if (IsKey(key, c_.KeyDown)) {
        // Goes at most one past the last line, to the empty entry line. From there Down does
        // nothing until that line is stored.
        if (line <= now && line < 19) ++line;
      } else if (IsKey(key, c_.KeyPageUp) || IsKey(key, c_.KeyHome)) {
        line = 1;
      } else if (IsKey(key, c_.KeyPageDown)) {
        if (now >= 10) line = 11;
      } else if (IsKey(key, c_.KeyEnd)) {
        line = EndLine(now);
      } else if (IsKey(key, c_.KeyFunction1)) {
        // An insert needs an existing line under the cursor. The new line has a blank account and
        // amount 0, so the totals do not change and are not worked out again, as they are after a
        // delete.
        if (now < kMaxLines && line <= now) {
          DistributionLine empty;
          empty.side = DefaultSide();
          empty.account = std::string(6, ' ');
          t_.lines.insert(t_.lines.begin() + (line - 1), empty);
        }
        ShowPage(line);
        continue;
      } else if (IsKey(key, c_.KeyFunction2)) {
        // The cursor keeps its number, so it now stands on the line that followed, or on the empty
        // line past the end. The page is redrawn because the rows below have moved up.
        if (line <= now) t_.lines.erase(t_.lines.begin() + (line - 1));
        ShowPage(line);
        t_.DistributionTotals();
        continue;
      }
      if (PageOf(line) != old_page) ShowPage(line);
    }
  }

  void ShowPage(int line) {
    const int page = PageOf(line);
    for (int row = 1; row <= 10; ++row) {
      const int index = 9 * (page - 1) + row;
      // The empty row goes first, to wipe what an earlier page or a deleted line left there.
      Trnp::Put(kFirstDetailRow + row - 1, 1, t_.empty_row, c_.ColourFrame);
      if (index <= static_cast<int>(t_.lines.size())) {
        ShowDistributionLine(kFirstDetailRow + row - 1, t_.lines[static_cast<size_t>(index - 1)]);
      }
    }
    Trnp::PutHighlight(kBalanceRow, 75, lib::FormatMask("###", page));
  }

 private:
  static int PageOf(int line) { return line <= 10 ? 1 : 2; }
  // The End key: page count / 10 + 1 at row count mod 10 (row 10 when that is 0 and there are
  // lines), within the grid's two pages.
  static int EndLine(int count) {
    const int page = std::min(count / 10 + 1, 2);
    int row = count % 10;
    if (row == 0) row = count > 0 ? 10 : 1;
    return std::clamp(9 * (page - 1) + row, 1, 19);
  }
  static int RowOf(int line) { return kFirstDetailRow - 1 + line - 9 * (PageOf(line) - 1); }
  // The side opposite the receivable: an invoice or debit adjustment debits the customer, so its
  // lines start as credits; a credit adjustment is the reverse.
  char DefaultSide() const { return t_.type == 'C' ? 'D' : 'C'; }

  // One field of the line on row; "" when it was taken with Enter, else the key that ended it.
  std::string EnterField(int& field, int row, DistributionLine& w, bool is_line) {
    // The order matters: the account decides which divisions are offered, and the division which
    // centres. An exit key returns before the field is assigned, except in the amount field, which
    // takes its value first.
    switch (field) {
      case 1:
        return EnterAccount(row, w, is_line);
      case 2:
        Trnp::Put(row, 11, lib::PadRight(w.description, 30));
        return "";
      case 3: {
        int record = 0;
        const AccountRecord account = ReadAccount(t_, w.account, record);
        std::string code;
        // The preselected division is the current one, even when the line already holds another.
        const std::string key = PickOne(SortedSlotDivisions(account), row, 43,
                                        lib::PadRight(c_.CurrentDivision, 2), code);
        if (!key.empty()) return key;
        w.division = code == "  " ? lib::PadRight(c_.CurrentDivision, 2) : code;
        Trnp::Put(row, 43, w.division);
        return "";
      }
      case 4: {
        int record = 0;
        const AccountRecord account = ReadAccount(t_, w.account, record);
        std::string code;
        // Reads the division that field 3 has just set. The line's own centre is preselected if
        // that division has it.
        const std::string key =
            PickOne(SortedSlotCentres(account, w.division), row, 48, w.profit_centre, code);
        if (!key.empty()) return key;
        w.profit_centre = code;
        return "";
      }
      default:
        return EnterAmount(row, w, is_line);
    }
  }

  std::string EnterAccount(int row, DistributionLine& w, bool is_line) {
    // Repeats until an account is accepted or a key ends the field. w stays untouched until then,
    // so each new try offers the line's old account again.
    for (;;) {
      lib::CodeField field;
      field.key_width = c_.AccountDigits > 0 ? c_.AccountDigits : 6;
      // Only the significant digits are compared; the rest of the 6-byte key is filler.
      field.filler_width = static_cast<int16_t>(posting::kAccountWidth - field.key_width);
      field.main_index = &t_.gl_index;
      field.list = &empty_list_;
      field.main_count = static_cast<int16_t>(t_.gl_index_count);
      field.list_count = 0;
      field.field_row = static_cast<int16_t>(row);
      field.field_column = 3;
      field.field_width = field.key_width;
      field.name_row = 0;
      field.data_file = nullptr;
      field.digits_only = true;
      field.window.headings = {"Acct", "Description", "", ""};
      field.window.prompt = "Enter account number";
      lib::CodeChoice choice = lib::SwitchPickRecordFrom(field, Trimmed(w.account));
      if (!choice.exit_key.empty()) return choice.exit_key;
      const std::string typed = Trimmed(choice.code);
      const std::string account = lib::PadRight(typed, 6);
      // All significant digits must be typed and the number must be above 0. With 4 digits "1200"
      // is taken and kept as "1200  ", while "120" and "0000" only beep.
      if (static_cast<int>(typed.size()) != field.key_width || !(lib::ReadNumber(typed) > 0)) {
        Trnp::Beep();
        continue;
      }
      int record = 0;
      const AccountRecord found = ReadAccount(t_, account, record);
      std::string refusal;
      if (record == 0) {
        refusal = "Account not on file.";
      } else if (!found.IsPostingAccount()) {
        // The receivable account is kept out of the grid because PickReceivableAccount builds its
        // line from the net, and GlAmount would leave a user's line on that account unconverted.
        refusal = "Not a posting account.";
      } else if (SameAccount(account, t_.accounts.receivable)) {
        refusal = "Special account.";
      }
      // An account with no slot in use is taken: the batch skips its line, and its amount shows
      // in the out-of-balance message.
      if (!refusal.empty()) {
        if (is_line) Trnp::Beep();
        Trnp::Message(refusal);
        Trnp::Put(row, 3, std::string(6, ' '));
        continue;
      }
      w.account = account;
      w.description = found.Description();
      // A side chosen earlier survives a change of account.
      if (w.side == ' ') w.side = DefaultSide();
      Trnp::Put(row, 3, account);
      return "";
    }
  }

  std::string EnterAmount(int row, DistributionLine& w, bool is_line) {
    if (w.side == ' ') w.side = DefaultSide();
    bool switched = false;
    for (;;) {
      Trnp::Clear(kPromptRow);
      Trnp::Put(kPromptRow, 1,
                lib::CentredText(w.side == 'D' ? "Press 'C' to switch to the credit column."
                                               : "Press 'D' to switch to the debit column."));
      const int column = w.side == 'D' ? 52 : 66;
      FieldInput in =
          ReadSwitchField(row, column, kAmountLength, true, true, kAmountLength,
                          w.amount > 0 ? Trimmed(lib::DoubleToText(w.amount, 13)) : "", "DdCc");
      Trnp::Clear(kPromptRow);
      // A switch letter sets the side, drops the amount and wipes the column left behind, then
      // asks again in the new column. Pressing the letter of the present side drops the amount as
      // well.
      if (in.value.find_first_of("Dd") != std::string::npos) {
        w.side = 'D';
        w.amount = 0;
        Trnp::Put(row, 66, std::string(kAmountLength, ' '));
        switched = true;
        continue;
      }
      if (in.value.find_first_of("Cc") != std::string::npos) {
        w.side = 'C';
        w.amount = 0;
        Trnp::Put(row, 52, std::string(kAmountLength, ' '));
        switched = true;
        continue;
      }
      const double value = lib::RoundToPlaces(lib::ReadNumber(in.value), 2);
      // Written as a negation so that a value that is not a number is refused too. The rounding
      // comes first: 9999998.996 becomes 9999999.00 and is refused.
      if (!(value >= 0 && value < 9999999)) {
        // The first refusal after a switch is silent; clearing the flag lets the next one beep on
        // an existing line.
        if (is_line && !switched) Trnp::Beep();
        switched = false;
        continue;
      }
      // The amount is taken even when an arrow or leave key ended the field, so the caller can
      // store it for an existing line. An amount out of range holds the user here whatever the
      // key.
      w.amount = value;
      Trnp::Put(row, column, lib::FormatMask("##,###,###.##", value));
      return in.exit_key;
    }
  }

  Trnp& t_;
  const lib::CommonBlock& c_;
  lib::OverflowList empty_list_;
};

}  // namespace

void Trnp::DistributionTotals() {
  net = NetOfLines(lines);
  Clear(kTotalsRow);
  // The net stands under the column that would balance it: lines that net to a credit of 115.00
  // show 115.00 under Debit. Column 51 plus the leading space puts the figure at 52, where the
  // debit amounts start.
  PutHighlight(kTotalsRow, net < 0 ? 51 : 65,
               " " + lib::FormatMask("##,###,###.##", net < 0 ? -net : net) + " ");
  // The net is negative for credits, hence the plus for invoices and debit adjustments. An invoice
  // of 115.00 with 100.00 credited has net -100.00 and 15.00 left; a credit adjustment of 50.00
  // with 50.00 debited gives 50.00 - 50.00 = 0. The rounding lets the comparison with 0 hold.
  undistributed = lib::RoundToPlaces(type == 'C' ? amount - net : amount + net, 2);
  if (undistributed != 0) {
    Put(kTotalsRow, 2, lib::FormatMask("Balance not distributed $#######.## ", undistributed));
  }
}

// The first failing balance check's question; "" when the lines balance.
std::string Trnp::BalanceQuestion() const {
  // Changes the wording of the questions, not the checks.
  const bool b = Common().CountryCode == "B";
  const double n = lib::RoundToPlaces(net, 2);
  const double balance = lib::RoundToPlaces(invoice_balance, 2);
  // A credit must not exceed what the invoice still owes. For a debit against a credit item both
  // figures are negative, so the test turns round: with a balance of -40.00 a net of -50.00 is too
  // much.
  if ((type == 'C' && !IsCreditItem() && n > balance) ||
      (type == 'D' && IsCreditItem() && n < balance)) {
    return "More than balance, wish to correct it";
  }
  if ((type == 'I' || type == 'D') && n > 0) {
    return b ? "Should be debit to N/L, correct it" : "Should be debit to G/L, correct it";
  }
  if (lib::RoundToPlaces(undistributed, 2) != 0) {
    return "Total distribution not equal to invoice total, correct it";
  }
  // Reached once nothing is left undistributed, when the net of a credit adjustment equals its
  // amount; a negative net here therefore means a negative amount.
  if (type == 'C' && n < 0) {
    return b ? "Should be credit to N/L, correct it" : "Should be credit to G/L, correct it";
  }
  return "";
}

void Trnp::EnterDistribution() {
  const lib::CommonBlock& c = Common();
  if (grid != GridShown::kDistribution) {
    DrawGrid({"Account", "Description", "Dv", "Pc", "Debit", "Credit"}, {8, 30, 4, 4, 13, 13});
    grid = GridShown::kDistribution;
  }
  Put(kBalanceRow, 70, "Page ");
  ClearFrom(kBalanceRow, 2, 27);
  Put(kBalanceRow, 2, BalanceText("Cust Bal $$######.##", customer_balance));
  ClearFrom(kBalanceRow, 30, 24);
  Put(kBalanceRow, 30, BalanceText("Inv Bal $$#####.##", invoice_balance));
  Clear(kTotalsRow);
  lines.clear();
  // The second tax account is offered as a ready first line. Left at 0 it does no harm, since
  // KeptLines drops amounts not above 0.
  if (!accounts.tax2.empty()) {
    int record = 0;
    const AccountRecord tax2 = ReadAccount(*this, accounts.tax2, record);
    if (record != 0) {
      DistributionLine line;
      line.account = lib::PadRight(accounts.tax2, 6);
      line.description = tax2.Description();
      line.division = lib::PadRight(c.CurrentDivision, 2);
      line.profit_centre = "  ";
      line.amount = 0;
      line.side = type == 'C' ? 'D' : 'C';
      lines.push_back(line);
    }
  }
  DistributionEditor editor(*this);
  bool post = false;
  for (;;) {
    editor.Edit();
    if (lines.empty()) break;
    // BalanceQuestion reads net and undistributed from the members, so they are worked out before
    // it is asked.
    DistributionTotals();
    const std::string question = BalanceQuestion();
    if (question.empty()) {
      post = true;
      break;
    }
    // Yes goes back to the grid with the lines kept; no gives the entry up. Neither answer posts
    // lines that fail a check.
    const bool correct = Ask(question, c.ColourMessage);
    Clear(kTotalsRow);
    if (!correct) break;
    editor.ShowPage(1);
  }
  // The lines must last until the posting is done, because the totals, the numbering and the G/L
  // batch are all taken from them; they are cleared after it.
  if (post && ConfirmPosting()) PostWithDistribution();
  lines.clear();
  for (int row = kFirstDetailRow; row <= kLastDetailRow; ++row) {
    Put(row, 1, empty_row, c.ColourFrame);
  }
  Clear(kTotalsRow);
}

bool Trnp::PickReceivableAccount() {
  const lib::CommonBlock& c = Common();
  // Starts from the fixed account each time, so that a second account chosen for an earlier
  // transaction does not carry over.
  accounts.receivable = accounts.receivable_fixed;
  if (c.CompanyName.substr(0, kClientCompany.size()) == kClientCompany) {
    Put(kPromptRow, 3,
        "Select Receivable account: (1) " + accounts.receivable + " (2) " +
            std::string(kClientReceivableAccount) + " ?");
    for (;;) {
      FieldInput in = ReadSwitchField(kPromptRow, 54, 1, false, false, 1, "");
      if (in.value == "1") break;
      if (in.value == "2") {
        accounts.receivable = std::string(kClientReceivableAccount);
        break;
      }
    }
    Clear(kPromptRow);
  }
  int record = 0;
  const AccountRecord account = ReadAccount(*this, accounts.receivable, record);
  if (record == 0) return false;
  std::string code;
  // A key that ends a pick makes the whole confirmation fail, and nothing is posted. The centre
  // pick below needs ar_division, so the division comes first.
  if (!PickOne(SortedSlotDivisions(account), kTotalsRow, 27, lib::PadRight(c.CurrentDivision, 2),
               code)
           .empty()) {
    return false;
  }
  ar_division = code == "  " ? lib::PadRight(c.CurrentDivision, 2) : code;
  Put(kTotalsRow, 27, ar_division);
  if (!PickOne(SortedSlotCentres(account, ar_division), kTotalsRow, 45,
               lib::PadRight(c.CurrentProfitCentre, 2), code)
           .empty()) {
    return false;
  }
  ar_centre = code;
  Put(kTotalsRow, 45, ar_centre);

  receivable_line = DistributionLine{};
  receivable_line.account = lib::PadRight(accounts.receivable, 6);
  receivable_line.description = account.Description();
  receivable_line.division = ar_division;
  receivable_line.profit_centre = ar_centre;
  const bool plain_credit = type == 'C' && !IsCreditItem();
  // Amount and side are chosen so that GlAmount turns the line into -net in each case. Invoice
  // with net -115: amount -115 on side C gives +115, a debit. Plain credit adjustment with net 50:
  // amount -50 on side D gives -50. Debit adjustment of a credit item with net -30: side D gives
  // -30, which GlAmount reverses to +30.
  receivable_line.amount = plain_credit ? -net : net;
  receivable_line.side = IsCreditItem() ? (type == 'D' ? 'D' : 'C') : (plain_credit ? 'D' : 'C');
  // The flag is a member, so it is reset before the test; otherwise a line from an earlier
  // transaction would be posted.
  has_exchange_line = false;
  if (rate != 1.0 && !accounts.exchange.empty()) {
    int exchange_record = 0;
    const AccountRecord exchange = ReadAccount(*this, accounts.exchange, exchange_record);
    if (exchange_record != 0) {
      // The distribution lines post at net times rate but the receivable at net, and this line
      // carries the difference. With rate 1.25 and net -100 the lines post -125, the receivable
      // +100 and this line +25, together 0.
      const double x = lib::RoundToPlaces((rate - 1.0) * net, 2);
      exchange_line = receivable_line;
      exchange_line.account = lib::PadRight(accounts.exchange, 6);
      exchange_line.description = exchange.Description();
      exchange_line.amount = plain_credit ? -x : x;
      has_exchange_line = true;
    }
  }
  return true;
}

bool Trnp::ConfirmPosting() {
  // The pick fields are tied to this text: starting at column 3, its gaps fall on columns 27 and
  // 45, where PickReceivableAccount writes the division and the centre.
  Put(kTotalsRow, 3, "Post to A/R in division   , profit center   .");
  if (!PickReceivableAccount()) return false;
  const customers::CustomerRecord posted_to(customers.Read(customer_record));
  terms_number = posted_to.TermsNumber();
  if (type == 'I') AskTerms();
  if (!Ask("Do you wish to post this entry", 0)) return false;
  history = true;
  // An invoice enters the sales history without a question. For an adjustment, no keeps it out of
  // the history but does not stop the posting.
  if (type != 'I' && !Ask("Should sales history be affected", 0)) history = false;
  Clear(kTotalsRow);
  return true;
}

namespace {

// The amount a line posts to the G/L, in the home currency (see the posting's sign rules).
double GlAmount(const Trnp& t, const DistributionLine& line) {
  // Debits are positive and credits negative in the G/L.
  double a = line.side == 'D' ? line.amount : -line.amount;
  const bool own = SameAccount(line.account, t.accounts.receivable) ||
                   SameAccount(line.account, t.accounts.exchange);
  if (own) {
    // PickReceivableAccount gives these lines the side D with the net's own sign, so this one case
    // has to be turned round to arrive at -net.
    if (t.type == 'D' && t.IsCreditItem()) a = -a;
  } else {
    // Each line is rounded by itself, so converted amounts may miss 0 by a cent. Three credits of
    // 33.33 at 1.25 post -41.66 each, -124.98 in all; against them stand +99.99 and +25.00, which
    // leaves 0.01.
    a = lib::RoundToPlaces(a * t.rate, 2);
  }
  return lib::RoundToPlaces(a, 2);
}

std::string GlDescription(const Trnp& t) {
  // A comment typed by the user replaces the text built from the customer code and the document
  // number.
  if (Trimmed(t.comment) != "") return t.comment;
  const std::string e = RightJustifiedNumber(t.invoice);
  const std::string r = RightJustifiedNumber(t.credit);
  if (t.type == 'I') return t.customer_code + " Invoice " + e + ".";
  if (t.type == 'C') return t.customer_code + " Cr adj " + r + ".";
  return t.customer_code + " Dr adj for inv " + e + ".";
}

// The fiscal-year records from the common block's copies.
std::array<lib::FiscalYearRecord, 3> FiscalYears() {
  const lib::CommonBlock& c = Common();
  std::array<lib::FiscalYearRecord, 3> years;
  const std::array<const std::string*, 3> copies = {&c.FiscalYear1, &c.FiscalYear2, &c.FiscalYear3};
  for (size_t y = 0; y < 3; ++y) {
    std::string bytes = *copies[y];
    // The record is laid over these bytes, so a shorter copy is filled with blanks to the full
    // record length first.
    bytes.resize(lib::kParameterRecordLength, ' ');
    years[y] = lib::FiscalYearRecord(lib::RecordView(bytes));
  }
  return years;
}

// The records the posting overwrites (see (8)): the customers, the ledger record it follows,
// the headers of the counted files. Others are saved as they are written.
void KeepPostingRecords(PostingUpdate& update, Trnp& t, const LedgerPosition& position,
                        lib::DataFile& entries, lib::DataFile& profit) {
  // Has to run after the locks are held and before the first write, so that the kept records are
  // the ones a rollback should restore.
  update.Keep(t.customers, t.customer_record);
  update.Keep(t.customers, t.bill_to_record);
  update.Keep(t.ledger, 1);
  if (position.previous > 0) update.Keep(t.ledger, position.previous);
  update.Keep(entries, 1);
  update.Keep(profit, 1);
}

}  // namespace

// The text in refusal steers the posting: set before the first write, it skips the update; set
// during the writes, it leads to the rollback. The flags, gl_sum and profit_count then decide the
// closing messages. The returns further up come before any lock is taken here, so they have
// nothing to unlock.
void Trnp::PostWithDistribution() {
  lib::CommonBlock& c = Common();
  // The brackets fit the columns that show_line writes to: starting at column 5, the account falls
  // on 36, the division on 55 and the centre on 75.
  Put(kQuestionRow, 5, "Saving general ledger account [      ], division [  ], profit center [  ]");
  bool gl_written = false, ledger_written = false;
  double gl_sum = 0;
  int profit_count = 0;
  const std::vector<DistributionLine> kept = KeptLines(lines);
  // Before the document number is drawn, the first write of the posting.
  if (const lib::DamageCheck damage =
          CheckBeforePosting(customers, ledger, {bill_to_record, customer_record})) {
    Clear(kQuestionRow);
    lib::ShowFileDamage(*damage);
    return;
  }
  bool go_on = true;
  if (type == 'I' || type == 'C') {  // see (1)
    std::vector<NumberingLine> numbering;
    // Takes the lines as entered, including those with amount 0 that are missing from kept.
    for (const DistributionLine& line : lines) {
      numbering.push_back({line.account, line.division, line.profit_centre});
    }
    const auto [division, centre] =
        NumberingDivision(numbering, accounts.pairs, ar_division, ar_centre);
    go_on = NextDocumentNumber(division, centre);
  }
  if (!go_on) {
    Clear(kQuestionRow);
    c.LockWaitSeconds = 0;
    return;
  }
  // Set before the first lock below, and put back to 0 when the posting ends.
  c.LockWaitSeconds = 30;
  // Must come before GlAmount, the sales history and the profit figures, which all read the rate.
  if (c.CountryCode.substr(0, 1) == currency) rate = 1.0;

  // See (2).
  gl_budget.Lock();
  lib::DataFile entries;
  OpenGlEntryFile(entries, period);
  entries.Lock();
  customers.Lock();
  ledger.Lock();
  lib::DataFile profit;
  OpenProfitFile(profit, period);
  profit.Lock();
  // Releases the files in the reverse of their lock order. Both ways past the locks call it
  // exactly once. The two files of the period were opened here and are closed; the others are
  // reopened for the next transaction, gl_accounts among them although it is not locked above.
  auto unlock_all = [&]() {
    profit.Unlock();
    profit.Close();
    ledger.ReopenAfterWrite();
    customers.ReopenAfterWrite();
    entries.Unlock();
    entries.Close();
    gl_budget.ReopenAfterWrite();
    gl_accounts.ReopenAfterWrite();
  };

  // See (3).
  gl_index_count = lib::ReadIndexEntryCount(gl_index);
  std::vector<DistributionLine> posted = kept;
  // Added after KeptLines has run: the receivable's amount may be negative, as the -115 of an
  // invoice is, and would be dropped as not above 0.
  posted.push_back(receivable_line);
  if (has_exchange_line) posted.push_back(exchange_line);
  GlBatch batch;
  batch.period = period;
  batch.journal = GlJournal::kSales;
  batch.date = date;
  batch.currency = currency;
  batch.reference = customer_code + bill_to_code;
  batch.transaction_type = TransactionTypeOfLetter(type);
  batch.cheque_number = Trimmed(credit).empty() ? "" : credit;
  const std::string description = GlDescription(*this);
  for (const DistributionLine& line : posted) {
    GlBatchLine gl;
    gl.account = line.account;
    gl.division = line.division;
    gl.profit_centre = line.profit_centre;
    gl.amount = GlAmount(*this, line);
    gl.description = description;
    gl.invoice_number = invoice;
    batch.lines.push_back(gl);
  }
  const GlFiles gl_files{gl_index, gl_index_count, gl_accounts, gl_budget, entries};
  std::string refusal;
  auto position =
      TestLedgerPosition(customers, ledger, bill_to_record, customer_record, invoice, credit, type);
  // The order of the tests matters: LedgerRefusal uses *position, which exists only if the
  // position test succeeded. Its text is assigned inside the condition, so that branch has an
  // empty body.
  if (!position.ok()) {
    refusal = "The ledger of this customer is damaged (" + position.error().detail + ").";
  } else if (refusal = LedgerRefusal(*this, *position, true); !refusal.empty()) {
  } else if (lib::CountedRecords(ledger) >= lib::kMaxDataRecords) {
    refusal = "The receivables ledger is full.";
  } else if (lib::CountedRecords(profit) >= lib::kMaxDataRecords) {
    refusal = "The profit file " + ProfitFileName(period) + " is full.";
  } else if (auto checked = CheckGlBatch(gl_files, batch); !checked.ok()) {
    refusal = "The G/L batch cannot be written (" + checked.error().detail + ").";
  }
  if (!refusal.empty()) {
    unlock_all();
    Message(refusal);
  } else {
    // See (8).
    PostingUpdate update;
    for (lib::DataFile* file : {&gl_budget, &entries, &customers, &ledger, &profit}) {
      update.Attach(*file);
    }
    KeepPostingRecords(update, *this, *position, entries, profit);
    update.KeepGlBatch(gl_files, batch);
    // Summed over kept, not over posted, so the receivable and exchange lines do not enter the
    // sales, cost or tax figures.
    const PostingValues v =
        SumPostingValues(kept, accounts.tax1, accounts.tax2, accounts.other_charges, accounts.pairs,
                         history, IsCreditItem());
    // The change to the customer's balance, in the document's currency: an invoice with net -115
    // adds 115, a credit adjustment with net 50 takes off 50.
    const double t0 = lib::RoundToPlaces(-net, 2);
    bool history_ok = true;
    if (v.history_lines) {  // see (4)
      SalesDocument document;
      document.customer_record = customer_record;
      document.customer_code = customer_code;
      document.bill_to_code = bill_to_code;
      document.period = period;
      document.credit = IsCreditItem();
      document.sales = v.history_sales;
      document.rate = rate;
      document.cost = v.history_cost;
      auto updated = UpdateSalesHistory(customers, FiscalYears(), document);
      if (!updated.ok()) {
        history_ok = false;
        refusal = "Sales history cannot be updated (" + updated.error().detail + ").";
      }
    }
    // Read before the balance is changed, which does not matter here because just the name and the
    // sales representative are used from it.
    const customers::CustomerRecord posted_to(customers.Read(customer_record));
    int new_record = 0;
    if (history_ok) {  // see (5)
      LedgerRecord record = NewLedgerRecord(ar_division);
      record.SetReference(Trimmed(credit).empty() ? std::string(6, ' ')
                                                  : RightJustifiedNumber(credit));
      record.SetAmount(t0);
      record.SetSourceTag("TRNF");
      record.SetComment(comment);
      // A sales representative matched earlier goes before the customer's own in the ledger; the
      // profit record below takes the customer's own in either case.
      record.SetSalesrepCode(Trimmed(matched_salesrep).empty() ? posted_to.SalesrepCode()
                                                               : matched_salesrep);
      record.SetOriginalAmount(v.history_sales);
      auto inserted = InsertLedgerRecord(customers, ledger, *position, record);
      if (inserted.ok()) {
        new_record = *inserted;
        ledger_written = true;
        AddToCustomerBalance(customers, customer_record, t0);
      } else {
        refusal = "The ledger record cannot be written (" + inserted.error().detail + ").";
      }
    }
    if (ledger_written) {  // see (6)
      // Filled in here because the record number is not known until InsertLedgerRecord has run.
      batch.ledger = &ledger;
      batch.ledger_records = {new_record};
      batch.show_line = [](const GlBatchLine& line) {
        Put(kQuestionRow, 36, lib::PadRight(line.account, 6));
        Put(kQuestionRow, 55, lib::PadRight(line.division, 2));
        Put(kQuestionRow, 75, lib::PadRight(line.profit_centre, 2));
      };
      auto written = WriteGlBatch(gl_files, batch);
      if (written.ok()) {
        gl_written = written->written;
        gl_sum = written->sum;
      } else {
        // The profit record is still tried after a failed batch; the rollback then takes back
        // both.
        refusal = "The G/L batch cannot be written (" + written.error().detail + ").";
      }
      ProfitRecord record;  // see (7)
      record.SetCustomerCode(customer_code);
      record.SetBillToCode(bill_to_code);
      record.SetDivision(ar_division);
      record.SetProfitCentre(ar_centre);
      // A credit item is filed under its credit number, anything else under the invoice number,
      // right-justified: "123" becomes "   123".
      record.SetDocumentNumber(lib::PadLeft(Trimmed(IsCreditItem() ? credit : invoice), 6));
      record.SetCustomerName(posted_to.Name());
      record.SetDate(date);
      record.SetSalesrepCode(posted_to.SalesrepCode());
      ProfitFigures figures;
      figures.document_amount = t0;
      figures.rate = rate;
      figures.tax1_total = v.tax1;
      figures.tax2_total = v.tax2;
      figures.pair_sales_total = v.sales;
      figures.pair_cost_total = v.cost;
      figures.special_total = v.other13;
      SetProfitAmounts(record, figures);
      auto appended = AppendProfitRecord(profit, record);
      if (appended.ok()) {
        profit_count = *appended;
      } else {
        refusal = "The profit record cannot be written (" + appended.error().detail + ").";
      }
    }
    if (refusal.empty()) {
      update.Commit();
    } else {  // nothing of the transaction stays
      // Done while the locks are still held, so that no other station reads records of a
      // transaction that is being taken back.
      update.Rollback();
      // Without the reset the messages below would report a transaction as posted after its
      // records were restored.
      gl_written = ledger_written = false;
      gl_sum = 0;
      profit_count = 0;
    }
    unlock_all();
    if (!refusal.empty()) Message(refusal);
  }
  CustomerBalance();

  c.LockWaitSeconds = 0;
  last_code = std::string(6, ' ');
  last_name = std::string(30, ' ');
  lines.clear();
  ClearFrom(kBalanceRow, 30, 38);
  Clear(kQuestionRow);
  // After a refusal or a rollback both this message and the next appear, following the one that
  // gave the reason.
  if (!gl_written) Message("Transaction didn't post to G/L.", kQuestionRow);
  if (!ledger_written) Message("Transaction didn't post to Receivables.", kPromptRow);
  // Not 0 when the batch skipped a line, or when the rounding of converted lines left a cent.
  if (lib::RoundToPlaces(gl_sum, 2) != 0) {
    Message(std::string("G/L posting out of balance by ") + (gl_sum < 0 ? "" : " ") +
                lib::DoubleToText(gl_sum, 20) + ".",
            kQuestionRow);
  }
  Clear(kQuestionRow);
  // The count is 0 unless the update was committed, so a refused transaction gives no warning.
  if (profit_count > kProfitFileWarningCount) {
    Message("Profit commission file is getting full.", kQuestionRow);
  }
}

}  // namespace posting::trnp
