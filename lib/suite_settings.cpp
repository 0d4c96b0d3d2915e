// The suite's settings file.
#include "lib/suite_settings.h"

#include <cctype>
#include <charconv>
#include <cstdlib>

#include "lib/sphelp.h"
#include "platform/host_path.h"
#include "platform/printer_port.h"
#include "platform/program_start.h"
#include "platform/update_journal.h"
#include "platform/user_account.h"

namespace lib {
namespace {

// Folds case for keys, flag words and port names, so one spelling is compared throughout this
// code. The cast to unsigned char is needed because std::tolower is undefined for a negative char,
// which a byte above 127 is where char is signed.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

platform::DosError BadLine(int line, std::string_view why) {
  return platform::MakeError(platform::DosCode::kBadFileName,
                             "settings line " + std::to_string(line) + ": " + std::string(why));
}

}  // namespace

// Takes one line off the front of text per turn and stops at the first bad one, so a caller gets
// the whole file's settings or one error. Empty text gives empty settings.
platform::Result<SuiteSettings> SuiteSettings::Parse(std::string_view text) {
  SuiteSettings settings;
  int number = 0;
  while (!text.empty()) {
    const auto end = text.find('\n');
    // With no newline left, end is npos and substr takes the whole rest, so a last line without a
    // line end is still read.
    const std::string_view raw = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    ++number;
    const std::string_view line = TrimLine(raw);
    if (line.empty() || line[0] == '#' || line[0] == ';') continue;
    // The first "=" splits the line, so a value may hold more of them: "printer.lpt1 = command:lp
    // -o a=b" keeps "command:lp -o a=b" as its value.
    const auto equals = line.find('=');
    if (equals == std::string_view::npos) return BadLine(number, "no \"=\" in it");
    const std::string key = Lower(TrimLine(line.substr(0, equals)));
    if (key.empty()) return BadLine(number, "no key before \"=\"");
    // emplace leaves an existing entry alone and reports false, which is how a repeated key shows.
    // As keys are already in lower case, "a = 1" followed by "A = 2" counts as a repeat.
    if (!settings.values_.emplace(key, std::string(TrimLine(line.substr(equals + 1)))).second) {
      return BadLine(number, "\"" + key + "\" given twice");
    }
  }
  return settings;
}

platform::Result<SuiteSettings> SuiteSettings::LoadFile(const std::string& path) {
  // Opened without blocking, so that a FIFO in its place cannot hold every program at its start;
  // a link is followed, and what it names is checked.
  auto file = platform::ReadSteeringFile(path, true);
  if (!file.ok()) return file.error();
  // Absence is not an error: the caller gets empty settings, and applying those sets the defaults.
  if (!file->exists) return SuiteSettings{};
  // A settings file someone else could change could name their print command or data directory.
  if (const auto why = platform::WhyNotTrusted(file->info)) {
    return platform::MakeError(platform::DosCode::kBadFileName,
                               "the settings file " + path + " " + *why +
                                   ": it is not used (it must belong to you or root and be "
                                   "writable by nobody else)");
  }
  auto parsed = Parse(file->text);
  if (!parsed.ok()) parsed.error().detail = path + ", " + parsed.error().detail;
  return parsed;
}

platform::Result<SuiteSettings> SuiteSettings::Load() { return LoadFile(SettingsFilePath()); }

bool SuiteSettings::Has(std::string_view key) const {
  return values_.find(Lower(key)) != values_.end();
}

std::optional<std::string> SuiteSettings::Get(std::string_view key) const {
  const auto found = values_.find(Lower(key));
  if (found == values_.end()) return std::nullopt;
  return found->second;
}

// The fallback stands in for a missing key only. A key written as "empty =" is present, so its
// empty value is returned.
std::string SuiteSettings::Text(std::string_view key, std::string_view fallback) const {
  return Get(key).value_or(std::string(fallback));
}

// The whole value must be a number that fits a long: "25" gives 25, while "25s", "2 5", an empty
// value and an overflowing one give nothing. A caller that must tell a bad value from a missing
// key asks Has as well.
std::optional<long> SuiteSettings::Integer(std::string_view key) const {
  const auto value = Get(key);
  if (!value || value->empty()) return std::nullopt;
  long number = 0;
  const char* first = value->data();
  const char* last = first + value->size();
  // std::from_chars accepts a minus sign but no plus, so a leading "+" is stepped over first. A
  // lone "+" then leaves no digits and gives nothing.
  if (*first == '+') ++first;
  const auto [end, error] = std::from_chars(first, last, number);
  if (error != std::errc{} || end != last) return std::nullopt;
  return number;
}

std::optional<bool> SuiteSettings::Flag(std::string_view key) const {
  const auto value = Get(key);
  if (!value) return std::nullopt;
  const std::string v = Lower(*value);
  if (v == "yes" || v == "true" || v == "on" || v == "1") return true;
  if (v == "no" || v == "false" || v == "off" || v == "0") return false;
  return std::nullopt;
}

// The map is sorted, so keys sharing a prefix stand together: the scan starts at the first key not
// below the prefix and ends at the first that lacks it. For "drive." it might start at "drive.d"
// and stop at "lock.wait". An empty prefix gives every key.
std::vector<std::string> SuiteSettings::KeysWithPrefix(std::string_view prefix) const {
  std::vector<std::string> keys;
  const std::string lower = Lower(prefix);
  for (auto it = values_.lower_bound(lower); it != values_.end(); ++it) {
    if (it->first.compare(0, lower.size(), lower) != 0) break;
    keys.push_back(it->first);
  }
  return keys;
}

std::string SettingsFilePath() {
  // The set-group-id programs read the installation's own settings, beside them: nothing the
  // user sets may point them at another data directory or print command.
  if (platform::RunningSetGroupId()) {
    // If the programs' directory cannot be found, the path is put under /nonexistent; falling back
    // to the variable or the working directory would let the user choose the file.
    const auto programs = platform::ProgramDirectory();
    return (programs.ok() ? *programs : std::string("/nonexistent")) + "/" + kDefaultSettingsFile;
  }
  const char* named = std::getenv(kSettingsVariable);
  if (named != nullptr && *named != '\0') return named;
  return kDefaultSettingsFile;
}

// Works in two stages: drives, ports and the flush flag are first read into locals, with a return
// at the first bad one, and then handed to the platform. A new setting that can be refused belongs
// in the first stage, or an error would leave the process half configured.
platform::Status ApplySuiteSettings(const SuiteSettings& settings) {
  using platform::PrinterPortName;
  platform::DriveMap drives;
  for (const std::string& key : settings.KeysWithPrefix("drive.")) {
    // Six is the length of "drive.", so "drive.k" leaves "k". "drive.kk" and a bare "drive." fail
    // the length test, and testing a to z is enough because keys are stored in lower case.
    const std::string letter = key.substr(6);
    if (letter.size() != 1 || letter[0] < 'a' || letter[0] > 'z') {
      return platform::MakeError(platform::DosCode::kBadFileName,
                                 "settings: \"" + key + "\" is not a drive A to Z");
    }
    // The key came from these same settings, so Get finds it and the result can be dereferenced
    // without a test.
    drives.Set(letter[0], *settings.Get(key));
  }
  struct Port {
    std::string key;
    PrinterPortName port;
    platform::PrinterDestination destination;
  };
  std::vector<Port> ports;
  for (const std::string& key : settings.KeysWithPrefix("printer.")) {
    // Eight is the length of "printer.". The rest is lower case, hence the Lower around PortText
    // in the comparison below.
    const std::string name = key.substr(8);
    std::optional<PrinterPortName> port;
    for (PrinterPortName candidate : {PrinterPortName::kLpt1, PrinterPortName::kLpt2,
                                      PrinterPortName::kCom1, PrinterPortName::kCom2}) {
      if (Lower(platform::PortText(candidate)) == name) port = candidate;
    }
    if (!port) {
      return platform::MakeError(platform::DosCode::kBadFileName,
                                 "settings: \"" + key + "\" is not LPT1, LPT2, COM1 or COM2");
    }
    auto destination = platform::ParsePrinterDestination(*settings.Get(key));
    if (!destination.ok()) {
      destination.error().detail = "settings: " + key + ": " + destination.error().detail;
      return destination.error();
    }
    ports.push_back({key, *port, std::move(destination).value()});
  }
  // update.flush = no: a battery-backed server may skip the flushes at the journal and commit
  // points of every update.
  const std::optional<bool> flushes = settings.Flag(kUpdateFlushKey);
  // Flag gives nothing both for a missing key and for an unreadable word. Has separates the two: a
  // missing key means yes, while "sometimes" is an error.
  if (settings.Has(kUpdateFlushKey) && !flushes) {
    return platform::MakeError(platform::DosCode::kBadFileName,
                               std::string("settings: \"") + kUpdateFlushKey + "\" is not yes or no");
  }
  // Nothing is applied until every line proved good.
  platform::SetUpdateFlushes(flushes.value_or(true));
  platform::SetDriveMap(drives);
  // The reset comes before the ports are set, so a port that these settings don't name goes back
  // to its default instead of keeping an earlier destination.
  platform::ResetPrinterDestinations();
  for (Port& port : ports) platform::SetPrinterDestination(port.port, std::move(port.destination));
  return {};
}

}  // namespace lib
