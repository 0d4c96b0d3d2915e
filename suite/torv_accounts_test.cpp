/*
 * Checks the reading and writing of the special accounts file against its raw bytes. Each test
 * opens a data file in the fixture's directory, either new or written byte by byte beforehand, and
 * goes through ReadSpecialAccounts, and WriteSpecialAccounts where it saves. The written file is
 * closed before its bytes are compared, so the checks do not rest on the reader alone.
 */
#include "suite/torv_accounts.h"

#include <gtest/gtest.h>

#include "lib/common.h"
#include "suite/suite_fixture.h"

namespace suite {
namespace {

class SpecialAccountsTest : public suite_testing::SuiteProgramTest {
 protected:
  void SetUp() override {
    SuiteProgramTest::SetUp();
    lib::Common() = HandedBlock();
  }
  // Records count from 1: record 7 starts at byte 6 * 17 = 102.
  std::string Record(int r) const {
    return dir_.Read("GLSPACCT.RND")
        .substr(static_cast<size_t>((r - 1) * kSpecialAccountLength), kSpecialAccountLength);
  }
};

TEST_F(SpecialAccountsTest, ANewFileGetsMarkedAccountsAndItsPairs) {
  lib::DataFile file;
  file.Open(kSpecialAccountFile, kSpecialAccountLength);
  SpecialAccounts accounts;
  accounts.account[7] = "1200";
  accounts.pairs = {{"4000", "4010"}, {"5000", "5010"}};
  WriteSpecialAccounts(file, accounts);
  EXPECT_EQ(ReadSpecialAccounts(file), accounts);
  file.Close();
  EXPECT_EQ(Record(7), "@1200  " + std::string(10, ' '));
  EXPECT_EQ(Record(8), std::string(17, ' '));  // not set up
  // The second pair is in record 51: three unused bytes, two accounts of six, two unused bytes.
  EXPECT_EQ(Record(51), "   5000  5010    ");
  EXPECT_EQ(Record(1).substr(0, 2), std::string("\x02\x00", 2));
}

TEST_F(SpecialAccountsTest, ARewriteKeepsEveryByteItDoesNotOwn) {
  std::string bytes;
  // Neighbouring records get different letters, so a write to the wrong place shows up.
  for (int r = 1; r <= 51; ++r)
    bytes += std::string(kSpecialAccountLength, static_cast<char>('a' + r % 26));
  bytes.replace(0, 2, std::string("\x02\x00", 2));
  bytes.replace(6 * 17, 7, "@1100  ");  // record 7 set up
  bytes.replace(8 * 17, 7, "x9999  ");  // record 9 holds an account but no mark
  dir_.Write("GLSPACCT.RND", bytes);
  lib::DataFile file;
  file.Open(kSpecialAccountFile, kSpecialAccountLength);
  SpecialAccounts accounts = ReadSpecialAccounts(file);
  EXPECT_EQ(accounts.account[7], "1100");
  EXPECT_EQ(accounts.account[9], "");
  ASSERT_EQ(accounts.pairs.size(), 2u);
  accounts.account[7] = "";  // taken away
  accounts.account[16] = "7700";
  // Only the count shrinks; the record of the dropped pair is not cleared.
  accounts.pairs.resize(1);
  WriteSpecialAccounts(file, accounts);
  file.Close();
  const std::string after = dir_.Read("GLSPACCT.RND");
  ASSERT_EQ(after.size(), bytes.size());
  EXPECT_EQ(Record(7), " " + std::string(6, ' ') + bytes.substr(6 * 17 + 7, 10));
  EXPECT_EQ(Record(16), "@7700  " + bytes.substr(15 * 17 + 7, 10));
  // Its account reads as blank and is wanted blank, so the record is not written at all.
  EXPECT_EQ(Record(9), bytes.substr(8 * 17, 17));
  EXPECT_EQ(Record(1), std::string("\x01\x00", 2) + bytes.substr(2, 15));
  EXPECT_EQ(Record(51), bytes.substr(50 * 17, 17));  // beyond the count, as it was
}

TEST_F(SpecialAccountsTest, ADamagedPairCountReadsNoFurtherThanTheFile) {
  // Fifty records leave room for one pair record, so the file's end stops the read before the
  // limit of 34 does.
  std::string bytes(50 * 17, ' ');
  bytes.replace(0, 2, std::string("\xff\x7f", 2));  // 32767 pairs
  dir_.Write("GLSPACCT.RND", bytes);
  lib::DataFile file;
  file.Open(kSpecialAccountFile, kSpecialAccountLength);
  EXPECT_EQ(ReadSpecialAccounts(file).pairs.size(), 1u);
}

}  // namespace
}  // namespace suite
