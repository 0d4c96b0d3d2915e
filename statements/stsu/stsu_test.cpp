/*
 * Runs the set-up program on scripted keys and checks what it leaves behind: the program it starts
 * and the block handed over, the texts on the screens, and records 39 to 46 of SYSPARAM, where the
 * form is kept. A test lays down SYSPARAM and starts screen recording if it needs them, queues its
 * keys, calls Run and then reads the results back through the fixture. The layout table is also
 * checked directly through StandardForm, without a run, so a wrong column there can be told apart
 * from a fault in saving.
 */
#include "statements/stsu/stsu.h"

#include "statements/stsu/stsu_test_fixture.h"

namespace stsu_testing {
namespace {

using statements::StatementFormSetup;

// ---- Ways out -------------------------------------------------------------------------------

TEST_F(StsuTest, EveryWayOutGoesToMenuWithStsuAsReturnKey) {
  // One way of leaving: the keys typed, the program that started STSU, the CallingModule expected
  // in the block handed over, and a text that row 24 must contain.
  struct Case {
    const char* name;
    std::vector<std::string> keys;
    std::string started_by;
    std::string calling_module;
    std::string message;
  };
  // The starter varies between MENU, HSKP and SMTS to show that it doesn't decide the target. The
  // "m" case also goes to MENU and differs in its message and in CallingModule, which becomes
  // TOPBOARD.
  const std::vector<Case> cases = {
      {"choice 6", {"6"}, "MENU", "", "Returning to accounts receivable menu. Please wait ..."},
      {"f10 from HSKP", {k::kF10}, "HSKP", "", "Returning to accounts receivable menu"},
      {"Esc from SMTS", {k::kEsc}, "SMTS", "", "Returning to accounts receivable menu"},
      {"PgUp", {k::kPageUp}, "MENU", "", "Returning to accounts receivable menu"},
      {"master menu", {"m"}, "HSKP", "TOPBOARD", "Loading master menu. Please wait ..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one recorder, so the starts of the case before are dropped; otherwise
    // LastStart could answer with an old hand-over when this run made none.
    runs_.Forget();
    lib::CommonBlock block = HandedBlock();
    block.ReturnKey = c.started_by;
    Keys(c.keys);
    EXPECT_EQ(Run(block), lib::kExitHandedOver);
    ASSERT_NE(LastStart(), nullptr);
    EXPECT_EQ(LastStart()->target, "MENU");
    const lib::CommonBlock carried = CarriedBlock();
    EXPECT_EQ(carried.ReturnKey, "STSU");
    EXPECT_EQ(carried.CallingModule, c.calling_module);
    EXPECT_NE(Row(24).find(c.message), std::string::npos) << Row(24);
    EXPECT_TRUE(KeysUsedUp());
  }
}

// The suffix is added to both names: MENU becomes MENUN as the program started, and STSU becomes
// STSUN as the return key the next program sees.
TEST_F(StsuTest, NameSuffixFollowsTheNextProgramAndTheReturnKey) {
  lib::CommonBlock block = HandedBlock();
  block.NameSuffix = "N";
  Keys({"6"});
  Run(block);
  ASSERT_NE(LastStart(), nullptr);
  EXPECT_EQ(LastStart()->target, "MENUN");
  EXPECT_EQ(CarriedBlock().ReturnKey, "STSUN");
}

TEST_F(StsuTest, LevelBelowEightIsRefusedAndTheSuiteRestarts) {
  lib::CommonBlock block = HandedBlock();
  block.UserLevel = "5";
  Keys({" ", " ", k::kEnter});
  Run(block, /*check_rights=*/true);
  ASSERT_NE(LastStart(), nullptr);
  // A start without a carried block sets this apart from the normal ways out, which hand the block
  // on to MENU.
  EXPECT_FALSE(LastStart()->carried);
  // FormBytes is empty when SYSPARAM is shorter than 46 records (3,358 bytes), so this shows that
  // the refused run stored no form.
  EXPECT_TRUE(FormBytes().empty());
}

TEST_F(StsuTest, MenuShowsTheSixEntries) {
  // Must come before Run, since a picture is taken before each key; the single "6" is enough to
  // catch the menu.
  RecordScreens();
  Keys({"6"});
  Run();
  bool title = false, last = false;
  for (int row = 1; row <= 25; ++row) {
    title = title || Saw(row, "Accounts Receivable Statement Set Up Menu");
    last = last || Saw(row, "6.  Return to accounts receivable menu?");
  }
  EXPECT_TRUE(title);
  EXPECT_TRUE(last);
}

// ---- Standard layouts -----------------------------------------------------------------------

TEST(StandardLayouts, TableRowsByLayoutAndPitch) {
  using stsu::StandardLayout;
  const StatementFormSetup held;  // a fresh run: numbers 0, texts empty
  // The company name "X" must not turn up in a tear-off layout: HeaderLine[0] is expected blank
  // below.
  const StatementFormSetup h10 =
      stsu::StandardForm(StandardLayout::kHorizontalTearOff, 10, held, "X");
  EXPECT_EQ(h10.CustomerFieldLine[0], 2);
  EXPECT_EQ(h10.CustomerFieldColumn[0], 60);
  EXPECT_EQ(h10.CustomerFieldColumn[6], 70);
  EXPECT_EQ(h10.DetailFieldColumn[5], 70);
  EXPECT_EQ(h10.SummaryColumn[4], 69);
  EXPECT_EQ(h10.FirstDetailLine, 19);
  EXPECT_EQ(h10.MaxDetailLines, 15);
  EXPECT_EQ(h10.SummaryCaptionLine, 36);
  EXPECT_EQ(h10.SummaryAmountLine, 38);
  EXPECT_EQ(h10.PhysicalLines, 51);
  EXPECT_EQ(h10.BlankForms, "N");
  EXPECT_EQ(h10.SummaryCaption[4], "Total Due ");
  EXPECT_EQ(h10.SummaryCaption[5], std::string(10, ' '));
  EXPECT_EQ(h10.HeaderLine[0], std::string(30, ' '));
  EXPECT_EQ(h10.HeaderRow, 0);
  EXPECT_EQ(h10.Message1, lib::PadRight("Account past due.", 34));
  EXPECT_EQ(h10.Message2Days, 60);
  EXPECT_EQ(h10.AgingDays, (std::array<int16_t, 3>{30, 60, 90}));

  const StatementFormSetup v12 =
      stsu::StandardForm(StandardLayout::kVerticalTearOff, 12, held, "X");
  EXPECT_EQ(v12.CharactersPerInch, 12);
  EXPECT_EQ(v12.MaxDetailLines, 21);
  EXPECT_EQ(v12.CustomerFieldColumn[8], 85);
  EXPECT_EQ(v12.DetailFieldColumn, (std::array<int16_t, 10>{1, 12, 23, 52, 52, 64, 0, 77, 84, 84}));
  EXPECT_EQ(v12.SummaryCaption[3], "90 days   ");
  EXPECT_EQ(v12.SummaryCaption[4], std::string(10, ' '));
  EXPECT_EQ(v12.SummaryColumn[5], 84);

  StatementFormSetup customized = held;
  // One customized form goes into two layouts. The blank layout replaces the header lines with the
  // company name and sets row 4 and column 9 back to 0; the horizontal one keeps all of them and
  // just pads the lines to 30.
  customized.HeaderLine = {"Line one", "Line two", "", ""};
  customized.HeaderRow = 4;
  customized.HeaderColumn = 9;
  const StatementFormSetup b12 =
      stsu::StandardForm(StandardLayout::kBlank, 12, customized, "ACME SUPPLY LTD");
  EXPECT_EQ(b12.CustomerFieldLine[1], 12);
  EXPECT_EQ(b12.CustomerFieldColumn[1], 1);
  EXPECT_EQ(b12.SummaryColumn[4], 85);
  EXPECT_EQ(b12.FirstDetailLine, 25);
  EXPECT_EQ(b12.PhysicalLines, 66);
  EXPECT_EQ(b12.BlankForms, "Y");
  EXPECT_EQ(b12.HeaderLine[0], lib::PadRight("ACME SUPPLY LTD", 30));
  EXPECT_EQ(b12.HeaderLine[1], std::string(30, ' '));
  EXPECT_EQ(b12.HeaderRow, 0);
  EXPECT_EQ(b12.HeaderColumn, 0);
  // A tear-off layout keeps the header as customizing left it.
  const StatementFormSetup h12 =
      stsu::StandardForm(StandardLayout::kHorizontalTearOff, 12, customized, "ACME");
  EXPECT_EQ(h12.HeaderLine[0], lib::PadRight("Line one", 30));
  EXPECT_EQ(h12.HeaderRow, 4);
  EXPECT_EQ(h12.HeaderColumn, 9);
  EXPECT_EQ(h12.CustomerFieldColumn[0], 72);
}

TEST_F(StsuTest, VerticalLayoutAtTwelveIsSavedKeepingTheOtherRecords) {
  // Filled records on both sides of the form give the comparisons below something to lose if the
  // save writes too far.
  const std::string before = SysparamWith(statements::fixtures::FormBuilder().Form());
  WriteSysparam(before);
  RecordScreens();
  // Choice 3, "Y" to the first question, 12 as the pitch, "Y" to "Are you sure", then 6 to leave.
  Keys(Script({"3", "Y", k::kTab, "12", k::kEnter, "Y", "6"}));
  Run();
  EXPECT_TRUE(KeysUsedUp());
  EXPECT_TRUE(Saw(2, "Set up Standard Kestovan Statements"));
  EXPECT_TRUE(Saw(5, "Set up to vertical tear off Kestovan statements"));
  EXPECT_TRUE(Saw(6, "Characters per inch ?"));
  EXPECT_TRUE(Saw(24, "Are you sure"));

  const std::string after = ReadSysparam();
  ASSERT_EQ(after.size(), before.size());
  // Records 1 to 38 (2,774 bytes) and those from record 47 on must come through byte for byte.
  EXPECT_EQ(after.substr(0, 38 * 73), before.substr(0, 38 * 73));
  EXPECT_EQ(after.substr(46 * 73), before.substr(46 * 73));
  const StatementFormSetup saved = SavedForm();
  // The expected form also goes through encoding and decoding, because storing changes some
  // values: a header row of 0, for one, is read back as 1.
  EXPECT_EQ(saved, statements::DecodeStatementForm(statements::EncodeStatementForm(
                       stsu::StandardForm(stsu::StandardLayout::kVerticalTearOff, 12, {}, ""))));
  EXPECT_EQ(saved.CharactersPerInch, 12);
  EXPECT_EQ(saved.MaxDetailLines, 21);
  EXPECT_EQ(saved.SummaryCaption[4], std::string(10, ' '));
  EXPECT_EQ(saved.SummaryCaption[5], std::string(10, ' '));
  EXPECT_EQ(saved.SummaryColumn[5], 84);
  EXPECT_EQ(after.substr(38 * 73, 73), "@" + std::string(72, ' '));
}

// SetUp has emptied FormValues, so no header from an earlier run can be carried into this one.
TEST_F(StsuTest, HorizontalLayoutFirstInARunStoresBlankHeaderAtRowZero) {
  Keys(Script({"2", "Y", k::kEnter, "Y", "6"}));
  Run();
  const std::string form = FormBytes();
  ASSERT_EQ(form.size(), 8u * 73);
  // The form's eight records start at record 39, so indexes 6 and 7 are records 45 and 46. The raw
  // bytes are looked at because decoding would hide the stored row 0.
  const std::string r45 = form.substr(6 * 73, 73), r46 = form.substr(7 * 73, 73);
  EXPECT_EQ(r45, std::string(73, ' '));
  EXPECT_EQ(r46.substr(0, 60), std::string(60, ' '));
  EXPECT_EQ(r46.substr(60, 4), std::string(4, '\0'));  // header row 0, column 0
  const statements::StatementFormRecords records = statements::EncodeStatementForm(
      stsu::StandardForm(stsu::StandardLayout::kHorizontalTearOff, 10, {}, ""));
  std::string expected;
  for (const auto& r : records) expected += r.bytes();
  EXPECT_EQ(form, expected);
}

// The name comes from CompanyName in the handed block; the keys never type it.
TEST_F(StsuTest, BlankLayoutStoresTheCompanyNameAsHeaderLineOne) {
  Keys(Script({"4", "Y", k::kEnter, "Y", "6"}));
  Run();
  const StatementFormSetup saved = SavedForm();
  EXPECT_EQ(saved.HeaderLine[0], lib::PadRight("ACME SUPPLY LTD", 30));
  EXPECT_EQ(saved.HeaderRow, 1);  // stored 0, read as 1
  EXPECT_EQ(saved.HeaderColumn, 0);
  EXPECT_EQ(saved.BlankForms, "Y");
  EXPECT_EQ(saved.PhysicalLines, 66);
  EXPECT_EQ(saved.CharactersPerInch, 10);
}

TEST_F(StsuTest, NoToEitherQuestionLeavesTheFormAsItWas) {
  // 40 physical lines differ from the 51 of the horizontal layout, so a save that should not
  // happen would show.
  const std::string before =
      SysparamWith(statements::fixtures::FormBuilder().PhysicalLines(40).Form());
  // The first script stops at the first question, the second goes on past the pitch and stops at
  // the confirmation. The file is written anew for each.
  for (const auto& keys : {Script({"2", "N", "6"}), Script({"3", "Y", k::kEnter, "N", "6"})}) {
    WriteSysparam(before);
    Keys(keys);
    Run();
    EXPECT_TRUE(KeysUsedUp());
    EXPECT_EQ(ReadSysparam(), before);
  }
}

TEST_F(StsuTest, PitchIsAskedUntilTenOrTwelve) {
  const int bells = Bells();
  Keys(Script({"2", "Y", k::kTab, "11", k::kEnter, k::kTab, "9", k::kEnter, k::kTab, "12",
               k::kEnter, "Y", "6"}));
  Run();
  EXPECT_TRUE(KeysUsedUp());
  EXPECT_EQ(SavedForm().CharactersPerInch, 12);
  // Column 72 belongs to the 12 pitch, where 10 gives 60, so the layout followed the last answer
  // and not a refused one.
  EXPECT_EQ(SavedForm().CustomerFieldColumn[0], 72);
  EXPECT_EQ(Bells(), bells);  // asked again without a beep
}

TEST_F(StsuTest, ASaveWaitsOutAnotherStationsLockAndThenWrites) {
  WriteSysparam(SysparamWith(statements::fixtures::FormBuilder().Form()));
  // A second handle holds the lock in the role of the other station, so the save meets a real
  // lock.
  lib::DataFile other;
  lib::OpenParameterFile(other);
  other.Lock();
  // The lock wait asks the file-in-use question after the wait; "Y" waits again. The other
  // station lets go while the program waits.
  int polls = 0;
  lib::CommonBlock block = HandedBlock();
  // Keeps the wait before the question down to a second.
  block.LockWaitSeconds = 1;
  // Plays both the user and the other station: the script comes first, then the lock is let go at
  // the moment the program asks, which needs no second thread or timing.
  class ReleasingKeyboard final : public platform::Keyboard {
   public:
    ReleasingKeyboard(std::vector<std::string> keys, lib::DataFile& other, int& polls)
        : keys_(std::move(keys)), other_(other), polls_(polls) {}
    std::string ReadKey() override {
      if (next_ < keys_.size()) return keys_[next_++];
      // The file-in-use question: the other station is done, wait again.
      if (other_.IsLocked()) {
        other_.Unlock();
        ++polls_;
        return "Y";
      }
      // "6" is given once, after the lock is gone, so it answers the menu and not the file-in-use
      // question.
      if (!menu_left_) {
        menu_left_ = true;
        return "6";
      }
      // A program that asks for still more keys is stopped here instead of looping.
      throw platform::KeyScriptExhausted();
    }
    std::string PollKey() override { return {}; }

   private:
    std::vector<std::string> keys_;
    size_t next_ = 0;
    lib::DataFile& other_;
    int& polls_;
    bool menu_left_ = false;
  };
  // The script ends with the confirmation; "Y" for the wait and "6" for the menu come from ReadKey
  // itself.
  platform::InstallKeyboard(
      std::make_unique<ReleasingKeyboard>(Script({"2", "Y", k::kEnter, "Y"}), other, polls));
  Run(block);
  // Exactly one release proves that the save did run into the lock; without this check the test
  // would also pass if the lock were ignored.
  EXPECT_EQ(polls, 1);
  EXPECT_EQ(SavedForm().PhysicalLines, 51);
  ASSERT_NE(LastStart(), nullptr);
  EXPECT_EQ(LastStart()->target, "MENU");
}

}  // namespace
}  // namespace stsu_testing
