// Who is logged in, and who owns a file: what the suite's start program needs to take the user's
// level from a table only the administrator can change.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace platform {

// The login name of the effective user, from the password database (getpwuid(geteuid())), never
// from USER, LOGNAME or anything else the user can set; nothing when the database has no entry.
std::optional<std::string> EffectiveLoginName();

// The numeric owner of a path (not following a final link) and of the effective user.
std::optional<uid_t> PathOwner(const std::string& path);
uid_t EffectiveUser();

}  // namespace platform
