// CMNT's merge of AROVER into ARINDEX killed after every step, with a second station reading, and
// run (and killed) while another station adds customers.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "customers/cmnt/cmnt_fixture.h"
#include "lib/counted_file.h"
#include "lib/spindex.h"
#include "platform/update_journal.h"
#include "tests/crash/crash_harness.h"

namespace cmnt::testing {
namespace {

namespace f = customers::fixtures;

// Tests ShuffleIndices first by sweeping kills over one merge and then by running 16 merges beside
// a process that adds 24 customers. Code makes six-character keys whose number decides their
// order: WriteFixture gives the index the even ones and the overflow the odd ones, so that a merge
// has to interleave them. The second test cannot compare bytes, as the outcome depends on timing;
// it counts the entries of each code with Entries and holds them against live_ and the codes
// added.
std::string Code(char letter, int n) {
  std::string code = std::string(1, letter) + std::to_string(100 + n);
  code.resize(6, ' ');
  return code;
}

class MergeCrashTest : public CmntTest {
 protected:
  // 12 index entries (every third deleted) and 8 overflow entries (one deleted) over 20 records.
  void WriteFixture() {
    f::CustomerIndexBuilder index, over;
    f::CustomerFileBuilder file;
    for (int i = 0; i < 12; ++i) {
      const int record = file.Add(f::BillTo(Code('M', 2 * i)));
      if (i % 3 == 2) {
        index.DeletedIndexEntry(Code('M', 2 * i), record);
      } else {
        index.Entry(Code('M', 2 * i), record);
      }
    }
    for (int i = 0; i < 8; ++i) {
      // Runs downwards, from M115 for i = 0 to M101 for i = 7, so the overflow is in the reverse
      // of key order; i = 4 would be M107 and is the deleted one.
      const int record = file.Add(f::BillTo(Code('M', 2 * (7 - i) + 1)));
      if (i == 4) {
        over.DeletedOverflowEntry(record);
      } else {
        over.Entry(Code('M', 2 * (7 - i) + 1), record);
      }
    }
    // 12 - 4 live entries in the index and 8 - 1 in the overflow make 15, while 20 records are
    // allocated.
    file.CustomerCount(15);
    WriteFile("ARINDEX", index.Bytes());
    WriteFile("AROVER", over.Bytes());
    WriteFile("ARCUSTS", file.Bytes());
    // Started afresh because prepare calls this before every run of a sweep.
    live_ = {};
    for (int i = 0; i < 12; ++i) {
      if (i % 3 != 2) live_.push_back(Code('M', 2 * i));
    }
    for (int i = 0; i < 8; ++i) {
      if (i != 4) live_.push_back(Code('M', 2 * (7 - i) + 1));
    }
  }
  std::vector<crash::WatchedFile> Files() const {
    return {{dir_.File("ARINDEX.RND"), customers::kCustomerIndexRecordLength},
            {dir_.File("AROVER.RND"), customers::kCustomerIndexRecordLength},
            {dir_.File("ARCUSTS.RND"), customers::kCustomerRecordLength}};
  }
  static void Merge() {
    Maintenance m;
    OpenCustomerFiles(m);
    lib::LoadOverflowIndex(6, 0, m.overflow, m.overflow_count, m.overflow_list);
    ShuffleIndices(m);
  }
  // How often each live code has an entry, over both files; and whether ARINDEX is sorted.
  std::map<std::string, int> Entries(bool* sorted) const {
    std::map<std::string, int> seen;
    *sorted = true;
    const std::string index = dir_.Read("ARINDEX.RND");
    const std::string over = dir_.Read("AROVER.RND");
    std::string last;
    const int n = index.size() >= 8 ? lib::LoadInt16(index.data()) : 0;
    // Entry i lies at byte i * 8, after the 8 bytes that begin with the count; the size test keeps
    // a count larger than the file from reading past its end.
    for (int i = 1; i <= n && (i + 1) * 8 <= static_cast<int>(index.size()); ++i) {
      const customers::CustomerIndexEntry e(lib::RecordView(index.substr(i * 8, 8)));
      // The two files mark a deletion differently: here by a record number below 1, in the
      // overflow by IsDeletedInOverflow.
      if (e.RecordNumber() < 1) continue;
      // An equal key passes as sorted; doubles show in the count instead.
      if (e.Key() < last) *sorted = false;
      last = e.Key();
      ++seen[e.Key()];
    }
    const int q = over.size() >= 8 ? lib::LoadInt16(over.data()) : 0;
    for (int i = 1; i <= q && (i + 1) * 8 <= static_cast<int>(over.size()); ++i) {
      const customers::CustomerIndexEntry e(lib::RecordView(over.substr(i * 8, 8)));
      if (!e.IsDeletedInOverflow()) ++seen[e.Key()];
    }
    return seen;
  }
  std::vector<std::string> live_;
};

TEST_F(MergeCrashTest, AKillAtAnyStepEndsWithTheOldPairOrTheMergedOne) {
  for (const bool reader : {false, true}) {
    crash::CrashCase c;
    c.name = std::string("CMNT index merge") + (reader ? " (second station reading)" : "");
    c.prepare = [&] { WriteFixture(); };
    c.update = [] { Merge(); };
    c.files = Files();
    c.second_station = reader;
    const crash::CrashReport report = crash::SweepKills(c);
    EXPECT_TRUE(report.ok()) << report.Describe();
    EXPECT_GT(report.ended_old, 0);
    EXPECT_GT(report.ended_new, 0);
    std::cout << "[ crash    ] " << report.Describe() << "\n";
  }
}

// Another station adds customers (CMNT's allocation and confirmation) while this one merges, and
// the merging station is killed part-way in every other round: afterwards every code the two
// stations know has exactly one entry, and ARINDEX is in key order.
TEST_F(MergeCrashTest, MergesBesideAStationAddingCustomersLoseAndDoubleNothing) {
  WriteFixture();
  constexpr int kAdds = 24;
  const pid_t adder = fork();
  if (adder == 0) {
    for (int i = 0; i < kAdds; ++i) {
      Maintenance m;
      OpenCustomerFiles(m);
      m.current_bill_to = m.current_ship_to = Code('A', i);
      if (AllocateCustomer(m) != Allocation::kAllocated) _exit(1);
      ConfirmNewCustomer(m);
      usleep(3000);
    }
    _exit(0);
  }
  int killed = 0;
  for (int round = 0; round < 16; ++round) {
    const pid_t merger = fork();
    if (merger == 0) {
      // Static, as the hook is a plain function pointer and its lambda can capture nothing; each
      // merger is a fresh fork and starts with its own zeros.
      static int steps = 0;
      static int kill_at = 0;
      // Odd rounds are killed at step 8, 18, 28 and so on up to 78; the 0 of even rounds is never
      // met, since the first step counts as 1. A merge with fewer steps than that just finishes.
      kill_at = round % 2 == 1 ? 3 + round * 5 : 0;
      platform::SetFileStepHook(+[](platform::FileStep, const std::string&) {
        if (++steps == kill_at) raise(SIGKILL);
      });
      Merge();
      _exit(0);
    }
    int status = 0;
    waitpid(merger, &status, 0);
    if (WIFSIGNALED(status)) ++killed;
    usleep(5000);
  }
  int status = 0;
  waitpid(adder, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // The next station puts any dead merge right.
  ASSERT_TRUE(platform::RecoverDeadUpdates(dir_.path().string()).ok());
  bool sorted = false;
  std::map<std::string, int> seen = Entries(&sorted);
  EXPECT_TRUE(sorted);
  std::vector<std::string> expected = live_;
  for (int i = 0; i < kAdds; ++i) expected.push_back(Code('A', i));
  // operator[] adds a missing code with 0, so it fails here by name; the size test after the loop
  // then finds codes beyond the 15 + 24 = 39 expected.
  for (const std::string& code : expected) EXPECT_EQ(seen[code], 1) << code;
  EXPECT_EQ(seen.size(), expected.size());
  EXPECT_GT(killed, 0);
  std::cout << "[ crash    ] merge beside an adding station: 16 merges, " << killed
            << " killed part-way, " << kAdds << " customers added\n";
}

}  // namespace
}  // namespace cmnt::testing
