/*
 * Drives the customizing choice of the setup menu with scripted keys and compares the parameter
 * file and the recorded screens with what those keys should leave. A typical test builds a form
 * with BaseForm, hands it to Start, queues the keys and calls Run; ExpectSavedAndBack then checks
 * the way out and the records around the form before the saved form is compared. Start has to come
 * before Run, since the program works on the stored form and before_ is the yardstick afterwards.
 * The last test begins with a file that holds no form records, so it fills before_ itself and
 * checks the size separately.
 */
#include "statements/stsu/stsu.h"
#include "statements/stsu/stsu_test_fixture.h"

namespace stsu_testing {
namespace {

using statements::StatementFormSetup;

// The horizontal layout as a save and a read leave it.
StatementFormSetup BaseForm() {
  // Without the round trip a comparison with SavedForm() could fail on mere padding, since stored
  // texts are filled out to a fixed width.
  return statements::DecodeStatementForm(statements::EncodeStatementForm(
      stsu::StandardForm(stsu::StandardLayout::kHorizontalTearOff, 10, {}, "")));
}

class CustomizeTest : public StsuTest {
 protected:
  void Start(const StatementFormSetup& form) {
    before_ = SysparamWith(form);
    WriteSysparam(before_);
    RecordScreens();
  }
  // The run ended back at the menu with every key used, and only the form records changed.
  void ExpectSavedAndBack() {
    // Left-over keys would mean that fewer questions were asked than the script answers, so this
    // also pins the number of prompts.
    EXPECT_TRUE(KeysUsedUp());
    ASSERT_NE(LastStart(), nullptr);
    EXPECT_EQ(LastStart()->target, "MENU");
    const std::string after = ReadSysparam();
    ASSERT_EQ(after.size(), before_.size());
    // Records are 73 bytes long and the form occupies numbers 39 to 46, which is bytes 2774 to
    // 3357. The size is asserted first because substr throws when its start lies beyond the end.
    EXPECT_EQ(after.substr(0, 38 * 73), before_.substr(0, 38 * 73));
    EXPECT_EQ(after.substr(46 * 73), before_.substr(46 * 73));
  }
  // Bytes of the parameter file as they stood before the run.
  std::string before_;
};

TEST_F(CustomizeTest, ScreenOnePaintsTheCustomerTable) {
  StatementFormSetup form = BaseForm();
  Start(form);
  // Choice 5 opens customizing, two PgDn pass screens 1 and 2 without a question, F10 and "Y"
  // finish screen 3, and 6 leaves the menu.
  Keys(Script({"5", k::kPageDown, k::kPageDown, k::kF10, "Y", "6"}));
  Run();
  ExpectSavedAndBack();
  const platform::ScreenState* screen1 = nullptr;
  // The first picture with this title is wanted: later ones may show the cursor on another field,
  // and the cell being entered looks different.
  for (const auto& p : pictures_) {
    if (PictureRow(p, 3).find("Statement Customer Information") != std::string::npos) {
      screen1 = &p;
      break;
    }
  }
  ASSERT_NE(screen1, nullptr);
  EXPECT_EQ(PictureRow(*screen1, 3), std::string(23, ' ') + "Statement Customer Information");
  const std::string heading = PictureRow(*screen1, 5);
  EXPECT_EQ(heading.substr(4, 10), "Field Name");
  EXPECT_EQ(heading.substr(34, 6), "Line #");
  EXPECT_EQ(heading.substr(49, 8), "Column #");
  EXPECT_EQ(heading.substr(61, 17), "Max. Print Length");
  const std::string top = PictureRow(*screen1, 4);
  // The cast is needed because char may be signed, in which case 201 would compare as -55. The
  // three equal codes at offsets 29, 44 and 59 fall between the four headings, and the row ends at
  // offset 78.
  EXPECT_EQ(static_cast<unsigned char>(top[0]), 201);
  EXPECT_EQ(static_cast<unsigned char>(top[29]), 203);
  EXPECT_EQ(static_cast<unsigned char>(top[44]), 203);
  EXPECT_EQ(static_cast<unsigned char>(top[59]), 203);
  EXPECT_EQ(static_cast<unsigned char>(top[78]), 187);
  EXPECT_EQ(PictureRow(*screen1, 7).substr(4, 13), "Customer Code");  // its line is being entered
  // The blank after the digits is part of the check: numbers stand left-aligned in a cell three
  // wide.
  EXPECT_EQ(PictureRow(*screen1, 7).substr(51, 3), "60 ");
  EXPECT_EQ(PictureRow(*screen1, 7).substr(67, 1), "6");
  const std::string name = PictureRow(*screen1, 8);
  EXPECT_EQ(name.substr(4, 13), "Customer Name");
  EXPECT_EQ(name.substr(35, 3), "8  ");
  EXPECT_EQ(name.substr(51, 3), "10 ");
  EXPECT_EQ(name.substr(67, 2), "30");
  EXPECT_EQ(PictureRow(*screen1, 12).substr(4, 8), "Zip Code");
  EXPECT_EQ(static_cast<unsigned char>(PictureRow(*screen1, 16)[0]), 200);
  EXPECT_NE(PictureRow(*screen1, 24)
                .find("If either line or column equals zero, field will not be printed."),
            std::string::npos);
  EXPECT_TRUE(Saw(1, "Statement Form Initialization"));
  EXPECT_TRUE(Saw(18, "First detail line to be printed at line 19"));
  EXPECT_TRUE(Saw(19, "Maximum of 15  detail lines to be printed per form."));
  EXPECT_TRUE(Saw(22, "If over 30  days then print: Account past due."));
  EXPECT_TRUE(Saw(12, "(tear off)"));
  EXPECT_TRUE(Saw(16, "Number of days for first aging  ?  OVER 30"));
  EXPECT_TRUE(Saw(21, "Are blank statements being used ? N"));
  // Paging through and confirming without typing must leave the form as it was.
  EXPECT_EQ(SavedForm(), form);
}

TEST_F(CustomizeTest, LinesAndColumnsAreEnteredAndAKeyKeepsThePart) {
  Start(BaseForm());
  const int bells = Bells();
  // Enter goes from a field's line to its column and then to the next field's line, while Down
  // changes the field but stays on the column. That is why 77 lands in field 2's column with no
  // Enter between.
  Keys(Script({"5", k::kTab, "3", k::kEnter,  // field 1 line
               k::kTab, "-5", k::kEnter,      // refused: not a whole number
               k::kTab, "61", k::kDown,       // field 1 column, down to field 2's column
               k::kTab, "77", k::kEnter,      // field 2 column, on to field 3's line
               k::kF10, "Y",                  // past the last field, confirmed
               k::kPageDown, k::kF10, "Y", "6"}));
  Run();
  ExpectSavedAndBack();
  // Bells are counted as a difference, so only the refused "-5" may add one.
  EXPECT_EQ(Bells() - bells, 1);
  StatementFormSetup want = BaseForm();
  want.CustomerFieldLine[0] = 3;
  want.CustomerFieldColumn[0] = 61;
  want.CustomerFieldColumn[1] = 77;
  EXPECT_EQ(SavedForm(), want);
}

TEST_F(CustomizeTest, FirstDetailLineMustFollowTheCustomerLines) {
  StatementFormSetup form = BaseForm();
  // The highest customer line is 12, so 12 must be refused as first detail line and 13 is the
  // lowest one accepted.
  form.CustomerFieldLine = {2, 8, 9, 10, 11, 12, 2, 0, 0};
  Start(form);
  std::vector<std::string> keys = Script({"5", k::kPageDown});
  // Ten Downs lead from the top of screen 2 to the first detail line. Adding a field above it
  // changes this count, as it does the counts in the tests below.
  for (int i = 0; i < 10; ++i) keys.push_back(k::kDown);
  // The single space answers the refusal message, which waits for it; after that the same entry is
  // asked again.
  for (const std::string& key : Script({k::kTab, "12", k::kEnter, " ", k::kTab, "13", k::kEnter,
                                        k::kPageDown, k::kF10, "Y", "6"})) {
    keys.push_back(key);
  }
  Keys(keys);
  Run();
  ExpectSavedAndBack();
  EXPECT_TRUE(Saw(24, "Statement line in use."));
  form.FirstDetailLine = 13;
  EXPECT_EQ(SavedForm(), form);
}

TEST_F(CustomizeTest, SeparatorMessagesAndDays) {
  Start(BaseForm());
  std::vector<std::string> keys = Script({"5", k::kPageDown});
  for (int i = 0; i < 12; ++i) keys.push_back(k::kDown);
  // The separator takes effect on one key, so no Enter follows the "5"; an Enter there would be
  // taken as the answer to the general message.
  for (const std::string& key :
       Script({"5",                                                      // separator 5
               "Thank you for your business", k::kEnter,                 // general message
               k::kTab, "45", k::kEnter, k::kTab, "Overdue", k::kEnter,  // message 1
               k::kDown, "Y",  // past the last field: screen 2 confirmed
               k::kF10, "Y", "6"})) {
    keys.push_back(key);
  }
  Keys(keys);
  Run();
  ExpectSavedAndBack();
  EXPECT_TRUE(Saw(20, "Invoice detail to be separated by nothing"));
  StatementFormSetup want = BaseForm();
  want.DetailSeparator = 5;
  // Texts are stored at full width, 60 characters here and 34 for the aging message, so the
  // expected values are padded likewise.
  want.GeneralMessage = lib::PadRight("Thank you for your business", 60);
  want.Message1Days = 45;
  want.Message1 = lib::PadRight("Overdue", 34);
  EXPECT_EQ(SavedForm(), want);
}

TEST_F(CustomizeTest, SummaryCaptionLineMustFollowTheDetailLines) {
  StatementFormSetup form = BaseForm();  // first detail line 19, 15 lines
  Start(form);
  std::vector<std::string> keys = Script({"5", k::kPageDown, k::kPageDown});
  for (int i = 0; i < 6; ++i) keys.push_back(k::kDown);
  // Detail lines start at 19 and number 15, and 19 + 15 = 34 is still refused; 35 is the first
  // caption line allowed. The amount line must then be greater than 35. F10 straight after "36"
  // shows that an entry ended by F10 keeps what was typed.
  for (const std::string& key : Script({k::kTab, "34", k::kEnter, " ", k::kTab, "35", k::kEnter,
                                        k::kTab, "35", k::kEnter, " ",  // amount line not below
                                        k::kTab, "36", k::kF10, "Y", "6"})) {
    keys.push_back(key);
  }
  Keys(keys);
  Run();
  ExpectSavedAndBack();
  form.SummaryCaptionLine = 35;
  form.SummaryAmountLine = 36;
  EXPECT_EQ(SavedForm(), form);
}

TEST_F(CustomizeTest, AgingLimitsMustAscend) {
  Start(BaseForm());
  std::vector<std::string> keys = Script({"5", k::kPageDown, k::kPageDown});
  for (int i = 0; i < 8; ++i) keys.push_back(k::kDown);
  // The second limit must exceed the first, 30: an equal value and a smaller one get different
  // messages, and 45 passes. F10 then leaves the third limit at 90.
  for (const std::string& key : Script({k::kEnter,                      // limit 1 stays 30
                                        k::kTab, "30", k::kEnter, " ",  // similar
                                        k::kTab, "20", k::kEnter, " ",  // prior
                                        k::kTab, "45", k::kEnter, k::kF10, "Y", "6"})) {
    keys.push_back(key);
  }
  Keys(keys);
  Run();
  ExpectSavedAndBack();
  EXPECT_TRUE(Saw(24, "This is similar to the first aging."));
  EXPECT_TRUE(Saw(24, "This is prior to the first aging."));
  EXPECT_EQ(SavedForm().AgingDays, (std::array<int16_t, 3>{30, 45, 90}));
}

TEST_F(CustomizeTest, PhysicalLinesPitchAndBlankFormsAreChecked) {
  Start(BaseForm());  // amount line 38
  std::vector<std::string> keys = Script({"5", k::kPageDown, k::kPageDown});
  for (int i = 0; i < 11; ++i) keys.push_back(k::kDown);
  // The two refused lengths show a message and need a space, whereas pitch 11 is simply asked
  // again. The "1" completes its answer alone, so the four Enters that follow all belong to the
  // header lines.
  for (const std::string& key :
       Script({k::kTab,   "37",      k::kEnter, " ",        // below the amount line
               k::kTab,   "501",     k::kEnter, " ",        // longer than a form may be
               k::kTab,   "66",      k::kEnter,             //
               k::kTab,   "11",      k::kEnter,             // pitch 11 refused
               k::kTab,   "12",      k::kEnter,             //
               k::kTab,   "X",       k::kTab,   "1",        // blank forms: X refused, 1 is Y
               k::kEnter, k::kEnter, k::kEnter, k::kEnter,  // four blank header lines
               "Y",       "6"})) {
    keys.push_back(key);
  }
  Keys(keys);
  Run();
  ExpectSavedAndBack();
  StatementFormSetup want = BaseForm();
  want.PhysicalLines = 66;
  want.CharactersPerInch = 12;
  want.BlankForms = "Y";
  EXPECT_EQ(SavedForm(), want);
  // Four blank header lines store header row and column 0 without asking for them.
  EXPECT_EQ(FormBytes().substr(7 * 73 + 60, 4), std::string(4, '\0'));
  // The script has no keys for the position questions either: its "Y" directly after the fourth
  // blank line answers the confirmation.
  EXPECT_FALSE(Saw(22, "What row to print header?"));
}

TEST_F(CustomizeTest, HeaderLinesAndTheirPosition) {
  Start(BaseForm());
  // End jumps to the last field, the blank forms question. With two of the four header lines
  // filled, row and column are asked as well, and they get 3 and 0.
  Keys(Script({"5", k::kPageDown, k::kPageDown, k::kEnd, k::kEnter,  // blank forms stays N
               "ACME SUPPLY", k::kEnter, "Box 12", k::kEnter, k::kEnter, k::kEnter, k::kTab, "3",
               k::kEnter, k::kTab, "0", k::kEnter, "Y", "6"}));
  Run();
  ExpectSavedAndBack();
  EXPECT_TRUE(Saw(22, "Enter Statement Header Line 2: "));
  EXPECT_TRUE(Saw(22, "What column to print header ('0' if center)?"));
  const StatementFormSetup saved = SavedForm();
  EXPECT_EQ(saved.HeaderLine[0], lib::PadRight("ACME SUPPLY", 30));
  EXPECT_EQ(saved.HeaderLine[1], lib::PadRight("Box 12", 30));
  EXPECT_EQ(saved.HeaderRow, 3);
  EXPECT_EQ(saved.HeaderColumn, 0);
  // A later standard layout keeps the header as customizing left it.
  EXPECT_EQ(stsu::FormValues().HeaderLine[0], lib::PadRight("ACME SUPPLY", 30));
}

TEST_F(CustomizeTest, PageKeysMoveBetweenScreensAndScreenThreeAlwaysConfirms) {
  const StatementFormSetup form = BaseForm();
  Start(form);
  // The script passes only if PgUp on screen 1 stays there and each "N" returns to the same
  // screen; otherwise later keys would answer the wrong questions.
  Keys(Script({"5", k::kPageDown, k::kPageDown, k::kPageDown,
               "N",                     // screen 3: PgDn asks; "N" goes back to field 1
               k::kPageUp, k::kPageUp,  // to screen 2, then screen 1
               k::kPageUp,              // screen 1: back to its field 1
               k::kF10, "N",            // not confirmed: field 1 again
               k::kF10, "Y",            // screen 2
               k::kF10, "Y",            // screen 3
               k::kF10, "Y", "6"}));
  Run();
  ExpectSavedAndBack();
  // This also keeps the loop below from passing merely because no picture contains the question.
  EXPECT_TRUE(Saw(24, "Are the above correct"));
  for (const auto& p : pictures_) {  // the question stands alone on its row, never over the hint
    const std::string row = PictureRow(p, 24);
    if (row.find("Are the above correct") != std::string::npos) {
      EXPECT_EQ(row.find("printed"), std::string::npos) << row;
    }
  }
  EXPECT_EQ(SavedForm(), form);
}

TEST_F(CustomizeTest, NeverSavedFormShowsBlanksAndSavesBlankTexts) {
  lib::fixtures::SysparamBuilder params;
  params.CalendarYears(94, 1);
  before_ = params.Bytes();  // records 1-5 only
  WriteSysparam(before_);
  RecordScreens();
  Keys(Script({"5", k::kPageDown, k::kPageDown, k::kF10, "Y", "6"}));
  Run();
  EXPECT_TRUE(KeysUsedUp());
  const std::string after = ReadSysparam();
  // Saving extends the short file to the end of record 46, so ExpectSavedAndBack, which demands an
  // unchanged size, cannot be used.
  ASSERT_EQ(after.size(), 46u * 73);
  EXPECT_EQ(after.substr(0, before_.size()), before_);
  const std::string form = FormBytes();
  // Searching from record 41 on, the first zero byte must be the first byte of record 42.
  EXPECT_EQ(form.find('\0', 2 * 73), 3 * 73);  // record 41 wholly blank, zeros only in numbers
  EXPECT_EQ(form.substr(2 * 73, 73), std::string(73, ' '));
  EXPECT_EQ(form.substr(4 * 73, 73), std::string(73, ' '));
  // Saving blanks must not make the form count as set up.
  EXPECT_FALSE(SavedForm().IsSetUp());
}

}  // namespace
}  // namespace stsu_testing
