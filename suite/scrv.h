// SCRV, the screen-report viewer: shows SCREEN.REP of the working directory a page at a time and
// then returns to MENU. The report's lines are the report programs' lines as printed (carriage
// return and line feed after each, a last line holding character 26); a line wider than the
// screen is seen by moving right.
//
// Keys: Up, Down a line; PgUp, PgDn a page; Home the first page, End the last; Left, Right ten
// columns; the leave key (<f10>, Esc) back to MENU. CommonBlock.ScreenReport stays set, so that
// the next printer dialog knows a screen report was made.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace suite {

inline constexpr int kReportRows = 22;  // rows 2 to 23
inline constexpr int kSideStep = 10;

// The report lines of SCREEN.REP's bytes: split at CR LF (a bare LF also ends a line), up to the
// line that holds the end mark 26.
std::vector<std::string> ScreenReportLines(std::string_view bytes);

// Where the view stands in the report.
struct ReportView {
  size_t line_count = 0;
  size_t widest = 0;
  size_t first_line = 0;    // 0-based
  size_t first_column = 0;  // 0-based
  // Moves for a key text of the common block; false when the key is not a viewer key.
  bool Move(const std::string& key);
  size_t LastFirstLine() const;
};

void ScrvMain();

}  // namespace suite
