// The suite's settings file: what the administrator says about this installation, read by every
// program at start (the drive map and the printer ports live in the process, so a hand-over's new
// process must read them again).
//
// Where: the file named by $KESTOVAN_SETTINGS, else kestovan.conf in the working directory; for
// the set-group-id programs always kestovan.conf beside the programs. A missing file means the
// defaults: no drive mapped (data paths without a drive are the working directory's) and every
// printer port writing to its own file (LPT1.PRN, ...). A file is used only when it is a regular
// file of the user or root that nobody else may write; any other is an error and no program
// starts.
//
// Format: one "key = value" per line. Blanks around key and value are dropped; a line that is
// empty or starts with "#" or ";" is a comment. Keys are case-blind (kept in lower case), values
// keep their case and inner blanks. A key given twice, or a line without "=", is an error naming
// the line, so a slip in the file is never silently ignored.
//
//   # data on the file server
//   drive.F = /srv/kestovan/data         drive letter A-Z -> host directory
//   printer.LPT1 = command:lp -d ar -o raw
//   printer.LPT2 = file:/var/spool/ar/lpt2.prn
//   printer.COM1 = device:/dev/ttyS0     (file:, device: or command:)
//
// The frame applies the drive.* and printer.* keys; other keys (company name, country, colours,
// ...) are for KESTOVAN, which reads them through the typed getters.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_error.h"

namespace lib {

inline constexpr const char* kSettingsVariable = "KESTOVAN_SETTINGS";
inline constexpr const char* kDefaultSettingsFile = "kestovan.conf";
// Flushes to disk at every update's journal and commit points (default yes).
inline constexpr const char* kUpdateFlushKey = "update.flush";

class SuiteSettings {
 public:
  // The settings of a file's text; an error (64) names the first bad line.
  static platform::Result<SuiteSettings> Parse(std::string_view text);
  // Reads a settings file; a missing file gives empty settings, an unreadable or untrusted one
  // (see above) an error naming the file and why.
  static platform::Result<SuiteSettings> LoadFile(const std::string& path);
  // Reads SettingsFilePath().
  static platform::Result<SuiteSettings> Load();

  bool Has(std::string_view key) const;
  std::optional<std::string> Get(std::string_view key) const;
  std::string Text(std::string_view key, std::string_view fallback = {}) const;
  // A whole number; nothing when the key is missing or its value is not one.
  std::optional<long> Integer(std::string_view key) const;
  // "yes"/"no", "true"/"false", "on"/"off", "1"/"0"; nothing otherwise.
  std::optional<bool> Flag(std::string_view key) const;
  // Keys that start with prefix (lower case), in order.
  std::vector<std::string> KeysWithPrefix(std::string_view prefix) const;
  const std::map<std::string, std::string, std::less<>>& Values() const { return values_; }

 private:
  std::map<std::string, std::string, std::less<>> values_;
};

// $KESTOVAN_SETTINGS when set and not empty, else kestovan.conf; beside the programs when they
// run set-group-id.
std::string SettingsFilePath();

// Fills the platform's drive map and printer ports from drive.X and printer.PORT, and the update
// flushes from update.flush; anything not given keeps its default. A bad drive letter, port or printer destination is an error (64)
// and changes nothing.
platform::Status ApplySuiteSettings(const SuiteSettings& settings);

}  // namespace lib
