// TTRP: the set-up of terms, customer types and salesreps.
#include "customers/ttrp/ttrp.h"
#include "lib/spframe.h"

int main() {
  lib::ProgramSpec spec;
  spec.code = "TTRP";
  spec.report_program = true;
  return lib::RunProgram(spec, ttrp::TtrpMain);
}
