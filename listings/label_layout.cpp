// Label geometry and texts (see label_layout.h).
#include "listings/label_layout.h"

#include <algorithm>
#include <cmath>

#include "lib/sphelp.h"
#include "lib/spmessage.h"
#include "report_kit/question_screen.h"
#include "report_kit/screen_fields.h"

namespace listings {

using report_kit::Trim;

// Turns label sizes into print positions and customers into label texts, at ten columns and six
// lines to the inch. LabelColumns gives the start columns of four labels side by side: 3.5 inches
// gives 1, 36, 71 and 106. AddressLabelLines makes the lines of one label, and LabelRowLines sets
// such labels next to each other at the given columns.
std::array<int, 4> LabelColumns(double width_inches) {
  std::array<int, 4> columns{};
  for (int i = 1; i <= 4; ++i) {
    columns[static_cast<size_t>(i - 1)] =
        static_cast<int>(std::floor((i - 1) * width_inches * 10 + 1 + 0.5));
  }
  return columns;
}

int LinesPerLabel(double length_inches) {
  return static_cast<int>(std::floor(length_inches * 6 + 0.5));
}

// A leave key returns at once and keeps the old length and line count. A value below 1 beeps and
// asks again, so lines_per_label is at least 6 after an accepted length.
std::string EnterLabelLength(const report_kit::FieldSpec& field, std::string& length,
                             int& lines_per_label, const std::function<void()>& ask) {
  for (;;) {
    ask();
    report_kit::Hint("Enter label length 1 (inch) or greater.");
    std::string typed = length;
    const std::string key = report_kit::InputText(field, typed);
    report_kit::ClearRow(lib::kPromptLine);
    if (report_kit::IsLeaveKey(key)) return key;
    const double value = report_kit::TypedValue(typed);
    if (value < 1) {
      report_kit::Beep();
      continue;
    }
    length = report_kit::Trim(typed);
    lines_per_label = LinesPerLabel(value);
    return key;
  }
}

std::vector<std::string> AddressLabelLines(const customers::CustomerRecord& c, bool print_codes,
                                           bool print_attention) {
  std::vector<std::string> lines;
  auto add = [&](const std::string& text) {
    if (!Trim(text).empty()) lines.push_back(text);
  };
  if (print_codes) add("[" + c.CustomerCode() + "]");
  add(c.Name());
  // Tested here because the text Attn: would make a blank contact look filled to add.
  if (print_attention && !Trim(c.Contact()).empty()) add("Attn: " + c.Contact().substr(0, 29));
  add(c.Address1());
  add(c.Address2());
  add(c.Address3());
  add(c.PostalCode());
  return lines;
}

std::vector<std::string> LabelRowLines(const std::vector<std::vector<std::string>>& labels,
                                       const std::array<int, 4>& columns) {
  size_t height = 0;
  for (const auto& label : labels) height = std::max(height, label.size());
  std::vector<std::string> out;
  for (size_t line = 0; line < height; ++line) {
    std::string text;
    for (size_t i = 0; i < labels.size() && i < columns.size(); ++i) {
      if (line >= labels[i].size()) continue;
      const std::string piece = Trim(labels[i][line]);
      if (piece.empty()) continue;
      const size_t at = static_cast<size_t>(std::max(columns[i], 1) - 1);
      // Pads only up to the column; a longer text isn't cut, and the next piece follows it
      // directly.
      if (text.size() < at) text.resize(at, ' ');
      text += piece;
    }
    out.push_back(text);
  }
  return out;
}

}  // namespace listings
