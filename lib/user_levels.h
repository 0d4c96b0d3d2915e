// The level table: which login may use the suite at which rights level. It is a file of the
// data directory, users.conf, that only the administrator may change:
//
//   # login name = level (one digit, 9 the highest)
//   anna = 9
//   bert = 5
//
// The level a user works at comes from this table, looked up by the login name of the real user
// in the password database, by every program at its start: KESTOVAN puts it in the common block,
// and each program after it takes it from the table again, so that a carried level can lower it
// but never raise it. Nothing the user types, passes on the command line, carries in a common
// block or sets in the environment takes part, and the table is trusted only while nobody else
// can change it:
//
//   - it is a regular file, not a link (a link could name a file of the user's own);
//   - neither its group nor others may write it;
//   - it belongs to the owner of the data directory (the installer) or to root. The data
//     directory is writable by the stations' group, so a group member could put a table of his
//     own in its place; such a table has the wrong owner and is refused.
//
// A new installation writes the table with its creator at level 9, mode 0644.
#pragma once

#include <sys/types.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dos_error.h"

namespace lib {

inline constexpr std::string_view kLevelTableName = "users.conf";
inline constexpr char kAdministratorLevel = '9';

class LevelTable {
 public:
  // A bad line (no "=", a blank in a name, a level that is not one digit, a name twice) is an
  // error naming the line: a slip in the table never quietly gives or takes rights.
  static platform::Result<LevelTable> Parse(std::string_view text);
  std::optional<std::string> LevelOf(std::string_view login) const;

 private:
  std::map<std::string, std::string, std::less<>> levels_;
};

enum class LevelAnswer {
  kFound,        // level holds the user's level
  kNotListed,    // the table does not hold the login
  kNoTable,      // there is no table
  kUnsafeTable,  // someone besides the administrator could change the table
  kBadTable,     // the table cannot be read or has a bad line
  kNoLogin,      // the real user has no login name
  kNoDirectory,  // the data directory does not exist
};

struct LevelLookup {
  LevelAnswer answer = LevelAnswer::kNoTable;
  std::string level;
  // Two lines for the refusal screen; empty when found.
  std::string line1;
  std::string line2;
};

// The owners a table is checked against (the real side asks the host; tests may pretend).
struct OwnerCheck {
  std::optional<uid_t> table_owner;
  std::optional<uid_t> directory_owner;
};
OwnerCheck OwnersOf(const std::string& table_path, const std::string& directory);

// Looks the login up in the table at table_path (a file of directory).
LevelLookup LookUpLevel(const std::string& table_path, const std::string& directory,
                        const std::optional<std::string>& login);
LevelLookup LookUpLevel(const std::string& table_path, const OwnerCheck& owners,
                        const std::optional<std::string>& login);

// Writes a new table holding login at level 9, mode 0644; refuses (80) when one exists.
platform::Status CreateLevelTable(const std::string& table_path, const std::string& login);

// The real user's level from the table of a data directory ("" for the working directory),
// through the installed source: the real one asks the host for the login and the owners; tests
// install one of their own.
using LevelSource = std::function<LevelLookup(const std::string& data_directory)>;
LevelLookup LevelOfRealUser(const std::string& data_directory);
void InstallLevelSource(LevelSource source);  // empty: the real source again

// The level a program works at: the table's, or the carried one where that is lower (a level
// is one digit; anything else carried counts for nothing).
std::string LevelToWorkAt(const std::string& carried, const std::string& from_table);

}  // namespace lib
