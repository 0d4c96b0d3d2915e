// OVDU, the aged receivables report.
#include "lib/spframe.h"
#include "statements/ovdu/ovdu.h"

int main() {
  lib::ProgramSpec program_spec;
  program_spec.code = std::string(ovdu::kProgramCode);
  // Set before RunProgram, which takes the finished spec and the program's entry function.
  program_spec.report_program = true;
  return lib::RunProgram(program_spec, ovdu::OvduMain);
}
