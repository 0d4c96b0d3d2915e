// Stops an update dead after each of its file steps in turn (a data write or cut, a journal write,
// a flush, a removal), as a kill or a power cut would, and lets the next station's recovery put
// the data directory right; the tests then hold every file against the states an update may
// leave: before it, or after one of its commit points.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/update_journal.h"

namespace customers::fixtures {

inline constexpr int kStoppedChild = 41;
inline constexpr int kFinishedChild = 42;

// Every regular file of the directory by name, with its bytes.
using DirectoryBytes = std::map<std::string, std::string>;
// Which files a comparison holds: all, or for a program that keeps a work file of the clock's
// stamp for its whole run, the data files and journals only.
using FileFilter = bool (*)(const std::string& name);
inline bool AnyFile(const std::string&) { return true; }
inline bool DataFileOrJournal(const std::string& name) {
  const auto ends = [&](const char* tail) {
    const std::string t(tail);
    return name.size() >= t.size() && name.compare(name.size() - t.size(), t.size(), t) == 0;
  };
  return ends(".RND") || ends(".JNL");
}

inline DirectoryBytes Snapshot(const std::filesystem::path& dir, FileFilter keep = &AnyFile) {
  DirectoryBytes files;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (!entry.is_regular_file() || !keep(entry.path().filename().string())) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    files[entry.path().filename().string()] =
        std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return files;
}

inline void Restore(const std::filesystem::path& dir, const DirectoryBytes& files) {
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.is_regular_file()) std::filesystem::remove(entry.path());
  }
  for (const auto& [name, bytes] : files) {
    std::ofstream(dir / name, std::ios::binary) << bytes;
  }
}

namespace crash_detail {
inline int steps_taken = 0;
inline int stop_after = 0;
inline void CountStep(platform::FileStep, const std::string&) {
  if (++crash_detail::steps_taken == crash_detail::stop_after) _exit(kStoppedChild);
}
}  // namespace crash_detail

// Runs body in a child process that stops dead right after its k-th file step; kFinishedChild
// when body ended before that (k = 0: never stopped).
inline int RunStoppedAfterStep(int k, const std::function<void()>& body) {
  const pid_t pid = fork();
  if (pid == 0) {
    crash_detail::steps_taken = 0;
    crash_detail::stop_after = k;
    platform::SetFileStepHook(&crash_detail::CountStep);
    try {
      body();
    } catch (...) {
    }
    _exit(kFinishedChild);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The crash test of one update: from before, the body stopped after each step in turn, then the
// recovery; every stop must leave one of the states allowed. Gives the number of stops tried.
inline int StopAfterEveryStep(const std::filesystem::path& dir, const DirectoryBytes& before,
                              const std::vector<DirectoryBytes>& allowed,
                              const std::function<void()>& body,
                              const std::function<void(int, const DirectoryBytes&)>& failed,
                              FileFilter keep = &AnyFile) {
  for (int k = 1; k < 10000; ++k) {
    Restore(dir, before);
    const int status = RunStoppedAfterStep(k, body);
    const platform::Status recovered = platform::RecoverDeadUpdates(dir.string());
    const DirectoryBytes now = Snapshot(dir, keep);
    bool ok = recovered.ok();
    if (ok) {
      ok = false;
      for (const DirectoryBytes& state : allowed) ok = ok || now == state;
    }
    if (!ok) failed(k, now);
    if (status == kFinishedChild) return k;
    if (status != kStoppedChild) {
      failed(k, now);
      return k;
    }
  }
  return 0;
}

}  // namespace customers::fixtures
