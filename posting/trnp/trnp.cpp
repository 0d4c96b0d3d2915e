// TRNP's start-up, the customer cycle with the bill-to look-up, the leaving, and the screen and
// field helpers that every module of the program uses.
#include "posting/trnp/trnp.h"

#include <algorithm>
#include <cstring>

#include "customers/customer_file.h"
#include "customers/index_pair_check.h"
#include "lib/common.h"
#include "lib/print_mask.h"
#include "lib/spframe.h"
#include "lib/sphelp.h"
#include "lib/spinput.h"
#include "lib/splookup.h"
#include "lib/spmessage.h"
#include "lib/sysparam.h"
#include "platform/console.h"
#include "posting/customer_fields.h"
#include "posting/trnp/trnp_internal.h"

namespace posting::trnp {

using lib::Common;

// --- pure parts ---

std::string PackDistributionLine(const DistributionLine& line) {
  // The fields start at offsets 0, 6, 36 and 38, the amount at 40 and the side at 48, 49 bytes in
  // all. UnpackDistributionLine cuts at the same offsets, so a changed width has to change in
  // both.
  std::string text = lib::PadRight(line.account, 6) + lib::PadRight(line.description, 30) +
                     lib::PadRight(line.division, 2) + lib::PadRight(line.profit_centre, 2);
  char bytes[8];
  std::memcpy(bytes, &line.amount, sizeof bytes);  // little-endian hosts only, as every file
  text.append(bytes, sizeof bytes);
  text.push_back(line.side);
  return text;
}

DistributionLine UnpackDistributionLine(std::string_view text) {
  std::string t(text);
  // Brings the text to the full width first, so the cuts below stay inside it. Where the amount is
  // missing, its eight blanks read as a minute positive double that rounds to 0.00, and KeptLines
  // then drops the line.
  t.resize(kDistributionLineWidth, ' ');
  DistributionLine line;
  line.account = t.substr(0, 6);
  line.description = t.substr(6, 30);
  line.division = t.substr(36, 2);
  line.profit_centre = t.substr(38, 2);
  std::memcpy(&line.amount, t.data() + 40, sizeof line.amount);
  line.side = t[48];
  return line;
}

std::vector<DistributionLine> KeptLines(const std::vector<DistributionLine>& lines) {
  std::vector<DistributionLine> kept;
  for (const DistributionLine& line : lines) {
    // Padding makes an empty account and one of a few blanks compare alike.
    if (lib::PadRight(line.account, 6) == "      ") continue;
    // Tests the rounded amount, so 0.004 is dropped and so is a negative one; the line kept still
    // carries its amount unrounded. In this negated form a NaN would be dropped as well.
    if (!(lib::RoundToPlaces(line.amount, 2) > 0)) continue;
    kept.push_back(line);
  }
  return kept;
}

// Debits less credits, so 0 means the lines balance: D 113.00, C 100.00, C 13.00 runs 113, 13, 0.
// Rounding at each step keeps binary residue from making a balanced set look unequal. A side other
// than 'D' counts as a credit here, whereas SumPostingValues takes a side other than 'C' as a
// debit, so lines must carry one of the two.
double NetOfLines(const std::vector<DistributionLine>& lines) {
  double n = 0;
  for (const DistributionLine& line : lines) {
    const double a = lib::RoundToPlaces(line.amount, 2);
    n = lib::RoundToPlaces(line.side == 'D' ? n + a : n - a, 2);
  }
  return n;
}

// Sorts the line amounts into sums by account. Tax and sales grow with credits, cost and other13
// with debits. The tests are independent of each other, so a line whose account serves in two
// roles is added to both sums.
PostingValues SumPostingValues(const std::vector<DistributionLine>& lines,
                               std::string_view tax1_account, std::string_view tax2_account,
                               std::string_view other_account,
                               const std::vector<ReservedAccountPair>& pairs, bool history,
                               bool credit_item) {
  PostingValues v;
  const double s = credit_item ? -1.0 : 1.0;
  // A blank special account matches nothing. StartUp leaves tax2 blank where there is one tax, and
  // without this test the lines with a blank account would be summed as tax.
  auto is = [](const std::string& account, std::string_view special) {
    const std::string a = lib::PadRight(account, 6);
    return lib::PadRight(special, 6) != "      " && a == lib::PadRight(special, 6);
  };
  auto add = [](double& sum, double x) { sum = lib::RoundToPlaces(sum + x, 2); };
  for (const DistributionLine& line : lines) {
    const double a = lib::RoundToPlaces(line.amount, 2);
    // For example, C 100.00 gives +100 and D 100.00 gives -100; the sums that grow with debits
    // negate it once more.
    const double credit_plus = line.side == 'C' ? a : -a;
    if (is(line.account, tax1_account)) add(v.tax1, credit_plus);
    if (is(line.account, tax2_account)) add(v.tax2, credit_plus);
    if (is(line.account, other_account)) add(v.other13, -credit_plus);
    for (const ReservedAccountPair& pair : pairs) {
      if (is(line.account, pair.first_account)) {
        add(v.sales, credit_plus);
        if (history) {
          // The factor s turns a credit item's history figures positive: a debit of 20.00 to a
          // sales account gives sales -20 but history_sales +20. UpdateSalesHistory applies the
          // minus for a credit itself, so a signed figure passed to it would be reversed twice.
          add(v.history_sales, s * credit_plus);
          // Recorded apart from the sums, so that lines which net to zero can be told from no
          // history lines at all.
          v.history_lines = true;
        }
        // The first match ends the search; an account listed in several pairs would otherwise be
        // added once for each.
        break;
      }
    }
    // A second pass of its own, because an account may be the first of one pair and the second of
    // another, and then belongs to both sums.
    for (const ReservedAccountPair& pair : pairs) {
      if (is(line.account, pair.second_account)) {
        add(v.cost, -credit_plus);
        if (history) {
          add(v.history_cost, -s * credit_plus);
          v.history_lines = true;
        }
        break;
      }
    }
  }
  return v;
}

// --- keys and fields ---

bool IsLeaveKey(const std::string& key) { return IsKey(key, Common().KeyEscape); }
bool IsPageDown(const std::string& key) { return IsKey(key, Common().KeyPageDown); }

// Reads one field through the library's call, which works on int16_t arguments, so the positions
// and lengths passed in must fit that type. The value member carries the start text in and the
// entry out, and must therefore be filled before the call.
FieldInput ReadSwitchField(int row, int column, int length, bool upper, bool numeric, int width,
                           const std::string& start, const std::string& switch_chars) {
  int16_t r = static_cast<int16_t>(row), c = static_cast<int16_t>(column);
  int16_t len = static_cast<int16_t>(length), up = upper ? 1 : 0, num = numeric ? 1 : 0;
  int16_t yes_no = 0, masked = 0, exits = 1, w = static_cast<int16_t>(width);
  std::string sw = switch_chars;
  FieldInput in;
  in.value = start;
  lib::SwitchInputField(r, c, len, up, num, yes_no, masked, exits, w, sw, in.exit_key, in.value);
  return in;
}

// The counterpart of ReadSwitchField for numbers: numeric is fixed on, upper-casing off, and there
// are no switch characters.
FieldInput ReadNumberField(int row, int column, int length, int width, const std::string& start) {
  int16_t r = static_cast<int16_t>(row), c = static_cast<int16_t>(column);
  int16_t len = static_cast<int16_t>(length), up = 0, num = 1;
  int16_t yes_no = 0, masked = 0, exits = 1, w = static_cast<int16_t>(width);
  FieldInput in;
  in.value = start;
  lib::InputField(r, c, len, up, num, yes_no, masked, exits, w, in.exit_key, in.value);
  return in;
}

// The mask is given the size of the value and the sign becomes " Dr" or " Cr"; exactly zero gets
// neither. The sign test sees the value as passed, so 0.001 under a two-decimal mask would show as
// zero with " Dr". Callers should round first.
std::string BalanceText(std::string_view mask, double value) {
  std::string text = lib::FormatMask(mask, value < 0 ? -value : value);
  if (value > 0) text += " Dr";
  if (value < 0) text += " Cr";
  return text;
}

// --- screen helpers ---

void Trnp::Put(int row, int column, std::string_view text, int foreground, int background) {
  // A position off the 25 by 80 screen is ignored without a message, so callers need not test
  // their rows.
  if (row < 1 || row > 25 || column < 1 || column > 80) return;
  auto& console = platform::TheConsole();
  // A negative colour stands for the configured default.
  console.Colour(foreground < 0 ? Common().ColourText : foreground,
                 background < 0 ? Common().ColourBackground : background);
  console.Locate(row, column);
  // Cuts the text at the right edge so that it cannot run on into the next row: from column 78
  // three characters are left.
  console.Print(text.substr(0, static_cast<size_t>(80 - column + 1)));
  // Restores the default colours, so that whatever prints next does not inherit the ones used
  // here.
  console.Colour(Common().ColourText, Common().ColourBackground);
}

void Trnp::PutHighlight(int row, int column, std::string_view text) {
  Put(row, column, text, Common().ColourHighlight1, Common().ColourHighlight2);
}

void Trnp::Clear(int row) {
  // ClearLine is given a row but no colours, so they are set beforehand.
  platform::TheConsole().Colour(Common().ColourText, Common().ColourBackground);
  lib::ClearLine(static_cast<int16_t>(row));
}

void Trnp::ClearFrom(int row, int column, int width) {
  // The width must not be negative: the cast would turn it into a huge length and the string
  // constructor would throw.
  Put(row, column, std::string(static_cast<size_t>(width), ' '));
}

void Trnp::Beep() { platform::TheConsole().Bell(); }

void Trnp::Message(const std::string& text, int16_t row) {
  lib::PressSpaceMessage(text, row, Common().ColourMessage);
}

bool Trnp::Ask(const std::string& question, int16_t colour) {
  int16_t column = 0;
  std::string answer;
  lib::AskYesNo(question, kPromptRow, column, 1, answer, colour);
  // Anything other than exactly "Y", an empty answer included, counts as no.
  return answer == "Y";
}

namespace {

char FrameChar(const std::string& text, char fallback) {
  // A frame setting may be empty, and front() of an empty string is undefined; the plain fallback
  // is drawn instead.
  return text.empty() ? fallback : text.front();
}

// A frame line across the columns: left, the joint at each separator, right.
std::string FrameLine(const std::vector<int>& widths, char left, char joint, char right,
                      char horizontal) {
  std::string line(1, left);
  for (size_t i = 0; i < widths.size(); ++i) {
    line += std::string(static_cast<size_t>(widths[i]), horizontal);
    // The last column closes with the right corner instead of a joint. Widths {4, 6} give 1 + 4 +
    // 1 + 6 + 1 = 13 characters, so a line is the sum of the widths plus their number plus one.
    line += i + 1 < widths.size() ? joint : right;
  }
  return line;
}

}  // namespace

// The grid below the balance row: top line on row 8, the headings on row 9, the joint line on
// row 10, the body rows 11 to 20 and the bottom line on row 21, from column 1.
void Trnp::DrawGrid(const std::vector<std::string>& heads, const std::vector<int>& widths) {
  const lib::CommonBlock& c = Common();
  const char v = FrameChar(c.Frame2Vertical, '|');
  const char h = FrameChar(c.Frame2Horizontal, '-');
  const int frame = c.ColourFrame;
  Put(kGridTopRow, 1,
      FrameLine(widths, FrameChar(c.Frame2TopLeft, '+'), FrameChar(c.Frame2Joint1, '+'),
                FrameChar(c.Frame2TopRight, '+'), h),
      frame);
  std::string head_row(1, v);
  // Indexes heads by the widths, so there must be at least as many headings as widths.
  for (size_t i = 0; i < widths.size(); ++i) {
    head_row += lib::PadRight(heads[i], widths[i]);
    head_row += v;
  }
  Put(kGridTopRow + 1, 1, head_row, frame);
  // The row was just printed whole in the frame colour for its separators; now the headings are
  // printed over it in the highlight. Widths {4, 6} put them at columns 2 and 7, as each step
  // passes one separator.
  for (size_t i = 0, col = 2; i < widths.size(); col += static_cast<size_t>(widths[i]) + 1, ++i) {
    PutHighlight(kGridTopRow + 1, static_cast<int>(col), lib::PadRight(heads[i], widths[i]));
  }
  Put(kGridTopRow + 2, 1,
      FrameLine(widths, FrameChar(c.Frame2Joint4, '+'), FrameChar(c.Frame2Joint5, '+'),
                FrameChar(c.Frame2Joint2, '+'), h),
      frame);
  // Kept in the member, so that a body row blanked with it later has its separators where the grid
  // drawn last has them.
  empty_row = std::string(1, v);
  for (int w : widths) empty_row += std::string(static_cast<size_t>(w), ' ') + v;
  for (int row = kFirstDetailRow; row <= kLastDetailRow; ++row) Put(row, 1, empty_row, frame);
  Put(kLastDetailRow + 1, 1,
      FrameLine(widths, FrameChar(c.Frame2BottomLeft, '+'), FrameChar(c.Frame2Joint3, '+'),
                FrameChar(c.Frame2BottomRight, '+'), h),
      frame);
}

// --- start-up ---

namespace {

void DrawHeader() {
  const lib::CommonBlock& c = Common();
  const char h1 = FrameChar(c.Frame1Horizontal, '=');
  const char v1 = FrameChar(c.Frame1Vertical, '|');
  // The seven widths sum to 71 and with 8 separators fill 79 columns, the same as the 1 + 77 + 1
  // of the top line. A width changed here must be balanced by another.
  const std::vector<int> entry_widths = {4, 6, 6, 7, 8, 30, 10};
  const std::vector<std::string> entry_heads = {"Type", "Inv # ",  "CN #",  "PO #",
                                                "Date", "Comment", "Amount"};
  std::string top = std::string(1, FrameChar(c.Frame1TopLeft, '+')) + std::string(77, h1) +
                    FrameChar(c.Frame1TopRight, '+');
  Trnp::Put(1, 1, top, c.ColourFrame);
  std::string data(1, v1);
  // The labels end at columns 10 and 27; CustomerCycle prints the codes at 12 and 29 and the name
  // at 37, so moving a label means moving those too.
  data += " Ship to:         Bill to:";
  data.resize(78, ' ');
  data += v1;
  Trnp::Put(2, 1, data, c.ColourFrame);
  // The entry line: headings on row 4, the input row 5, between two frame lines.
  std::string joint = std::string(1, FrameChar(c.Frame1Joint4, '+'));
  std::string heads(1, v1), body(1, v1), bottom(1, FrameChar(c.Frame1BottomLeft, '+'));
  for (size_t i = 0; i < entry_widths.size(); ++i) {
    const auto w = static_cast<size_t>(entry_widths[i]);
    const bool last = i + 1 == entry_widths.size();
    joint += std::string(w, h1) +
             (last ? FrameChar(c.Frame1Joint2, '+') : FrameChar(c.Frame1Joint1, '+'));
    heads += lib::PadRight(entry_heads[i], static_cast<int>(w)) + v1;
    body += std::string(w, ' ') + v1;
    bottom += std::string(w, h1) +
              (last ? FrameChar(c.Frame1BottomRight, '+') : FrameChar(c.Frame1Joint3, '+'));
  }
  Trnp::Put(3, 1, joint, c.ColourFrame);
  Trnp::Put(4, 1, heads, c.ColourFrame);
  Trnp::Put(kEntryRow, 1, body, c.ColourFrame);
  Trnp::Put(6, 1, bottom, c.ColourFrame);
}

}  // namespace

// Checks the set-up, loads what stays the same for the whole run and opens the files that
// CustomerCycle reads. The screen is drawn last, once nothing here can hand over to another
// program any more.
void Trnp::StartUp() {
  lib::CommonBlock& c = Common();
  // The levels are compared as text and must exceed the bound: "9" may use the ledger and "8" may
  // not. A two-character level such as "10" would rank below "5".
  ledger_allowed = c.UserLevel > std::string("8");
  adjust_allowed = c.UserLevel > std::string("5");
  lib::StartUpScreen(lib::StartUpStyle::kScreenColour);

  const lib::ParameterFile params = lib::LoadParameterFile();
  // Periods and sales-history file names come from the calendar: nothing is posted under a
  // damaged one.
  if (lib::RefuseIfDamaged(lib::CheckFiscalCalendar(params.years))) {
    lib::HandOver("MENU", "Returning to accounts receivable menu. Please wait ...");
  }
  const std::string closing = params.period_close.ClosingDate();
  // A closing date of nothing but blanks becomes an empty string, so later code has one form of
  // "no date" to test for.
  closed_before = closing.find_first_not_of(' ') == std::string::npos ? "" : closing;

  const bool two_taxes = c.CountryCode == "B" || c.CountryCode == "C";
  {
    lib::DataFile special;
    OpenSpecialAccountFile(special);
    auto read = [&](SpecialAccount which) {
      // An empty file gives no account at all, without an attempt to read a record that is not
      // there.
      return special.RecordCount() == 0 ? std::nullopt : ReadSpecialAccount(special, which);
    };
    const auto receivable = read(SpecialAccount::kReceivableAccount);
    const auto tax1 = read(SpecialAccount::kTax1Account);
    // The second tax account is looked for, and required below, just for these two country codes;
    // elsewhere it ends up blank and matches no line.
    const auto tax2 = two_taxes ? read(SpecialAccount::kTax2Account) : std::nullopt;
    const auto other = read(SpecialAccount::kOtherChargesAccount);
    const auto exchange = read(SpecialAccount::kExchangeAccount);
    accounts.pairs = special.RecordCount() == 0 ? std::vector<ReservedAccountPair>{}
                                                : ReadReservedAccountPairs(special);
    special.Close();
    // The exchange account is not among the required ones. CustomerCycle asks for it when a
    // customer with a foreign currency comes up.
    if (!receivable || !tax1 || (two_taxes && !tax2) || !other || accounts.pairs.empty()) {
      // HandOver must not return here: the lines below dereference the optionals without testing
      // them again.
      lib::HandOver("TORV", "", lib::ReturnKeyRule::kKeep);
    }
    // The fixed copy is what CustomerCycle restores for each customer, so a change to
    // accounts.receivable lasts for one customer at most.
    accounts.receivable_fixed = *receivable;
    accounts.receivable = *receivable;
    accounts.tax1 = *tax1;
    accounts.tax2 = tax2.value_or("");
    accounts.other_charges = *other;
    accounts.exchange = exchange.value_or("");
  }
  {
    lib::DataFile terms_file;
    customers::OpenTermsFile(terms_file);
    terms = customers::LoadTermsTable(terms_file);
    terms_texts = terms.PickTexts();
    terms_file.Close();
  }
  customers::OpenCustomerIndex(index);
  customers::OpenCustomerOverflow(overflow);
  customers::OpenCustomerFile(customers);
  OpenLedgerFile(ledger);
  OpenAccountIndexFile(gl_index);
  OpenAccountFile(gl_accounts);
  OpenAccountPeriodFile(gl_budget);
  index_count = lib::ReadIndexEntryCount(index);
  overflow_count = lib::ReadIndexEntryCount(overflow);
  gl_index_count = lib::ReadIndexEntryCount(gl_index);
  // Cleared first, so that an empty overflow file leaves an empty list; CustomerCycle takes its
  // list count from the list itself.
  overflow_list.clear();
  if (overflow_count > 0) {
    // The count is replaced by the number the load reports. The 6 is the width of a customer code,
    // as in field.key_width.
    overflow_count = lib::LoadOverflowIndex(6, 0, overflow, overflow_count, overflow_list);
  }
  // Customers that cannot be found through a damaged index are said to be so, not beeped at.
  if (lib::RefuseIfDamaged(customers::CheckIndexForReading(index, overflow, customers))) {
    lib::HandOver("MENU", "Returning to accounts receivable menu. Please wait ...");
  }
  platform::TheConsole().Colour(c.ColourText, c.ColourBackground);
  platform::TheConsole().Cls();
  DrawHeader();
}

void Trnp::FindBillTo(const std::string& code) {
  // Cleared before the look-up, because CustomerCycle takes a record of 0 to mean not found and
  // none of the early returns sets it. The currency is not cleared: it keeps the home value the
  // caller has just set.
  bill_to_record = 0;
  head = 0;
  credit_limit = 0;
  const lib::CodeLookUp found = lib::LookUpCode(6, 0, index, overflow, code);
  if (!found.found()) return;
  const int record = found.record_number();
  // Record 1 is the header, and an index entry may point past the end of the file; both count as
  // not found.
  if (record < 2 || record > customers.RecordCount()) return;
  const customers::CustomerRecord bill_to(customers.Read(record));
  bill_to_record = record;
  head = bill_to.LedgerHead();
  credit_limit = lib::RoundToPlaces(bill_to.CreditLimit(), 2);
  currency = bill_to.Currency();
}

// One pass handles one customer: choose, check, settle who is billed, set the currency and rate,
// show the balance, then take transactions. A failed check goes back to the prompt, and the loop
// ends with END or the leave key.
void Trnp::CustomerCycle() {
  lib::CommonBlock& c = Common();
  for (;;) {
    Clear(kPromptRow);
    Put(kPromptRow, 10, "Enter customer code: " + last_code + " - " + last_name);
    // Undoes what the previous customer set. Without this a home customer after a foreign one
    // would be posted at the foreign rate.
    rate = 1.0;
    currency = c.CountryCode.substr(0, 1);
    accounts.receivable = accounts.receivable_fixed;

    lib::CodeField field;
    field.key_width = 6;
    field.main_index = &index;
    field.list = &overflow_list;
    field.main_count = static_cast<int16_t>(index_count);
    field.list_count = static_cast<int16_t>(overflow_list.size());
    field.PlaceAt(kPromptRow, 31, 40);
    field.data_file = &customers;
    field.name_offset = 12;
    field.name_width = 30;
    field.window.headings = {"Ship", "Name", "Sold", ""};
    field.window.prompt = "Enter customer code";
    field.end_as_typed = true;
    field.window.first_extra = lib::TextColumn(&customers, 6, 6);
    lib::CodeChoice choice = lib::SwitchPickRecordFrom(field, last_code);
    // Padded to six characters so that it compares with the fixed-width codes below, such as "END
    // ".
    std::string code = lib::PadRight(choice.code, 6);
    bool found = choice.found_in_main || choice.found_in_list;
    if (code == customers::kCashCustomerCode) {
      // The cash customer cannot be chosen here: marked as not found, it falls through to the beep
      // below.
      code = std::string(6, ' ');
      found = false;
    }
    // Tested before the found flag, since END need not be a customer on file and would otherwise
    // be beeped at.
    if (code == "END   " || IsLeaveKey(choice.exit_key)) return;
    // An exit key other than the leave key is refused as well, even with a valid code in the
    // field.
    if (!found || !choice.exit_key.empty() || choice.record_number < 2 ||
        choice.record_number > customers.RecordCount()) {
      Beep();
      continue;
    }
    customer_record = choice.record_number;
    const customers::CustomerRecord customer(customers.Read(customer_record));
    // An entry that leads to another customer's record: nothing is posted to the wrong one.
    if (customer.CustomerCode() != code) {
      lib::ShowFileDamage({std::string(customers::kCustomerIndexFileName),
                           "the entry of " + lib::QuotedCode(code) +
                               " leads to another customer's record",
                           std::string(customers::kRebuildIndexAdvice)});
      continue;
    }
    customer_code = customer.CustomerCode();
    last_code = customer_code;
    ClearLedgerArea();
    // A customer billed to another takes the ledger head, credit limit and currency from the
    // bill-to record; one billed to itself already has them in the record just read.
    if (customer.CustomerCode() != customer.BillToCode()) {
      bill_to_code = customer.BillToCode();
      FindBillTo(bill_to_code);
      if (bill_to_record == 0) {
        // A ship-to whose bill-to is in neither index: nothing can be posted for it.
        Message("Bill-to customer '" + bill_to_code + "' is not on file.");
        continue;
      }
    } else {
      bill_to_code = customer.CustomerCode();
      bill_to_record = customer_record;
      head = customer.LedgerHead();
      credit_limit = lib::RoundToPlaces(customer.CreditLimit(), 2);
      currency = customer.Currency();
    }
    if (posting::customer::IsForeignCurrency(c.CountryCode, currency)) {
      // Checked before anything is entered, as a foreign posting needs this account.
      if (accounts.exchange.empty()) lib::HandOver("TORV", "", lib::ReturnKeyRule::kKeep);
      // A default rate of 0 means none is set; 1.0 is used instead, since multiplying by 0 would
      // wipe out the amounts.
      rate = c.DefaultExchangeRate == 0 ? 1.0 : static_cast<double>(c.DefaultExchangeRate);
    }
    PutHighlight(2, 12, customer_code);
    PutHighlight(2, 29, bill_to_code);
    CustomerBalance();
    last_name = customers::CustomerRecord(customers.Read(customer_record)).Name();
    PutHighlight(2, 37, last_name);
    ClearLedgerArea();
    // Returns when this customer is done, and the loop then asks for the next.
    EnterTransaction();
  }
}

void Trnp::Leave() {
  Clear(kPromptRow);
  lib::HandOver("MENU", "Returning to accounts receivable menu. Please wait ...");
}

void Trnp::Run() {
  // Must come first: CustomerCycle relies on the open files, the index counts and the accounts it
  // fills.
  StartUp();
  CustomerCycle();
  Leave();
}

void TrnpMain() {
  // A single object holds the open files and the state of the session, and lives until Run is
  // over.
  Trnp program;
  program.Run();
}

}  // namespace posting::trnp
