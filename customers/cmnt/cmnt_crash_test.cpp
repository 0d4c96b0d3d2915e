// CMNT's updates stopped dead after every file step: after the next station's recovery every file
// is byte for byte as before the update or as after it (or, for an addition, as after the
// allocation that precedes the editing).
#include "customers/cmnt/cmnt_fixture.h"
#include "customers/crash_fixture.h"

namespace cmnt::testing {
namespace {

namespace f = customers::fixtures;

std::vector<std::string> List(std::vector<std::string> keys) { return keys; }

class CmntCrashTest : public CmntTest {
 protected:
  void SetUp() override {
    CmntTest::SetUp();
    WriteAcmeCustomers();
    // A run that only starts and leaves: the files every run opens exist from here on.
    original_ = f::Snapshot(dir_.path());
    untouched_ = Finished({k::kF10});
  }

  // The directory after a run of the keys to their end (or to where they run out).
  f::DirectoryBytes Finished(const std::vector<std::string>& keys) {
    f::Restore(dir_.path(), original_);
    EXPECT_EQ(f::RunStoppedAfterStep(0, [&] { Run(keys); }), f::kFinishedChild);
    f::DirectoryBytes files = f::Snapshot(dir_.path());
    f::Restore(dir_.path(), original_);
    return files;
  }
  void Run(const std::vector<std::string>& keys) {
    Script(keys);
    RunCmnt();
  }
  // The directory as a station stopped dead where its keys end (in the form of a new customer,
  // after the allocation) leaves it: no way out of the form runs.
  f::DirectoryBytes StoppedAtTheEnd(const std::vector<std::string>& keys) {
    f::Restore(dir_.path(), original_);
    EXPECT_EQ(f::RunStoppedAfterStep(0,
                                     [&] {
                                       HookedKeyboard& script = Script(keys);
                                       script.hooks[keys.size()] = [] { _exit(f::kFinishedChild); };
                                       RunCmnt();
                                     }),
              f::kFinishedChild);
    f::DirectoryBytes files = f::Snapshot(dir_.path());
    f::Restore(dir_.path(), original_);
    return files;
  }

  // Stops the run of keys after every step in turn; allowed are the states of the runs given.
  void ExpectAllOrNothing(const std::vector<std::string>& keys,
                          const std::vector<f::DirectoryBytes>& also) {
    std::vector<f::DirectoryBytes> allowed = {original_, untouched_, Finished(keys)};
    allowed.insert(allowed.end(), also.begin(), also.end());
    ASSERT_NE(allowed[2], untouched_) << "the update wrote nothing";
    const int stops = f::StopAfterEveryStep(
        dir_.path(), original_, allowed, [&] { Run(keys); },
        [&](int k, const f::DirectoryBytes& now) {
          std::string differ;
          for (const auto& [name, bytes] : now) {
            bool seen = false;
            for (const auto& state : allowed) {
              const auto at = state.find(name);
              seen = seen || (at != state.end() && at->second == bytes);
            }
            if (!seen) differ += " " + name;
          }
          ADD_FAILURE() << "stopped after step " << k << ", unlike every allowed state:" << differ;
        });
    EXPECT_GT(stops, 1);
    RecordProperty("stops", stops);
  }

  f::DirectoryBytes original_;
  f::DirectoryBytes untouched_;
};

TEST_F(CmntCrashTest, ABillToAddition) {
  const auto allocate = Typed("NEWB") + List({"y"});
  ExpectAllOrNothing(allocate + Typed("New Bill", {k::kEnd, k::kDown, "y", k::kF10}),
                     {StoppedAtTheEnd(allocate)});
}

TEST_F(CmntCrashTest, AShipToAdditionLinkedAtTheHeadOfItsChain) {
  const auto allocate = Typed("ACME") + List({"\t"}) + Typed("ACME01") + List({"y"});
  ExpectAllOrNothing(allocate + Typed("Acme One", {k::kEnd, k::kDown, "y", k::kF10}),
                     {StoppedAtTheEnd(allocate)});
}

TEST_F(CmntCrashTest, AChange) {
  ExpectAllOrNothing(Typed("ACME") + List({kEnter, "1", "\t"}) +
                         Typed("Acme Tools Ltd", {k::kEnd, k::kDown, "y", k::kF10}),
                     {});
}

TEST_F(CmntCrashTest, ADeletionFromTheOverflow) {
  ExpectAllOrNothing(Typed("OVR") + List({kEnter, "2", "y", " ", k::kF10}), {});
}

}  // namespace
}  // namespace cmnt::testing
