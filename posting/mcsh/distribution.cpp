// MCSH's G/L distribution screen: up to 120 lines over ten pages of twelve rows, each an account,
// its description, a division, a profit centre and an amount on the debit or the credit side.
// Every completed line rewrites the totals and CRCPGL records 1..n; finishing posts when the
// lines balance the receipt.
#include <algorithm>
#include <cmath>

#include "lib/basic_number.h"
#include "lib/common.h"
#include "lib/print_mask.h"
#include "lib/sphelp.h"
#include "lib/splookup.h"
#include "lib/spmessage.h"
#include "lib/spwindow.h"
#include "posting/mcsh/field_helpers.h"
#include "posting/mcsh/mcsh.h"

namespace mcsh {
namespace {

// Runs an edit loop over m.lines in which a page and a row pick one line. The account field is
// asked first: an exit key moves the cursor or changes the list, and a typed account leads on to
// division, profit centre and amount. These steps fill a copy that is stored once the amount is
// taken, so a cancelled entry leaves the list alone. WriteDistributionLines then refreshes
// m.totals and the work file; OutstandingBalance and the finishing checks read those totals, so
// they are right only after it has run.
constexpr std::string_view kAmountMask = "##########.##";
constexpr int kAccountColumn = 3, kDescriptionColumn = 11, kDivisionColumn = 43;
constexpr int kCentreColumn = 48, kDebitColumn = 52, kCreditColumn = 66;

using posting::R2;
bool IsPayment() { return lib::Common().Receipt.TransactionType == "P"; }
// Grid row 1 stands on screen row 10 and row 12 on screen row 21, clear of the total on row 23 and
// the prompts on row 24.
int ScreenRow(int row) { return 9 + row; }
// Line index (0-based) of a page's row: page p shows lines 11(p - 1) + 1 to 11(p - 1) + 12.
int LineIndex(int page, int row) { return 11 * (page - 1) + row - 1; }

// Pads each text column to its full width, so a shorter or blank text also wipes what stood there
// before.
void ShowLine(const DistributionLine& l, int row) {
  const int r = ScreenRow(row);
  PrintAt(r, kAccountColumn, lib::PadRight(l.account, 6));
  PrintAt(r, kDescriptionColumn, lib::PadRight(l.description, 30));
  PrintAt(r, kDivisionColumn, lib::PadRight(l.division, 2));
  PrintAt(r, kCentreColumn, lib::PadRight(l.centre, 2));
  const std::string blank(13, ' ');
  // A line with an account shows its amount even at 0. A side of "" leaves both amount columns
  // blank.
  const std::string amount = l.Empty() ? blank : lib::FormatMask(kAmountMask, l.amount);
  PrintAt(r, kDebitColumn, l.side == "D" ? amount : blank);
  PrintAt(r, kCreditColumn, l.side == "C" ? amount : blank);
}

void ShowPage(const Mcsh& m, int page) {
  const lib::CommonBlock& b = lib::Common();
  auto& console = platform::TheConsole();
  console.Colour(b.ColourHighlight1, b.ColourHighlight2);
  PrintAt(6, 70, lib::FormatMask(" Page ## ", page));
  console.Colour(b.ColourText, b.ColourBackground);
  for (int row = 1; row <= kRowsPerPage; ++row) {
    const int i = LineIndex(page, row);
    // Rows past the end of the list are drawn from a default line, which blanks what another page
    // or a deleted line left there.
    ShowLine(
        i < static_cast<int>(m.lines.size()) ? m.lines[static_cast<size_t>(i)] : DistributionLine{},
        row);
  }
}

void DrawDistributionGrid() {
  for (int16_t r = 8; r <= 24; ++r) lib::ClearLine(r);
  platform::TheConsole().Locate(7, 1);
  std::vector<std::string> heads;
  std::vector<std::string> columns = {"Account", "Description", "Dv", "Pc", "Debit", "Credit"};
  const std::vector<int16_t> widths = {8, 30, 4, 4, 13, 13};
  std::vector<int16_t> head_columns;
  lib::DrawGridBody(7, kRowsPerPage, 0, heads, static_cast<int16_t>(columns.size()), columns,
                    widths, head_columns);
  lib::ClearLine(23);
  lib::ClearLine(24);
}

// The account column: SwitchPickRecord over GLINDEX with GLACCTS' descriptions.
FieldAnswer EnterAccount(Mcsh& m, int row, const std::string& current) {
  const lib::CommonBlock& b = lib::Common();
  static const lib::OverflowList kNoOverflow;  // the postings do not search GLOVER
  lib::CodeField field;
  // With AccountDigits at 4 the key is 4 wide and the filler takes the other 2 bytes; zero or less
  // falls back to the full 6.
  field.key_width = static_cast<int16_t>(b.AccountDigits > 0 ? b.AccountDigits : 6);
  // Only the significant digits are compared; the rest of the 6-byte key is filler.
  field.filler_width = static_cast<int16_t>(posting::kAccountWidth - field.key_width);
  field.main_index = &m.account_index;
  field.list = &kNoOverflow;
  field.main_count = static_cast<int16_t>(m.account_index_count);
  field.list_count = 0;
  field.field_row = static_cast<int16_t>(ScreenRow(row));
  field.field_column = kAccountColumn;
  field.field_width = static_cast<int16_t>(b.AccountDigits > 0 ? b.AccountDigits : 6);
  field.data_file = nullptr;
  field.window.headings = {"Acct", "Description", "", ""};
  field.window.prompt = "Enter account number";
  field.window.first_extra = lib::TextColumn(&m.accounts, 6, 30);
  lib::CodeChoice choice = lib::SwitchPickRecordFrom(field, current);
  return {lib::PadRight(choice.code, 6), choice.exit_key};
}

// CheckDistributionAccount for the account column; the account record when valid.
bool CheckAccount(Mcsh& m, const std::string& account, posting::AccountRecord& record) {
  const lib::CommonBlock& b = lib::Common();
  const int digits = b.AccountDigits > 0 ? b.AccountDigits : 6;
  // Refused without a message, unlike the checks below: the caller just blanks the entry. With six
  // digits set up, "4000" fails on its length.
  if (lib::ReadNumber(account) <= 0 || static_cast<int>(Trim(account).size()) != digits) {
    return false;
  }
  const int r = posting::LookUpAccount(m.account_index, m.account_index_count, m.accounts, account);
  if (r == 0) {
    lib::PressSpaceMessage("Not on file.", 24, 0);
    return false;
  }
  // Filled before the remaining checks, so the caller may use the record only when the result is
  // true.
  record = posting::AccountRecord(m.accounts.Read(r));
  std::string refusal;
  if (record.AccountKind() == "H") refusal = "Cannot post to a heading account.";
  if (record.AccountKind() == "T") refusal = "Cannot post to a total account.";
  // Tested last, so this message replaces the heading or total one when both apply. The comparison
  // is exact, which is why EnterAccount pads the account to 6.
  if (account == b.Receipt.ReceivableAccount) {
    refusal = "Cannot post to special account set up for A/R.";
  }
  if (refusal.empty()) return true;
  lib::PressSpaceMessage(refusal, 24, 0);
  return false;
}

enum class AmountResult { kTaken, kCancelled };

// The amount column with its side switch; the line's side and amount on return.
AmountResult EnterAmount(int row, DistributionLine& line, bool existing) {
  const lib::CommonBlock& b = lib::Common();
  for (;;) {
    // Whatever is not "D" counts as credit here, so the caller sets a default side before the
    // call.
    const bool debit = line.side == "D";
    const std::string hint = debit ? "Press 'C' to switch to the credit column."
                                   : "Press 'D' to switch to the debit column.";
    lib::ClearLine(24);
    PrintAt(24, 1, lib::CentredText(hint));
    const int column = debit ? kDebitColumn : kCreditColumn;
    // A zero amount is offered as an empty field, so the prefilled tax line starts without digits
    // to delete.
    const std::string initial = line.amount > 0 ? Trim(lib::DoubleToText(line.amount, 13)) : "";
    const FieldAnswer a = AskField(ScreenRow(row), column, 13, false, true, initial, true, "DdCc");
    lib::ClearLine(24);
    if (Is(a.key, b.KeyEscape)) return AmountResult::kCancelled;
    // A side letter anywhere in the value makes it a switch, not an amount: digits typed with it
    // are dropped, and the line's previous amount is offered in the other column.
    const size_t sw = a.value.find_first_of("DdCc");
    if (sw != std::string::npos) {
      line.side = (a.value[sw] == 'D' || a.value[sw] == 'd') ? "D" : "C";
      // Blanks the column just left; line.side already names the new one.
      PrintAt(ScreenRow(row), line.side == "D" ? kCreditColumn : kDebitColumn,
              std::string(13, ' '));
      continue;  // asked again in the other column, without a beep
    }
    // R2 comes before the range check so that the limit applies to the value that would be stored.
    // The sign is carried by the side, hence no negatives; 9999998.99 passes and 9999999 does not.
    const double value = R2(lib::ReadNumber(a.value));
    if (value < 0 || value >= 9999999) {
      if (existing) platform::TheConsole().Bell();
      // Forgets the refused amount, so the next round starts with an empty field.
      line.amount = 0;
      continue;
    }
    line.amount = value;
    return AmountResult::kTaken;
  }
}

// Any answer other than "Y" counts as no. Row 23 is cleared along with the question, which takes
// the displayed total away too.
bool AskCorrection(const std::string& prompt) {
  std::string answer;
  int16_t column = 0;
  lib::AskYesNo(prompt, 24, column, 1, answer, 0);
  lib::ClearLine(23);
  lib::ClearLine(24);
  return answer == "Y";
}

int LastPageInUse(const Mcsh& m) {
  const int n = static_cast<int>(m.lines.size());
  if (n <= kRowsPerPage) return 1;
  // Each page after the first adds 11 new lines, because its top row repeats the line above. So 13
  // lines give 11 / 11 + 1 = page 2, 23 lines still give 2, and 24 give 3.
  return std::min(kMaxPages, (n - 2) / 11 + 1);
}

}  // namespace

// Works on the lines passed in and takes just the special accounts and pairs from m. Tax and pair
// sales grow with credits, special and pair cost with debits: credits of 100 to a pair's first
// account and 7 to the first tax give distribution -107, pair_sales 100 and tax1 7.
DistributionTotals ComputeTotals(const Mcsh& m, const std::vector<DistributionLine>& lines) {
  DistributionTotals t;
  auto in = [](const std::string& account, const std::string& special) {
    // A special account that is not set up is blank and must match nothing.
    return !Trim(special).empty() && account == special;
  };
  for (const DistributionLine& l : lines) {
    if (l.Empty()) continue;
    const double plus = l.side == "D" ? l.amount : -l.amount;  // debit +
    // Left unrounded here, so comparisons with zero pass through R2; a sum of cents in binary can
    // miss zero by a hair.
    t.distribution += plus;
    if (in(l.account, m.tax1_account)) t.tax1 = R2(t.tax1 - plus);
    if (in(l.account, m.tax2_account)) t.tax2 = R2(t.tax2 - plus);
    if (in(l.account, m.other_charges_account)) t.special = R2(t.special + plus);
    // A line counts once for each pair total, however many pairs name its account.
    const bool sales = std::any_of(m.pairs.begin(), m.pairs.end(),
                                   [&](const auto& p) { return in(l.account, p.first_account); });
    const bool cost = std::any_of(m.pairs.begin(), m.pairs.end(),
                                  [&](const auto& p) { return in(l.account, p.second_account); });
    if (sales) t.pair_sales = R2(t.pair_sales - plus);
    if (cost) t.pair_cost = R2(t.pair_cost + plus);
    if (sales || cost) t.touches_pair = true;
  }
  return t;
}

double OutstandingBalance(const Mcsh& m) {
  const double amount = lib::Common().Receipt.CashAmount;
  // A payment of 50 credited with 50 has distribution -50, and 50 + -50 leaves 0. For the other
  // types a debit of 50 gives 50 - 50.
  return IsPayment() ? amount + m.totals.distribution : amount - m.totals.distribution;
}

void WriteDistributionLines(Mcsh& m) {
  const lib::CommonBlock& b = lib::Common();
  // Must come first: the total and the outstanding balance shown below are taken from m.totals.
  m.totals = ComputeTotals(m, m.lines);
  std::vector<posting::GlWorkRecord> records;
  const std::string other_description =
      lib::PadRight(b.Receipt.CustomerCode, 6) + " inv # " + Trim(m.invoice_number);
  for (const DistributionLine& l : m.lines) {
    // Skipped lines leave no gap in the work file, so a record's number can be lower than its
    // line's place on the screen.
    if (l.Empty()) continue;
    posting::GlWorkRecord w;
    w.SetAccount(l.account);
    // The user's comment goes to the first record written. If that line is deleted, the next one
    // moves up and takes the comment at the following rewrite.
    w.SetDescription(records.empty() ? m.comment : other_description);
    w.SetDivisionAndCentre(l.division, l.centre);
    w.SetAmount(l.amount);
    w.SetDebitCredit(l.side.empty() ? "C" : l.side);
    records.push_back(w);
  }
  posting::WriteGlWorkRecords(m.gl_work, records);

  auto& console = platform::TheConsole();
  // Cleared first because the total may change columns and the outstanding text may no longer
  // apply.
  lib::ClearLine(23);
  console.Colour(b.ColourHighlight1, b.ColourHighlight2);
  const double total = m.totals.distribution;
  // The column shows the sign, so the figure is printed without one; a zero total stands under
  // debit.
  PrintAt(23, R2(total) < 0 ? kCreditColumn : kDebitColumn,
          lib::FormatMask(kAmountMask, std::fabs(total)));
  console.Colour(b.ColourText, b.ColourBackground);
  const double outstanding = R2(OutstandingBalance(m));
  if (outstanding != 0) {
    PrintAt(23, 2, lib::FormatMask("Balance of invoice outstanding $#######.## ", outstanding));
  }
}

void DistributionScreen(Mcsh& m) {
  const lib::CommonBlock& b = lib::Common();
  // The chart may have grown since start-up: every account search uses the count read here.
  m.account_index_count = lib::ReadIndexEntryCount(m.account_index);
  DrawDistributionGrid();
  m.lines.clear();
  if (!Trim(m.tax2_account).empty()) {
    const int r =
        posting::LookUpAccount(m.account_index, m.account_index_count, m.accounts, m.tax2_account);
    // A second tax account that is not in the index just means the list starts empty.
    if (r > 0) {
      const posting::AccountRecord account(m.accounts.Read(r));
      DistributionLine l;
      l.account = m.tax2_account;
      l.description = account.Description();
      l.division = lib::PadRight(b.CurrentDivision, 2);
      l.centre = "  ";
      // Even at 0 this counts as a line, so leaving at once brings up the balance question instead
      // of ending quietly, unless the receipt amount is 0 as well.
      l.amount = 0;
      l.side = IsPayment() ? "C" : "D";
      m.lines.push_back(l);
    }
  }
  WriteDistributionLines(m);

  auto finish = [&]() -> int {  // 0 leave, 1 back to page 1
    const bool any = std::any_of(m.lines.begin(), m.lines.end(),
                                 [](const DistributionLine& l) { return !l.Empty(); });
    if (!any) return 0;
    const bool britain = b.CountryCode == "B";
    const double total = R2(m.totals.distribution);
    std::string question;
    // The side is tested before the amount: 50 debited on a payment of 50 is told to be a credit,
    // not that the amount differs. Type "D" has no side test and goes straight to the amount.
    if (IsPayment() && total > 0) {
      question =
          britain ? "Should be credit to N/L, correct it" : "Should be credit to G/L, correct it";
    } else if (!IsPayment() && b.Receipt.TransactionType != "D" && total < 0) {
      question =
          britain ? "Should be debit to N/L, correct it" : "Should be debit to G/L, correct it";
    } else if (R2(OutstandingBalance(m)) != 0) {
      question = "Must equal to invoice amount, correct it";
    }
    // Answering no abandons the receipt: the screen ends and nothing is posted.
    if (!question.empty()) return AskCorrection(question) ? 1 : 0;
    PostMiscReceipt(m);
    return 0;
  };

  int page = 1, row = 1;
  bool redraw = true;
  for (;;) {
    if (redraw) ShowPage(m, page);
    redraw = false;
    const int index = LineIndex(page, row);
    const int count = static_cast<int>(m.lines.size());
    const bool exists = index < count;
    // A copy, so nothing typed below reaches the list before the assignment after EnterAmount.
    DistributionLine line = exists ? m.lines[static_cast<size_t>(index)] : DistributionLine{};

    const FieldAnswer a = EnterAccount(m, row, line.account);
    if (!a.key.empty()) {
      const int old_page = page;
      if (Is(a.key, b.KeyEscape)) {
        const int next = finish();
        if (next == 0) break;
        page = 1, row = 1, redraw = true;
        // Brings back the total on row 23, which the correction question cleared.
        WriteDistributionLines(m);
        continue;
      } else if (Is(a.key, b.KeyUp)) {
        // Row 2 of page 2 is index 12 and row 12 of page 1 is index 11, the line before it; row 1
        // would merely repeat that line.
        if (page > 1 && row <= 2) {
          --page, row = kRowsPerPage;
        } else if (row > 1) {
          --row;
        }
      } else if (Is(a.key, b.KeyDown)) {
        // Moving down needs an existing line, so the cursor stands at most one place past the end,
        // where a new line is added.
        if (exists) {
          if (row < kRowsPerPage) {
            ++row;
          } else if (page < kMaxPages) {
            ++page, row = 2;
          }
        }
      } else if (Is(a.key, b.KeyPageUp)) {
        if (page > 1) --page, row = page == 1 ? 1 : 2;
      } else if (Is(a.key, b.KeyPageDown)) {
        if (page < LastPageInUse(m)) ++page, row = 2;
      } else if (Is(a.key, b.KeyHome)) {
        page = 1, row = 1;
      } else if (Is(a.key, b.KeyEnd)) {
        page = LastPageInUse(m);
        // With 13 lines page 2 gives 13 - 11 = row 2. The clamp keeps the row on the grid when the
        // count exceeds what the last page shows.
        row = count == 0 ? 1 : std::clamp(count - 11 * (page - 1), 1, kRowsPerPage);
      } else if (Is(a.key, b.KeyFunction1)) {
        if (exists && count < kMaxLines) {
          // The new blank line is not written to the work file and adds nothing to the totals, so
          // no rewrite is needed, unlike after a deletion.
          m.lines.insert(m.lines.begin() + index, DistributionLine{});
          redraw = true;
        }
      } else if (Is(a.key, b.KeyFunction2)) {
        if (exists) {
          m.lines.erase(m.lines.begin() + index);
          WriteDistributionLines(m);
          redraw = true;
        }
      }
      if (page != old_page) redraw = true;
      continue;
    }

    posting::AccountRecord record;
    if (!CheckAccount(m, a.value, record)) {
      if (exists) platform::TheConsole().Bell();
      ShowLine(line, row);  // the refused account is blanked again
      continue;
    }
    line.account = a.value;
    line.description = record.Description();
    // An existing line keeps its side; a new one starts on the side that balances the receipt
    // type.
    if (line.side.empty()) line.side = IsPayment() ? "C" : "D";
    PrintAt(ScreenRow(row), kDescriptionColumn, lib::PadRight(line.description, 30));
    // The division comes first because the profit centres offered depend on it. Leaving either
    // question may already have changed the copy, so the stored line is shown again.
    if (!EnterAccountDivision(record, ScreenRow(row), kDivisionColumn, line.division) ||
        !EnterAccountProfitCentre(record, line.division, ScreenRow(row), kCentreColumn,
                                  line.centre)) {
      ShowLine(exists ? m.lines[static_cast<size_t>(index)] : DistributionLine{}, row);
      continue;  // the line stays as it was
    }
    if (EnterAmount(row, line, exists) == AmountResult::kCancelled) {
      ShowLine(exists ? m.lines[static_cast<size_t>(index)] : DistributionLine{}, row);
      continue;
    }
    // Beyond the last line: the count grows to include it (empty lines fill a gap).
    if (index >= count) m.lines.resize(static_cast<size_t>(index) + 1);
    m.lines[static_cast<size_t>(index)] = line;
    ShowLine(line, row);
    WriteDistributionLines(m);
    if (row < kRowsPerPage) {
      ++row;
    } else if (page < kMaxPages) {
      ++page, row = 2, redraw = true;
    } else {
      // After the last row of the last page there is nowhere to go, so the screen finishes as if
      // the leave key had been pressed.
      const int next = finish();
      if (next == 0) break;
      page = 1, row = 1, redraw = true;
    }
  }
  platform::TheConsole().Colour(b.ColourText, b.ColourBackground);
  PrintAt(6, 70, std::string(9, ' '));
  lib::ClearLine(23);
  lib::ClearLine(24);
}

}  // namespace mcsh
