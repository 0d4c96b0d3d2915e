// Test fixture: the data directory on drive K: mapped to a fresh temporary directory, the
// default error handling and no write hook, for the posting layer's tests.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "lib/common.h"
#include "platform/host_path.h"
#include "platform/recovery.h"
#include "posting/write_hook.h"
#include "tests/support/data_dir_fixture.h"

namespace posting::fixtures {

class DataDirTest : public testing_support::DataDirTest {
 protected:
  void TearDown() override {
    InstallUpdateWriteHook({});
    testing_support::DataDirTest::TearDown();
  }
};

inline constexpr int kChildKilled = 42;
inline constexpr int kChildDone = 0;
inline constexpr int kChildFailed = 3;

// Runs update in a child process after arm (which sets up how the child ends itself early).
// Gives the status the child ended with: kChildDone when the update succeeded, else kChildFailed.
inline int RunInChild(const std::function<void()>& arm, const std::function<bool()>& update) {
  const pid_t pid = fork();
  if (pid == 0) {
    arm();
    bool ok = false;
    try {
      ok = update();
    } catch (...) {
    }
    _exit(ok ? kChildDone : kChildFailed);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs update in a child process that ends itself (_exit, no unwinding, no flush of anything the
// process still holds) right after its k-th write of an update. Gives kChildKilled when it was
// ended so, kChildDone when the update finished with fewer writes, kChildFailed otherwise.
inline int RunKilledAfterWrite(int k, const std::function<bool()>& update) {
  return RunInChild(
      [k] {
        InstallUpdateWriteHook([k, writes = 0](const lib::DataFile&, int64_t) mutable {
          if (++writes == k) _exit(kChildKilled);
        });
      },
      update);
}

// Runs body in n child processes at once and gives how many ended with status 0.
inline int RunTogether(int n, const std::function<bool(int child)>& body) {
  std::vector<pid_t> pids;
  for (int i = 0; i < n; ++i) {
    const pid_t pid = fork();
    if (pid == 0) {
      bool ok = false;
      try {
        ok = body(i);
      } catch (...) {
      }
      _exit(ok ? 0 : 1);
    }
    pids.push_back(pid);
  }
  int succeeded = 0;
  for (pid_t pid : pids) {
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) ++succeeded;
  }
  return succeeded;
}

}  // namespace posting::fixtures
