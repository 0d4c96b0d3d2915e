// The crash harness: an update run in a child process that is killed right after its k-th file
// step, for every k from the first step to the last (every data write and cut, every journal
// write, every flush, every rename and removal: platform::SetFileStepHook), then the recovery a
// next station does, and the files compared byte for byte with the files before the update and
// after the whole update. Every file must be as before, or every file as after; no journal and no
// work file may be left.
//
// With a second station, a reader in a process of its own reads every record of the files over
// and over while the update runs (as a report does: open, read, close) and is the station that
// finds the dead update after the kill; every record it ever reads must be the record before the
// update or after it, never one of the update's steps in between.
//
//   crash::CrashCase c;
//   c.name = "TRNP posting";
//   c.prepare = [&] { WriteFixture(); };            // in the test, before every run
//   c.update = [&] { PostOneInvoice(); };           // in the child; returns when done
//   c.files = {{dir.File("ARCUSTS.RND"), 350}, {dir.File("ARBKET.RND"), 103}};
//   const crash::CrashReport report = crash::SweepKills(c);
//   EXPECT_TRUE(report.ok()) << report.Describe();
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace crash {

struct WatchedFile {
  std::string path;       // host path of a data file the update may change
  int record_length = 1;  // for the second station's reads
};

struct CrashCase {
  std::string name;
  std::function<void()> prepare;  // writes the files as they are before the update
  std::function<void()> update;   // the whole update, run in a child process
  std::vector<WatchedFile> files;
  bool second_station = false;
};

struct CrashReport {
  std::string name;
  int steps = 0;       // file steps of the whole update
  int kills = 0;       // runs killed (one per step)
  int ended_old = 0;   // runs that ended with every file as before
  int ended_new = 0;   // runs that ended with every file as after
  int reads = 0;       // records the second station read
  std::vector<std::string> failures;

  bool ok() const { return failures.empty() && kills == steps && steps > 0; }
  std::string Describe() const;
};

// A second station in a process of its own that reads every record of files over and over, as
// described above, from its start until Stop(); its last pass puts a dead update right.
class SecondStation {
 public:
  SecondStation(const std::vector<WatchedFile>& files, const std::vector<std::string>& before,
                const std::vector<std::string>& after);
  ~SecondStation();
  SecondStation(const SecondStation&) = delete;
  SecondStation& operator=(const SecondStation&) = delete;
  // The records it read that were neither as before nor as after (100: it could not read the
  // files); reads gets the number of records it read.
  int Stop(long* reads);

 private:
  int pid_ = -1;
  int stop_fd_ = -1;
  int count_fd_ = -1;
};

// Runs c once to the end (the files after it, the number of steps), then killed after each step.
CrashReport SweepKills(const CrashCase& c);

// The files as they stand (a missing file reads as empty).
std::vector<std::string> Snapshot(const std::vector<WatchedFile>& files);

}  // namespace crash
