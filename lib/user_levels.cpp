// The level table of the data directory.
#include "lib/user_levels.h"

#include <filesystem>
#include <fstream>

#include "lib/sphelp.h"
#include "lib/spmessage.h"
#include "platform/user_account.h"

namespace lib {
namespace {

namespace fs = std::filesystem;

platform::DosError BadLine(int line, std::string_view why) {
  return platform::MakeError(platform::DosCode::kBadFileName,
                             "line " + std::to_string(line) + ": " + std::string(why));
}

// Leaves the level empty, so a refusal carries no rights with it.
LevelLookup Refusal(LevelAnswer answer, std::string line1, std::string line2) {
  return {answer, {}, std::move(line1), std::move(line2)};
}

// Built at the first call and empty until InstallLevelSource fills it; an empty function tests
// false, which sends LevelOfRealUser to the host.
LevelSource& InstalledSource() {
  static LevelSource source;
  return source;
}

}  // namespace

platform::Result<LevelTable> LevelTable::Parse(std::string_view text) {
  LevelTable table;
  int number = 0;
  while (!text.empty()) {
    const auto end = text.find('\n');
    const std::string_view line = TrimLine(text.substr(0, end));
    // A last line without a newline must end the loop here: npos + 1 wraps to 0, and substr(0)
    // would hand back the same text for ever.
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    // Counted before blank lines and comments are skipped, so the number in an error is the line's
    // place in the file.
    ++number;
    if (line.empty() || line[0] == '#') continue;
    // The first "=" splits the line: "anna = 5 = 6" gives the level text "5 = 6", which the
    // one-digit test refuses.
    const auto equals = line.find('=');
    if (equals == std::string_view::npos) return BadLine(number, "no \"=\" in it");
    const std::string_view login = TrimLine(line.substr(0, equals));
    const std::string_view level = TrimLine(line.substr(equals + 1));
    if (login.empty() || login.find_first_of(" \t") != std::string_view::npos) {
      return BadLine(number, "the login name is empty or holds a blank");
    }
    if (level.size() != 1 || level[0] < '0' || level[0] > '9') {
      return BadLine(number, "the level is not one digit 0 to 9");
    }
    // emplace leaves an existing entry alone and reports false, so a second line for a login is an
    // error and does not overwrite the first.
    if (!table.levels_.emplace(std::string(login), std::string(level)).second) {
      return BadLine(number, "\"" + std::string(login) + "\" is given twice");
    }
  }
  return table;
}

std::optional<std::string> LevelTable::LevelOf(std::string_view login) const {
  const auto found = levels_.find(login);
  if (found == levels_.end()) return std::nullopt;
  return found->second;
}

OwnerCheck OwnersOf(const std::string& table_path, const std::string& directory) {
  return {platform::PathOwner(table_path),
          platform::PathOwner(directory.empty() ? "." : directory)};
}

LevelLookup LookUpLevel(const std::string& table_path, const std::string& directory,
                        const std::optional<std::string>& login) {
  return LookUpLevel(table_path, OwnersOf(table_path, directory), login);
}

// The checks run from the outside in: login, presence, readability, file type, mode, owner. The
// text is parsed after these, so a table that another user could have changed is refused before
// its lines count for anything.
LevelLookup LookUpLevel(const std::string& table_path, const OwnerCheck& owners,
                        const std::optional<std::string>& login) {
  if (!login) {
    return Refusal(LevelAnswer::kNoLogin, "Your user id has no login name on this machine.",
                   "The suite cannot tell which level is yours.");
  }
  const auto read = platform::ReadSteeringFile(table_path, false);
  if (read.ok() && !read->exists) {
    return Refusal(LevelAnswer::kNoTable, "There is no level table.",
                   "Ask the administrator to set up the users of the suite.");
  }
  if (!read.ok()) {
    return Refusal(LevelAnswer::kBadTable, "The level table cannot be read.",
                   "Ask the administrator to let the suite's users read it.");
  }
  const std::string unsafe =
      "Ask the administrator to give it the data directory's owner and mode 0644.";
  if (!S_ISREG(read->info.st_mode)) {
    return Refusal(LevelAnswer::kUnsafeTable, "The level table is not a plain file.", unsafe);
  }
  // Mode 0664 leaves the group bit 0020 here and is refused; 0644 leaves 0.
  if ((read->info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    return Refusal(LevelAnswer::kUnsafeTable, "The level table may be changed by other users.",
                   unsafe);
  }
  // An owner that could not be found refuses the table too, and is tested first because the
  // comparison reads both values. Owner 0, root, passes whoever owns the directory.
  if (!owners.table_owner || !owners.directory_owner ||
      (*owners.table_owner != 0 && *owners.table_owner != *owners.directory_owner)) {
    return Refusal(LevelAnswer::kUnsafeTable,
                   "The level table does not belong to the administrator.", unsafe);
  }
  const std::string& text = read->text;
  auto table = LevelTable::Parse(text);
  if (!table.ok()) {
    return Refusal(LevelAnswer::kBadTable,
                   lib::NoticeWithDetail("Error in the level table", table.error().detail),
                   "Ask the administrator to correct it.");
  }
  const auto level = table->LevelOf(*login);
  if (!level) {
    return Refusal(LevelAnswer::kNotListed, "User " + *login + " is not in the level table.",
                   "Ask the administrator to add a line \"" + *login + " = <level>\".");
  }
  return {LevelAnswer::kFound, *level, {}, {}};
}

platform::Status CreateLevelTable(const std::string& table_path, const std::string& login) {
  std::error_code error;
  // symlink_status looks at a link itself, so a link to a missing file also counts as existing;
  // otherwise the stream below would create the file it points to.
  if (fs::exists(fs::symlink_status(table_path, error))) {
    return platform::MakeError(platform::DosCode::kFileAlreadyExists,
                               "the level table " + table_path + " exists");
  }
  {
    std::ofstream out(table_path, std::ios::binary | std::ios::trunc);
    out << "# The suite's users: login name = level (one digit, 9 the highest).\n"
           "# Only the administrator may change this file (mode 0644).\n"
        << login << " = " << kAdministratorLevel << '\n';
    // Brings a buffered write error out before the stream is tested; the end of the block then
    // closes the file before its mode is set.
    out.flush();
    if (!out) {
      return platform::MakeError(platform::DosCode::kDiskFull,
                                 "cannot write the level table " + table_path);
    }
  }
  using fs::perms;
  // replace sets exactly 0644 whatever the process's umask left. A successful call clears error,
  // so nothing from symlink_status above is taken for a failure.
  fs::permissions(table_path,
                  perms::owner_read | perms::owner_write | perms::group_read | perms::others_read,
                  fs::perm_options::replace, error);
  if (error) {
    return platform::MakeError(platform::DosCode::kPathFileAccess,
                               "cannot set the mode of " + table_path + ": " + error.message());
  }
  return {};
}


LevelLookup LevelOfRealUser(const std::string& data_directory) {
  // An installed source answers for everything, the directory test included.
  if (const LevelSource& source = InstalledSource()) return source(data_directory);
  const std::string directory = data_directory.empty() ? "." : data_directory;
  std::error_code error;
  if (!fs::is_directory(directory, error)) {
    return Refusal(LevelAnswer::kNoDirectory, "The data directory does not exist.",
                   "Check the data drive and directory of the settings.");
  }
  const std::string table = (fs::path(directory) / kLevelTableName).string();
  return LookUpLevel(table, directory, platform::RealLoginName());
}

void InstallLevelSource(LevelSource source) { InstalledSource() = std::move(source); }

std::string LevelToWorkAt(const std::string& carried, const std::string& from_table) {
  const bool digit = carried.size() == 1 && carried[0] >= '0' && carried[0] <= '9';
  // One-digit strings compare like their numbers: carried "5" against "9" gives "5", carried "9"
  // against "5" gives "5". A carried "" or "12" fails the digit test and leaves the table's level.
  return digit && carried < from_table ? carried : from_table;
}

}  // namespace lib
