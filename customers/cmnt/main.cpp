// CMNT, customer maintenance.
#include "customers/cmnt/cmnt.h"
#include "lib/spframe.h"

int main() {
  lib::ProgramSpec spec;
  spec.code = std::string(cmnt::kProgramCode);
  return lib::RunProgram(spec, cmnt::CmntMain);
}
