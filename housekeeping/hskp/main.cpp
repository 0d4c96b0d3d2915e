// HSKP: the receivables housekeeping utilities.
#include "housekeeping/hskp/hskp.h"
#include "lib/spframe.h"

int main() {
  lib::ProgramSpec program_spec;
  program_spec.code = "HSKP";
  return lib::RunProgram(program_spec, hskp::HskpMain);
}
