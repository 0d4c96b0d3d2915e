// LDRP, the receivables ledger report.
#include "lib/spframe.h"
#include "statements/ldrp/ldrp.h"

int main() { return lib::RunProgram(ldrp::ProgramSpec(), ldrp::LdrpMain); }
