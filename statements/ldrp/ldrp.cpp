// LDRP's run: start-up (tables, files, the question screen), the questions and the way out.
#include "statements/ldrp/ldrp.h"

#include <cmath>

#include "lib/common.h"
#include "lib/spmessage.h"
#include "lib/spprint.h"
#include "lib/spready.h"
#include "lib/spwindow.h"
#include "lib/sysparam.h"
#include "platform/clock.h"
#include "platform/console.h"

namespace ldrp {

namespace {

// The 18 labels; 17 is rebuilt with the dates.
const std::vector<std::string> kLabels = {"Please specify report type",
                                          "Please specify report detail",
                                          "",
                                          "Please specify division to print",
                                          "",
                                          "Please specify ledger start date",
                                          "Please specify ledger end date",
                                          "",
                                          "Please specify bill to code to start",
                                          "Please specify bill to code to stop",
                                          "",
                                          "Please specify territory to be printed",
                                          "Please specify type to be printed",
                                          "Please specify term to be printed",
                                          "Please specify salesrep to be printed",
                                          "",
                                          "Print only postings made between 90.01.01 and 90.01.01",
                                          "Print only ledger posting"};

// The way out, after the report or by the leave key. Does not return.
[[noreturn]] void Leave(LedgerRun& run) {
  lib::ClearLine(lib::kPromptLine);
  // The lock is released and the file closed before its name is deleted, so the removal does not
  // meet a file this run still holds. The list of report work files is cleared in the same step,
  // since the name entered by CreateWorkFile is gone.
  if (run.work.IsOpen()) {
    if (run.work.IsLocked()) run.work.Unlock();
    run.work.Close();
    lib::RemoveWorkFile(run.work_name);
    lib::ClearReportWorkFiles();
  }
  const lib::CommonBlock& b = lib::Common();
  // The suffix is part of the comparison, so only a return key of CINQ with this block's own
  // suffix goes back there. Neither LeaveReport call may return, as Leave is declared noreturn and
  // its callers have nothing after it.
  if (b.ReturnKey == "CINQ" + b.NameSuffix) {
    report_kit::LeaveReport("CINQ", "Going to customer screen display program. Please wait ...");
  }
  report_kit::LeaveReport();
}

// A table longer than LDRP holds goes to the code-table set-up.
[[noreturn]] void TooMany(const std::string& message) {
  // Called only from ReadTables, which runs before OpenFiles, so there is no work file to remove
  // and Leave is not needed.
  lib::PressSpaceMessage(message, lib::kPromptLine, lib::Common().ColourMessage);
  lib::HandOver("TTRP", "", lib::ReturnKeyRule::kKeep);
}

void ReadTables(LedgerRun& run) {
  lib::CommonBlock& b = lib::Common();
  LedgerTables& t = run.tables;
  t.divisions = BuildDivisionList(b);
  const lib::ParameterFile params = lib::LoadParameterFile();
  lib::LoadDivisionCount(params, b);
  t.last_year_set_up = params.Year(1).IsSetUp();
  t.next_year_set_up = params.Year(3).IsSetUp();
  t.exchange_rate = LedgerExchangeRate(params.period_close.HasCurrencyConversion(),
                                       params.period_close.ExchangeRateField());

  const report_kit::CodeTables tables = report_kit::LoadCodeTables();
  t.terms = tables.terms;
  const customers::TypeTable& types = tables.types;
  const customers::SalesrepTable& reps = tables.salesreps;
  // A count equal to the limit is accepted. Terms and types are counted as the tables report them,
  // but salesreps only after BuildSalesrepList has dropped deleted lines and repeated codes, so
  // those do not use up the 64 places.
  if (t.terms.Count() > kMaxTerms) TooMany("Too many customer terms.");
  if (types.Count() > kMaxTypes) TooMany("Too many Customer types.");
  t.salesreps = BuildSalesrepList(reps);
  if (static_cast<int>(t.salesreps.size()) > kMaxSalesreps) TooMany("Too many customer salesrep.");
  t.terms_texts = report_kit::TermsPickList(t.terms);
  t.type_texts = report_kit::TypePickList(types);
}

// The work file LDRP + minutes and seconds of the clock; a stamp another station has takes the
// next one.
void CreateWorkFile(LedgerRun& run) {
  const auto seconds = static_cast<long>(std::floor(platform::TimeOfDaySeconds()));
  // Hours are dropped: at 01:02:05 the clock gives 3725 seconds, 62 minutes, which leave 2, and 5
  // seconds, so 205 and the stamp "0205".
  const long mmss = ((seconds / 60) % 60) * 100 + seconds % 60;
  std::string stamp = lib::PadLeft(std::to_string(mmss), 4);
  // The stamp is part of a file name and must be four digits, so the blanks of the padding become
  // zeros.
  for (char& c : stamp) {
    if (c == ' ') c = '0';
  }
  // The bound is the number of different four-digit stamps, so the search ends even when every
  // creation fails.
  for (int attempt = 0; attempt < 10000; ++attempt) {
    if (run.work.CreateWork(std::string(kProgramCode) + stamp, kWorkRecordLength)) {
      // The stamp and name are recorded only once the file exists. Leave removes the file by
      // run.work_name, so the name must be the one that was really created, not the first one
      // tried.
      lib::Common().WorkFileStamp = stamp;
      run.work_name = std::string(kProgramCode) + stamp;
      lib::AddReportWorkFile(run.work_name);
      lib::WholeFileLock(run.work);
      return;
    }
    stamp = lib::NextStamp(stamp);
  }
  platform::Recover([]() -> platform::Status {
    return platform::MakeError(platform::DosCode::kFileAlreadyExists, "every LDRP stamp taken");
  });
}

void OpenFiles(LedgerRun& run) {
  run.Open();
  // LdrpMain counts on the whole of this function: the customer files are opened before
  // customer_count is tested, and the work file exists before any way out through Leave.
  posting::OpenLedgerFile(run.ledger);
  CreateWorkFile(run);
  lib::TheReportChannel().OpenOnPort();
}

}  // namespace

lib::ProgramSpec ProgramSpec() {
  lib::ProgramSpec program_spec;
  program_spec.code = std::string(kProgramCode);
  program_spec.form = lib::BlockForm::kLedgerHandOff;
  program_spec.report_program = true;
  return program_spec;
}

std::string DateLimitLabel(const Selection& s) {
  return "Print only postings made between " + lib::DottedDate(s.start) + " and " +
         lib::DottedDate(s.end);
}

// Tables are read before files are opened, so a table that is too long ends the run with nothing
// to clean up. From OpenFiles on, every exit shown here goes through Leave, which removes the work
// file.
void LdrpMain() {
  lib::CommonBlock& b = lib::Common();
  report_kit::StartReportRun();
  LedgerRun run;
  ReadTables(run);
  OpenFiles(run);

  // The dates must be set before the labels are built, because label 17 shows them. Dates in the
  // ledger hand-off take the place of the month's first and last day.
  const LedgerDates dates = DefaultLedgerDates(b.AccountingDate, b.Ledger);
  run.selection.start = dates.start;
  run.selection.end = dates.end;
  run.labels = kLabels;
  // Index 16 is label 17; the vector counts from 0. The fixed dates in kLabels only hold the
  // place.
  run.labels[16] = DateLimitLabel(run.selection);
  run.answer_columns.assign(run.labels.size(), 0);
  lib::DrawQuestionScreen("Accounts Receivable Ledger", static_cast<int16_t>(run.labels.size()),
                          run.labels, run.answer_columns);
  // Tested after the screen is drawn, so the notice appears on the prompt line of a complete
  // screen.
  if (run.customer_count == 0) {
    lib::PressSpaceMessage("The customer file is empty.", lib::kPromptLine, b.ColourMessage);
    Leave(run);
  }
  // A false answer means the questions were left, so nothing is printed; both cases then take the
  // same way out.
  if (AskQuestions(run)) PrintLedgerReport(run);
  Leave(run);
}

}  // namespace ldrp
