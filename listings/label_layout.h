// Label geometry and label texts of the address and shipping labels, as pure functions.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "customers/customer_file.h"
#include "report_kit/screen_fields.h"

namespace listings {

// Print column of label i (1..4) across: (i - 1) x width x 10 + 1, rounded to the nearest whole
// number.
std::array<int, 4> LabelColumns(double width_inches);
// Lines per label: the length x 6, rounded to the nearest whole number.
int LinesPerLabel(double length_inches);
// The label length question's entry in field: 1 (inch) or more, else a beep and the entry again,
// ask() showing the question each time. length takes the answer trimmed, lines_per_label its
// lines; gives the key that ended the entry.
std::string EnterLabelLength(const report_kit::FieldSpec& field, std::string& length,
                             int& lines_per_label, const std::function<void()>& ask);

// The text lines of a customer's address label, each only when not blank: the code in brackets
// (when codes are printed), the name, "Attn: " + 29 characters of the contact (when attention
// fields are printed), the three address lines and the postal code.
std::vector<std::string> AddressLabelLines(const customers::CustomerRecord& customer,
                                           bool print_codes, bool print_attention);

// One row of address labels side by side: each label's lines at its column, trailing blanks
// removed, as many lines as the row's longest label.
std::vector<std::string> LabelRowLines(const std::vector<std::vector<std::string>>& labels,
                                       const std::array<int, 4>& columns);

}  // namespace listings
