// The statement on the form: the print head moved down the form and along the line, the page
// header with the customer fields and column headings, the detail lines, and the footer with the
// finance charge, the messages and the aging summary. Every position comes from the statement
// form; on blank forms (plain paper) the titles, labels, rules and column headings are printed
// too. Output goes to LPT1 directly (lib::DirectPrinter), one line at a time.
//
// The head's place is counted here, not by the output: the column of the next character (a
// backspace moves it back, the pitch strings do not move it) and the line ends since the top of
// the current form, so that every form starts on its first line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "customers/customer_file.h"
#include "lib/spprint.h"
#include "statements/smts/spstheap.h"
#include "statements/smts/statement_items.h"
#include "statements/statement_form.h"

namespace smts {

inline constexpr std::string_view kClientCaseCompany = "TREVANE OUTPOSTS";
inline constexpr std::string_view kStatementCancelledLine = "- Statement Printing Cancelled -";

// Line width: 96 at 12 characters per inch, else 80.
int LineWidth(const statements::StatementFormSetup& form);

// What the printing reads besides the form.
struct PrintSettings {
  std::string start_date, end_date;  // "yymmdd"
  FinanceChargeAnswers finance;
  bool client_case = false;  // French titles and labels
};

class StatementPrinter {
 public:
  StatementPrinter(lib::PrintOutput& out, const statements::StatementFormSetup& form,
                   const PrintPositions& positions, const PrintSettings& settings);

  // One customer's statement, from the header to the first line of the next form.
  void Begin(const customers::CustomerRecord& customer);  // page 1, PrintStatementHeader
  void Line(const StatementLine& line);                   // AdvanceFormLine, PrintStatementLine
  void Footer(const StatementAging& aging);               // PrintStatementFooter
  // A line of text at a column of the detail area (the damaged-ledger notice).
  void Notice(std::string_view text);
  // The rest of this form left empty: the head to the first line of the next form.
  void EndForm();

  // The bytes that do not move the head (pitch strings).
  void SendControl(std::string_view bytes);
  // A line of text from column (the cancel line), with its line end.
  void PrintLineAt(int column, std::string_view text);

  int Page() const { return page_; }

 private:
  void Text(std::string_view text);
  void LineEnd();
  void LineEnds(int n);
  void BackspaceToColumn(int target);
  void At(int column, std::string_view text);
  void AdvanceFormLine();
  void PrintStatementHeader();
  void PrintStatementLine(const StatementLine& line);
  int TextColumn() const;
  int DetailColumn(int k) const;

  lib::PrintOutput& out_;
  const statements::StatementFormSetup& form_;
  const PrintPositions& positions_;
  PrintSettings settings_;
  int width_;
  const customers::CustomerRecord* customer_ = nullptr;
  int column_ = 1;      // of the next character
  int line_ends_ = 0;   // since the top of this form
  int lines_used_ = 0;  // of the detail area on this page
  int page_ = 1;
  int missing_fields_ = 0;  // detail fields not on the form
};

}  // namespace smts
