// Start-up and leaving of the listing and label programs.
#include "listings/report_start.h"

#include <cstdint>
#include <cstdlib>

#include "lib/common.h"
#include "lib/data_file.h"
#include "lib/spframe.h"
#include "lib/spmessage.h"
#include "lib/spprint.h"
#include "report_kit/question_screen.h"
#include "report_kit/screen_fields.h"

namespace listings {

// Loads the code tables, stops a program whose tables are empty and routes the hand-over when a
// label run ends. One DataFile serves the three tables in turn, so each is closed before the next
// is opened. RequireCodeTables works on the result of ReadCodeTables and stops at the first empty
// table, in the order terms, types, salesreps.
CodeTables ReadCodeTables() {
  CodeTables tables;
  lib::DataFile file;
  customers::OpenTermsFile(file);
  tables.terms = customers::LoadTermsTable(file);
  file.Close();
  customers::OpenCustomerTypeFile(file);
  tables.types = customers::LoadTypeTable(file);
  file.Close();
  customers::OpenSalesrepFile(file);
  tables.salesrep_header_count = customers::ReadSalesrepHeader(file).RecordCount();
  tables.salesreps = customers::LoadSalesrepTable(file);
  file.Close();
  return tables;
}

void MarkScreenCapable() { lib::MarkScreenCapableProgram(); }

void UnmarkScreenCapable() {
  int16_t& type = lib::Common().PrinterType;
  // A type of -3 becomes 3. INT16_MIN is left out because its negation, 32768, does not fit in
  // int16_t.
  if (type < 0 && type != INT16_MIN) type = static_cast<int16_t>(-type);
}

void StopForCodeTables(const std::string& message) { lib::HandOverToTableSetUp(message); }

void RequireCodeTables(const CodeTables& tables) {
  if (tables.terms.empty()) StopForCodeTables("Customer terms are not set up.");
  if (tables.types.empty()) StopForCodeTables("Customer types are not set up.");
  // The header count still includes deleted lines, so a table with only deleted lines passes the
  // first test and is caught by the second.
  if (tables.salesrep_header_count <= 0 || tables.salesreps.empty()) {
    StopForCodeTables("Sales representatives are not set up.");
  }
}

void LeaveWithStickers(bool printed) {
  lib::CommonBlock& b = lib::Common();
  b.ReturnKey = "STICKERS";
  UnmarkScreenCapable();
  if (printed && b.ScreenReport != 0) {
    lib::HandOver("SCRV", "Loading screen report program. Please wait ...",
                  lib::ReturnKeyRule::kKeep);
  }
  lib::HandOver("MENU", "Returning to accounts receivable reports menu. Please wait ...",
                lib::ReturnKeyRule::kKeep);
}

}  // namespace listings
