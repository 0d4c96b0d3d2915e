// The crash harness; what it checks is in crash_harness.h.
#include "tests/crash/crash_harness.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>

#include "platform/recovery.h"
#include "platform/shared_file.h"
#include "platform/update_journal.h"

namespace crash {
namespace {

// Both counters are set in the forked child just before the update, so the parent's copies never
// change.
int g_kill_at = 0;
int g_steps = 0;
// SIGKILL cannot be caught, so no destructor, handler or buffer flush runs in the child, just as
// when a station dies. Steps count from 1.
void KillAtStep(platform::FileStep, const std::string&) {
  if (++g_steps == g_kill_at) raise(SIGKILL);
}
void CountStep(platform::FileStep, const std::string&) { ++g_steps; }

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Collects names, not paths, from the directories of the watched files. SweepKills compares the
// result with the set found before the first run, so files that were there already do not count.
std::set<std::string> Leftovers(const std::vector<WatchedFile>& files) {
  std::set<std::string> found;
  std::set<std::filesystem::path> dirs;
  for (const WatchedFile& f : files) dirs.insert(std::filesystem::path(f.path).parent_path());
  for (const auto& dir : dirs) {
    // With an error code given, a directory that cannot be opened yields no entries instead of an
    // exception.
    std::error_code ignored;
    for (const auto& e : std::filesystem::directory_iterator(dir, ignored)) {
      const std::string ext = e.path().extension().string();
      if (ext == ".JNL" || ext == ".NEW") found.insert(e.path().filename().string());
    }
  }
  return found;
}

// Here r counts from 0. Bytes past the end of the file are taken as zeros: in a 40-byte file with
// records of 17, record 2 is six bytes and eleven zeros, and record 3 is all zeros.
std::string Record(const std::string& file, size_t r, int length) {
  const size_t len = static_cast<size_t>(length);
  std::string bytes = r * len < file.size() ? file.substr(r * len, len) : std::string();
  bytes.resize(len, '\0');
  return bytes;
}

// Must be given less than a second, as nanosleep refuses 1,000,000,000 nanoseconds or more in this
// field.
void Sleep(long ns) {
  timespec t{0, ns};
  nanosleep(&t, nullptr);
}

// The second station: reads every record of every file, pass after pass, until told to stop
// (a byte on stop_fd); then one more pass, which puts a dead update right. Its exit status is
// the number of records it read that were neither old nor new (at most 100), and it writes the
// number of records read to count_fd.
[[noreturn]] void Reader(const std::vector<WatchedFile>& files, const std::vector<std::string>& before,
                         const std::vector<std::string>& after, int stop_fd, int count_fd) {
  // A fork inherits the hook; the station's own file steps must neither be counted nor kill it.
  platform::SetFileStepHook(nullptr);
  int bad = 0;
  long reads = 0;
  bool last_pass = false;
  for (;;) {
    char c = 0;
    // The pipe does not block, so with no byte waiting the read fails at once and the passes go
    // on. The flag is set before a pass starts, so the last pass is a whole one.
    if (!last_pass && read(stop_fd, &c, 1) == 1) last_pass = true;
    for (size_t i = 0; i < files.size(); ++i) {
      const WatchedFile& f = files[i];
      // Rounds up, so that a short last record is read too: 40 bytes at 17 give 56 / 17 = 3. The
      // longer of the two states counts, which covers records that the update adds or removes.
      const size_t records =
          (std::max(before[i].size(), after[i].size()) + static_cast<size_t>(f.record_length) - 1) /
          static_cast<size_t>(f.record_length);
      // A station that meets a lock closes the file before it waits, as a user who answers the
      // file-in-use question does: a rebuild that waits for the file to be closed can go on.
      std::optional<platform::SharedFile> opened;
      for (size_t r = 0; r < records;) {
        platform::Result<std::string> got = platform::MakeError(platform::DosCode::kPermissionDenied);
        // Waits at least 20000 times half a millisecond, some ten seconds, for one record before
        // the lock conflict is taken as a failure.
        for (int wait = 0; wait < 20000; ++wait) {
          if (!opened) {
            platform::Result<platform::SharedFile> open =
                platform::SharedFile::Open(f.path, f.record_length, platform::OpenMode::kMustExist,
                                           platform::RecordLimit::kNone);
            if (open.ok()) {
              opened = std::move(*open);
            } else {
              got = open.error();
            }
          }
          if (opened) got = opened->Read(static_cast<int64_t>(r) + 1);
          // Only a lock conflict is worth another try; any other error ends the wait and the
          // station.
          if (got.ok() || !got.error().IsLockConflict()) break;
          opened.reset();
          Sleep(500'000);
        }
        if (!got.ok()) {
          std::fprintf(stderr, "second station: %s\n", got.error().detail.c_str());
          // 100 is kept for a station that could not read. _exit leaves out the exit handlers and
          // buffers inherited from the parent.
          _exit(100);
        }
        ++reads;
        // Judges each record by itself: old and new records may be mixed within a pass, but no
        // record may be a blend of the two.
        if (*got != Record(before[i], r, f.record_length) &&
            *got != Record(after[i], r, f.record_length)) {
          // Stops at 99, so that many bad records are not taken for the 100 of a failed read, and
          // the number fits an exit status.
          bad = std::min(bad + 1, 99);
        }
        ++r;
      }
    }
    if (last_pass) break;
  }
  (void)!write(count_fd, &reads, sizeof reads);
  _exit(bad);
}

// Both flags stay false when the update threw or ended in some other way, which SweepKills reports
// as "failed".
struct Run {
  bool finished = false;  // the update ended by itself
  bool killed = false;
  int reader_bad = 0;
  long reads = 0;
};

// One run of the update in a child, killed after step kill_at (0: never). steps gets the
// number of steps when the run was not killed.
Run RunOnce(const CrashCase& c, int kill_at, int* steps, const std::vector<std::string>& before,
            const std::vector<std::string>& after) {
  Run run;
  std::optional<SecondStation> reader;
  // Started before the steps pipe is made, so the station does not hold its ends. The run without
  // a kill has no station, as the state after the update is not known yet.
  if (c.second_station && kill_at > 0) reader.emplace(c.files, before, after);
  int steps_pipe[2];
  if (pipe(steps_pipe) != 0) std::abort();
  // The update runs in a child so that the kill leaves the harness alive. The child counts in its
  // own memory, so the number has to come back through the pipe.
  const pid_t child = fork();
  if (child == 0) {
    close(steps_pipe[0]);
    g_steps = 0;
    g_kill_at = kill_at;
    platform::SetFileStepHook(kill_at > 0 ? KillAtStep : CountStep);
    // No exception may leave this block, or the child would carry on with the parent's sweep as a
    // second harness.
    try {
      c.update();
    } catch (const platform::ProgramEnded& ended) {
      std::fprintf(stderr, "%s: the update ended with error %d: %s\n", c.name.c_str(),
                   ended.error.Number(), ended.error.detail.c_str());
      _exit(3);
    } catch (...) {
      std::fprintf(stderr, "%s: the update stopped\n", c.name.c_str());
      _exit(3);
    }
    (void)!write(steps_pipe[1], &g_steps, sizeof g_steps);
    // _exit also skips the destructor of reader, which would tell the parent's station to stop.
    _exit(0);
  }
  // Once the parent's write end is closed, a child that wrote nothing gives end of file instead of
  // a read that hangs.
  close(steps_pipe[1]);
  int status = 0;
  waitpid(child, &status, 0);
  run.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  run.finished = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (run.finished && steps != nullptr) {
    if (read(steps_pipe[0], steps, sizeof *steps) != sizeof *steps) *steps = 0;
  }
  close(steps_pipe[0]);
  // Stopped only after the child is gone, so the station's last pass meets whatever the dead
  // update left, and before SweepKills takes its snapshot.
  if (reader) run.reader_bad = reader->Stop(&run.reads);
  return run;
}

}  // namespace

SecondStation::SecondStation(const std::vector<WatchedFile>& files,
                             const std::vector<std::string>& before,
                             const std::vector<std::string>& after) {
  signal(SIGPIPE, SIG_IGN);  // a station that ended early is a failure, not our end
  int stop[2] = {-1, -1};
  int count[2] = {-1, -1};
  if (pipe(stop) != 0 || pipe(count) != 0) std::abort();
  pid_ = fork();
  if (pid_ == 0) {
    close(stop[1]);
    close(count[0]);
    // Set on the reading end, so that looking for the stop byte never holds up a pass.
    fcntl(stop[0], F_SETFL, O_NONBLOCK);
    // Does not return, so only the parent goes on to the lines below.
    Reader(files, before, after, stop[0], count[1]);
  }
  close(stop[0]);
  close(count[1]);
  stop_fd_ = stop[1];
  count_fd_ = count[0];
}

SecondStation::~SecondStation() { Stop(nullptr); }

int SecondStation::Stop(long* reads) {
  // Lets the destructor follow an explicit Stop. A second call gives 0 whatever the first one
  // found, so the result must be taken from the first.
  if (pid_ <= 0) return 0;
  (void)!write(stop_fd_, "s", 1);
  close(stop_fd_);
  int status = 0;
  waitpid(pid_, &status, 0);
  pid_ = -1;
  long read_count = 0;
  // The station writes its count before it exits, and a long fits in the pipe, so waiting first
  // cannot lock the two up. A station that ended without writing counts as 0 records.
  if (read(count_fd_, &read_count, sizeof read_count) != sizeof read_count) read_count = 0;
  close(count_fd_);
  if (reads != nullptr) *reads = read_count;
  // A station ended by a signal reports 100, the same as one that could not read.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

// Keeps the order of files, which the station and the sweep rely on when they match states by
// index.
std::vector<std::string> Snapshot(const std::vector<WatchedFile>& files) {
  std::vector<std::string> bytes;
  for (const WatchedFile& f : files) bytes.push_back(ReadAll(f.path));
  return bytes;
}

std::string CrashReport::Describe() const {
  std::string text = name + ": " + std::to_string(steps) + " steps, " + std::to_string(kills) +
                     " kills, " + std::to_string(ended_old) + " ended as before, " +
                     std::to_string(ended_new) + " as after";
  if (reads > 0) text += ", " + std::to_string(reads) + " records read by a second station";
  for (const std::string& f : failures) text += "\n  " + f;
  return text;
}

CrashReport SweepKills(const CrashCase& c) {
  CrashReport report;
  report.name = c.name;
  signal(SIGPIPE, SIG_IGN);  // a second station that ended early is a failure, not our end
  // Called again before each kill, while before is taken only once, so prepare must produce the
  // same bytes every time.
  c.prepare();
  const std::vector<std::string> before = Snapshot(c.files);
  const std::set<std::string> leftovers_before = Leftovers(c.files);
  int steps = 0;
  // Counts the steps and makes the finished state. The second before is only a filler, since no
  // station runs when kill_at is 0.
  const Run whole = RunOnce(c, 0, &steps, before, before);
  if (!whole.finished) {
    report.failures.push_back("the update does not finish without a kill");
    return report;
  }
  const std::vector<std::string> after = Snapshot(c.files);
  report.steps = steps;
  // An update of three steps is run three more times, killed at step 1, 2 and 3. This needs the
  // number of steps to be the same in each run.
  for (int k = 1; k <= steps; ++k) {
    c.prepare();
    const Run run = RunOnce(c, k, nullptr, before, after);
    const std::string at = "kill after step " + std::to_string(k) + ": ";
    if (!run.killed) {
      report.failures.push_back(at + (run.finished ? "finished first" : "failed"));
      // The state checks are left out for a run that was not killed, so kills falls short of steps
      // in the report.
      continue;
    }
    ++report.kills;
    report.reads += static_cast<int>(run.reads);
    if (run.reader_bad >= 100) {
      report.failures.push_back(at + "the second station could not read the files");
    } else if (run.reader_bad > 0) {
      report.failures.push_back(at + "the second station read " + std::to_string(run.reader_bad) +
                                " records of neither state");
    }
    // With a second station, its last pass has already opened the files and this is not needed.
    if (!c.second_station) {
      // The next station: opening any of the files puts the dead update right.
      (void)platform::SharedFile::Open(c.files.front().path, c.files.front().record_length,
                                       platform::OpenMode::kMustExist,
                                       platform::RecordLimit::kNone);
    }
    const std::vector<std::string> now = Snapshot(c.files);
    // All files must be in the same state together. One file new and another old matches neither
    // snapshot, and the failure then names each file with "=old", "=new" or "=neither".
    if (now == before) {
      ++report.ended_old;
    } else if (now == after) {
      ++report.ended_new;
    } else {
      std::string which;
      for (size_t i = 0; i < now.size(); ++i) {
        which += " " + std::filesystem::path(c.files[i].path).filename().string() +
                 (now[i] == before[i] ? "=old" : now[i] == after[i] ? "=new" : "=neither");
      }
      report.failures.push_back(at + "files" + which);
    }
    // Looked at after the dead update was put right, when its journal and work files should be
    // gone.
    if (Leftovers(c.files) != leftovers_before) {
      report.failures.push_back(at + "a journal or work file is left");
    }
  }
  return report;
}

}  // namespace crash
