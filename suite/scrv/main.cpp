// SCRV: one of the suite's programs outside the receivables system.
#include "lib/spframe.h"
#include "suite/scrv.h"

int main() {
  lib::ProgramSpec spec;
  spec.code = "SCRV";
  spec.check_rights = false;  // no row of the rights table: every level may use it
  return lib::RunProgram(spec, [] { suite::ScrvMain(); });
}
