/*
 * Checks Update on two small files of four-byte records in a temporary data directory. The fixture
 * opens and locks both before each test; a test then changes them inside an Update and compares
 * whole file contents afterwards. Leaving the scope without Commit, by an exception or a plain
 * end, has to bring the old bytes back, and no journal may remain.
 */
#include "lib/update.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "lib/record_view.h"
#include "tests/support/data_dir_fixture.h"

namespace lib {
namespace {

constexpr int kLen = 4;

// One record filled with c, so that writing Rec('B') as record 2 turns "aaaabbbb" into "aaaaBBBB".
RecordView Rec(char c) { return RecordView(std::string(kLen, c)); }

class UpdateTest : public testing_support::DataDirTest {
 protected:
  void SetUp() override {
    DataDirTest::SetUp();
    WriteFile("ARCUSTS", "aaaabbbb");
    WriteFile("ARBKET", "xxxx");
    customers_.Open("ARCUSTS", kLen);
    ledger_.Open("ARBKET", kLen);
    customers_.Lock();
    ledger_.Lock();
  }
  bool NoJournal() const {
    for (const auto& e : std::filesystem::directory_iterator(dir_.path())) {
      if (e.path().extension() == ".JNL") return false;
    }
    return true;
  }
  DataFile customers_;
  DataFile ledger_;
};

TEST_F(UpdateTest, CommittedUpdateStaysAndAnUnwoundOneIsUndone) {
  {
    Update update({&customers_, &ledger_});
    customers_.Write(2, Rec('B'));
    ledger_.Write(2, Rec('y'));
    update.Commit();
  }
  EXPECT_EQ(ReadFile("ARCUSTS"), "aaaaBBBB");
  EXPECT_EQ(ReadFile("ARBKET"), "xxxxyyyy");
  EXPECT_TRUE(NoJournal());
  try {
    Update update({&customers_, &ledger_});
    customers_.Write(1, Rec('A'));
    ledger_.Truncate(0);
    // Unwinding destroys update without a Commit, so both the overwritten record 1 and the ledger
    // cut to nothing must come back.
    throw platform::SuiteRestartRequested{};
  } catch (const platform::SuiteRestartRequested&) {
  }
  EXPECT_EQ(ReadFile("ARCUSTS"), "aaaaBBBB");
  EXPECT_EQ(ReadFile("ARBKET"), "xxxxyyyy");
  EXPECT_TRUE(NoJournal());
}

TEST_F(UpdateTest, ReplaceKeepsTheRunsLocksAndPutsTheRebuiltFileInPlace) {
  Update update({&customers_});
  update.AddWorkFile("ARBKET");
  DataFile rebuilt;
  rebuilt.Open("ARBKET", kLen, platform::OpenMode::kCreate, FileKind::kWork);
  rebuilt.Write(1, Rec('n'));
  rebuilt.Close();
  customers_.Write(1, Rec('h'));
  update.ReplaceFiles({{"ARBKET", &ledger_}});
  update.Commit();
  EXPECT_EQ(ReadFile("ARBKET"), "nnnn");
  EXPECT_EQ(ReadFile("ARCUSTS"), "hhhhbbbb");
  EXPECT_FALSE(std::filesystem::exists(dir_.File("ARBKET.NEW")));
  EXPECT_TRUE(NoJournal());
}

// Data paths without a drive are the working directory's: so is the journal.
TEST_F(UpdateTest, TheJournalOfADataDirectoryWithoutADriveIsInTheWorkingDirectory) {
  customers_.Close();
  ledger_.Close();
  Common().DataDrive = "";
  const auto cwd = std::filesystem::current_path();
  // The working directory belongs to the whole process, so it is put back before the checks.
  std::filesystem::current_path(dir_.path());
  DataFile local;
  local.Open("ARCUSTS", kLen);
  local.Lock();
  {
    Update update({&local});
    local.Write(1, Rec('w'));
    // The journal is there while the update is open; the end of this block then undoes the write.
    EXPECT_FALSE(NoJournal());
  }
  local.Close();
  std::filesystem::current_path(cwd);
  EXPECT_EQ(ReadFile("ARCUSTS"), "aaaabbbb");
  EXPECT_TRUE(NoJournal());
}

}  // namespace
}  // namespace lib
