// DSLP, the cash deposit slip.
#include "lib/spframe.h"
#include "listings/dslp/dslp.h"

int main() {
  lib::ProgramSpec spec;
  spec.code = std::string(dslp::kProgramCode);
  spec.report_program = true;
  return lib::RunProgram(spec, dslp::DslpMain);
}
