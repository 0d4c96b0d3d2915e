// STSU: the statement form set-up.
#include "lib/spframe.h"
#include "statements/stsu/stsu.h"

int main() {
  lib::ProgramSpec spec;
  spec.code = std::string(stsu::kProgramCode);
  return lib::RunProgram(spec, [] { stsu::StsuMain(); });
}
