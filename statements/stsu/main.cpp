// STSU: the statement form set-up.
#include "lib/spframe.h"
#include "statements/stsu/stsu.h"

int main() {
  lib::ProgramSpec program_spec;
  program_spec.code = std::string(stsu::kProgramCode);
  return lib::RunProgram(program_spec, [] { stsu::StsuMain(); });
}
