// DOS paths as the library builds them ("F:\ACCTS\ARTERM.RND", "ARTERM.RND", "\ACCTS\X.RND")
// mapped to paths on this machine. A drive letter goes through the drive map that the suite's
// settings fill; no drive means the process's working directory. Whatever the common block holds,
// a mapped path stays inside the mapped directory: the map is the only way to name a host
// directory.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dos_error.h"

namespace platform {

class DriveMap {
 public:
  // Maps drive letter A-Z (either case) to a host directory. An empty root unmaps it.
  void Set(char drive, std::string host_root);
  // The host directory of a drive, or nothing when it is not mapped.
  std::optional<std::string> Root(char drive) const;

 private:
  std::array<std::string, 26> roots_;
};

// The pure mapping:
//   drive + ":" + dir + name     -> drive's root / dir / NAME (a leading "\" in dir changes
//                                   nothing: the drive's root is also its working directory)
//   dir + name (no drive)        -> dir / NAME relative to the working directory
//   empty dir                    -> the drive's root, or the working directory
// Directory components keep their case; the file name is upper-cased. Components are trimmed
// of blanks (the common block's texts are blank-padded). Refused with 64 (bad file name): "."
// and ".." components, "/" or NUL or control characters anywhere, a ":" outside the drive, a
// missing name, a UNC path. An unmapped drive is 68 (device unavailable).
Result<std::string> MapDosPath(std::string_view dos_path, const DriveMap& drives);

// The suite's drive map, filled once from its settings at program start.
void SetDriveMap(const DriveMap& drives);
const DriveMap& CurrentDriveMap();

// MapDosPath through the suite's drive map.
Result<std::string> HostPath(std::string_view dos_path);

}  // namespace platform
