// LDGM: one of the suite's programs outside the receivables system.
#include "lib/spframe.h"
#include "suite/ldgm.h"

int main() {
  lib::ProgramSpec program_spec;
  program_spec.code = "LDGM";
  program_spec.check_rights = false;  // no row of the rights table: every level may look
  return lib::RunProgram(program_spec, [] { suite::LdgmMain(); });
}
