// DRIX, special customer pricing, as far as this system hands over to it: TTRP starts it after
// saving customer types of pricing base 7. The prices themselves belong to the order-entry
// module; DRIX shows which types have prices in IVSPCUST, says where they are kept, and goes back
// to the program in ReturnKey (TTRP), or to MENU.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "lib/data_file.h"

namespace suite {

inline constexpr std::string_view kSpecialPriceFile = "IVSPCUST";
inline constexpr int kSpecialPriceLength = 70;

// The number of live type prices per type number in IVSPCUST ("><><><" + "TYPEnn"), bounded by
// the file's header count and its length.
std::map<int, int> TypePriceCounts(lib::DataFile& file);

void DrixMain();

}  // namespace suite
