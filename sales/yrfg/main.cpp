// YRFG, the annual sales figures.
#include "lib/spframe.h"
#include "sales/yrfg/yrfg.h"

int main() {
  lib::ProgramSpec spec;
  spec.code = std::string(yrfg::kProgramCode);
  spec.report_program = true;
  return lib::RunProgram(spec, yrfg::YrfgMain);
}
