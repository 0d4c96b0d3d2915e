// Screen areas, frames and grids: saving and restoring a rectangle of the screen for windows that
// close, the full-width frame, the box, the framed question screen and the entry grids. Frame
// characters and colours come from the common block; rows and columns count from 1.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lib {

// Buffer: width - 1, height - 1, then each cell's character and attribute row by row, then two
// spare bytes (2 x width x height + 4 bytes). Out-of-screen corners leave the buffer as it was.
void SaveScreenArea(int16_t top, int16_t left, int16_t bottom, int16_t right, std::string& buffer);
// Writes the cells back with their top left cell at top, left; cells that would fall outside
// the screen are left out. Cursor and colours stay as they are.
void RestoreScreenArea(int16_t top, int16_t left, const std::string& buffer);

}  // namespace lib
