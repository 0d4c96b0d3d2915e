// SPSTHEAD: the framed field table of a form's header items, with a line and a column per item
// (FormHeaderFieldTable). The caller clears the screen first; the table's rows are fixed: the
// title on row 3, the frame from row 4, field k on row k + 6.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace stsu {

// The form type's name before the title: 1 "Invoice", 2 "Picking Slip", ..., any other
// "Statement".
std::string FormTypeName(int16_t form_type);

// Lists are 0-based: field k is element [k - 1]; missing elements show as empty or 0.
void FormHeaderFieldTable(const std::string& title, int16_t count,
                          const std::vector<std::string>& captions,
                          const std::vector<int16_t>& lines, const std::vector<int16_t>& columns,
                          const std::vector<int16_t>& lengths, int16_t form_type);

}  // namespace stsu
