// SPCRCP02: the fixed frame and captions of the cash-receipt screen.
#pragma once

#include <cstdint>
#include <string>

namespace crcp {

// Mode 0 clears the screen and draws the whole frame (customer bars on row 1, the receipt line
// box on rows 2-5, the totals captions on row 6, the open-item box on rows 17-23); any other mode
// redraws only the open-item box. Every mode returns the cheque caption ("  Cheque  " for the
// countries "B" and "C", else "  Check   "), the blank receipt line (the text of row 4) and the
// blank list row (rows 19 to 22).
void DrawCashReceiptScreen(std::string& cheque_caption, std::string& entry_row,
                           std::string& list_row, int16_t& mode);

// The same with the clearing of mode 0 left to the caller: CRCP back from MCSH paints the whole
// frame over the screen MCSH left.
void DrawCashReceiptFrame(std::string& cheque_caption, std::string& entry_row,
                          std::string& list_row, int16_t mode, bool clear);

}  // namespace crcp
