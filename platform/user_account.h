// Who is running the programs, who owns a file, and whether a file that steers the programs
// (settings, the level table, KOSSHELL.BAT, the spool batch files, printer port files) can be
// trusted: the threat is another login user of the same machine.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <optional>
#include <string>

#include "platform/dos_error.h"

namespace platform {

// The login name of the real user, from the password database (getpwuid(getuid())), never from
// USER, LOGNAME or anything else the user can set; nothing when the database has no entry. The
// real user, not the effective one: under the set-group-id installation both are the same user,
// and a level must never be taken for anybody else.
std::optional<std::string> RealLoginName();

// The numeric owner of a path (not following a final link) and the real user.
std::optional<uid_t> PathOwner(const std::string& path);
uid_t RealUser();

// Whether the program runs set-group-id (started from the set-group-id installation, its
// effective group not the user's own): then nothing is taken from the environment that could
// point it elsewhere, and every command it starts runs without the group.
bool RunningSetGroupId();

// Why a file that steers the programs is not to be used ("is not a plain file", "is another
// user's", "is writable by others": short, so that a notice naming the file fits its row);
// nothing when it is a regular file owned by the real user or root and writable by nobody else.
std::optional<std::string> WhyNotTrusted(const struct stat& info);

// A steering file read whole: opened without blocking (a FIFO in its place cannot stop a
// program at its start) and, unless follow_link, without following a link; info is the status
// of what was opened, and text is read only when it is a regular file.
struct SteeringFile {
  bool exists = false;
  struct stat info {};
  std::string text;
};
Result<SteeringFile> ReadSteeringFile(const std::string& path, bool follow_link);

}  // namespace platform
