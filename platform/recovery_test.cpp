/*
 * Drives Recover with a policy that answers from a prepared list, and checks the retries, the line
 * given to the policy and the two unwinding exceptions. ScriptedPolicy records what it is asked,
 * while PolicyGuard keeps it installed for one scope. A guard is declared after its policy, so
 * that the pointer is reset before the policy dies.
 */
#include "platform/recovery.h"

#include <gtest/gtest.h>

#include <vector>

namespace platform {
namespace {

class ScriptedPolicy final : public ErrorPolicy {
 public:
  explicit ScriptedPolicy(std::vector<Recovery> answers) : answers_(std::move(answers)) {}
  Recovery Decide(const DosError& error) override {
    seen.push_back(error);
    // The nth failure gets the nth answer; one failure more than planned makes at() throw instead
    // of retrying on.
    return answers_.at(seen.size() - 1);
  }
  void Succeeded() override { ++successes; }
  std::vector<DosError> seen;
  int successes = 0;

 private:
  std::vector<Recovery> answers_;
};

struct PolicyGuard {
  explicit PolicyGuard(ErrorPolicy* p) { InstallErrorPolicy(p); }
  ~PolicyGuard() { InstallErrorPolicy(nullptr); }
};

TEST(Recover, RetriesUntilSuccessAndReportsTheCallersLine) {
  ScriptedPolicy policy({Recovery::kRetry, Recovery::kRetry});
  PolicyGuard guard(&policy);
  int attempts = 0;
  // The Recover call must stay directly below: its line is what the default argument captures.
  const int line = __LINE__ + 1;
  int value = Recover([&]() -> Result<int> {
    if (++attempts < 3) return MakeError(DosCode::kPermissionDenied);
    return 42;
  });
  EXPECT_EQ(value, 42);
  EXPECT_EQ(attempts, 3);
  ASSERT_EQ(policy.seen.size(), 2u);
  EXPECT_EQ(policy.seen[0].line, line);
  EXPECT_EQ(policy.seen[0].Number(), 70);
  EXPECT_EQ(policy.successes, 1);
}

TEST(Recover, RestartAndEndUnwind) {
  ScriptedPolicy restart({Recovery::kRestartSuite});
  {
    PolicyGuard guard(&restart);
    EXPECT_THROW(Recover([]() -> Status { return MakeError(DosCode::kPathFileAccess); }),
                 SuiteRestartRequested);
  }
  ScriptedPolicy end({Recovery::kEndProgram});
  PolicyGuard guard(&end);
  try {
    Recover([]() -> Status { return MakeError(DosCode::kDiskFull); });
    FAIL() << "no unwind";
  } catch (const ProgramEnded& ended) {
    EXPECT_EQ(ended.error.Number(), 61);
  }
}

}  // namespace
}  // namespace platform
