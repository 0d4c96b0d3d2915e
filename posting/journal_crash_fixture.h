// The crash harness of the postings: a posting run in a child process that is stopped right
// after its k-th file step (every data write or cut, journal write, flush, rename and removal,
// platform::SetFileStepHook), for every k until the posting finishes; after each stop the
// dead update is recovered and every file of the data directory must be byte for byte as before
// the posting or as after the whole posting, with no work file and no journal left. With a
// second station, another process reads every record of the data files while the posting runs
// and finds the dead update; every record it reads must be as before or as after.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/update_journal.h"
#include "posting/data_dir_fixture.h"
#include "tests/crash/crash_harness.h"

namespace posting::fixtures {

// Every file of the directory by name; empty files are left out (a file the posting created
// and a rollback cut back to nothing is as good as none).
using FileSet = std::map<std::string, std::string>;

inline FileSet ReadFileSet(const std::filesystem::path& dir) {
  FileSet files;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (!bytes.str().empty()) files[entry.path().filename().string()] = bytes.str();
  }
  return files;
}

inline void WriteFileSet(const std::filesystem::path& dir, const FileSet& files) {
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::filesystem::remove(entry.path());
  }
  for (const auto& [name, bytes] : files) {
    std::ofstream(dir / name, std::ios::binary) << bytes;
  }
}

namespace detail {
inline int g_steps_left = 0;
inline void StopAtStep(platform::FileStep, const std::string&) {
  if (--g_steps_left == 0) _exit(kChildKilled);
}
}  // namespace detail

// Runs update in a child that ends itself (_exit: nothing flushed, nothing unwound) right after
// its k-th file step; kChildKilled, kChildDone when it finished first, else kChildFailed.
inline int RunKilledAtStep(int k, const std::function<bool()>& update) {
  return RunInChild(
      [k] {
        detail::g_steps_left = k;
        platform::SetFileStepHook(&detail::StopAtStep);
      },
      update);
}

struct CrashFigures {
  int kill_points = 0;  // stops, each followed by a recovery
  int as_before = 0;    // of those, every file as before the posting
  int as_after = 0;     // every file as after it
  long reads = 0;       // records the second station read
};

// The record length a station reads a data file of the postings by (64 where the name is not
// known: any slice compares as well).
inline int RecordLengthOf(const std::string& name) {
  static const std::map<std::string, int> lengths = {
      {"ARCUSTS", 350}, {"ARINDEX", 8},   {"AROVER", 8},   {"ARBKET", 103},
      {"GLBKET", 152},  {"GLBUDGET", 642}, {"GLACCTS", 253}, {"GLINDEX", 8},
      {"GLSPACCT", 17}, {"ARSALE", 220},  {"ARPROF", 106}, {"ARINVNUM", 8},
      {"SYSPARAM", 73}};
  for (const auto& [prefix, length] : lengths) {
    if (name.starts_with(prefix)) return length;
  }
  return 64;
}

// The data files of a set as a second station watches them, with their bytes before and after.
struct Watched {
  std::vector<crash::WatchedFile> files;
  std::vector<std::string> before, after;
};

inline Watched WatchedFiles(const std::filesystem::path& dir, const FileSet& before,
                            const FileSet& after) {
  Watched w;
  for (const auto& [name, bytes] : before) {
    if (!name.ends_with(".RND")) continue;  // a station opens only data files that exist
    w.files.push_back({(dir / name).string(), RecordLengthOf(name)});
    w.before.push_back(bytes);
    const auto it = after.find(name);
    w.after.push_back(it == after.end() ? std::string() : it->second);
  }
  return w;
}

// The names of a set that differ between two sets.
inline std::set<std::string> Differing(const FileSet& a, const FileSet& b) {
  std::set<std::string> names;
  for (const auto& [name, bytes] : a) {
    auto it = b.find(name);
    if (it == b.end() || it->second != bytes) names.insert(name);
  }
  for (const auto& [name, bytes] : b) {
    if (!a.contains(name)) names.insert(name);
  }
  return names;
}

// Kills the posting after every file step in turn. setup writes the directory's files; apart
// names files written by an update of their own before the posting's (the document number),
// each of which may be as before or as after by itself.
inline CrashFigures CrashAtEveryStep(const std::filesystem::path& dir,
                                     const std::function<void()>& setup,
                                     const std::function<bool()>& posting,
                                     const std::set<std::string>& apart = {},
                                     bool second_station = false) {
  CrashFigures figures;
  setup();
  const FileSet start = ReadFileSet(dir);
  // Work files are compared apart: none may be left, whatever the program was handed.
  auto without_work_files = [](FileSet files) {
    std::erase_if(files, [](const auto& f) { return f.first.ends_with(".NEW"); });
    return files;
  };
  const FileSet before = without_work_files(start);
  EXPECT_EQ(RunKilledAtStep(INT_MAX, posting), kChildDone) << "the posting does not finish";
  const FileSet after = without_work_files(ReadFileSet(dir));
  EXPECT_NE(before, after) << "the posting wrote nothing";
  const std::string data_dir = dir.string();
  const Watched watched = WatchedFiles(dir, before, after);
  for (int k = 1; k < 10000; ++k) {
    WriteFileSet(dir, start);
    std::optional<crash::SecondStation> station;
    if (second_station) station.emplace(watched.files, watched.before, watched.after);
    const int status = RunKilledAtStep(k, posting);
    if (station) {
      long reads = 0;
      EXPECT_EQ(station->Stop(&reads), 0) << "records of neither state read after step " << k;
      figures.reads += reads;
    }
    if (status == kChildDone) break;
    EXPECT_EQ(status, kChildKilled) << "step " << k;
    if (status != kChildKilled) break;
    ++figures.kill_points;
    EXPECT_TRUE(platform::RecoverDeadUpdates(data_dir).ok()) << "step " << k;
    FileSet now = ReadFileSet(dir);
    for (const auto& [name, bytes] : now) {
      const bool left = name.ends_with(".NEW") || name.ends_with(".JNL");
      EXPECT_FALSE(left) << name << " left after step " << k;
    }
    now = without_work_files(now);
    // The files written apart are as before or as after each by itself.
    FileSet rest = now;
    for (const std::string& name : apart) {
      auto bytes_of = [&](const FileSet& set) {
        const auto it = set.find(name);
        return it == set.end() ? std::string() : it->second;
      };
      EXPECT_TRUE(bytes_of(now) == bytes_of(before) || bytes_of(now) == bytes_of(after))
          << name << " after step " << k;
      rest.erase(name);
    }
    FileSet rest_before = before, rest_after = after;
    for (const std::string& name : apart) {
      rest_before.erase(name);
      rest_after.erase(name);
    }
    if (rest == rest_before) {
      ++figures.as_before;
    } else if (rest == rest_after) {
      ++figures.as_after;
    } else {
      std::string names;
      for (const std::string& n : Differing(rest, rest_before)) names += " " + n;
      ADD_FAILURE() << "after step " << k << " neither as before nor as after; differ from before:"
                    << names;
    }
  }
  std::printf("crash%s: %d kill points, %d as before, %d as after",
              second_station ? " (second station reading)" : "", figures.kill_points,
              figures.as_before, figures.as_after);
  if (second_station) std::printf(", %ld records read by the second station", figures.reads);
  std::printf("\n");
  return figures;
}

// The sweep alone and again with a second station reading: each stops the posting at more
// than ten points and ends both as before and as after.
inline void SweepAloneAndBesideAReader(const std::filesystem::path& dir,
                                       const std::function<void()>& setup,
                                       const std::function<bool()>& posting,
                                       const std::set<std::string>& apart = {}) {
  for (const bool second_station : {false, true}) {
    const CrashFigures figures = CrashAtEveryStep(dir, setup, posting, apart, second_station);
    EXPECT_GT(figures.kill_points, 10);
    EXPECT_GT(figures.as_before, 0);
    EXPECT_GT(figures.as_after, 0);
    if (second_station) {
      EXPECT_GT(figures.reads, 0);
    }
  }
}

}  // namespace posting::fixtures
