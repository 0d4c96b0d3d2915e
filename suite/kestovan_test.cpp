/*
 * Runs KestovanMain inside the suite's program fixture with queued keys, a chosen login and the
 * fixed date 15 March 2025, then checks the outcome, the files, the screen rows and the block
 * carried to MENU. Tests that need an existing installation call Install first, which is itself a
 * real first start, and may then replace the level table through WriteTable. Keys are queued
 * before the start that reads them, because a refusal waits for one. The tests without that
 * fixture call the settings reader, the level table and the fiscal year calculation directly, and
 * the last one compares the start block's frame characters with a drawn window.
 */
#include "suite/kestovan.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "lib/spoption.h"
#include "lib/sysparam.h"
#include "platform/shared_file.h"
#include "platform/update_journal.h"
#include "platform/user_account.h"
#include "lib/user_levels.h"
#include "suite/suite_fixture.h"

namespace suite {
namespace {

namespace fs = std::filesystem;
using lib::LevelAnswer;
using lib::LevelTable;
using lib::LookUpLevel;
using lib::LevelLookup;
using lib::OwnerCheck;

class KestovanTest : public suite_testing::SuiteProgramTest {
 protected:
  fs::path DataDir() const { return dir_.path() / "DATA"; }

  lib::SuiteSettings Settings() const {
    // These values differ from the StartSettings defaults, so seeing one in the block proves that
    // it came from the settings. Keys left out, such as colour.screen, show that the default
    // stays.
    auto settings = lib::SuiteSettings::Parse(
        "company.name = Acme Supplies Ltd\n"
        "country = C\n"
        "data.drive = K\n"
        "data.directory = DATA\n"
        "page.length = 60\n"
        "lock.wait = 25\n"
        "fiscal.first_month = 4\n"
        "colour.text = 7\n");
    EXPECT_TRUE(settings.ok());
    return *settings;
  }

  // KESTOVAN as a user of that login starts it on 15 March 2025.
  KestovanOutcome Start(std::optional<std::string> login, const lib::SuiteSettings& settings) {
    KestovanOutcome outcome = KestovanOutcome::kHandedOver;
    KestovanSides sides;
    // With no login given, sides.login stays empty and KestovanMain asks the password database
    // itself.
    if (login) sides.login = [login] { return login; };
    // The fixed date keeps the fiscal years the same whenever the tests run.
    sides.today = [] { return CalendarDate{2025, 3, 15}; };
    Run(
        "KESTOVAN", [&] { outcome = KestovanMain(settings, "kestovan.conf", sides); },
        std::nullopt);
    return outcome;
  }

  void WriteTable(const std::string& text) {
    fs::create_directories(DataDir());
    const std::string path = (DataDir() / "users.conf").string();
    dir_.Write("DATA/users.conf", text);
    // The mode is set outright because a table that others can write is refused; left to the
    // umask, the result would depend on the machine.
    fs::permissions(path, fs::perms(0644), fs::perm_options::replace);
  }
  // An installation that exists: a set-up SYSPARAM from an earlier start.
  void Install() {
    fs::create_directories(DataDir());
    Keys({"N", " "});  // no starter chart
    ASSERT_EQ(Start("anna", Settings()), KestovanOutcome::kHandedOver);
  }
};

// A program killed in the middle of an update: the next start puts the files right first.
TEST_F(KestovanTest, AStartPutsADeadUpdateRight) {
  Install();
  const std::string customers = (DataDir() / "ARCUSTS.RND").string();
  dir_.Write("DATA/ARCUSTS.RND", "aaaabbbb");
  const pid_t pid = fork();
  if (pid == 0) {
    // Records are 4 characters long, so "aaaabbbb" holds two of them and the write to record 2
    // changes "bbbb" to "BBBB".
    auto file = platform::SharedFile::Open(customers, 4);
    // A failed preparation leaves through _exit, so the child ends without a signal and the
    // WIFSIGNALED check below reports it.
    if (!file.ok() || !file->Lock().ok()) _exit(1);
    auto journal = platform::UpdateJournal::Begin(DataDir().string());
    if (!journal.ok() || !journal->Attach(*file).ok() || !file->Write(2, "BBBB").ok()) _exit(1);
    // SIGKILL cannot be caught and runs no destructors, so neither the journal nor the lock object
    // gets a chance to tidy up.
    raise(SIGKILL);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  // The changed record must have reached the file before the start; otherwise finding "bbbb"
  // afterwards would prove nothing about the repair.
  ASSERT_EQ(dir_.Read("DATA/ARCUSTS.RND"), "aaaaBBBB");
  EXPECT_EQ(Start("anna", Settings()), KestovanOutcome::kHandedOver);
  EXPECT_EQ(dir_.Read("DATA/ARCUSTS.RND"), "aaaabbbb");
  // The journal has to be gone as well once the old contents are back.
  for (const auto& e : fs::directory_iterator(DataDir())) EXPECT_NE(e.path().extension(), ".JNL");
}

TEST_F(KestovanTest, FreshInstallationSetsUpAndHandsMenuAFullBlock) {
  fs::create_directories(DataDir());
  Keys({"N", " "});
  EXPECT_EQ(Start("anna", Settings()), KestovanOutcome::kHandedOver);

  ASSERT_TRUE(fs::is_directory(DataDir()));
  ASSERT_TRUE(fs::exists(DataDir() / "SYSPARAM.RND"));
  const fs::path table = DataDir() / "users.conf";
  // The login that makes the installation becomes its level 9 user.
  EXPECT_NE(dir_.Read("DATA/users.conf").find("anna = 9\n"), std::string::npos);
  EXPECT_EQ(fs::status(table).permissions(), fs::perms(0644));

  ASSERT_NE(LastStart(), nullptr);
  EXPECT_EQ(LastStart()->target, "MENU");
  const lib::CommonBlock b = CarriedBlock();
  EXPECT_EQ(b.UserLevel, "9");
  EXPECT_EQ(b.CompanyName, "Acme Supplies Ltd");
  EXPECT_EQ(b.CountryCode, "C");
  EXPECT_EQ(b.DataDrive, "K");
  EXPECT_EQ(b.DataDirectory, "DATA");
  EXPECT_EQ(b.LinesPerPage, 60);
  EXPECT_EQ(b.LockWaitSeconds, 25);
  // The settings give 7 for the text colour; the screen colour below is not among them and keeps
  // its default 14.
  EXPECT_EQ(b.ColourText, 7);
  EXPECT_EQ(b.ColourScreen, 14);
  EXPECT_EQ(b.ReturnKey, "KESTOVAN");
  // The DOS key texts and the code page 437 frames, as every program compares them.
  EXPECT_EQ(b.KeyEscape, platform::keys::kF10);
  EXPECT_EQ(b.KeyShell, platform::keys::kF6);
  EXPECT_EQ(b.KeyPageDown, platform::keys::kPageDown);
  EXPECT_EQ(b.Frame1TopLeft, std::string(1, static_cast<char>(201)));
  EXPECT_EQ(b.Frame2Horizontal, std::string(1, static_cast<char>(196)));
  // Fiscal years from April around 15 March 2025: the current one is April 2024 to March 2025.
  ASSERT_EQ(b.FiscalYear2.size(), 73u);
  EXPECT_EQ(b.FiscalYear2[0], '@');
  // PeriodEnd is indexed from 1, first by year (1 last, 2 current, 3 next) and then by period, so
  // [1][1] is the end of April 2023.
  EXPECT_EQ(b.PeriodEnd[1][1], "230430");
  EXPECT_EQ(b.PeriodEnd[2][1], "240430");
  EXPECT_EQ(b.PeriodEnd[2][12], "250331");
  EXPECT_EQ(b.PeriodEnd[3][12], "260331");
  EXPECT_EQ(b.AccountingDate, "250315");
  // March is the twelfth period of a year that starts in April, and the current year comes second:
  // 12 + 12 = 24.
  EXPECT_EQ(b.CurrentPeriod, 24);
  EXPECT_EQ(b.DivisionCount, 0);
}

TEST_F(KestovanTest, AMissingDataDirectoryIsRefusedAndNeverMade) {
  // The key answers the message that the refusal leaves on the screen.
  Keys({"x"});
  EXPECT_EQ(Start("anna", Settings()), KestovanOutcome::kBadSettings);
  EXPECT_NE(Row(10).find("The data directory does not exist"), std::string::npos);
  EXPECT_NE(Row(11).find("DATA"), std::string::npos);
  EXPECT_FALSE(fs::exists(DataDir()));
  EXPECT_EQ(LastStart(), nullptr);
}

TEST_F(KestovanTest, SecondStartFindsTheInstallationAndAsksNothing) {
  // Install's own two keys are used up by the first start, so KeysUsedUp below also shows that
  // none are left over from it.
  Install();
  EXPECT_EQ(Start("anna", Settings()), KestovanOutcome::kHandedOver);  // no key needed
  EXPECT_EQ(CarriedBlock().PeriodEnd[2][1], "240430");
  EXPECT_TRUE(KeysUsedUp());
}

TEST_F(KestovanTest, LoginNotInTheTableIsRefused) {
  Install();
  // Install has already recorded a hand-over to MENU, so the refusal is shown by an unchanged
  // count and not by an empty record.
  const size_t starts = runs_.Recorder().Starts().size();
  Keys({"x"});
  EXPECT_EQ(Start("bert", Settings()), KestovanOutcome::kRefused);
  EXPECT_EQ(runs_.Recorder().Starts().size(), starts);
  EXPECT_NE(Row(10).find("User bert is not in the level table"), std::string::npos);
  EXPECT_NE(Row(11).find("users.conf"), std::string::npos);
  EXPECT_NE(Row(12).find("bert = <level>"), std::string::npos);
}

TEST_F(KestovanTest, NewDataDirectoryWithATableOfOthersDoesNotAdmitItsCreator) {
  // The table is there before SYSPARAM exists. The creator's entry is written just for a missing
  // table, so bert is refused, the table keeps its text and no SYSPARAM is set up.
  WriteTable("anna = 9\n");
  Keys({"x"});
  EXPECT_EQ(Start("bert", Settings()), KestovanOutcome::kRefused);
  EXPECT_FALSE(fs::exists(DataDir() / "SYSPARAM.RND"));
  EXPECT_EQ(dir_.Read("DATA/users.conf"), "anna = 9\n");
}

TEST_F(KestovanTest, TheTableGivesTheLevel) {
  Install();
  WriteTable("# the stations\nanna = 9\nbert = 4\n");
  EXPECT_EQ(Start("bert", Settings()), KestovanOutcome::kHandedOver);
  EXPECT_EQ(CarriedBlock().UserLevel, "4");
}

TEST_F(KestovanTest, NothingInTheEnvironmentChangesTheLevel) {
  // The test needs the login of the account that runs it, because Start is called without one
  // further down and the real look-up takes place.
  const auto me = platform::RealLoginName();
  ASSERT_TRUE(me.has_value());
  Install();
  // The two levels differ, so a level taken from the environment would show as 9 instead of 3.
  WriteTable(*me + " = 3\nintruder = 9\n");
  const char* user = std::getenv("USER");
  const std::string saved = user ? user : "";
  ::setenv("USER", "intruder", 1);
  ::setenv("LOGNAME", "intruder", 1);
  ::setenv("KESTOVAN_LEVEL", "9", 1);
  Keys({"9", "\r"});  // typed keys are not asked for either
  const KestovanOutcome outcome = Start(std::nullopt, Settings());
  ::setenv("USER", saved.c_str(), 1);
  ::unsetenv("KESTOVAN_LEVEL");
  EXPECT_EQ(outcome, KestovanOutcome::kHandedOver);
  EXPECT_EQ(CarriedBlock().UserLevel, "3");
}

TEST_F(KestovanTest, ATableOthersCanWriteIsRefused) {
  Install();
  // Install leaves the table with mode 0644; giving write permission to group and others is the
  // one change that turns anna's accepted start into a refusal.
  fs::permissions(DataDir() / "users.conf", fs::perms(0666), fs::perm_options::replace);
  Keys({"x"});
  EXPECT_EQ(Start("anna", Settings()), KestovanOutcome::kRefused);
  EXPECT_NE(Row(10).find("may be changed by other users"), std::string::npos);
}

TEST_F(KestovanTest, ABadSettingNamesItsKey) {
  // Parse takes the line as it stands; the value is judged later, when KestovanMain reads the
  // start settings.
  auto settings = lib::SuiteSettings::Parse("country = X\n");
  Keys({"x"});
  EXPECT_EQ(Start("anna", *settings), KestovanOutcome::kBadSettings);
  EXPECT_NE(Row(11).find("\"country\" must be U"), std::string::npos);
  EXPECT_EQ(LastStart(), nullptr);
}

TEST(StartSettingsTest, TheExampleFileReadsAsTheDefaults) {
  // Keeps the documented example file and the defaults in StartSettings in step: changing one of
  // the compared values in one place alone fails here.
  auto example = lib::SuiteSettings::LoadFile(SUITE_SOURCE_DIR "/kestovan.conf.example");
  ASSERT_TRUE(example.ok()) << example.error().detail;
  auto read = ReadStartSettings(*example);
  ASSERT_TRUE(read.ok()) << read.error().detail;
  const StartSettings defaults;
  EXPECT_EQ(read->company_name, defaults.company_name);
  EXPECT_EQ(read->module_flags, defaults.module_flags);
  EXPECT_EQ(read->colours, defaults.colours);
  EXPECT_EQ(read->page_length, defaults.page_length);
  EXPECT_TRUE(lib::ApplySuiteSettings(*example).ok());
}

TEST(StartSettingsTest, ValuesOutOfRangeNameTheirKey) {
  for (const char* line : {"page.length = 0", "colour.text = 16", "modules = YN",
                           "fiscal.first_month = 13", "data.drive = 7", "name.suffix = A B",
                           "default.printer = LPT3", "exchange.rate = -1", "lock.wait = x"}) {
    // The lines are well formed, so Parse must accept them and the error has to come from
    // ReadStartSettings.
    auto settings = lib::SuiteSettings::Parse(line);
    ASSERT_TRUE(settings.ok());
    auto read = ReadStartSettings(*settings);
    ASSERT_FALSE(read.ok()) << line;
    // The key is the text before the first space, "page.length" for "page.length = 0", and the
    // error has to hold it in quotation marks.
    const std::string key(line, std::string_view(line).find(' '));
    EXPECT_NE(read.error().detail.find("\"" + key + "\""), std::string::npos) << line;
  }
}

TEST(LevelTableTest, BadLinesAreErrorsNamingTheLine) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"anna 9\n", "line 1"},    {"# c\nanna = 10\n", "line 2"},     {"anna = x\n", "line 1"},
      {"an na = 9\n", "line 1"}, {"anna = 9\nanna = 5\n", "line 2"}, {" = 5\n", "line 1"},
  };
  for (const Case& c : cases) {
    auto table = LevelTable::Parse(c.text);
    ASSERT_FALSE(table.ok()) << c.text;
    EXPECT_NE(table.error().detail.find(c.error), std::string::npos) << c.text;
  }
  // Blank lines, comments, a carriage return, leading spaces and a missing space around "=" are
  // accepted.
  auto good = LevelTable::Parse("# users\n\nanna = 9\r\n  bert=0\n");
  ASSERT_TRUE(good.ok());
  EXPECT_EQ(good->LevelOf("anna"), "9");
  EXPECT_EQ(good->LevelOf("bert"), "0");
  // Logins are compared with their case.
  EXPECT_EQ(good->LevelOf("Anna"), std::nullopt);
}

// Every refusal's lines fit the 79 places of a screen row.
TEST(LevelTableTest, EveryRefusalFitsItsRow) {
  testing_support::TempDir dir;
  const std::string path = dir.File("users.conf");
  std::vector<LevelLookup> refusals;
  refusals.push_back(LookUpLevel(path, OwnerCheck{0, 0}, "anna"));  // no table
  dir.Write("users.conf", "an na = 9\n");
  // Mode 0644 keeps the permissions from being the reason, so that the bad line itself is what
  // gets refused.
  fs::permissions(path, fs::perms(0644), fs::perm_options::replace);
  refusals.push_back(LookUpLevel(path, OwnerCheck{0, 0}, "anna"));  // a bad line
  dir.Write("users.conf", "anna = 9\n");
  refusals.push_back(LookUpLevel(path, OwnerCheck{1001, 1000}, "anna"));  // another owner
  refusals.push_back(LookUpLevel(path, OwnerCheck{0, 0}, std::nullopt));
  refusals.push_back(LookUpLevel(path, OwnerCheck{0, 0}, "bert"));
  for (const LevelLookup& r : refusals) {
    EXPECT_NE(r.answer, LevelAnswer::kFound);
    EXPECT_LE(r.line1.size(), 79u) << r.line1;
    EXPECT_LE(r.line2.size(), 79u) << r.line2;
  }
}

TEST(LevelTableTest, ATableOfAnotherOwnerIsRefused) {
  testing_support::TempDir dir;
  dir.Write("users.conf", "anna = 9\n");
  const std::string path = dir.File("users.conf");
  fs::permissions(path, fs::perms(0644), fs::perm_options::replace);
  // The owner numbers are passed in, so the cases do not depend on the account running the test. A
  // first number of 0 or one equal to the second is accepted; 1001 against 1000 is not.
  EXPECT_EQ(LookUpLevel(path, OwnerCheck{1000, 1000}, "anna").answer, LevelAnswer::kFound);
  EXPECT_EQ(LookUpLevel(path, OwnerCheck{0, 1000}, "anna").answer, LevelAnswer::kFound);
  EXPECT_EQ(LookUpLevel(path, OwnerCheck{1001, 1000}, "anna").answer, LevelAnswer::kUnsafeTable);
  EXPECT_EQ(LookUpLevel(path, OwnerCheck{1000, 1000}, std::nullopt).answer, LevelAnswer::kNoLogin);
  fs::remove(path);
  // A symbolic link in the table's place gets the same answer as a table of the wrong owner.
  fs::create_symlink("/etc/passwd", path);
  EXPECT_EQ(LookUpLevel(path, OwnerCheck{0, 0}, "root").answer, LevelAnswer::kUnsafeTable);
}

TEST(FiscalYearsAroundTest, TheCurrentYearHoldsToday) {
  // The cases sit on the edges: 15 March is still in the year begun the April before, 1 April
  // opens a new one, 31 December is the last day of a calendar year, and February 2024 ends on the
  // 29th.
  struct Case {
    CalendarDate today;
    int first_month;
    const char* current_first;
    const char* current_last;
  } cases[] = {
      {{2025, 3, 15}, 4, "240430", "250331"},
      {{2025, 4, 1}, 4, "250430", "260331"},
      {{2025, 12, 31}, 1, "250131", "251231"},
      {{2024, 2, 10}, 2, "240229", "250131"},
  };
  for (const Case& c : cases) {
    const auto years = FiscalYearsAround(c.today, c.first_month);
    EXPECT_EQ(years[1][0], c.current_first);
    EXPECT_EQ(years[1][11], c.current_last);
    // As "yymmdd" text the dates sort by time within one century, so a plain comparison shows that
    // the years follow each other.
    EXPECT_LT(years[0][11], years[1][0]);
    EXPECT_LT(years[1][11], years[2][0]);
  }
}

// The start block's frame characters as the pop-up windows draw them.
class StartBlockScreenTest : public testing_support::ScreenTest {};

TEST_F(StartBlockScreenTest, TheOptionWindowsTitleRuleEndsInItsJoints) {
  lib::Common() = StartBlock(StartSettings{});
  std::vector<platform::ScreenState> pictures;
  // The recorder writes into pictures, which therefore has to outlive it; the backend is detached
  // before the pictures are read.
  platform::TheConsole().AttachBackend(
      std::make_unique<testing_support::ScreenRecorder>(&pictures));
  std::vector<std::string> options = {"Invoice", "Credit note"};
  int16_t top = 5, left = 10, count = 2, choice = 1;
  std::string mode;
  // No key is queued, so the window draws itself and the first wait for a key throws, which ends
  // the call with the full window recorded.
  EXPECT_THROW(lib::OptionWindow(top, left, "Choose one", count, options, mode, choice),
               platform::KeyScriptExhausted);
  platform::TheConsole().DetachBackend();
  ASSERT_FALSE(pictures.empty());
  // Width 11 + 8 from column 10; the rule under the title is row 7.
  std::string rule;
  for (int column = 10; column <= 28; ++column) {
    // Cells are stored row by row from 0 while screen places count from 1: row 7, column 10 is
    // cell 6 * 80 + 9 = 489.
    rule += static_cast<char>(
        pictures.back().cells[static_cast<size_t>(6 * 80 + column - 1)].character);
  }
  EXPECT_EQ(rule, "\xC7" + std::string(17, '\xC4') + "\xB6");  // joints to the double sides
}

}  // namespace
}  // namespace suite
