// The CSV load of a chart of accounts.
#include "suite/chart_csv.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "lib/sphelp.h"

namespace suite {
namespace {

// Takes off blanks and tabs at both ends; text of nothing else gives "". A carriage return is not
// taken off, so ParseChartCsv removes it first.
std::string Trim(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(" \t");
  return std::string(text.substr(first, last - first + 1));
}

// The fields of one line; false when a quote is not closed.
bool SplitFields(std::string_view line, std::vector<std::string>& fields) {
  // The caller reuses one vector for all lines, so the fields of the line before must go.
  fields.clear();
  std::string field;
  bool quoted = false, was_quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      // Two quotes inside a quoted field stand for one and the second is skipped: "say ""hi"""
      // gives say "hi".
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == '"' && Trim(field).empty()) {
      // A quote opens a quoted field just when nothing but blanks stands before it, and those
      // blanks are dropped. In 5"x the quote is an ordinary character.
      quoted = was_quoted = true;
      field.clear();
    } else if (c == ',') {
      // Blanks inside quotes are kept; an unquoted field is trimmed.
      fields.push_back(was_quoted ? field : Trim(field));
      field.clear();
      was_quoted = false;
    } else {
      field += c;
    }
  }
  if (quoted) return false;
  // The last field has no comma behind it. Because it is added here, a split line has at least one
  // field, and ParseChartCsv can look at f[0] before counting.
  fields.push_back(was_quoted ? field : Trim(field));
  return true;
}

// "" or why a slot code is wrong; the code made two characters.
std::string SlotCode(const std::string& field, std::string_view what, std::string& code) {
  // An empty field becomes two blanks and passes, "ab" becomes "AB", and "a" becomes "A " and is
  // refused. The length is tested on the field as typed, not on the padded code.
  code = lib::PadRight(lib::UpperCase(field), 2);
  if (field.size() > 2 || !IsSlotCode(code)) {
    return std::string(what) + " \"" + field + "\" is not two letters or digits.";
  }
  return "";
}

// Holds an index and not a pointer, since the vector of changes moves its elements as it grows.
struct AccountSeen {
  size_t change = 0;  // its change in ChartCsv::changes
  int first_line = 0;
  std::map<std::string, int> slots;  // division + profit centre -> line
};

}  // namespace

// Each line runs through the checks in turn and a refusal ends that line alone, so one pass
// collects the reasons for the whole file. With 4 digits, "4000,Sales,P,,," gives account 4000
// with a blank kind and one slot of blank codes. An account can stand in changes although a later
// line of it was refused, so changes are fit for writing only when refusals is empty.
ChartCsv ParseChartCsv(std::string_view text, int digits) {
  ChartCsv csv;
  std::map<std::string, AccountSeen> seen;
  std::vector<std::string> f;
  int number = 0;
  bool first = true;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    // A last line without a line end is taken as well; at then passes the end of the text and the
    // loop stops.
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    // Counted before empty lines are skipped, so a refusal names the line an editor shows.
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (Trim(line).empty()) continue;
    // Used up by the first line that isn't empty, whether it turns out a heading or not; a heading
    // further down is checked as an account.
    const bool heading_allowed = first;
    first = false;
    const auto refuse = [&](std::string reason) { csv.refusals.push_back({number, std::move(reason)}); };
    if (!SplitFields(line, f)) {
      refuse("a quote is not closed.");
      continue;
    }
    if (heading_allowed && std::none_of(f[0].begin(), f[0].end(),
                                        [](char c) { return c >= '0' && c <= '9'; })) {
      continue;
    }
    if (f.size() != 6) {
      refuse("6 fields are wanted, the line has " + std::to_string(f.size()) + ".");
      continue;
    }
    ChartChange change;
    change.number = f[0];
    if (!IsAccountNumber(f[0], digits)) {
      refuse("account \"" + f[0] + "\" is not " + std::to_string(digits) + " digits.");
      continue;
    }
    change.description = f[1];
    if (f[1].empty() || f[1].size() > static_cast<size_t>(kDescriptionWidth) ||
        !IsDescriptionText(f[1])) {
      refuse("the description must be 1 to 30 printable characters.");
      continue;
    }
    const std::string kind = lib::UpperCase(f[2]);
    if (kind != "" && kind != "P" && kind != "H" && kind != "T") {
      refuse("kind \"" + f[2] + "\" is not P, H or T.");
      continue;
    }
    // P and an empty kind both become a blank, so lines of one account may mix them and still
    // agree.
    change.kind = kind == "H" || kind == "T" ? kind : " ";
    const std::string balance = lib::UpperCase(f[3]);
    if (balance != "" && balance != "I") {
      refuse("balance kind \"" + f[3] + "\" is not I or blank.");
      continue;
    }
    change.balance_kind = balance.empty() ? " " : balance;
    ChartSlot slot;
    if (std::string why = SlotCode(f[4], "division", slot.division); !why.empty()) {
      refuse(why);
      continue;
    }
    if (std::string why = SlotCode(f[5], "profit centre", slot.profit_centre); !why.empty()) {
      refuse(why);
      continue;
    }
    const std::string key = lib::PadRight(change.number, posting::kAccountWidth);
    auto known = seen.find(key);
    if (known == seen.end()) {
      // The index is taken from the size before push_back, so the two statements must stay in this
      // order.
      known = seen.emplace(key, AccountSeen{csv.changes.size(), number, {}}).first;
      csv.changes.push_back(change);
    }
    AccountSeen& account = known->second;
    ChartChange& held = csv.changes[account.change];
    // The first accepted line of an account sets its description and kinds; that line is compared
    // with itself here and passes.
    if (held.description != change.description || held.kind != change.kind ||
        held.balance_kind != change.balance_kind) {
      refuse("account " + change.number + " differs from line " +
             std::to_string(account.first_line) + ".");
      continue;
    }
    // The codes are two characters each, so joined they can't be confused with another pair.
    const auto [where, added] =
        account.slots.emplace(slot.division + slot.profit_centre, number);
    if (!added) {
      refuse("the division and profit centre repeat line " + std::to_string(where->second) + ".");
      continue;
    }
    if (static_cast<int>(account.slots.size()) > kMaxSlots) {
      refuse("account " + change.number + " has more than " + std::to_string(kMaxSlots) +
             " divisions.");
      continue;
    }
    // Reached after all checks, so a refused line adds no slot.
    held.new_slots.push_back(slot);
    ++csv.slot_lines;
  }
  // A file that is empty or holds just a heading would otherwise pass as a load with nothing to
  // do.
  if (csv.refusals.empty() && csv.changes.empty()) {
    csv.refusals.push_back({0, "the file holds no accounts."});
  }
  return csv;
}

bool ReadCsvFile(const std::string& path, std::string& text, std::string& why) {
  namespace fs = std::filesystem;
  // With an error code the file system calls report a failure here instead of throwing.
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  if (error || !fs::exists(status)) {
    why = "There is no file " + path + ".";
    return false;
  }
  // Only a plain file: a device or a pipe would never end.
  if (!fs::is_regular_file(status)) {
    why = path + " is not a plain file.";
    return false;
  }
  const auto size = fs::file_size(path, error);
  // The size is tested before reading, so an oversized file is never brought into memory; exactly
  // 4,194,304 bytes still pass.
  if (error || size > kMaxCsvBytes) {
    why = path + " is larger than a chart of accounts can be.";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    why = path + " cannot be read.";
    return false;
  }
  text.assign(std::istreambuf_iterator<char>(in), {});
  if (in.bad()) {
    why = path + " cannot be read.";
    return false;
  }
  return true;
}

}  // namespace suite
