// SCRV: the screen-report viewer.
#include "suite/scrv.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "lib/common.h"
#include "lib/spframe.h"
#include "lib/sphelp.h"
#include "lib/spmessage.h"
#include "lib/spprint.h"
#include "platform/console.h"
#include "suite/suite_programs.h"

namespace suite {
namespace {

// Row 1 is the heading, so the 22 report rows take rows 2 to 23 and leave the prompt line free.
constexpr int kFirstReportRow = 2;

// Redraws the page without clearing the screen first. Each row is therefore padded to 80 columns,
// or the ends of longer lines from the previous page would stay visible.
void DrawPage(const std::vector<std::string>& lines, const ReportView& view) {
  auto& console = platform::TheConsole();
  const lib::CommonBlock& block = lib::Common();
  console.Colour(block.ColourScreen, block.ColourBackground);
  console.Locate(1, 1);
  // The last line shown, counted from 1: with first_line 22 of 50 lines the heading reads 23-44,
  // with 28 it reads 29-50.
  const size_t last = std::min(view.first_line + kReportRows, view.line_count);
  std::string heading = "Screen report   lines " + std::to_string(view.first_line + 1) + "-" +
                        std::to_string(last) + " of " + std::to_string(view.line_count);
  if (view.first_column > 0) heading += "   from column " + std::to_string(view.first_column + 1);
  console.Print(lib::PadRight(heading, 80));
  console.Colour(block.ColourText);
  for (int r = 0; r < kReportRows; ++r) {
    const size_t index = view.first_line + static_cast<size_t>(r);
    std::string text;
    // Rows past the end of a short report, and lines that end left of the view, are drawn blank.
    // The column test also keeps substr from throwing on a start beyond the line's end.
    if (index < lines.size() && view.first_column < lines[index].size()) {
      text = lines[index].substr(view.first_column, 80);
    }
    console.Locate(kFirstReportRow + r, 1);
    console.Print(lib::PadRight(text, 80));
  }
  console.Colour(block.ColourMessage);
  console.Locate(lib::kPromptLine, 1);
  console.Print(lib::PadRight(
      "<PgUp> <PgDn> <Home> <End> and the arrow keys to look, <f10> or <Esc> to leave.", 79));
  console.Colour(block.ColourText);
}

}  // namespace

std::vector<std::string> ScreenReportLines(std::string_view bytes) {
  std::vector<std::string> lines;
  while (!bytes.empty()) {
    const auto end = bytes.find('\n');
    std::string_view line = bytes.substr(0, end);
    // A last piece without a line feed still counts as a line; emptying bytes then ends the loop.
    bytes = end == std::string_view::npos ? std::string_view{} : bytes.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // The line with the end mark is dropped as a whole, and whatever follows it is not read.
    if (line.find(lib::kScreenReportEndMark) != std::string_view::npos) break;
    // Stores a copy, because the caller's bytes may be a temporary, as they are in ScrvMain.
    lines.emplace_back(line);
  }
  return lines;
}

size_t ReportView::LastFirstLine() const {
  // The highest top line that still fills the page: 28 for 50 lines. The comparison keeps the
  // unsigned subtraction from wrapping when the report has fewer than 22 lines.
  return line_count > kReportRows ? line_count - kReportRows : 0;
}

// True means that the key is known, even if the view already stood at the edge and did not move.
bool ReportView::Move(const std::string& key) {
  const lib::CommonBlock& b = lib::Common();
  const size_t last = LastFirstLine();
  if (key == b.KeyDown) {
    first_line = std::min(first_line + 1, last);
  } else if (key == b.KeyUp) {
    first_line = first_line > 0 ? first_line - 1 : 0;
  } else if (key == b.KeyPageDown) {
    first_line = std::min(first_line + kReportRows, last);
  } else if (key == b.KeyPageUp) {
    first_line = first_line > kReportRows ? first_line - kReportRows : 0;
  } else if (key == b.KeyHome) {
    first_line = 0;
    first_column = 0;
  } else if (key == b.KeyEnd) {
    first_line = last;
  } else if (key == b.KeyRight) {
    // Moves only while some line reaches beyond the right edge. With a widest line of 88 the first
    // step goes to column 10 and a second is refused, as 90 is not below 88.
    if (first_column + 80 < widest) first_column += kSideStep;
  } else if (key == b.KeyLeft) {
    first_column = first_column > kSideStep ? first_column - kSideStep : 0;
  } else {
    return false;
  }
  return true;
}

void ScrvMain() {
  lib::StartUpScreen(lib::StartUpStyle::kScreenColour);
  std::vector<std::string> lines;
  bool found = false;
  {
    std::error_code error;
    const std::string path(lib::kScreenReportFile);
    if (std::filesystem::is_regular_file(path, error)) {
      std::ifstream in(path, std::ios::binary);
      if (in) {
        found = true;
        lines = ScreenReportLines(std::string(std::istreambuf_iterator<char>(in), {}));
      }
    }
  }
  auto& console = platform::TheConsole();
  const lib::CommonBlock& block = lib::Common();
  console.Colour(block.ColourText, block.ColourBackground);
  console.Cls();
  // A file that holds nothing but the end mark was found but has no lines, so it gets the message
  // for an empty report.
  if (!found || lines.empty()) {
    lib::PressSpaceMessage(found ? "The screen report is empty." : "There is no screen report.", 12,
                           0);
  } else {
    ReportView view;
    view.line_count = lines.size();
    for (const std::string& line : lines) view.widest = std::max(view.widest, line.size());
    DrawPage(lines, view);
    for (;;) {
      const std::string key = ReadMenuKey();
      if (IsLeaveKey(key)) break;
      if (view.Move(key)) DrawPage(lines, view);
    }
  }
  lib::ClearLine(lib::kPromptLine);
  // Started from the master menu (ReturnKey MENU's), it goes back there with its own code, the
  // master menu's bar on it. Started by a report program, ReturnKey still names that program, so
  // that the receivables menu's bar comes back on it.
  if (CodeOfReturnKey(block.ReturnKey, block.NameSuffix) == "MENU") {
    // This call must not come back, or the hand-over below would follow it.
    lib::HandOver("MENU", "Returning to master menu. Please wait ...");
  }
  lib::HandOver("MENU", "Returning to accounts receivable menu. Please wait ...",
                lib::ReturnKeyRule::kKeep);
}

}  // namespace suite
