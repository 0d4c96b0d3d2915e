// The two things the suite's start program asks of the host that the platform layer does not yet
// offer: who is logged in, and who owns a file. Kept to this one file so that they can move into
// platform/ as they stand.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace suite {

// The login name of the effective user, from the password database (getpwuid(geteuid())), never
// from USER, LOGNAME or anything else the user can set; nothing when the database has no entry.
std::optional<std::string> EffectiveLoginName();

// The numeric owner of a path (not following a final link) and of the effective user.
std::optional<uid_t> PathOwner(const std::string& path);
uid_t EffectiveUser();

}  // namespace suite
