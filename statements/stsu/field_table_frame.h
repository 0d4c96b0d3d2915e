// The frame the two field-table painters share: a top edge on row 4, the heading row 5, a rule
// on row 6, one row per field from row 7 and the bottom edge, with the verticals between the
// runs of edge characters. Frame 1 of the common block has no crossing character, so the rule
// crosses the verticals with code page 437's own double cross when frame 1 is the double set,
// and with the horizontal otherwise.
#pragma once

#include <string>
#include <vector>

namespace stsu {

inline constexpr int kTableTopRow = 4;
inline constexpr int kTableHeadingRow = 5;
inline constexpr int kTableFirstFieldRow = 7;

// Element i of a painter's list; a list shorter than the caller's count reads as empty or 0.
template <typename T>
T At(const std::vector<T>& list, int i) {
  return i >= 0 && static_cast<size_t>(i) < list.size() ? list[static_cast<size_t>(i)] : T{};
}

// runs: the edge runs between column 1 and column 79 (they add up to 77 minus the joints).
void DrawFieldTableFrame(const std::vector<int>& runs, int field_rows);

}  // namespace stsu
