// Program start on Linux: execve of the next program beside this one, with the carrier.
//
// The carrier (all numbers little-endian):
//
//   offset  size  field
//        0     8  magic "KVHANDOV"
//        8     4  version, 1
//       12     4  block length B
//       16     4  screen length S
//       20     4  CRC-32 of bytes 0-19 and of the B + S bytes that follow
//       24     B  the common block's bytes
//   24 + B     S  the screen's bytes
//
// Nothing else may follow. A memory file (memfd) holds it: it has no name in any directory, so
// only its inheritor, and the same user through /proc, can read it. Where memory files are
// missing, an unlinked mode-0600 file in the user's runtime directory takes its place.
#include "platform/program_start.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/close_range.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

extern char** environ;

namespace platform {
namespace {

constexpr std::string_view kMagic = "KVHANDOV";
constexpr uint32_t kVersion = 1;
constexpr size_t kHeaderSize = 24;
// Far above any block or screen; a bound so that a damaged length cannot ask for gigabytes.
constexpr uint32_t kMaxPart = 1u << 20;

uint32_t Crc32(std::string_view bytes, uint32_t crc = 0) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  crc = ~crc;
  for (unsigned char b : bytes) crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

void PutU32(std::string& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

uint32_t GetU32(std::string_view bytes, size_t at) {
  uint32_t value = 0;
  for (size_t i = 0; i < 4; ++i) {
    value |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
  }
  return value;
}

DosError Invalid(const std::string& why) {
  return MakeError(DosCode::kDeviceIoError, "the handed-over common block is not valid: " + why);
}

bool WriteAll(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// The carrier descriptor, close-on-exec until the very exec, never 0, 1 or 2 (which the next
// program takes for its terminal).
Result<int> MakeCarrier(std::string_view bytes) {
  int fd = ::memfd_create("kestovan-handover", MFD_CLOEXEC | MFD_ALLOW_SEALING);
  if (fd < 0) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string dir = runtime != nullptr && runtime[0] == '/' ? runtime : "/tmp";
    fd = ::open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  }
  if (fd < 0) {
    return MakeError(DosCode::kDeviceIoError,
                     std::string("cannot make the hand-over carrier: ") + std::strerror(errno));
  }
  if (fd < 3) {
    const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
    ::close(fd);
    fd = moved;
    if (fd < 0) return MakeError(DosCode::kDeviceIoError, "cannot place the hand-over carrier");
  }
  if (!WriteAll(fd, bytes)) {
    const int e = errno;
    ::close(fd);
    return MakeError(e == ENOSPC ? DosCode::kDiskFull : DosCode::kDeviceIoError,
                     std::string("cannot write the hand-over carrier: ") + std::strerror(e));
  }
  // The receiver reads what was written here, and nothing can change it on the way.
  ::fcntl(fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL);
  return fd;
}

// Data files are opened close-on-exec, but a descriptor of a library or a test harness may not
// be; none of them may reach the next program.
void MarkDescriptorsCloseOnExec() {
  if (::close_range(3, ~0u, CLOSE_RANGE_CLOEXEC) == 0) return;
  DIR* dir = ::opendir("/proc/self/fd");
  if (dir == nullptr) return;
  const int own = ::dirfd(dir);
  while (const dirent* entry = ::readdir(dir)) {
    char* end = nullptr;
    const long fd = std::strtol(entry->d_name, &end, 10);
    if (end == entry->d_name || *end != '\0' || fd < 3 || fd == own) continue;
    ::fcntl(static_cast<int>(fd), F_SETFD, FD_CLOEXEC);
  }
  ::closedir(dir);
}

// The environment of the next program: this one's, without a carrier variable of its own.
std::vector<std::string> NextEnvironment(int carrier) {
  std::vector<std::string> environment;
  const std::string prefix = std::string(kHandOverVariable) + "=";
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    if (std::strncmp(*entry, prefix.c_str(), prefix.size()) != 0) environment.emplace_back(*entry);
  }
  if (carrier >= 0) environment.push_back(prefix + std::to_string(carrier));
  return environment;
}

std::string Cased(std::string_view name, int (*to)(int)) {
  std::string out(name);
  for (char& c : out) c = static_cast<char>(to(static_cast<unsigned char>(c)));
  return out;
}

Status Exec(std::string_view name, const CarriedState* state) {
  if (!IsValidProgramName(name)) {
    return MakeError(DosCode::kBadFileName, "not a program name: \"" + std::string(name) + "\"");
  }
  Result<std::string> dir = ProgramDirectory();
  if (!dir.ok()) return dir.error();
  // DOS names knew no case: the name as given, then upper, then lower case.
  std::string path;
  for (const std::string& candidate :
       {std::string(name), Cased(name, ::toupper), Cased(name, ::tolower)}) {
    const std::string file = *dir + "/" + candidate;
    struct stat info {};
    if (::stat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
      path = file;
      break;
    }
  }
  if (path.empty()) {
    return MakeError(DosCode::kFileNotFound,
                     "program " + std::string(name) + " not found in " + *dir);
  }

  int carrier = -1;
  if (state != nullptr) {
    Result<int> made = MakeCarrier(EncodeHandOver(*state));
    if (!made.ok()) return made.error();
    carrier = *made;
  }
  MarkDescriptorsCloseOnExec();
  if (carrier >= 0) ::fcntl(carrier, F_SETFD, 0);

  std::vector<std::string> environment = NextEnvironment(carrier);
  std::vector<char*> envp;
  for (auto& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::string program(name);
  char* argv[] = {program.data(), nullptr};

  std::fflush(nullptr);
  ::execve(path.c_str(), argv, envp.data());
  const int e = errno;
  if (carrier >= 0) ::close(carrier);
  return MakeError(e == ENOENT ? DosCode::kFileNotFound : DosCode::kDeviceIoError,
                   "cannot start " + path + ": " + std::strerror(e));
}

class ExecProgramStarter final : public ProgramStarter {
 public:
  Status StartProgram(std::string_view name, const CarriedState& state) override {
    return Exec(name, &state);
  }
  Status StartSuiteAfresh() override { return Exec(kSuiteStartProgram, nullptr); }
};

}  // namespace

bool IsValidProgramName(std::string_view name) {
  if (name.empty() || name.size() > 16) return false;
  for (char c : name) {
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (!letter && !(c >= '0' && c <= '9')) return false;
  }
  return true;
}

std::string EncodeHandOver(const CarriedState& state) {
  std::string out(kMagic);
  PutU32(out, kVersion);
  PutU32(out, static_cast<uint32_t>(state.block.size()));
  PutU32(out, static_cast<uint32_t>(state.screen.size()));
  const uint32_t crc = Crc32(state.screen, Crc32(state.block, Crc32(out)));
  PutU32(out, crc);
  out += state.block;
  out += state.screen;
  return out;
}

Result<CarriedState> DecodeHandOver(std::string_view bytes) {
  if (bytes.size() < kHeaderSize) return Invalid("too short");
  if (bytes.substr(0, kMagic.size()) != kMagic) return Invalid("no carrier mark");
  if (GetU32(bytes, 8) != kVersion) return Invalid("version " + std::to_string(GetU32(bytes, 8)));
  const uint32_t block = GetU32(bytes, 12);
  const uint32_t screen = GetU32(bytes, 16);
  if (block > kMaxPart || screen > kMaxPart ||
      bytes.size() != kHeaderSize + size_t{block} + size_t{screen}) {
    return Invalid("lengths do not match");
  }
  const std::string_view block_bytes = bytes.substr(kHeaderSize, block);
  const std::string_view screen_bytes = bytes.substr(kHeaderSize + block, screen);
  if (Crc32(screen_bytes, Crc32(block_bytes, Crc32(bytes.substr(0, 20)))) != GetU32(bytes, 20)) {
    return Invalid("checksum");
  }
  return CarriedState{std::string(block_bytes), std::string(screen_bytes)};
}

Result<CarriedState> ReceiveHandOver() {
  const char* variable = std::getenv(kHandOverVariable);
  if (variable == nullptr) {
    return MakeError(DosCode::kFileNotFound, "no common block was handed over");
  }
  const std::string text = variable;
  ::unsetenv(kHandOverVariable);
  int fd = -1;
  if (!text.empty() && text.size() <= 9 &&
      text.find_first_not_of("0123456789") == std::string::npos) {
    fd = std::atoi(text.c_str());
  }
  // 0, 1 and 2 are the terminal whatever the variable says; they are not read nor closed.
  if (fd < 3) return Invalid("descriptor \"" + text + "\"");
  struct stat info {};
  if (::fstat(fd, &info) != 0) return Invalid("descriptor " + text + " is not open");
  const bool usable = S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
                      info.st_size <= static_cast<off_t>(kHeaderSize + 2 * size_t{kMaxPart});
  std::string bytes;
  if (usable) {
    bytes.resize(static_cast<size_t>(info.st_size));
    size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n =
          ::pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    bytes.resize(done);
  }
  ::close(fd);
  if (!usable) return Invalid("descriptor " + text + " is not this user's carrier");
  return DecodeHandOver(bytes);
}

Result<std::string> ProgramDirectory() {
  std::string target(256, '\0');
  for (;;) {
    const ssize_t n = ::readlink("/proc/self/exe", target.data(), target.size());
    if (n < 0) {
      return MakeError(DosCode::kPathNotFound,
                       std::string("cannot find the running program: ") + std::strerror(errno));
    }
    if (static_cast<size_t>(n) < target.size()) {
      target.resize(static_cast<size_t>(n));
      break;
    }
    target.resize(target.size() * 2);
  }
  const size_t slash = target.rfind('/');
  if (slash == std::string::npos) return MakeError(DosCode::kPathNotFound, target);
  return slash == 0 ? std::string("/") : target.substr(0, slash);
}

std::unique_ptr<ProgramStarter> MakeExecProgramStarter() {
  return std::make_unique<ExecProgramStarter>();
}

Status RecordingProgramStarter::StartProgram(std::string_view name, const CarriedState& state) {
  if (!IsValidProgramName(name)) {
    return MakeError(DosCode::kBadFileName, "not a program name: \"" + std::string(name) + "\"");
  }
  if (failure_) return *std::exchange(failure_, std::nullopt);
  starts_.push_back({std::string(name), true, state});
  return {};
}

Status RecordingProgramStarter::StartSuiteAfresh() {
  if (failure_) return *std::exchange(failure_, std::nullopt);
  starts_.push_back({std::string(kSuiteStartProgram), false, {}});
  return {};
}

}  // namespace platform
