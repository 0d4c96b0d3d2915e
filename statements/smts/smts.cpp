// SMTS's start-up, work files and leaving (see smts.h for the run).
#include "statements/smts/smts.h"

#include <cstdlib>

#include "customers/customer_file.h"
#include "lib/common.h"
#include "lib/spframe.h"
#include "lib/sphelp.h"
#include "lib/spmessage.h"
#include "lib/spready.h"
#include "lib/spwindow.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/recovery.h"
#include "posting/ledger_file.h"
#include "statements/smts/statement_items.h"

namespace smts {

namespace {

// Reads the code tables and the statement form, opens the files, creates the work files, and then
// runs questions and printing around the one Run that SmtsMain owns. The checks that can end in
// ToSetUp must stay ahead of CreateWorkFiles, since ToSetUp removes nothing; after it, Leave is
// the way out that clears the work files away. FilterCustomer serves the later print walk, testing
// a customer against the answers held in Selection.
constexpr int kMaxTypes = 92;
constexpr int kMaxTerms = 50;
constexpr int kMaxSalesreps = 64;
constexpr int kMaxOverflowEntries = 200;

// Label n stands on screen row n + 2 and the question screen finds its labels by position, so
// inserting or dropping an entry, even an empty one, shifts the questions after it.
const std::vector<std::string> kLabels_ = {
    "Do you wish to print 'B'alance forward or 'O'pen item",
    "Please specify statement start date",
    "Please specify statement end date",
    "Please specify bill to code to start",
    "Please specify bill to code to stop",
    "",
    "Should customers with credit balances be printed",
    "Should paid invoices be printed",
    "",
    "Please specify territory to be printed",
    "Please specify type to be printed",
    "Please specify term to be printed",
    "Please specify salesrep to be printed",
    "Please specify currency code to be printed",
    "",
    "Please specify monthly finance charge percentage",
    "Please specify number of days overdue for finance charge",
    "Please specify calculation on invoice date or due date"};

// A table the statements need is missing: to the set-up program, ReturnKey kept, no work files.
[[noreturn]] void ToSetUp(std::string_view program, const std::string& message) {
  // An empty message means a silent hand-over, as for missing terms or salesreps or an overflow
  // list that is too long.
  if (!message.empty()) {
    platform::TheConsole().Bell();
    lib::PressSpaceMessage(message, lib::kPromptLine, lib::Common().ColourMessage);
  }
  lib::HandOver(program, "", lib::ReturnKeyRule::kKeep);
}

struct Tables {
  std::vector<std::string> types, terms, salesreps;
};

void ReadTables(Run& run, Tables& t) {
  const report_kit::CodeTables tables = report_kit::LoadCodeTables();
  const customers::TypeTable& types = tables.types;
  const customers::SalesrepTable& reps = tables.salesreps;
  run.terms = tables.terms;
  if (types.empty()) ToSetUp("TTRP", "Customer types are not set up.");
  if (run.terms.empty()) ToSetUp("TTRP", "");
  if (reps.empty()) ToSetUp("TTRP", "");
  // Longer tables than the statement holds are the set-up program's to mend.
  if (types.Count() > kMaxTypes) ToSetUp("TTRP", "Too many Customer types.");
  if (run.terms.Count() > kMaxTerms) ToSetUp("TTRP", "Too many customer terms.");
  t.types = types.PickTexts();
  t.terms = run.terms.PickTexts();
  t.salesreps = report_kit::SalesrepPickList(reps);
  // Counts the finished pick list, so 64 entries pass and 65 do not.
  if (static_cast<int>(t.salesreps.size()) > kMaxSalesreps) {
    ToSetUp("TTRP", "Too many sales representatives.");
  }
}

void ReadForm(Run& run) {
  lib::DataFile params;
  lib::OpenParameterFile(params);
  // An empty parameter file has no form either: it is not set up.
  const bool empty = params.RecordCount() == 0;
  run.form = statements::ReadStatementForm(params);
  params.Close();
  if (empty || !run.form.IsSetUp()) ToSetUp("STSU", "Statements are not set up.");
}

void OpenFiles(Run& run) {
  run.Open();
  posting::OpenLedgerFile(run.ledger);
  // Needs the list that is in place once run.Open has returned; 200 entries pass, 201 hand over
  // without a message.
  if (static_cast<int>(run.overflow_list.size()) > kMaxOverflowEntries) ToSetUp("TTRP", "");
}

// SMT1, SMT2 and SMT3 + the minutes and seconds of the time of day, each created exclusively (a
// stamp another station holds gives way to the next) and locked whole for the run.
void CreateWorkFiles(Run& run) {
  // A time of 143059 gives the stamp 3059 and the names SMT13059, SMT23059 and SMT33059.
  std::string stamp = platform::TimeStamp().substr(2, 4);
  const int lengths[3] = {kStatementItemLength, kStatementItemLength, kAgingItemLength};
  for (int attempt = 0; attempt < 10000; ++attempt, stamp = lib::NextStamp(stamp)) {
    int made = 0;
    for (; made < 3; ++made) {
      const std::string name = std::string(kWorkFilePrefixes[made]) + stamp;
      if (!run.work[made].CreateWork(name, lengths[made])) break;
    }
    if (made == 3) {
      lib::Common().WorkFileStamp = stamp;
      for (int i = 0; i < 3; ++i) {
        run.work_names[i] = std::string(kWorkFilePrefixes[i]) + stamp;
        lib::AddReportWorkFile(run.work_names[i]);
        lib::WholeFileLock(run.work[i]);
      }
      // Set last, so that Leave touches the work files only when all three exist, are named and
      // are locked.
      run.work_open = true;
      return;
    }
    // Undoes a partial set: when SMT2 fails, made is 1 and SMT1 alone is removed. The file that
    // failed stays, as another station may be using it.
    for (int i = 0; i < made; ++i) {
      run.work[i].Close();
      lib::RemoveWorkFile(std::string(kWorkFilePrefixes[i]) + stamp);
    }
  }
  platform::Recover([]() -> platform::Status {
    return platform::MakeError(platform::DosCode::kFileAlreadyExists, "SMTS work files");
  });
}

[[noreturn]] void Leave(Run& run) {
  lib::ShowLineAt(
      lib::kPromptLine, 1,
      lib::CentredText(std::string("Returning to accounts receivable menu. ") + "Please wait ..."));
  // A file is unlocked and closed before it is removed, and the list of report work files is
  // cleared after the last removal.
  if (run.work_open) {
    for (int i = 0; i < 3; ++i) {
      run.work[i].Unlock();
      run.work[i].Close();
      lib::RemoveWorkFile(run.work_names[i]);
    }
    run.work_open = false;
    lib::ClearReportWorkFiles();
  }
  lib::HandOver("MENU", "");
}

}  // namespace

const std::vector<std::string>& QuestionLabels() { return kLabels_; }

bool FilterCustomer(const customers::CustomerRecord& c, const Selection& s) {
  const std::string code = c.CustomerCode(), bill_to = c.BillToCode();
  // A customer billed to another account gets no statement of its own.
  if (code != bill_to) return false;
  if (bill_to < s.first_bill_to || bill_to > s.last_bill_to) return false;
  if (bill_to == customers::kCashCustomerCode || bill_to == "*@*@*@") return false;
  if (c.StatementOption() == "1") return false;
  if (!report_kit::PatternMatches(s.territory, c.Territory())) return false;
  // The value for all types is tested first, because atoi would turn it into 0; a stored '3 '
  // gives 3 and is compared as a number.
  if (s.type != kAllTypes && std::atoi(s.type.c_str()) != c.TypeNumber()) return false;
  if (s.terms != kAllTypes && std::atoi(s.terms.c_str()) != c.TermsNumber()) return false;
  if (s.salesrep != kAllSalesreps && lib::PadRight(s.salesrep, 3) != c.SalesrepCode()) {
    return false;
  }
  if (s.currency != kAllCurrencies && s.currency != c.Currency()) return false;
  return true;
}

void SmtsMain() {
  lib::CommonBlock& b = lib::Common();
  Run run;
  run.client_case = b.CompanyName.substr(0, 16) == "TREVANE OUTPOSTS";
  lib::StartUpScreen(lib::StartUpStyle::kScreenColour);
  Tables tables;
  ReadTables(run, tables);
  ReadForm(run);
  OpenFiles(run);
  CreateWorkFiles(run);
  // Fills run.answer_columns, which AskQuestions copies, so the screen must be drawn before the
  // questions.
  lib::DrawQuestionScreen("Customer Statements", static_cast<int16_t>(kLabels_.size()), kLabels_,
                          run.answer_columns);
  // The work files exist by now, so the empty case must go through Leave.
  if (run.customer_count == 0) {
    lib::PressSpaceMessage("The customer file is empty.", lib::kPromptLine, b.ColourMessage);
    Leave(run);
  }
  if (AskQuestions(run, tables.types, tables.terms, tables.salesreps)) {
    run.positions = SortPrintPositions(run.form);
    PrintStatements(run);
  }
  Leave(run);
}

}  // namespace smts
