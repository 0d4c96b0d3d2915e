// TXRT: the change of the customers' default second sales-tax rate over a range of bill-to
// codes, started from HSKP's menu and always handing back to HSKP.
#pragma once

#include <string>

namespace txrt {

void TxrtMain();

}  // namespace txrt
