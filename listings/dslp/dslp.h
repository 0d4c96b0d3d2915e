// DSLP, the cash deposit slip of one bank account: the cash-journal entries ("CJ") that the
// receipt programs wrote to the G/L entry files GLBKET + period for that bank, within a date
// range, a division, a profit centre and a range of bill-to customers, one line per entry
// (detail) or per cheque (summary), by date then customer or by customer then date, with
// cheque and date subtotals and a report total. One slip per run.
//
// The run (DslpMain):
//   start-up (rights checked by the frame) --> tables (divisions, banks) and files
//     --> question screen --> questions 1..9 --Esc--> leave
//                 \--"Are the above correct" not Y--> question 1, answers kept
//                 \--Y--> PrintDepositSlip --> leave (SCRV after a screen report)
//   leave: SCRV, or MENU (the point-of-sale reports menu when ReturnKey is TLDS)
//
// The slip reads GLBKET, ARCUSTS and the indexes without writing them; its sort runs ("MS" +
// hhmmss, NAME.RND in the data directory) are removed on every way out.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "lib/data_file.h"
#include "report_kit/report_run.h"
#include "report_kit/work_file.h"
#include "lib/spindex.h"
#include "posting/gl_files.h"

namespace dslp {

inline constexpr std::string_view kProgramCode = "DSLP";
inline constexpr std::string_view kAll = "><";
inline constexpr int kKeyLength = 20;  // 18 characters + the record number (I2)
inline constexpr int kCompareLength = 12;
inline constexpr int kRunEntries = 800;
inline constexpr std::array<int, 7> kReportColumns = {1, 15, 53, 67, 81, 95, 111};

enum class SortOrder { kDateThenCustomer, kCustomerThenDate };

struct Selection {
  std::string bank_account;  // 6 characters ("" none chosen)
  std::string bank_name;
  std::string division = std::string(kAll);
  std::string profit_centre = std::string(kAll);
  std::string start_date, end_date;
  int start_period = 0, end_period = 0;
  std::string first_bill_to, last_bill_to;
  std::string slip_kind = "D";  // "D" detail, "S" summary
  SortOrder order = SortOrder::kDateThenCustomer;
};

// One sort run: 800 keys of 20 bytes in a work file of its own.
using SortRunFile = report_kit::StampedWorkFile;

struct Run : report_kit::CustomerFiles {
  lib::DataFile gl_index, gl_accounts, entries;
  int gl_index_count = 0;
  std::array<bool, 3> year_set_up{};  // last, current, next fiscal year
  std::vector<std::string> divisions;
  std::vector<std::string> banks;  // account (6) + " " + description
  std::string check_word;          // "Cheque " or "Check  "
  Selection selection;
  std::vector<std::unique_ptr<SortRunFile>> runs;
};

// The sort key of a selected entry (20 bytes).
std::string DepositSortKey(SortOrder order, const posting::GlEntryRecord& entry, int record_number);
// The entry test of the slip.
bool SelectsEntry(const Selection& s, const posting::GlEntryRecord& entry);

void PrintDepositSlip(Run& run);
void DslpMain();

}  // namespace dslp
