// DRIX: one of the suite's programs outside the receivables system.
#include "lib/spframe.h"
#include "suite/drix.h"

int main() {
  lib::ProgramSpec program_spec;
  program_spec.code = "DRIX";
  program_spec.check_rights = false;  // no row of the rights table: every level may use it
  return lib::RunProgram(program_spec, [] { suite::DrixMain(); });
}
