// Screen areas, frames and grids.
#include "lib/spwindow.h"

#include "platform/console.h"

namespace lib {

void SaveScreenArea(int16_t top, int16_t left, int16_t bottom, int16_t right,
                    std::string& buffer) {
  if (top < 1 || bottom > platform::kScreenRows || left < 1 || right > platform::kScreenColumns ||
      bottom < top || right < left) {
    return;
  }
  const int width = right - left + 1;
  const int height = bottom - top + 1;
  std::string area(static_cast<std::size_t>(2 * width * height + 4), '\0');
  area[0] = static_cast<char>(width - 1);
  area[1] = static_cast<char>(height - 1);
  const auto& console = platform::TheConsole();
  std::size_t at = 2;
  for (int row = top; row <= bottom; ++row) {
    for (int column = left; column <= right; ++column) {
      const platform::Cell cell = console.CellAt(row, column);
      area[at++] = static_cast<char>(cell.character);
      area[at++] = static_cast<char>(cell.attribute);
    }
  }
  buffer = std::move(area);
}

void RestoreScreenArea(int16_t top, int16_t left, const std::string& buffer) {
  if (top < 1 || top > platform::kScreenRows || left < 1 || left > platform::kScreenColumns ||
      buffer.size() < 2) {
    return;
  }
  const int width = static_cast<uint8_t>(buffer[0]) + 1;
  const int height = static_cast<uint8_t>(buffer[1]) + 1;
  auto& console = platform::TheConsole();
  for (int r = 0; r < height; ++r) {
    for (int c = 0; c < width; ++c) {
      const std::size_t at = static_cast<std::size_t>(2 + 2 * (r * width + c));
      // A short or damaged buffer, or an area restored near an edge: clip, never overrun.
      if (at + 1 >= buffer.size()) return;
      const int row = top + r;
      const int column = left + c;
      if (row > platform::kScreenRows || column > platform::kScreenColumns) continue;
      console.PutCell(row, column,
                      platform::Cell{static_cast<uint8_t>(buffer[at]),
                                     static_cast<uint8_t>(buffer[at + 1])});
    }
  }
}

}  // namespace lib
