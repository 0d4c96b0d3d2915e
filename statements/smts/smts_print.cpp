// SMTS's print driver: the walk over the selected bill-to customers, one statement each on LPT1,
// the cancel key between customers.
#include <cstdlib>

#include "lib/common.h"
#include "lib/sphelp.h"
#include "lib/spmessage.h"
#include "lib/spprint.h"
#include "lib/spready.h"
#include "platform/console.h"
#include "platform/recovery.h"
#include "statements/smts/smts.h"
#include "statements/smts/statement_items.h"
#include "statements/smts/statement_print.h"

namespace smts {

namespace {

// Prints one statement after another by walking the customer index from the first chosen bill-to
// code to the last. For a customer that passes FilterCustomer, a CustomerStatement gathers the
// ledger items and totals them, then sends its body line by line through a sink to the one
// StatementPrinter, which adds the footer. Damage found while gathering skips the customer; damage
// found while printing closes the form with a notice. Either way DamagedLedger tells the operator
// and the walk goes on.
void DamagedLedger(const customers::CustomerRecord& c) {
  platform::TheConsole().Bell();
  lib::PressSpaceMessage(
      "The ledger of bill to '" + lib::TrimRight(c.BillToCode()) + "' is damaged. No statement.",
      lib::kPromptLine, lib::Common().ColourMessage);
  lib::ShowLineAt(lib::kPromptLine, 1, lib::CentredText("Press <esc> to halt printing."));
}

}  // namespace

void PrintStatements(Run& run) {
  lib::CommonBlock& b = lib::Common();
  const Selection& sel = run.selection;
  const statements::StatementFormSetup& form = run.form;
  const int width = LineWidth(form);
  lib::SpoolPrintJob(1, b.SpoolMode, -1);
  // The printer number stays positive: statements are never a screen report. A block with no
  // printer chosen yet (0) takes the first one, or the ready prompt would stand empty.
  b.PrinterType = static_cast<int16_t>(std::abs(b.PrinterType));
  if (b.PrinterType == 0) b.PrinterType = 1;
  int16_t mode = 1, change = -1, spare = -1, row = lib::kConfirmLine;
  lib::PrinterReady(mode, change, spare, row);
  lib::DirectPrinter& out = lib::TheDirectPrinter();

  PrintSettings settings;
  settings.start_date = sel.start_date;
  settings.end_date = sel.end_date;
  settings.finance = sel.finance;
  settings.client_case = run.client_case;
  StatementPrinter printer(out, form, run.positions, settings);
  // The same test after the loop switches the pitch off again, so the two must change together.
  if (form.CharactersPerInch == 12) printer.SendControl(b.PrinterPitchOn);
  lib::ClearLine(lib::kConfirmLine);
  lib::ShowLineAt(lib::kConfirmLine, 26, "Printing customer   [      ]");
  lib::ShowLineAt(lib::kPromptLine, 1, lib::CentredText("Press <esc> to halt printing."));

  ItemSelection items;
  items.start_date = sel.start_date;
  items.end_date = sel.end_date;
  items.paid_invoices = sel.paid_invoices == "Y";
  items.finance = sel.finance;
  AgingLimits limits;
  limits.aging_days = form.AgingDays;
  limits.message1_days = form.Message1Days;
  limits.message2_days = form.Message2Days;
  const WorkFiles work{&run.work[0], &run.work[1], &run.work[2]};

  // The statements read the files as they stand now, in one pass.
  const lib::FilePass pass({&run.index, &run.overflow, &run.customers, &run.ledger});
  const lib::CodeField field = run.CodeField(kProgramCode);
  lib::WalkPositions at = lib::StartAround(field, sel.first_bill_to, lib::WalkFrom::kFrom);
  const int on_file = customers::CustomerRecordsOnFile(run.customers);
  for (;;) {
    // Asked between customers, so a statement once begun is finished. The line starts 16 columns
    // left of the middle: a width of 80 gives column 24.
    if (lib::ReportCancelRequested()) {
      printer.PrintLineAt(width / 2 - 16, kStatementCancelledLine);
      break;
    }
    const lib::NextKey key = lib::WalkStep(field, true, at);
    if (!key.from_main && !key.from_list) break;
    const std::string code = customers::PadCustomerCode(key.key);
    // The walk goes up through the codes, so the first one past the range ends it.
    if (code > sel.last_bill_to) break;
    const platform::Result<customers::CustomerRecord> read =
        customers::ReadCustomer(run.customers, key.record_number, on_file);
    // An index entry naming no customer record is passed over, as a deleted one.
    if (!read.ok()) continue;
    const customers::CustomerRecord& c = *read;
    if (!FilterCustomer(c, sel)) continue;
    CustomerStatement statement(run.ledger, work, items, limits, run.terms, c);
    if (!statement.Gather()) {
      DamagedLedger(c);
      continue;
    }
    const double total = statement.Total();
    // A total of -25 is printed under 'Y' and skipped under 'N'; a total of 0 is skipped under
    // both.
    if (sel.credit_balances == "Y" ? total == 0 : total <= 0) continue;
    // The text begun at column 26 has its bracket at column 46, so the code fills the six blanks
    // from 47.
    platform::TheConsole().Locate(lib::kConfirmLine, 47);
    platform::TheConsole().Print(c.BillToCode());
    printer.Begin(c);
    const LineSink sink = [&](const StatementLine& line) { printer.Line(line); };
    const bool ok = sel.balance_forward == "Y" ? statement.PrintBalanceForwardBody(sink)
                                               : statement.PrintOpenItemBody(sink);
    if (ok) {
      printer.Footer(statement.Aging());
    } else {
      // The form has already been begun, so it is closed here without the aging footer.
      printer.Notice("- The ledger is damaged. Statement incomplete. -");
      printer.EndForm();
      DamagedLedger(c);
    }
  }
  if (form.CharactersPerInch == 12) printer.SendControl(b.PrinterPitchOff);
  // A cancelled run gets here too, since the loop is left by break, and so ends its print job like
  // a full one.
  lib::SpoolPrintJob(1, b.SpoolMode, 0);
  lib::ShowLineAt(lib::kPromptLine, 1, std::string(24, ' '));
}

}  // namespace smts
