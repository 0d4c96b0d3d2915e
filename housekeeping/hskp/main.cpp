// HSKP: the receivables housekeeping utilities.
#include "housekeeping/hskp/hskp.h"
#include "lib/spframe.h"

int main() {
  lib::ProgramSpec spec;
  spec.code = "HSKP";
  return lib::RunProgram(spec, hskp::HskpMain);
}
