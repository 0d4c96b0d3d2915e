/*
 * Tests the settings from text to platform: parsing and the typed getters, applying drives,
 * printers and flushes, the choice of file, and the refusal of files that others could change.
 * Most cases parse a short text in memory; the ones about files write to a temporary directory and
 * go through Load or LoadFile. Applied settings live in the process, not in the settings object,
 * so the tests that apply them share a fixture that puts the drive map, the printer ports and the
 * environment variable back. Refusals are checked by fragments of the error text, so rewording a
 * message can fail a test here.
 */
#include "lib/suite_settings.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <vector>

#include "platform/host_path.h"
#include "platform/printer_port.h"
#include "platform/update_journal.h"
#include "tests/support/temp_dir.h"

namespace lib {
namespace {

TEST(SuiteSettings, ParsesKeysCaseBlindAndValuesAsGiven) {
  // One text covers both comment signs, an empty line, outer and inner blanks, a CR before the
  // line end, "=" without blanks and a key without a value. The two blanks inside the company name
  // must survive while the outer ones and the CR go.
  auto settings = SuiteSettings::Parse(
      "# comment\n; comment too\n\n  Company.Name =  Kestrel  Trading Ltd \r\n"
      "drive.F=/srv/data\nlock.wait = 25\nscreen.colour = Yes\nempty =\n");
  ASSERT_TRUE(settings.ok()) << settings.error().detail;
  EXPECT_EQ(settings->Text("company.name"), "Kestrel  Trading Ltd");
  EXPECT_EQ(settings->Text("COMPANY.NAME"), "Kestrel  Trading Ltd");
  EXPECT_EQ(settings->Get("drive.f"), "/srv/data");
  EXPECT_EQ(settings->Integer("lock.wait"), 25);
  EXPECT_EQ(settings->Integer("company.name"), std::nullopt);
  EXPECT_EQ(settings->Flag("screen.colour"), true);
  // "25" is a good number but none of the flag words: Flag takes just "1" and "0" as digits.
  EXPECT_EQ(settings->Flag("lock.wait"), std::nullopt);
  // A present but empty value wins over the fallback; the next line shows the fallback for a
  // missing key.
  EXPECT_EQ(settings->Text("empty", "x"), "");
  EXPECT_EQ(settings->Text("missing", "x"), "x");
  EXPECT_FALSE(settings->Has("missing"));
  EXPECT_EQ(settings->KeysWithPrefix("drive."), std::vector<std::string>{"drive.f"});
}

TEST(SuiteSettings, BadLinesAreErrorsNamingTheLine) {
  struct Case {
    const char* text;
    const char* says;
  };
  // The second case also pins the spelling in the message: the key is reported in lower case
  // although the repeat was written "A".
  for (const Case& c : {Case{"a = 1\nno equals here\n", "line 2"},
                        Case{"a = 1\nA = 2\n", "line 2: \"a\" given twice"},
                        Case{" = value\n", "line 1: no key"}}) {
    auto settings = SuiteSettings::Parse(c.text);
    ASSERT_FALSE(settings.ok()) << c.text;
    EXPECT_NE(settings.error().detail.find(c.says), std::string::npos) << settings.error().detail;
  }
}

class ApplySettingsTest : public ::testing::Test {
 protected:
  // The drive map and printer destinations belong to the process, so without this a later test in
  // the same run would start with this one's settings.
  void TearDown() override {
    platform::SetDriveMap(platform::DriveMap{});
    platform::ResetPrinterDestinations();
    unsetenv(kSettingsVariable);
  }
  testing_support::TempDir dir_;
};

TEST_F(ApplySettingsTest, DrivesAndPrintersGoToThePlatform) {
  auto settings = SuiteSettings::Parse("drive.k = " + dir_.path().string() +
                                       "\nprinter.lpt2 = file:/tmp/ar.prn\n");
  ASSERT_TRUE(settings.ok());
  ASSERT_TRUE(ApplySuiteSettings(*settings).ok());
  // The key was written "drive.k" and is looked up as 'K': the drive letter's case does not matter
  // here.
  EXPECT_EQ(platform::CurrentDriveMap().Root('K'), dir_.path().string());
  const auto lpt2 = platform::PrinterDestinationOf(platform::PrinterPortName::kLpt2);
  EXPECT_EQ(lpt2.kind, platform::PrinterDestination::Kind::kFile);
  EXPECT_EQ(lpt2.target, "/tmp/ar.prn");
  // LPT1 was not named, so it must hold its default file and not be touched by the LPT2 line.
  EXPECT_EQ(platform::PrinterDestinationOf(platform::PrinterPortName::kLpt1).target,
            platform::DefaultPrinterFile(platform::PrinterPortName::kLpt1));
}

TEST_F(ApplySettingsTest, UpdateFlushesAreOnUnlessTurnedOff) {
  for (const auto& [text, on] : {std::pair{"", true}, std::pair{"update.flush = no\n", false},
                                 std::pair{"update.flush = yes\n", true}}) {
    // Starts from the opposite of the expected state, so the check passes only if
    // ApplySuiteSettings really set the value, including the default for an empty text.
    platform::SetUpdateFlushes(!on);
    auto settings = SuiteSettings::Parse(text);
    ASSERT_TRUE(settings.ok());
    ASSERT_TRUE(ApplySuiteSettings(*settings).ok()) << text;
    EXPECT_EQ(platform::UpdateFlushes(), on) << text;
  }
  auto bad = SuiteSettings::Parse("update.flush = sometimes\n");
  // Parse accepts any value; the meaning of a word is judged when the settings are applied, so the
  // failure is expected there.
  ASSERT_TRUE(bad.ok());
  EXPECT_FALSE(ApplySuiteSettings(*bad).ok());
  // The last turn of the loop left flushing on, and the refused settings must not have changed it.
  EXPECT_TRUE(platform::UpdateFlushes());
}

// Every text starts with a good "drive.k" that is read before the bad key, so a drive applied as
// soon as it was read would show up as "/new".
TEST_F(ApplySettingsTest, ABadDriveOrPortChangesNothing) {
  platform::DriveMap before;
  before.Set('K', "/kept");
  for (const char* text :
       {"drive.k = /new\ndrive.kk = /x\n", "drive.k = /new\nprinter.lpt9 = file:x\n",
        "drive.k = /new\nprinter.lpt1 = fax:x\n"}) {
    platform::SetDriveMap(before);
    auto settings = SuiteSettings::Parse(text);
    ASSERT_TRUE(settings.ok());
    EXPECT_FALSE(ApplySuiteSettings(*settings).ok()) << text;
    EXPECT_EQ(platform::CurrentDriveMap().Root('K'), "/kept") << text;
  }
}

TEST_F(ApplySettingsTest, TheFileComesFromTheVariableAndAMissingOneIsTheDefaults) {
  unsetenv(kSettingsVariable);
  EXPECT_EQ(SettingsFilePath(), "kestovan.conf");
  // This file is never created, so Load meets a named but missing file and must succeed with no
  // settings.
  setenv(kSettingsVariable, dir_.File("none.conf").c_str(), 1);
  auto missing = SuiteSettings::Load();
  ASSERT_TRUE(missing.ok());
  EXPECT_TRUE(missing->Values().empty());
  dir_.Write("site.conf", "drive.D = /data\n");
  setenv(kSettingsVariable, dir_.File("site.conf").c_str(), 1);
  auto loaded = SuiteSettings::Load();
  ASSERT_TRUE(loaded.ok());
  EXPECT_EQ(loaded->Get("drive.d"), "/data");
}

// A settings file that is not the user's own, or that anybody else may change, could name
// another user's print command: refused at once, naming the file and why.
TEST(SuiteSettings, OnlyAPlainFileOfTheUserThatNobodyElseMayWriteIsRead) {
  testing_support::TempDir dir;
  const std::string good = dir.File("good.conf");
  dir.Write("good.conf", "printer.LPT1 = command:cat\n");
  // Sets the mode outright, because the mode a new file gets depends on the umask of whoever runs
  // the tests. This good file shows that the refusals below come from what each case changes.
  ASSERT_EQ(chmod(good.c_str(), 0644), 0);
  ASSERT_TRUE(SuiteSettings::LoadFile(good).ok());
  struct Case {
    std::string name;
    std::function<void(const std::string&)> make;
    const char* why;
  };
  // Each case turns an acceptable file into a refused one. 0664 adds write permission for the
  // group and 0646 for others, and both must give the same reason.
  const std::vector<Case> cases = {
      {"group.conf", [](const std::string& p) { chmod(p.c_str(), 0664); },
       "is writable by others"},
      {"others.conf", [](const std::string& p) { chmod(p.c_str(), 0646); },
       "is writable by others"},
      {"fifo.conf",
       [](const std::string& p) {
         // mkfifo fails on a name that exists, so the plain file goes first. Nothing ever writes
         // to this FIFO, so a blocking open in LoadFile would hang the test.
         unlink(p.c_str());
         mkfifo(p.c_str(), 0600);
       },
       "is not a plain file"},
      {"folder.conf",
       [](const std::string& p) {
         unlink(p.c_str());
         mkdir(p.c_str(), 0700);
       },
       "is not a plain file"},
      {"link.conf",
       [&](const std::string& p) {
         unlink(p.c_str());
         // Points at the FIFO made by the earlier "fifo.conf" case, so the order of the cases
         // matters. The refusal must concern what the link names, not the link.
         symlink(dir.File("fifo.conf").c_str(), p.c_str());
       },
       "is not a plain file"},
  };
  for (const Case& c : cases) {
    dir.Write(c.name, "printer.LPT1 = command:cat\n");
    ASSERT_EQ(chmod(dir.File(c.name).c_str(), 0644), 0);
    c.make(dir.File(c.name));
    auto loaded = SuiteSettings::LoadFile(dir.File(c.name));
    ASSERT_FALSE(loaded.ok()) << c.name;
    EXPECT_NE(loaded.error().detail.find(dir.File(c.name)), std::string::npos) << c.name;
    EXPECT_NE(loaded.error().detail.find(c.why), std::string::npos) << loaded.error().detail;
  }
  // Giving a file to another user needs root, so this part is skipped for an ordinary user. The
  // mode stays 0644, which leaves the owner as the reason for the refusal.
  if (getuid() == 0) {
    ASSERT_EQ(chown(good.c_str(), 12345, 12345), 0);
    auto foreign = SuiteSettings::LoadFile(good);
    ASSERT_FALSE(foreign.ok());
    EXPECT_NE(foreign.error().detail.find("is another user's"), std::string::npos);
  }
}

}  // namespace
}  // namespace lib
