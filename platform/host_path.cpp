// Mapping of DOS paths to host paths.
#include "platform/host_path.h"

#include <cctype>
#include <vector>

namespace platform {
namespace {

// Returns a view into the caller's text, so it lasts only as long as that text. An all-blank text
// gives an empty view.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

DosError BadName(std::string_view dos_path, const char* why) {
  return MakeError(DosCode::kBadFileName, std::string(why) + ": " + std::string(dos_path));
}

DriveMap& Installed() {
  // Built on first use, with no drive mapped until SetDriveMap() is called.
  static DriveMap drives;
  return drives;
}

}  // namespace

void DriveMap::Set(char drive, std::string host_root) {
  // The cast matters: toupper is undefined for a negative char, which a byte above 0x7F can be.
  const int letter = std::toupper(static_cast<unsigned char>(drive));
  if (letter < 'A' || letter > 'Z') return;
  roots_[static_cast<size_t>(letter - 'A')] = std::move(host_root);
}

std::optional<std::string> DriveMap::Root(char drive) const {
  const int letter = std::toupper(static_cast<unsigned char>(drive));
  if (letter < 'A' || letter > 'Z') return std::nullopt;
  const std::string& root = roots_[static_cast<size_t>(letter - 'A')];
  if (root.empty()) return std::nullopt;
  return root;
}

Result<std::string> MapDosPath(std::string_view dos_path, const DriveMap& drives) {
  // Runs over the whole untrimmed text before anything is cut, so the loops below can split on the
  // backslash alone.
  for (const char c : dos_path) {
    // "/" would let a name climb out through the host's own separator.
    if (c == '/' || static_cast<unsigned char>(c) < 0x20) {
      return BadName(dos_path, "separator or control character in a name");
    }
  }
  std::string_view rest = Trim(dos_path);
  std::string base;
  if (rest.size() >= 2 && rest[1] == ':') {
    if (!std::isalpha(static_cast<unsigned char>(rest[0]))) {
      return BadName(dos_path, "bad drive");
    }
    const auto root = drives.Root(rest[0]);
    if (!root) {
      return MakeError(DosCode::kDeviceUnavailable,
                       "drive " + std::string(1, rest[0]) + ": is not mapped");
    }
    base = *root;
    rest.remove_prefix(2);
  }
  // Tested after the drive is removed, so a doubled backslash right after "F:" is refused too.
  // Further on, a doubled one only yields an empty part.
  if (rest.substr(0, 2) == "\\\\") return BadName(dos_path, "network path");

  std::vector<std::string_view> parts;
  size_t start = 0;
  for (;;) {
    const size_t end = rest.find('\\', start);
    const std::string_view part =
        Trim(rest.substr(start, end == std::string_view::npos ? rest.npos : end - start));
    // Dropping empty parts is what makes a leading backslash, a doubled one and an all-blank
    // directory harmless.
    if (!part.empty()) parts.push_back(part);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  // Without the trailing backslash test, "F:\ACCTS\" would take ACCTS as the file name.
  // rest.back() needs a non-empty rest, which the parts.empty() test before it ensures.
  if (parts.empty() || rest.back() == '\\' || Trim(rest).back() == '\\') {
    return BadName(dos_path, "no file name");
  }
  std::string mapped = base;
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::string_view part = parts[i];
    // True for a part made only of dots, however many. Parts are already trimmed, so blanks around
    // the dots do not matter.
    if (part.find_first_not_of('.') == std::string_view::npos) {
      return BadName(dos_path, "\".\" or \"..\" in a path");
    }
    if (part.find(':') != std::string_view::npos) return BadName(dos_path, "\":\" in a name");
    // With no drive, mapped starts empty and gets no slash, so "\ACCTS\X.RND" becomes the relative
    // "ACCTS/X.RND". A root that ends in a slash gets no second one.
    if (!mapped.empty() && mapped.back() != '/') mapped += '/';
    if (i + 1 == parts.size()) {
      for (const char c : part)
        mapped += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    } else {
      mapped += part;
    }
  }
  return mapped;
}

void SetDriveMap(const DriveMap& drives) { Installed() = drives; }

const DriveMap& CurrentDriveMap() { return Installed(); }

Result<std::string> HostPath(std::string_view dos_path) {
  return MapDosPath(dos_path, CurrentDriveMap());
}

}  // namespace platform
