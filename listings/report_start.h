// The start-up and the leaving that the listing and label programs share: the code tables with
// their "not set up" stop, the screen-capable printer mark and the hand-over at the end.
#pragma once

#include <string>

#include "customers/code_tables.h"

namespace listings {

struct CodeTables {
  customers::TermsTable terms;
  customers::TypeTable types;
  customers::SalesrepTable salesreps;
  int salesrep_header_count = 0;  // before deleted lines are dropped
};
// ARTERM, ARTYPE and ARSALREP read once and closed again.
CodeTables ReadCodeTables();
// Beep, the message on row 24, the printer number positive, hand-over to TTRP (ReturnKey kept).
[[noreturn]] void StopForCodeTables(const std::string& message);
// The three stops of an empty table: terms, types, salesreps.
void RequireCodeTables(const CodeTables& tables);

// CommonBlock.PrinterType negative while the report runs, positive at every way out (0, no
// printer chosen yet, becomes the first printer).
void MarkScreenCapable();
void UnmarkScreenCapable();

// The end of a label run: ReturnKey STICKERS; SCRV after a screen report, else MENU.
[[noreturn]] void LeaveWithStickers(bool printed);

}  // namespace listings
