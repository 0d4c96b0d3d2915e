// LDRP, the receivables ledger report. For every selected bill-to customer it prints the
// invoices, credits and their postings up to an end date, in detail (a line per posting) or
// summarized (a line per invoice or credit), with customer balances, the past-due total and the
// currency conversion amount. Started from MENU, or from CINQ with a bill-to and a date range in
// the ledger hand-off (then it returns to CINQ).
//
// A run (LdrpMain):
//
//   start --StartUp--> tables and files read, question screen drawn
//         --customer file empty--> notice, leave flag --> Leave
//   questions 1..13 (AskQuestions) --leave key--> Leave
//         --"Are the above correct" N--> questions from 1, answers kept
//         --Y--> PrintLedgerReport --> Leave
//   Leave: work file removed --> SCRV after a screen report, CINQ when it started LDRP,
//          else MENU
//
// The report (ldrp_report.cpp) groups each customer's ledger chain per invoice or credit into the
// work file LDRP + stamp + .NEW, 36-byte LedgerReportItem records 1..n, rebuilt per customer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "customers/code_tables.h"
#include "customers/customer_file.h"
#include "lib/common_block.h"
#include "lib/data_file.h"
#include "report_kit/report_run.h"
#include "lib/record_view.h"
#include "lib/spframe.h"
#include "lib/spindex.h"
#include "posting/ledger_file.h"

namespace ldrp {

inline constexpr std::string_view kProgramCode = "LDRP";
inline constexpr std::string_view kAll = "><";
inline constexpr std::string_view kAllSalesreps = "><>";
inline constexpr std::string_view kNoPayment = "  (none)";
inline constexpr std::string_view kActiveMark = "*ACTIVE*";
inline constexpr int kWorkRecordLength = 36;
inline constexpr int kMaxTerms = 33;
inline constexpr int kMaxTypes = 97;
inline constexpr int kMaxSalesreps = 64;

lib::ProgramSpec ProgramSpec();
void LdrpMain();

// The default date range: the accounting date's month, replaced by the hand-off's dates when
// they are not empty.
struct LedgerDates {
  std::string start;
  std::string end;
};
LedgerDates DefaultLedgerDates(std::string_view accounting_date, const lib::LedgerHandOff& handoff);

// The answers of the questions, read by the report.
struct Selection {
  std::string kind = "D";   // "D" detailed, "S" summarized
  std::string scope = "B";  // "R" receivables, "D" deposits, "B" both
  std::string division = std::string(kAll);
  std::string division_name = "All";
  std::string start, end;
  std::string first_bill_to, last_bill_to;
  std::string territory = std::string(kAll);
  int type = 0;  // row number; 0 = all
  std::string type_name;
  int terms = 0;  // row number; 0 = all
  std::string terms_name;
  std::string salesrep = std::string(kAllSalesreps);
  std::string salesrep_name;
  std::string date_limit = "N";   // question 12
  std::string ledger_only = "N";  // question 13: "N", "Y" ledger-only, "O" unmatched
  bool Detailed() const { return kind == "D"; }
};

// The code tables held for the run.
struct LedgerTables {
  std::vector<std::string> divisions;    // code 2 + name 29
  customers::TermsTable terms;           // rows for the days over
  std::vector<std::string> terms_texts;  // row number in 2 + description 12, by row
  std::vector<std::string> type_texts;
  std::vector<std::string> salesreps;  // code 3 + name 25, by code
  bool last_year_set_up = false;
  bool next_year_set_up = false;
  float exchange_rate = 1.0f;
};

// The division list of the common block's copies: each code once, in the order handed in,
// sorted by code when the codes are not in order.
std::vector<std::string> BuildDivisionList(const lib::CommonBlock& block);
// The salesrep list: each live code once with its first line's name, sorted by code.
std::vector<std::string> BuildSalesrepList(const customers::SalesrepTable& table);
// SYSPARAM's currency conversion: the rate to 4 decimals with the currency mark, else 1.0.
float LedgerExchangeRate(bool currency_mark, float stored_rate);

// LedgerReportItem, one record of the work file:
//   Pos  Width  Enc   Field
//   1    6      text  InvoiceNumber of the group's first posting ("CREDIT" for a credit group)
//   7    6      text  Reference of the first posting
//   13   6      text  Date of the first posting "yymmdd"
//   19   8      D8    Balance of the group; the text "*ACTIVE*" while the group is marked
//   27   8      text  LastPayment: the latest payment's dotted date, or "  (none)"
//   35   2      I2    FirstRecord: ARBKET record of the first posting
class LedgerReportItem {
 public:
  static constexpr int kInvoicePos = 1;
  static constexpr int kReferencePos = 7;
  static constexpr int kDatePos = 13;
  static constexpr int kBalancePos = 19;
  static constexpr int kLastPaymentPos = 27;
  static constexpr int kFirstRecordPos = 35;
  static_assert(kFirstRecordPos + 2 - 1 == kWorkRecordLength);

  LedgerReportItem() : record_(kWorkRecordLength) {}
  std::string InvoiceNumber() const { return record_.Text(kInvoicePos, 6); }
  void SetInvoiceNumber(std::string_view v) { record_.SetText(kInvoicePos, 6, v); }
  std::string Reference() const { return record_.Text(kReferencePos, 6); }
  void SetReference(std::string_view v) { record_.SetText(kReferencePos, 6, v); }
  std::string Date() const { return record_.Text(kDatePos, 6); }
  void SetDate(std::string_view v) { record_.SetText(kDatePos, 6, v); }
  bool IsActive() const { return record_.TextView(kBalancePos, 8) == kActiveMark; }
  void MarkActive() { record_.SetText(kBalancePos, 8, kActiveMark); }
  // 0 while marked.
  double Balance() const;
  void SetBalance(double v);
  std::string LastPayment() const { return record_.Text(kLastPaymentPos, 8); }
  void SetLastPayment(std::string_view v) { record_.SetText(kLastPaymentPos, 8, v); }
  int FirstRecord() const { return record_.Int16(kFirstRecordPos); }
  void SetFirstRecord(int v) { record_.SetInt16(kFirstRecordPos, static_cast<int16_t>(v)); }
  bool IsCredit() const { return record_.TextView(kInvoicePos, 6) == posting::kCreditInvoice; }
  const lib::RecordView& Record() const { return record_; }

 private:
  lib::RecordView record_;
};

// A group of the current customer: its work record and its first posting.
struct LedgerGroup {
  LedgerReportItem item;
  posting::LedgerRecord first;
};

// A posting of the chain that the report looks at: dated on or before the end date, not
// retired, and of a customer that passes the salesrep test.
struct ExaminedPosting {
  int record = 0;
  posting::LedgerRecord entry;
};

bool IsCreditPosting(const posting::LedgerRecord& p);
// The posting starts a new group, given the current invoice number and credit reference.
bool IsGroupStarter(const posting::LedgerRecord& p, std::string_view invoice,
                    std::string_view credit_reference);
bool BelongsTo(const posting::LedgerRecord& p, const LedgerReportItem& item);

bool FilterCustomer(const customers::CustomerRecord& c, const Selection& s);
bool PassesSalesrep(const customers::CustomerRecord& c, const Selection& s);

// The four gathering passes.
struct Gathered {
  std::vector<LedgerGroup> groups;
  double conversion_sum = 0;
};
Gathered GatherLedgerPostings(const std::vector<ExaminedPosting>& postings, const Selection& s,
                              std::string_view country_code);
void KeepLedgerItems(const std::vector<ExaminedPosting>& postings, const Selection& s,
                     std::vector<LedgerGroup>& groups);
void KeepDepositItems(std::vector<LedgerGroup>& groups);
void KeepReceivableItems(std::vector<LedgerGroup>& groups);

// Days over due of an invoice posting at the end date; 0 for any other type.
int LedgerDaysOver(const posting::LedgerRecord& p, std::string_view end_date,
                   const customers::TermsTable& terms);
// The posting test of questions 12 and 13.
bool SelectLedgerPosting(const posting::LedgerRecord& p, const Selection& s);
// The document code printed before a reference: "CK", "DN", ...; "" for the others.
std::string DocumentCode(int16_t type);

// What a run holds: its files, tables and answers.
struct LedgerRun : report_kit::CustomerFiles {
  lib::DataFile ledger, work;
  std::string work_name;
  LedgerTables tables;
  Selection selection;
  std::vector<std::string> labels;  // the 18 labels
  std::vector<int16_t> answer_columns;
};

// The questions, 1 to 13, and "Are the above correct": true when the report is to be printed.
bool AskQuestions(LedgerRun& run);
// The report from the printer dialog to the report-end totals.
void PrintLedgerReport(LedgerRun& run);
// Label 17 with the current dates.
std::string DateLimitLabel(const Selection& s);

}  // namespace ldrp
