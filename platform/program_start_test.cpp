/*
 * Checks the hand-over from the carrier's bytes up to real processes. The carrier tests encode
 * kState, damage the bytes and decode them; the receive tests put a descriptor number in the
 * environment variable, as a newly started program would find it. When KESTOVAN_CHAIN_DIR is
 * defined, CHNA and CHNB also run as child processes and leave text files in a temporary
 * directory, from which the tests read what arrived and which descriptors were open.
 */
#include "platform/program_start.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

extern char** environ;

namespace platform {
namespace {

// All 256 byte values in order, then three more NULs: 259 bytes, so that code which stops at a NUL
// or trims zeros at the end loses something the comparison sees.
std::string EveryByte() {
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<char>(i));
  return bytes + std::string(3, '\0');
}

// The block is 3 + 259 + 860 = 1122 bytes, the screen 6 + 259 = 265. The explicit 6 keeps what
// follows the NUL in the literal; without it that part would end after SCR.
const CarriedState kState{"BLK" + EveryByte() + std::string(860, '\0'),
                          std::string("SCR\0\x07\x1f", 6) + EveryByte()};

TEST(HandOverCarrier, KeepsEveryByteOfBlockAndScreen) {
  Result<CarriedState> decoded = DecodeHandOver(EncodeHandOver(kState));
  ASSERT_TRUE(decoded.ok()) << decoded.error().detail;
  EXPECT_EQ(*decoded, kState);
  EXPECT_TRUE(DecodeHandOver(EncodeHandOver({})).ok());
}

TEST(HandOverCarrier, DamagedCarrierIsRefused) {
  const std::string good = EncodeHandOver(kState);
  auto flipped = [&](size_t at) {
    std::string bytes = good;
    bytes[at] = static_cast<char>(bytes[at] ^ 0x01);
    return bytes;
  };
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"header only in part", good.substr(0, 20)},
      {"mark", flipped(0)},
      {"version", flipped(8)},
      {"block length", flipped(12)},
      {"screen length", flipped(16)},
      {"checksum", flipped(20)},
      {"a block byte", flipped(30)},
      {"the last screen byte", flipped(good.size() - 1)},
      {"cut short", good.substr(0, good.size() - 1)},
      {"bytes after it", good + "x"},
  };
  for (const auto& c : cases) {
    Result<CarriedState> decoded = DecodeHandOver(c.bytes);
    ASSERT_FALSE(decoded.ok()) << c.what;
    EXPECT_EQ(decoded.error().code, DosCode::kDeviceIoError) << c.what;
  }
}

TEST(ProgramName, OnlyLettersAndDigitsAreAProgram) {
  for (const char* good : {"CRCP", "crcp", "MENU01", "KESTOVAN", "A"}) {
    EXPECT_TRUE(IsValidProgramName(good)) << good;
  }
  // The last two cases sit on a limit: seventeen characters are one too many, and the explicit 5
  // keeps the NUL inside the name, which would otherwise shrink to the valid ME.
  for (const std::string& bad :
       std::vector<std::string>{"", "../MENU", "/bin/sh", "ME/NU", "MENU.EXE", "MENU ", "ME-NU",
                                "MENUMENUMENUMENUX", std::string("ME\0NU", 5)}) {
    EXPECT_FALSE(IsValidProgramName(bad)) << bad;
  }
  RecordingProgramStarter recorder;
  EXPECT_EQ(recorder.StartProgram("../MENU", kState).error().code, DosCode::kBadFileName);
  EXPECT_TRUE(recorder.Starts().empty());
  EXPECT_EQ(MakeExecProgramStarter()->StartProgram("ME/NU", kState).error().code,
            DosCode::kBadFileName);
}

TEST(ProgramStart, MissingProgramIsAnErrorAndThisProgramGoesOn) {
  auto starter = MakeExecProgramStarter();
  const Status status = starter->StartProgram("NOSUCHPROGRAM", kState);
  ASSERT_FALSE(status.ok());
  EXPECT_EQ(status.error().code, DosCode::kFileNotFound);
  EXPECT_NE(status.error().detail.find("NOSUCHPROGRAM"), std::string::npos);
  // No KESTOVAN stands beside the test program either.
  EXPECT_EQ(starter->StartSuiteAfresh().error().code, DosCode::kFileNotFound);
  EXPECT_EQ(std::getenv(kHandOverVariable), nullptr);
}

TEST(ProgramStart, RecorderKeepsEveryStartInsteadOfCarryingItOut) {
  RecordingProgramStarter recorder;
  ASSERT_TRUE(recorder.StartProgram("MENU01", kState).ok());
  ASSERT_TRUE(recorder.StartSuiteAfresh().ok());
  recorder.FailNextStart(MakeError(DosCode::kDeviceIoError, "exec failed"));
  EXPECT_FALSE(recorder.StartProgram("SCRV", kState).ok());
  ASSERT_EQ(recorder.Starts().size(), 2u);
  EXPECT_EQ(recorder.Starts()[0].target, "MENU01");
  EXPECT_TRUE(recorder.Starts()[0].carried);
  EXPECT_EQ(recorder.Starts()[0].state, kState);
  EXPECT_EQ(recorder.Last()->target, "KESTOVAN");
  EXPECT_FALSE(recorder.Last()->carried);
}

class ReceiveHandOverTest : public ::testing::Test {
 protected:
  void TearDown() override { unsetenv(kHandOverVariable); }
  // The descriptor's offset is left at the end of the bytes just written, so a receiver has to
  // read from the beginning, not from the current offset. ReceiveHandOver is expected to close it;
  // the tests do not.
  static int Carrier(const std::string& bytes) {
    const int fd = memfd_create("test-carrier", 0);
    EXPECT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    return fd;
  }
  static bool IsOpen(int fd) { return fcntl(fd, F_GETFD) != -1; }
};

TEST_F(ReceiveHandOverTest, ValidCarrierIsReadOnceAndClosed) {
  const int fd = Carrier(EncodeHandOver(kState));
  setenv(kHandOverVariable, std::to_string(fd).c_str(), 1);
  Result<CarriedState> received = ReceiveHandOver();
  ASSERT_TRUE(received.ok()) << received.error().detail;
  EXPECT_EQ(*received, kState);
  EXPECT_FALSE(IsOpen(fd));
  EXPECT_EQ(std::getenv(kHandOverVariable), nullptr);
  EXPECT_EQ(ReceiveHandOver().error().code, DosCode::kFileNotFound);
}

TEST_F(ReceiveHandOverTest, MissingOrInvalidCarrierIsToldSo) {
  EXPECT_EQ(ReceiveHandOver().error().code, DosCode::kFileNotFound);

  // A variable that is set but useless gives 57, even an empty one; 53 is for an unset one. 12x
  // must be refused whole, not read as 12, and 1 is an open descriptor, but standard output.
  for (const char* text : {"", "abc", "12x", "-4", "1", "99999"}) {
    setenv(kHandOverVariable, text, 1);
    Result<CarriedState> received = ReceiveHandOver();
    ASSERT_FALSE(received.ok()) << text;
    EXPECT_EQ(received.error().code, DosCode::kDeviceIoError) << text;
  }
  EXPECT_TRUE(IsOpen(1));  // the terminal is never taken for a carrier

  std::string damaged = EncodeHandOver(kState);
  // Offset 40 lies in the block, where the bytes still count up from low values, so X (88) does
  // change one. The lengths stay right, which leaves the checksum to notice it.
  damaged[40] = 'X';
  const int fd = Carrier(damaged);
  setenv(kHandOverVariable, std::to_string(fd).c_str(), 1);
  Result<CarriedState> received = ReceiveHandOver();
  ASSERT_FALSE(received.ok());
  EXPECT_NE(received.error().detail.find("checksum"), std::string::npos);
  EXPECT_FALSE(IsOpen(fd));
}

#ifdef KESTOVAN_CHAIN_DIR
// CHNA and CHNB (platform/chain/) as real processes in a directory of their own.
class ProgramChainTest : public ::testing::Test {
 protected:
  // Runs a chain program in the test's directory with a terminal of /dev/null; returns its exit
  // status. Whatever else this test program has open goes along (the chain must shed it),
  // unless `carrier` is given: then that descriptor alone, as number 3 in the variable.
  int Run(const std::string& program, int carrier = -1) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (int fd = 0; fd < 3; ++fd) {
      posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
    }
    posix_spawn_file_actions_addchdir_np(&actions, dir_.path().c_str());
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) environment.emplace_back(*entry);
    if (carrier >= 0) {
      // The order matters: a carrier at 7 is first copied to 3, then everything from 4 up, 7
      // included, is closed. The other way round nothing would be left to copy.
      posix_spawn_file_actions_adddup2(&actions, carrier, 3);
      posix_spawn_file_actions_addclosefrom_np(&actions, 4);
      environment.push_back(std::string(kHandOverVariable) + "=3");
    }
    // Pointers are taken only now that the vector is complete; a later push_back could move the
    // strings and leave them dangling.
    std::vector<char*> envp;
    for (auto& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string path = std::string(KESTOVAN_CHAIN_DIR) + "/" + program;
    char* argv[] = {path.data(), nullptr};
    pid_t pid = -1;
    EXPECT_EQ(posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, envp.data()), 0) << path;
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    EXPECT_EQ(waitpid(pid, &status, 0), pid);
    // A child killed by a signal gives 128 plus its number, such as 134 for SIGABRT (6), so a
    // crash cannot pass for the exit codes 3 and 4 expected below.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  testing_support::TempDir dir_;
};

TEST_F(ProgramChainTest, ChainThereAndBackKeepsBlockAndScreenAndNoDescriptor) {
  dir_.Write("input.block", kState.block);
  dir_.Write("input.screen", kState.screen);
  // exec keeps the process id, so the one wait in Run covers the whole chain and gets the exit
  // status of the program that ran last.
  ASSERT_EQ(Run("CHNA"), 0) << dir_.Read("a_error.txt") << dir_.Read("b_error.txt");
  EXPECT_EQ(dir_.Read("result.block"), kState.block);
  EXPECT_EQ(dir_.Read("result.screen"), kState.screen);
  // CHNB starts with its terminal and the carrier only, and keeps nothing after reading it.
  const std::string at_start = dir_.Read("b_descriptors_at_start.txt");
  // Exactly one number may follow the terminal's three: "0 1 2 5" passes, "0 1 2 5 6" fails on the
  // space after the 5.
  ASSERT_EQ(at_start.substr(0, 6), "0 1 2 ") << at_start;
  EXPECT_GE(std::stoi(at_start.substr(6)), 3);
  EXPECT_EQ(at_start.find(' ', 6), std::string::npos) << at_start;
  EXPECT_EQ(dir_.Read("b_descriptors_after_receive.txt"), "0 1 2");
  EXPECT_EQ(dir_.Read("a_descriptors.txt"), "0 1 2");
}

TEST_F(ProgramChainTest, ProgramStartedWithoutValidCarrierSaysSo) {
  EXPECT_EQ(Run("CHNB"), 3);
  EXPECT_EQ(dir_.Read("b_error.txt").substr(0, 3), "53 ");

  // A carrier of someone else's making: the right descriptor, the wrong bytes.
  dir_.Write("fake", "KVHANDOV but nothing of a carrier");
  const int fd = open(dir_.File("fake").c_str(), O_RDONLY | O_CLOEXEC);
  // Run puts /dev/null on 0 to 2 before it copies the carrier, so a lower number would hand over
  // /dev/null instead of the fake.
  ASSERT_GE(fd, 3);
  EXPECT_EQ(Run("CHNB", fd), 3);
  close(fd);
  EXPECT_EQ(dir_.Read("b_error.txt").substr(0, 3), "57 ");
  EXPECT_EQ(dir_.Read("b_descriptors_after_receive.txt"), "0 1 2");
}

TEST_F(ProgramChainTest, FailedStartOfTheNextProgramIsReportedByTheRunningOne) {
  dir_.Write("input.block", kState.block);
  dir_.Write("input.screen", kState.screen);
  dir_.Write("next.txt", "NOSUCH");
  EXPECT_EQ(Run("CHNA"), 4);  // CHNB ran, could not start NOSUCH and said so
  EXPECT_EQ(dir_.Read("b_error.txt").substr(0, 3), "53 ");
  // The slash makes this a bad name, hence 64, where NOSUCH is a proper name without a program.
  dir_.Write("next.txt", "NO/SUCH");
  EXPECT_EQ(Run("CHNA"), 4);
  EXPECT_EQ(dir_.Read("b_error.txt").substr(0, 3), "64 ");
}
#endif

}  // namespace
}  // namespace platform
