// TLBK, the point-of-sale utilities, as far as this system hands over to it: it starts HSKP (the
// next invoice numbers) and TTRP (the salesreps) with its own code in ReturnKey, which puts them
// in their point-of-sale mode, and they come back here. It also starts SCOM with
// CallingModule "PS", as the point-of-sale report menu did. The leave key goes to the master menu.
#pragma once

#include "suite/menu.h"

namespace suite {

std::vector<MenuItem> PointOfSaleMenu();

void TlbkMain(const ProgramCheck& built = ProgramBuilt);

}  // namespace suite
