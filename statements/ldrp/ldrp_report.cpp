// LDRP's report: the walk over the selected bill-tos, the gathering of each chain into the work
// file, and the detailed or summarized blocks with their page headings and the report totals.
#include <array>
#include <cmath>

#include "lib/common.h"
#include "lib/print_mask.h"
#include "lib/sphelp.h"
#include "lib/splookup.h"
#include "lib/spmessage.h"
#include "lib/spprint.h"
#include "lib/spready.h"
#include "platform/console.h"
#include "statements/ldrp/ldrp.h"

namespace ldrp {

namespace {

using lib::Common;
using posting::LedgerRecord;

// Print columns are read through Col, which counts from 1. The two layouts share positions but not
// meanings: column 9 holds the reference in the detailed report and the invoice amount in the
// summarized one.
constexpr std::array<int, 12> kDetailedColumns = {1, 8, 39, 44, 57, 60, 68, 76, 85, 96, 108, 120};
constexpr std::array<int, 12> kSummaryColumns = {1, 9, 40, 45, 58, 61, 69, 76, 85, 96, 110, 120};
constexpr int kCancelColumn = 52;
constexpr int kReportWidth = 132;

std::string Trim(std::string s) {
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

// A number as BASIC's PRINT wrote it: sign position, digits, one blank.
std::string PrintedNumber(float x) { return (x < 0 ? "" : " ") + lib::SingleToText(x, 20) + " "; }

// Prints one report and is then finished with: page number, line count and totals start at zero
// and build up during Run. Lines are composed piece by piece with PrintAt, so a method may leave a
// line open for the next one to complete.
class Report {
 public:
  explicit Report(LedgerRun& run)
      : run_(run),
        s_(run.selection),
        columns_(s_.Detailed() ? kDetailedColumns : kSummaryColumns),
        out_(lib::PrintDestination()) {}

  // The order matters. The date texts and suffix are needed by Heading, the first heading sets the
  // line count that the customer walk relies on, and ReportEnd prints the totals the walk has
  // gathered. ReportEnd also runs after a cancel, so the printer is reset and the job is spooled.
  void Run() {
    lib::CommonBlock& b = Common();
    start_text_ = lib::ReportDateText(s_.start);
    end_text_ = lib::ReportDateText(s_.end);
    suffix_ = s_.scope == "D" ? ", Deposits Only" : s_.scope == "R" ? ", Receivables Only" : "";
    report_kit::BeginPrinting(lib::kConfirmLine);
    // The report reads the files as they stand now, in one pass.
    const lib::FilePass pass({&run_.index, &run_.overflow, &run_.customers, &run_.ledger});
    // ReportEnd sends the matching reset under the same condition, so the two must be changed
    // together.
    if (b.CondensedPrint != 0) out_.Print(b.PrinterInit);
    auto& console = platform::TheConsole();
    console.Colour(b.ColourText, b.ColourBackground);
    // Starting at column 18 puts the blanks between the brackets at 39 to 44 and 56 to 61. ShowAt
    // is called with 39 and 56, so a change to this text has to move those columns too.
    console.Locate(lib::kConfirmLine, 18);
    console.Print("Working on customer [      ] invoice [      ]");
    lib::ClearLine(lib::kPromptLine);
    console.Locate(lib::kPromptLine, 1);
    console.Print(lib::CentredText("Press <esc> to cancel report printing."));
    Heading();
    WalkCustomers();
    ReportEnd();
  }

 private:
  int Col(int n) const { return columns_[static_cast<size_t>(n - 1)]; }
  int16_t PageRoom() const { return static_cast<int16_t>(Common().LinesPerPage - 9); }
  // Called between lines, before something new is begun. With 66 lines to a page the room is 57,
  // so a heading is printed once line_ has reached 58.
  void NewPageIfFull() {
    if (PageRoom() < line_) Heading();
  }
  // Keeps line_ in step with the paper. Code that calls PrintLine directly has to add to line_
  // itself.
  void EndLine() {
    out_.PrintLine();
    ++line_;
  }
  // Padding to six characters clears what is left of a longer code shown before.
  static void ShowAt(int column, const std::string& text) {
    auto& console = platform::TheConsole();
    console.Locate(lib::kConfirmLine, column);
    console.Print(lib::PadRight(text, 6));
  }
  // Asks for a pending cancel and, when there is one, prints the cancelled line and sets
  // cancelled_. The flag is what ends the outer loops after a break from an inner one.
  bool CancelNow() {
    if (!lib::ReportCancelRequested()) return false;
    out_.PrintAt(kCancelColumn, lib::kReportCancelledLine);
    EndLine();
    cancelled_ = true;
    return true;
  }

  void Heading() {
    const lib::CommonBlock& b = Common();
    // Nothing else in this class changes page_, so the page number printed below depends on this
    // call coming first.
    lib::TopOfForm(page_, line_);
    out_.Print(Trim(b.CompanyName));
    out_.PrintAt(125, "Page " + lib::FormatMask("###", page_));
    out_.PrintLine();
    out_.Print(s_.division == kAll ? "Division : All" : "Division : " + s_.division_name);
    out_.PrintAt(125, lib::DottedDate(b.AccountingDate));
    out_.PrintLine();
    lib::PrintTitleLine((s_.Detailed() ? "Detailed " : "Summarized ") +
                            std::string("Accounts Receivable Ledger") + suffix_,
                        kReportWidth, b.CondensedPrint);
    // Without a date limit or ledger selection the range stands alone. With both it reads "Select
    // ledger", with just the limit "Select postings", and with just the ledger selection "Ledger
    // postings".
    std::string range = start_text_ + " to " + end_text_;
    const bool ledger = s_.ledger_only == "Y" || s_.ledger_only == "O";
    if (s_.date_limit == "Y" && !ledger) range = "Select postings " + range;
    if (s_.date_limit == "Y" && ledger) range = "Select ledger " + range;
    if (s_.date_limit != "Y" && ledger) range = "Ledger postings " + range;
    // Centres the range on the 132 columns. A text of 24 characters starts at (132 - 24) / 2 + 1 =
    // 55. For an odd length the half is rounded to the even column, so 25 characters give 54.5 and
    // start at 54.
    out_.PrintAt(static_cast<int>(lib::RoundHalfEven(
                     (kReportWidth - static_cast<double>(range.size())) / 2.0 + 1.0)),
                 range);
    out_.PrintLine();
    out_.PrintLine();
    if (s_.Detailed()) {
      out_.PrintLine(
          "Code   C u s t o m e r   N a m e      Days Terms"
          "       Div PO     Invoice    Date   Reference       Debit"
          "      Credit  Outstanding");
      out_.PrintLine(
          "                                      Over      "
          "                   Number           Number         Amount"
          "      Amount      Balance");
    } else {
      out_.PrintLine(
          "Code   C u s t o m e r   N a m e       Days "
          "Terms       Div PO     Invoice   Date   Reference     "
          "Balance    Date of       Customer");
      out_.PrintLine(
          "                                       Over "
          "                        Number              Amount    "
          "  Owing  Last Payment     Balance");
    }
    out_.PrintLine(std::string(kReportWidth, '-'));
    out_.PrintLine();
    // Counts the lines just printed: company, division, title, range, blank, two column headings,
    // rule and blank. A line added to the heading must be added here, and the 9 in PageRoom has to
    // follow.
    line_ = 9;
  }

  // Every examined posting of the customer's chain. A damaged chain is the error handler's.
  std::vector<ExaminedPosting> Examined(const customers::CustomerRecord& c) {
    std::vector<ExaminedPosting> postings;
    // A customer of another salesrep yields no postings, so the chain is not read.
    if (!PassesSalesrep(c, s_)) return postings;
    platform::Recover([&] {
      // Emptied at the start of the block so that postings are not collected twice if Recover runs
      // it again.
      postings.clear();
      return posting::WalkLedgerChain(run_.ledger, c.LedgerHead(),
                                      [&](int record, const LedgerRecord& entry) {
                                        // Postings before the start date are kept, since they are
                                        // part of the balances. Whether a posting gets a printed
                                        // line is decided later by SelectLedgerPosting.
                                        if (!entry.IsRetired() && entry.Date() <= s_.end) {
                                          postings.push_back({record, entry});
                                        }
                                        return true;
                                      });
    });
    return postings;
  }

  // Walks the main index and the overflow list together, and for each customer that passes the
  // filter gathers, narrows and prints the groups. It ends on a cancel, when both sources are used
  // up, or past the last bill-to.
  void WalkCustomers() {
    lib::CodeField field;
    field.main_index = &run_.index;
    field.list = &run_.overflow_list;
    field.main_count = static_cast<int16_t>(run_.index_count);
    field.list_count = static_cast<int16_t>(run_.overflow_list.size());
    lib::WalkPositions at = lib::StartAround(field, s_.first_bill_to, lib::WalkFrom::kFrom);
    const int on_file = customers::CustomerRecordsOnFile(run_.customers);
    for (;;) {
      if (CancelNow()) return;
      const lib::NextKey next = lib::WalkStep(field, true, at);
      if (!next.from_main && !next.from_list) return;
      // Keys arrive in order, so the first one beyond the last bill-to ends the walk. The key is
      // padded so that both sides of the comparison have the same form.
      if (customers::PadCustomerCode(next.key) > s_.last_bill_to) return;
      const customers::CustomerRecord c = platform::Recover(
          [&] { return customers::ReadCustomer(run_.customers, next.record_number, on_file); });
      if (!FilterCustomer(c, s_)) continue;
      ShowAt(39, c.CustomerCode());
      const std::vector<ExaminedPosting> postings = Examined(c);
      // The groups are built from the examined postings and then narrowed in place by the Keep
      // calls. With scope "B" neither of the two scope filters applies.
      Gathered g = GatherLedgerPostings(postings, s_, Common().CountryCode);
      KeepLedgerItems(postings, s_, g.groups);
      if (s_.scope == "D") KeepDepositItems(g.groups);
      if (s_.scope == "R") KeepReceivableItems(g.groups);
      WriteWorkRecords(g.groups);
      if (g.groups.empty()) continue;
      // The printing methods read the customer and the conversion sum from members, so both must
      // be set before either of them is called.
      customer_ = c;
      conversion_sum_ = g.conversion_sum;
      if (s_.Detailed()) {
        PrintLedgerDetail(postings, g.groups);
      } else {
        PrintLedgerSummary(g.groups);
      }
      if (cancelled_) return;
    }
  }

  // Numbering starts at 1 for each customer, so the work file is reused from its beginning and not
  // extended. Group 0 goes to record 1.
  void WriteWorkRecords(const std::vector<LedgerGroup>& groups) {
    for (size_t j = 0; j < groups.size(); ++j) {
      run_.work.Write(static_cast<int64_t>(j + 1), groups[j].item.Record());
    }
  }

  // Fills the left part of a posting line. The first line already carries code and name from
  // StartBlock, so contact and telephone go on the second and third lines of the block.
  void PrintLedgerLineStart(const LedgerRecord& p, int days) {
    ++block_lines_;
    if (block_lines_ == 2) out_.PrintAt(Col(1), "Contact: " + Trim(customer_.Contact()));
    if (block_lines_ == 3) out_.PrintAt(Col(1), "Telephone: " + Trim(customer_.StoredTelephone()));
    if (p.TransactionType() == posting::kInvoice && days > 0) {
      out_.PrintAt(Col(3), lib::PadLeft(std::to_string(days), 4));
    }
    const int terms = p.TermsNumber();
    // The terms number is a 1-based position in the table, so terms 3 reads entry 2. A number
    // outside the table leaves the column blank. The two characters skipped by substr are the
    // entry's code.
    if (terms >= 1 && terms <= static_cast<int>(run_.tables.terms_texts.size())) {
      out_.PrintAt(Col(4), run_.tables.terms_texts[static_cast<size_t>(terms - 1)].substr(2, 12));
    }
    out_.PrintAt(Col(5), p.Division());
    const bool tag = s_.ledger_only == "Y" || s_.ledger_only == "O";
    out_.PrintAt(Col(6), tag ? "(" + p.SourceTag() + ")" : p.PurchaseOrder());
  }

  // Leaves the line open, so the first posting of the block is printed on the same line as the
  // code and name.
  void StartBlock() {
    out_.PrintAt(Col(1), customer_.CustomerCode());
    out_.PrintAt(Col(2), Trim(customer_.Name()));
  }

  void PrintLedgerDetail(const std::vector<ExaminedPosting>& postings,
                         const std::vector<LedgerGroup>& groups) {
    // Zero means that nothing has been printed for this customer yet. The block is started by the
    // first selected posting, so a customer without one gets no lines.
    block_lines_ = 0;
    customer_balance_ = 0;
    for (size_t i = 0; i < postings.size() && !cancelled_; ++i) {
      const LedgerRecord& p = postings[i].entry;
      ShowAt(56, p.InvoiceNumber());
      for (size_t j = 0; j < groups.size() && !cancelled_; ++j) {
        if (!BelongsTo(p, groups[j].item)) continue;
        const double balance = groups[j].item.Balance();
        int days = 0;
        if (p.TransactionType() == posting::kInvoice && balance > 0) {
          days = LedgerDaysOver(p, s_.end, run_.tables.terms);
          // What is still owed on the invoice is past due, as in the summarized report; the
          // invoice's full amount would count its payments as past due too.
          if (days > 0) past_due_ = lib::RoundToPlaces(past_due_ + balance, 2);
        }
        // The group ends on its last posting: none after it belongs to the group.
        bool group_end = true;
        // Looks ahead for a later posting of the same group. If a group holds postings 0, 2 and 4,
        // the search at 0 finds 2 and at 2 finds 4, while at 4 it finds none. Its balance is
        // therefore added once.
        for (size_t k = i + 1; k < postings.size(); ++k) {
          if (BelongsTo(postings[k].entry, groups[j].item)) {
            group_end = false;
            break;
          }
        }
        if (group_end) {
          customer_balance_ = lib::RoundToPlaces(customer_balance_ + balance, 2);
          total_ = lib::RoundToPlaces(total_ + balance, 2);
        }
        if (CancelNow()) break;
        // Comes after the balances have been added, so the selection limits the printed lines and
        // not the totals.
        if (!SelectLedgerPosting(p, s_)) continue;
        if (block_lines_ == 0) {
          // The page is checked before the block is opened, because a heading printed after
          // StartBlock would fall into the middle of the open line.
          NewPageIfFull();
          StartBlock();
        }
        PrintLedgerDetailLine(p, days, group_end, balance);
      }
    }
    if (block_lines_ > 0) PrintLedgerCustomerEnd();
    NewPageIfFull();
  }

  void PrintLedgerDetailLine(const LedgerRecord& p, int days, bool group_end, double balance) {
    PrintLedgerLineStart(p, days);
    const int16_t type = p.TransactionType();
    if (type == posting::kInvoice || IsCreditPosting(p)) out_.PrintAt(Col(7), p.InvoiceNumber());
    out_.PrintAt(Col(8), lib::DottedDate(p.Date()));
    if (type > posting::kInvoice) {
      const std::string reference = p.Reference();
      // References that begin with "DP" get two blanks in place of the document code, which keeps
      // the reference itself in the same position.
      const std::string code = reference.rfind("DP", 0) == 0 ? "  " : DocumentCode(type);
      out_.PrintAt(Col(9), code + lib::PadLeft(reference, 6));
    }
    const double amount = p.Amount();
    if (amount > 0) out_.PrintAt(Col(10), lib::FormatMask("###,###.##", amount));
    // Credits are stored as negative amounts and printed without the sign, since the column shows
    // the side. An amount of zero prints in neither column.
    if (amount < 0) out_.PrintAt(Col(11), lib::FormatMask("###,###.##", -amount));
    if (group_end) out_.PrintAt(Col(12), lib::FormatMask("####,###.##", balance));
    EndLine();
    // After the last posting of the chain the page check is left out, so the customer balance
    // stays on the page with that posting.
    if (p.NextRecord() != 0) NewPageIfFull();
  }

  void PrintLedgerSummary(const std::vector<LedgerGroup>& groups) {
    NewPageIfFull();
    StartBlock();
    block_lines_ = 0;
    customer_balance_ = 0;
    for (const LedgerGroup& g : groups) {
      // Days over, terms and the original amount come from the group's first posting, while
      // balance, date and last payment come from the gathered item.
      const LedgerRecord& p = g.first;
      ShowAt(56, p.InvoiceNumber());
      const double balance = g.item.Balance();
      // Days over are worked out for an invoice with something still owed. Other groups get zero,
      // which leaves the column blank and adds nothing to past due.
      const int days = p.TransactionType() == posting::kInvoice && balance > 0
                           ? LedgerDaysOver(p, s_.end, run_.tables.terms)
                           : 0;
      customer_balance_ = lib::RoundToPlaces(customer_balance_ + balance, 2);
      total_ = lib::RoundToPlaces(total_ + balance, 2);
      if (days > 0) past_due_ = lib::RoundToPlaces(past_due_ + balance, 2);
      if (CancelNow()) break;
      PrintLedgerLineStart(p, days);
      out_.PrintAt(Col(7), p.InvoiceNumber());
      out_.PrintAt(Col(8), lib::DottedDate(g.item.Date()));
      out_.PrintAt(Col(9), lib::FormatMask("###,###.##", p.Amount()));
      out_.PrintAt(Col(10), lib::FormatMask("###,###.##", balance));
      out_.PrintAt(Col(11), g.item.LastPayment());
      EndLine();
      NewPageIfFull();
    }
    PrintLedgerCustomerEnd();
  }

  // Finishes the block on a line that is still open. After one posting line the contact goes here
  // and the telephone gets a line of its own below. After two the telephone goes here, and after
  // three or more both have been printed.
  void PrintLedgerCustomerEnd() {
    const float rate = run_.tables.exchange_rate;
    if (block_lines_ == 1) {
      block_lines_ = 2;
      out_.PrintAt(Col(1), "Contact: " + Trim(customer_.Contact()));
    } else if (block_lines_ == 2) {
      block_lines_ = 3;
      out_.PrintAt(Col(1), "Telephone: " + Trim(customer_.StoredTelephone()));
    }
    if (conversion_sum_ != 0) {
      // Closes the line that may hold the contact or telephone, so the exchange rate text starts
      // on a fresh one.
      EndLine();
      out_.PrintAt(Col(2) + 10, "Exchange Rate (" + PrintedNumber(rate) + ") ");
      out_.PrintAt(Col(7) - 19, "Conversion Amount: ");
      // The extra amount due to the exchange rate: a rate of 1.25 on a sum of 200.00 gives 0.25 *
      // 200.00 = 50.00. It has to be added before the customer balance is printed below.
      const double amount =
          lib::RoundToPlaces((static_cast<double>(rate) - 1.0) * conversion_sum_, 2);
      out_.PrintAt(Col(7), lib::FormatMask("###,###.##", amount));
      customer_balance_ = lib::RoundToPlaces(customer_balance_ + amount, 2);
      total_ = lib::RoundToPlaces(total_ + amount, 2);
      past_due_ = lib::RoundToPlaces(past_due_ + amount, 2);
      conversion_total_ = lib::RoundToPlaces(conversion_total_ + amount, 2);
    }
    out_.PrintAt(Col(10), "Customer Balance:");
    out_.PrintAt(Col(12), lib::FormatMask("####,###.##", customer_balance_) + " <");
    out_.PrintLine();
    if (block_lines_ == 2) {
      block_lines_ = 3;
      out_.PrintAt(Col(1), "Telephone: " + Trim(customer_.StoredTelephone()));
      EndLine();
    }
    out_.PrintLine();
    // Accounts for the two direct PrintLine calls, the balance line and the blank line. The
    // telephone line between them is counted by its own EndLine.
    line_ = static_cast<int16_t>(line_ + 2);
    NewPageIfFull();
  }

  void ReportEnd() {
    lib::CommonBlock& b = Common();
    NewPageIfFull();
    // With a total of zero the whole totals block is left out, which also keeps the percentage
    // below from dividing by zero.
    if (total_ != 0) {
      out_.PrintLine(std::string(kReportWidth, '-'));
      ++line_;
      if (conversion_total_ != 0) {
        out_.PrintAt(Col(2) + 10,
                     "Exchange Rate (" + PrintedNumber(run_.tables.exchange_rate) + ") ");
        out_.PrintAt(Col(7) - 19, "Conversion Amount:");
        out_.PrintAt(Col(7), lib::FormatMask("###,###.##", conversion_total_));
      }
      out_.PrintAt(Col(7) + 18, "Total Outstanding Balance:");
      out_.PrintAt(Col(12) - 2, lib::FormatMask("##,###,###.##", total_));
      EndLine();
      if (past_due_ > 0) {
        // Past due as a share of the total: 250.00 out of 1,000.00 prints as 25.0%.
        out_.PrintAt(Col(7) + 20, lib::FormatMask("####.#%", past_due_ / total_ * 100.0));
        out_.PrintAt(Col(7) + 29, "Past Due Total:");
        out_.PrintAt(Col(12) - 2, lib::FormatMask("##,###,###.##", past_due_));
        EndLine();
      }
    }
    // A separate page counter is passed for the closing form feed, so page_ is not touched by it.
    int16_t end_page = 0;
    lib::TopOfForm(end_page, line_);
    if (b.CondensedPrint != 0) out_.Print(b.PrinterReset);
    // Comes last of the printer work, so that the totals and the printer reset belong to the job
    // that is spooled.
    lib::SpoolPrintJob(1, b.SpoolMode, 0);
    auto& console = platform::TheConsole();
    console.Locate(lib::kPromptLine, 1);
    console.Print(std::string(24, ' '));
  }

  LedgerRun& run_;
  // Must stay declared before columns_, whose initializer reads s_. Members are initialized in the
  // order of declaration, not in the order of the constructor's list.
  const Selection& s_;
  std::array<int, 12> columns_;
  lib::PrintOutput& out_;
  std::string start_text_, end_text_, suffix_;
  int16_t page_ = 0;
  // Lines used on the current page, heading included.
  int16_t line_ = 0;
  bool cancelled_ = false;
  // Report-wide sums, rounded to two places after each addition so that binary fractions do not
  // build up over a long run.
  double total_ = 0, past_due_ = 0, conversion_total_ = 0;
  // The current customer's block.
  customers::CustomerRecord customer_;
  double conversion_sum_ = 0;
  double customer_balance_ = 0;
  // Posting lines begun in the current block. PrintLedgerCustomerEnd also moves it on to record
  // that the contact or telephone has been printed.
  int block_lines_ = 0;
};

}  // namespace

void PrintLedgerReport(LedgerRun& run) { Report(run).Run(); }

}  // namespace ldrp
