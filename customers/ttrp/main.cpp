// TTRP: the set-up of terms, customer types and salesreps.
#include "customers/ttrp/ttrp.h"
#include "lib/spframe.h"

int main() {
  lib::ProgramSpec program_spec;
  program_spec.code = "TTRP";
  program_spec.report_program = true;
  return lib::RunProgram(program_spec, ttrp::TtrpMain);
}
