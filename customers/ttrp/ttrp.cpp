// TtrpMain: the start-up, the set-up menu, the TLBK entry and the leaving of TTRP.
#include "customers/ttrp/ttrp.h"

#include "customers/code_tables.h"
#include "lib/common.h"
#include "lib/counted_file.h"
#include "lib/spframe.h"
#include "lib/sphelp.h"
#include "lib/spinput.h"
#include "lib/spmenu.h"
#include "lib/spmessage.h"
#include "lib/spprint.h"
#include "lib/sysparam.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "report_kit/report_run.h"

namespace ttrp {

// The static inside the function makes one object for the whole process, so it outlives a run.
// That is why TtrpMain resets the fields one by one instead of counting on their initial values.
ProgramState& State() {
  static ProgramState state;
  return state;
}

namespace {

const std::string kMenuTitle = "Set Up Customer Terms, Type, Salesrep";
const std::vector<std::string> kMenuEntries = {"Set up terms", "Set up type", "Set up salesrep",
                                               "Return to the accounts receivable menu"};

// mmss of the time of day.
std::string MinuteSecondStamp() { return platform::TimeStamp().substr(2, 4); }

// The sort work file of the salesrep set-up, created empty; a stamp another station holds gives
// way to the next.
void CreateSortWorkFile() {
  ProgramState& state = State();
  lib::CommonBlock& b = lib::Common();
  state.sort_work.Close();
  // A second visit to the salesrep set-up replaces the first work file, so the old one is removed
  // while its name is still known. The close above has to come before the removal.
  if (!state.sort_work_file.empty()) lib::RemoveWorkFile(state.sort_work_file);
  std::string stamp = b.WorkFileStamp.empty() ? MinuteSecondStamp() : b.WorkFileStamp;
  // The bound equals the number of four-digit stamps. At 14:32:05 the first name tried is
  // TTRP3205; the stamp that worked goes back into the common block, where the next call starts.
  for (int tries = 0; tries < 10000; ++tries) {
    const std::string name = "TTRP" + stamp;
    lib::RemoveWorkFile(name);
    if (state.sort_work.CreateWork(name, 10)) {
      state.sort_work_file = name;
      b.WorkFileStamp = stamp;
      return;
    }
    stamp = lib::NextStamp(stamp);
  }
}

// The answer goes into the state before it is tested, because the menu loop and Leave read it
// later: "Y" ends the program after the listing.
void AskSalesrepReport() {
  ProgramState& state = State();
  std::string answer;
  int16_t column = 0;
  lib::AskYesNo("Do you wish to print a report", lib::kPromptLine, column, 1, answer, 0);
  state.print_answer = answer;
  if (answer != "Y") {
    lib::ClearLine(lib::kPromptLine);
    return;
  }
  lib::ClearLine(lib::kPromptLine);
  auto& console = platform::TheConsole();
  console.Locate(lib::kPromptLine, 6);
  console.Print("Enter salesrep to print. Use '?' for wild card, <enter> for all:");
  // The prompt's 64 characters run from column 6 to 69, so an entry at column 71 leaves one blank
  // between them.
  int16_t row = lib::kPromptLine, col = 71, length = 3, upper = 1, numeric = 0, yes_no = 0,
          masked = 0, exit_keys = 1, width = 3;
  std::string key, entry;
  lib::InputField(row, col, length, upper, numeric, yes_no, masked, exit_keys, width, key, entry);
  state.selection =
      entry.find_first_not_of(' ') == std::string::npos ? "???" : lib::PadRight(entry, 3);
  lib::ClearLine(lib::kPromptLine);
  PrintSalesrepReport();
}

[[noreturn]] void Leave(bool master_menu = false) {
  ProgramState& state = State();
  platform::TheConsole().Locate(lib::kPromptLine, 1);
  state.sort_work.Close();
  lib::CloseAllFiles();
  if (!state.sort_work_file.empty()) lib::RemoveWorkFile(state.sort_work_file);
  std::string target = "MENU";
  std::string message = "Returning to accounts receivable reports menu";
  // The order of the branches is the order of precedence. A listing sent to the screen goes to
  // SCRV even when TLBK started the run, and the master menu counts only when neither applies.
  if (state.print_answer == "Y" && report_kit::ScreenReportOfThisRun()) {
    target = "SCRV";
    message = "Loading screen report program";
  } else if (lib::CameFrom("TLBK")) {
    target = "TLBK";
    message = "Returning to point of sale utilities menu";
  } else if (master_menu) {
    lib::Common().CallingModule = "TOPBOARD";  // asks MENU for the suite's master menu
    message = "Loading master menu";
  }
  lib::HandOver(target, message + ". Please wait ...");
}

}  // namespace

void TtrpMain() {
  ProgramState& state = State();
  state.sort_work.Close();
  state.salesrep_count = 0;
  state.print_answer.clear();
  state.selection.clear();
  state.sort_work_file.clear();
  lib::CommonBlock& b = lib::Common();
  b.WorkFileStamp = MinuteSecondStamp();
  lib::MarkScreenCapableProgram();
  lib::StartUpScreen(lib::StartUpStyle::kTextOnly);

  // The division count never comes without its list, and never beyond the list's room.
  const lib::ParameterFile params = lib::LoadParameterFile();
  lib::LoadDivisionList(params, b);

  {
    lib::DataFile salesreps;
    customers::OpenSalesrepFile(salesreps);
    state.salesrep_count = lib::CountedRecords(salesreps);
    salesreps.Close();
  }
  CreateSortWorkFile();
  lib::TheReportChannel().OpenOnPort();

  std::string choice;
  for (;;) {
    // Tested at the top of the loop, so a choice or a "Y" left by the previous round leads out
    // before the menu is shown again.
    if (choice == "4" || state.print_answer == "Y") Leave();
    if (lib::CameFrom("TLBK")) {
      choice = "3";
    } else {
      int16_t count = static_cast<int16_t>(kMenuEntries.size());
      std::string title = kMenuTitle;
      std::vector<std::string> entries = kMenuEntries;
      std::string key;
      lib::MenuWindow(count, title, entries, key, choice);
      if (key == b.KeyEscape) choice = "4";
      if (choice == "M") Leave(true);
    }
    if (choice == "1") {
      EditTerms();
    } else if (choice == "2") {
      EditTypes();
    } else if (choice == "3") {
      CreateSortWorkFile();
      SalesrepSetup();
      AskSalesrepReport();
      // Under TLBK the menu is skipped and the choice is set to "3" in each round; without this
      // "4" the set-up would start over instead of leaving.
      if (lib::CameFrom("TLBK")) choice = "4";
    }
  }
}

}  // namespace ttrp
