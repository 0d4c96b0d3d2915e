// SPSTDET: the framed field table of a form's detail items, with a column per item
// (FormDetailFieldTable). It clears the screen; field k is on row k + 6.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace stsu {

// Mode 0 shows "Statement Form Initialization" on row 1 and the title centred on row 3.
// Lists are 0-based: field k is element [k - 1].
void FormDetailFieldTable(const std::string& title, int16_t count,
                          const std::vector<std::string>& captions,
                          const std::vector<int16_t>& columns, const std::vector<int16_t>& lengths,
                          int16_t mode);

}  // namespace stsu
