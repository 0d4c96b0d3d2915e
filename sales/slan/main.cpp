// SLAN, the customer sales analysis.
#include "lib/spframe.h"
#include "sales/slan/slan.h"

int main() {
  lib::ProgramSpec spec;
  spec.code = std::string(slan::kProgramCode);
  spec.report_program = true;
  return lib::RunProgram(spec, slan::SlanMain);
}
