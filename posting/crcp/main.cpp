// CRCP: cash receipts.
#include "lib/spframe.h"
#include "posting/crcp/crcp.h"

int main() {
  lib::ProgramSpec spec;
  spec.code = std::string(crcp::kProgramCode);
  spec.form = lib::BlockForm::kReceiptHandOff;
  return lib::RunProgram(spec, crcp::CrcpMain);
}
