// YRFG, the annual sales figures.
#include "lib/spframe.h"
#include "sales/yrfg/yrfg.h"

int main() {
  lib::ProgramSpec program_spec;
  // std::string has no implicit conversion from string_view, so the code is converted explicitly.
  program_spec.code = std::string(yrfg::kProgramCode);
  program_spec.report_program = true;
  return lib::RunProgram(program_spec, yrfg::YrfgMain);
}
