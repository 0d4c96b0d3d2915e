// The statement on the form (see statement_print.h).
#include "statements/smts/statement_print.h"

#include <cmath>

#include "lib/print_mask.h"
#include "lib/sphelp.h"

namespace smts {

namespace {

// Prints a customer's statement by moving a print head that can go back along a line but never up
// the form. Begin stores the customer and prints the first header; Line, Notice and the upper part
// of Footer then claim detail lines through AdvanceFormLine, which starts a new page when the area
// is full. Moves down the form are worked out from line_ends_, where the head stands on line
// line_ends_ + 1, and moves along a line from column_. Text and line ends must therefore go
// through Text and LineEnd, or later fields land in the wrong place. Footer or EndForm finishes
// the form and sets line_ends_ back to zero for the next Begin.
constexpr std::string_view kAmountMask = "###,###.##";

std::string LeftTrimmed(std::string s) {
  // An all-blank field finds no such character and is erased whole.
  s.erase(0, s.find_first_not_of(' ') == std::string::npos ? s.size() : s.find_first_not_of(' '));
  return s;
}
std::string Amount(double v) { return lib::FormatMask(kAmountMask, v); }
// A number as the program's number text: a leading blank for positive values.
std::string NumberText(float v) { return (v > 0 ? " " : "") + lib::SingleToText(v, 20); }

}  // namespace

int LineWidth(const statements::StatementFormSetup& form) {
  return form.CharactersPerInch == 12 ? 96 : 80;
}

StatementPrinter::StatementPrinter(lib::PrintOutput& out,
                                   const statements::StatementFormSetup& form,
                                   const PrintPositions& positions, const PrintSettings& settings)
    : out_(out), form_(form), positions_(positions), settings_(settings), width_(LineWidth(form)) {
  // Counts the detail fields without a column. PrintStatementLine uses the count to decide how
  // much wording the remaining fields must carry.
  for (int16_t column : form.DetailFieldColumn) missing_fields_ += column == 0 ? 1 : 0;
}

void StatementPrinter::Text(std::string_view text) {
  out_.Print(text);
  // Each backspace takes one column off. From column 10, three characters and one backspace leave
  // the head at 12.
  for (char c : text) column_ += c == '\b' ? -1 : 1;
  if (column_ < 1) column_ = 1;
}

// Bypasses Text so that column_ stays as it is.
void StatementPrinter::SendControl(std::string_view bytes) { out_.Print(bytes); }

void StatementPrinter::LineEnd() {
  out_.PrintLine();
  column_ = 1;
  ++line_ends_;
}

void StatementPrinter::LineEnds(int n) {
  for (int i = 0; i < n; ++i) LineEnd();
}

void StatementPrinter::BackspaceToColumn(int target) {
  // From column 85 to target 80 this sends five backspaces. A target of zero or less leaves the
  // head where it is.
  if (target > 0 && column_ > target)
    Text(std::string(static_cast<size_t>(column_ - target), '\b'));
}

// Printing at a column: back with backspaces, on with blanks, then the text.
void StatementPrinter::At(int column, std::string_view text) {
  BackspaceToColumn(column);
  if (column > column_) Text(std::string(static_cast<size_t>(column - column_), ' '));
  Text(text);
}

void StatementPrinter::PrintLineAt(int column, std::string_view text) {
  At(column, text);
  LineEnd();
}

// Field numbers start at 1, the array at 0, so k must be at least 1.
int StatementPrinter::DetailColumn(int k) const {
  return form_.DetailFieldColumn[static_cast<size_t>(k - 1)];
}

// Takes the first of detail fields 3, 2 and 1 that is on the form, and column 1 when none of them
// is.
int StatementPrinter::TextColumn() const {
  for (int k : {3, 2, 1}) {
    if (DetailColumn(k) > 0) return DetailColumn(k);
  }
  return 1;
}

void StatementPrinter::Begin(const customers::CustomerRecord& customer) {
  // Only the address is kept and every page header reads it, so the customer record must outlive
  // the statement's last page.
  customer_ = &customer;
  page_ = 1;
  // Assumes the paper stands at the top of a form.
  line_ends_ = 0;
  PrintStatementHeader();
}

void StatementPrinter::PrintStatementHeader() {
  const bool blank = form_.BlankForms == "Y";
  const bool client = settings_.client_case;
  int current = 1;
  std::array<std::string, statements::kHeaderLineCount> header;
  bool any = false;
  for (size_t i = 0; i < header.size(); ++i) {
    header[i] = lib::TrimRight(form_.HeaderLine[i]);
    any = any || !header[i].empty();
  }
  if (any) {
    LineEnds(form_.HeaderRow - 1);
    if (blank) {
      const std::string title = client ? "E T A T   D E   C O M P T E" : "S T A T E M E N T";
      // Half the title's length is taken off the middle: at width 80 the English title starts in
      // column 32 and the French one in 28.
      At(form_.HeaderColumn == 0 ? width_ / 2 - (client ? 12 : 8) : form_.HeaderColumn, title);
    }
    // The title's line is passed on preprinted forms too, so the header lines fall on the same
    // rows either way.
    LineEnd();
    for (const std::string& text : header) {
      if (!text.empty()) {
        // A 20-character line on a width of 80 starts in column 30.
        const int column =
            form_.HeaderColumn == 0
                ? width_ / 2 -
                      static_cast<int>(lib::RoundHalfEven(static_cast<double>(text.size()) / 2))
                : form_.HeaderColumn;
        At(column, text);
      }
      // An empty header line still uses its row, which keeps the lines below it in place.
      LineEnd();
    }
    LineEnds(2);
    current = line_ends_ + 1;
  }
  // The customer fields, down the form and along each line.
  const customers::CustomerRecord& c = *customer_;
  const std::string date_page = lib::DottedDate(settings_.end_date) + "-" + std::to_string(page_);
  for (const PrintPositions::Customer& f : positions_.customer) {
    if (f.line <= 0 || f.column <= 0) continue;
    // A field whose line is already passed is printed on the current line, so the fields have to
    // come in order of line.
    if (f.line > current) {
      LineEnds(f.line - current);
      current = f.line;
    }
    std::string label, value;
    // The offset is the label's length plus one: "Bill to: " has 9 characters and its value starts
    // 10 columns on.
    int offset = 0;
    switch (f.field) {
      case 1:
        label = "  Client: ", value = lib::TrimRight(c.BillToCode()), offset = 11;
        break;
      case 2:
        label = client ? "FACTURER: " : "Bill to: ";
        value = lib::TrimRight(c.Name());
        offset = client ? 11 : 10;
        break;
      case 3:
        value = lib::TrimRight(c.Address1());
        break;
      case 4:
        value = lib::TrimRight(c.Address2());
        break;
      case 5:
        value = lib::TrimRight(c.Address3());
        break;
      case 6:
        value = lib::TrimRight(c.PostalCode());
        break;
      case 7:
      case 9:
        label = "Date-Page: ", value = date_page, offset = 12;
        break;
      case 8:
        value = lib::TrimRight(c.CustomerCode());
        break;
      default:
        break;
    }
    // Without a label the value starts in the field's own column, with no offset.
    if (blank && !label.empty()) {
      At(f.column, label);
      At(f.column + offset, value);
    } else {
      At(f.column, value);
    }
  }
  // To the detail area: from the head's line (after the last field) down.
  const int target = blank ? form_.FirstDetailLine - 5 : form_.FirstDetailLine;
  if (target > line_ends_ + 1) LineEnds(target - (line_ends_ + 1));
  if (blank) {
    LineEnd();
    Text(std::string(static_cast<size_t>(width_), '-'));
    LineEnd();
    for (const PrintPositions::Column& f : positions_.detail) {
      if (f.column <= 0) continue;
      static const char* const kHeadings[6] = {
          "Date", "Inv #", "Transaction Description", "   Charges", "   Credits", "   Balance"};
      if (f.field >= 1 && f.field <= 6) {
        At(f.column, f.field == 2 && client ? "FACTURE " : kHeadings[f.field - 1]);
      }
    }
    LineEnd();
    Text(std::string(static_cast<size_t>(width_), '-'));
    LineEnd();
    LineEnd();
  }
  // Later pages start at 2 because the line that caused the page change is about to be printed and
  // is already counted.
  lines_used_ = page_ == 1 ? 1 : 2;
}

// Must be called before each line of the detail area. With a maximum of 20, page 1 takes 20 lines;
// the 21st call changes the page, and that page again holds 20.
void StatementPrinter::AdvanceFormLine() {
  if (lines_used_ <= form_.MaxDetailLines) {
    ++lines_used_;
    return;
  }
  // The page is full: to the top of the next form, and its header.
  if (form_.PhysicalLines > line_ends_) LineEnds(form_.PhysicalLines - line_ends_);
  // Has to be zero before the header is printed, since the header measures its moves from the top
  // of the form.
  line_ends_ = 0;
  ++page_;
  PrintStatementHeader();
}

void StatementPrinter::Line(const StatementLine& line) {
  AdvanceFormLine();
  PrintStatementLine(line);
}

void StatementPrinter::PrintStatementLine(const StatementLine& l) {
  // The more fields the form lacks, the more the others explain: two missing give an empty comment
  // a substitute description, three also put a label before the number in field 2.
  const bool labels = missing_fields_ >= 3;
  const bool descriptions = missing_fields_ >= 2;
  const bool client = settings_.client_case;
  const int16_t type = l.item.TransactionType();
  const std::string invoice = LeftTrimmed(l.item.InvoiceNumber());
  const std::string reference = LeftTrimmed(l.item.Reference());
  // Tested after the other types below, so a payment stored under the credit text is still
  // labelled as a payment.
  const bool credit_note =
      type == posting::kCreditAdjustment || l.item.InvoiceNumber() == posting::kCreditInvoice;
  const std::string date =
      lib::DottedDate(l.balance_forward ? settings_.start_date : l.item.Date());
  for (const PrintPositions::Column& f : positions_.detail) {
    if (f.column == 0) continue;
    std::string value;
    // Some field numbers share content: 1 and 7 the date, 4 and 9 amounts above zero, 5 and 10
    // amounts below zero. An amount of exactly zero appears in none of these amount fields.
    switch (f.field) {
      case 1:
      case 7:
        value = date;
        break;
      case 2:
        if (l.balance_forward) {
          if (labels) value = "Bal Fwd";
        } else if (type == posting::kInvoice) {
          value = (labels ? (client ? "FACTURE " : "Inv #") : "") + invoice;
        } else if (type == posting::kPayment) {
          value = (labels ? "Ckq #" : "") + reference;
        } else if (type == posting::kDebitAdjustment || type == posting::kChequeReversal ||
                   type == posting::kNsfCheque) {
          value = (labels ? "Dr Nt" : "") + reference;
        } else if (credit_note) {
          value = (labels ? "Cr. #" : "") + reference;
        }
        break;
      case 3:
        if (l.balance_forward) {
          value = "Balance Forward";
          break;
        }
        value = lib::TrimRight(l.item.Comment());
        if (value.empty() && descriptions) {
          if (type == posting::kInvoice) {
            value = (client ? "FACTURE " : "Invoice #") + invoice;
          } else if (type == posting::kPayment) {
            value = "Ckq #" + reference;
          } else if (type == posting::kDebitAdjustment || type == posting::kChequeReversal ||
                     type == posting::kNsfCheque) {
            value = "Debit note #" + reference;
          } else if (credit_note) {
            value = "Credit note #" + reference;
          }
        }
        break;
      case 4:
      case 9:
        if (l.amount > 0) value = Amount(l.amount);
        break;
      case 5:
      case 10:
        if (l.amount < 0) value = Amount(l.amount);
        break;
      case 6:
        if (l.shows_balance) value = Amount(l.balance);
        break;
      case 8:
        value = l.balance_forward ? "Bal Fwd"
                                  : lib::TrimRight(type == posting::kInvoice ? l.item.InvoiceNumber()
                                                                           : l.item.Reference());
        break;
      default:
        break;
    }
    // An empty value does not move the head, which saves needless backspacing.
    if (!value.empty()) At(f.column, value);
  }
  LineEnd();
  if (form_.DetailSeparator == 1 || form_.DetailSeparator == 2) {
    // The separator uses a detail line of its own, so a maximum of 20 holds ten items, and it can
    // itself bring on a new page.
    AdvanceFormLine();
    Text(std::string(static_cast<size_t>(width_), form_.DetailSeparator == 1 ? ' ' : '*'));
    LineEnd();
  }
}

// Claims a detail line first, so a notice on a full page goes to the next one.
void StatementPrinter::Notice(std::string_view text) {
  AdvanceFormLine();
  At(TextColumn(), text);
  LineEnd();
}

void StatementPrinter::EndForm() {
  // With 66 physical lines and 40 line ends sent, 26 more follow.
  if (form_.PhysicalLines > line_ends_) LineEnds(form_.PhysicalLines - line_ends_);
  line_ends_ = 0;
}

void StatementPrinter::Footer(const StatementAging& aging) {
  const bool blank = form_.BlankForms == "Y";
  const int text_column = TextColumn();
  const double charge = aging.finance_charge;
  if (charge != 0 && settings_.finance.on) {
    // The charge and message lines count as detail lines, so they may open another page before the
    // summary.
    AdvanceFormLine();
    At(text_column, "Fin Chg" + NumberText(settings_.finance.percentage) + "%");
    const std::string amount = Amount(charge);
    if (DetailColumn(4) > 0) At(DetailColumn(4), amount);
    if (DetailColumn(6) > 0) At(DetailColumn(6), amount);
    if (DetailColumn(9) > 0) At(DetailColumn(9), amount);
    LineEnd();
  }
  const std::string messages[3] = {lib::TrimRight(form_.GeneralMessage),
                                   aging.message1 ? lib::TrimRight(form_.Message1) : "",
                                   aging.message2 ? lib::TrimRight(form_.Message2) : ""};
  for (const std::string& message : messages) {
    // A message that is empty or not called for takes up no line.
    if (message.empty()) continue;
    AdvanceFormLine();
    At(text_column, message);
    LineEnd();
  }
  const double aged_total = lib::RoundToPlaces(aging.aged_total + charge, 2);
  // The captions on line SummaryCaptionLine + 1; on blank forms a rule on the line before.
  const int caption_line = form_.SummaryCaptionLine + 1;
  if (blank) {
    if (caption_line - 1 > line_ends_ + 1) LineEnds(caption_line - 1 - (line_ends_ + 1));
    if (line_ends_ + 1 == caption_line - 1) {
      Text(std::string(static_cast<size_t>(width_), '-'));
      LineEnd();
    }
  } else if (caption_line > line_ends_ + 1) {
    LineEnds(caption_line - (line_ends_ + 1));
  }
  for (const PrintPositions::Column& f : positions_.summary) {
    if (f.column <= 0) continue;
    // Right-aligned to 10 characters, the length of kAmountMask, so each caption ends above its
    // amount.
    At(f.column,
       lib::PadLeft(lib::TrimRight(form_.SummaryCaption[static_cast<size_t>(f.field - 1)]), 10));
  }
  if (form_.SummaryAmountLine > form_.SummaryCaptionLine) {
    // The distance is measured from the captions, so the amounts stay the same number of lines
    // below even when the captions were pushed down.
    LineEnds(form_.SummaryAmountLine - form_.SummaryCaptionLine);
  }
  for (const PrintPositions::Column& f : positions_.summary) {
    if (f.column <= 0) continue;
    // Field 1 is the first bracket plus the finance charge, 2 to 4 are the next brackets, and
    // other fields show the total. A first bracket of 100.00 with a charge of 1.50 prints 101.50,
    // and the total includes the same 1.50.
    double value = aged_total;
    if (f.field == 1) value = lib::RoundToPlaces(aging.brackets[0] + charge, 2);
    if (f.field >= 2 && f.field <= 4) value = aging.brackets[static_cast<size_t>(f.field - 1)];
    At(f.column, Amount(value));
  }
  // The end of the form: down to the first line of the next one.
  LineEnd();
  if (blank) Text(std::string(static_cast<size_t>(width_), '-'));
  LineEnd();
  // Counts from the lines really used, so the next statement starts at the top of a form.
  if (form_.PhysicalLines > line_ends_) LineEnds(form_.PhysicalLines - line_ends_);
  line_ends_ = 0;
}

}  // namespace smts
