// A chart of accounts brought over from a general ledger as a CSV file: one slot a line,
//   account, description, kind, balance kind, division, profit centre
// kind blank or P posting, H heading, T total; balance kind I or blank; division and profit
// centre two letters or digits each, or blank. Fields may be quoted ("a, b" and "" for a quote).
// A first line whose account field holds no digit is a heading and is skipped, and so are empty
// lines. The lines of one account must agree on its description and kinds. Every line is checked
// before anything is written: one wrong line and the file is refused whole, with the reason of
// every wrong line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "suite/chart_files.h"

namespace suite {

inline constexpr size_t kMaxCsvBytes = 4 * 1024 * 1024;

struct CsvRefusal {
  int line = 0;  // 0: the file as a whole
  std::string reason;
};

struct ChartCsv {
  std::vector<ChartChange> changes;  // one per account, in the order of the file
  std::vector<CsvRefusal> refusals;
  int slot_lines = 0;
};

// The changes of a CSV text for account numbers of digits digits.
ChartCsv ParseChartCsv(std::string_view text, int digits);

// The text of a file the user named: a plain read of a regular file of at most kMaxCsvBytes.
// False with why when it cannot be read.
bool ReadCsvFile(const std::string& path, std::string& text, std::string& why);

}  // namespace suite
