/*
 * Drives both pickers with scripted keys and checks the returned values, the number of beeps and
 * the description on the screen. A test queues its keys first and then calls Run, which copies its
 * arguments into local variables, passes them by reference to the chosen picker and hands back the
 * results in a Pick. The queue has to hold a key that ends the entry, because the pickers loop
 * until they get one. Tests that need other rows change the fixture's table before calling Run.
 * AgreeingCharacters is tested on its own, without the screen.
 */
#include "lib/sppick.h"

#include <string>
#include <vector>

#include "tests/support/screen_fixture.h"

namespace lib {
namespace {

namespace k = platform::keys;

constexpr int16_t kFieldRow = 10;
constexpr int16_t kFieldColumn = 20;
constexpr int16_t kDescriptionRow = 10;
constexpr int16_t kDescriptionColumn = 30;

// The terms table as the set-up program keeps it: 2-character code + description.
std::vector<std::string> Terms() {
  // The gap between 02 and 05 is used by the tests: 03 falls into it at position 2.5, while 00
  // lies below every row.
  return {"01Net 30 days", "02Net 10 days", "05Cash on delivery"};
}

// exit_key works both ways, as in the picker: it carries the program code in and the ending key
// out.
struct Pick {
  std::string code;
  bool found = false;
  float position = 0.0f;
  std::string exit_key;
};

class PickList : public testing_support::ScreenTest {
 protected:
  // The count is taken from the table at the time of the call. program and position start out in
  // the result, since the picker reads and overwrites the same variables; program matters only to
  // PickListItem, and position only to the switch form, as PickListItem scans before it uses it.
  Pick Run(bool switch_form, std::string code = "", std::string program = "",
           bool blank_allowed = false, float position = 0.0f) {
    int16_t count = static_cast<int16_t>(table.size());
    int16_t description_row = kDescriptionRow, description_column = kDescriptionColumn;
    int16_t field_row = kFieldRow, field_column = kFieldColumn;
    // Both widths equal the length of the codes in these tables, so an empty entry comes back as
    // two blanks.
    int16_t padded = 2, width = 2;
    bool upper = true, digits = false;
    Pick result{std::move(code), false, position, std::move(program)};
    if (switch_form) {
      SwitchPickListItem(table, count, description_row, description_column, field_row, field_column,
                         padded, width, upper, digits, blank_allowed, result.found, result.position,
                         result.exit_key, result.code);
    } else {
      PickListItem(table, count, description_row, description_column, field_row, field_column,
                   padded, width, upper, digits, blank_allowed, result.found, result.position,
                   result.exit_key, result.code);
    }
    return result;
  }
  // Screen columns count from 1 and string offsets from 0, hence the minus one.
  static std::string Description() { return Row(kDescriptionRow).substr(kDescriptionColumn - 1); }
  std::vector<std::string> table = Terms();
};

TEST_F(PickList, CodeNotInTheTableBecomesTheNearestWithABeepAndEnterAcceptsIt) {
  // 03 agrees with 02 and with 05 in one character each, so the tie goes to the row below. The
  // first Enter brings up 02 with the beep, the second accepts it.
  Keys({"0", "3", k::kEnter, k::kEnter});
  const Pick pick = Run(false);
  EXPECT_EQ(pick.code, "02");
  EXPECT_TRUE(pick.found);
  EXPECT_FLOAT_EQ(pick.position, 2.0f);
  EXPECT_EQ(pick.exit_key, "");
  EXPECT_EQ(Bells(), 1);
  EXPECT_EQ(Description(), "Net 10 days");
  EXPECT_TRUE(KeysUsedUp());
}

TEST_F(PickList, NearestCodeTakesTheRowAboveOnlyWhenItAgreesInMoreCharacters) {
  table = {"10Ten", "20Twenty", "24Twenty four"};
  Keys({"2", "3", k::kEnter, k::kEnter});  // 20 and 24 agree in one character: the row below
  EXPECT_EQ(Run(false).code, "20");
  Keys({"1", "9", k::kEnter, k::kEnter});  // 10 agrees in one, 20 in none
  EXPECT_EQ(Run(false).code, "10");
  Keys({"0", "1", k::kEnter, k::kEnter});  // below every row: the first
  EXPECT_EQ(Run(false).code, "10");
  Keys({"9", "9", k::kEnter, k::kEnter});  // above every row: the last
  EXPECT_EQ(Run(false).code, "24");
}

TEST_F(PickList, ViewKeysStepThroughTheTableAndStopAtBothEnds) {
  struct Case {
    std::string start;
    std::vector<std::string> keys;
    std::string want;
  };
  const std::vector<Case> cases = {
      {"", {k::kF4}, "01"},            // next on a blank field: the first row
      {"", {k::kF3}, "05"},            // previous on a blank field: the last row
      {"01", {k::kF3}, "01"},          // previous on the first row stays there
      {"05", {k::kF4}, "05"},          // next on the last row stays there
      {"01", {k::kF4, k::kF4}, "05"},  // two steps
      {"05", {k::kF3, k::kF3}, "01"},  //
      {"03", {k::kF3}, "02"},          // from a code not in the table: the row below it
      {"03", {k::kF4}, "05"},          //   and the row above it
      {"00", {k::kF3}, "01"},          // below every row: row 1
  };
  for (const Case& c : cases) {
    std::vector<std::string> keys = c.keys;
    // A view key only changes the field, so an Enter has to follow. It finds the code stepped to,
    // which is why found is true and nothing beeps.
    keys.push_back(k::kEnter);
    Keys(keys);
    const Pick pick = Run(false, c.start);
    EXPECT_EQ(pick.code, c.want) << c.start << " " << c.keys.size();
    EXPECT_TRUE(pick.found);
    EXPECT_EQ(Bells(), 0);
  }
}

TEST_F(PickList, ShowsTheDescriptionOfTheCodeAndCoversALongerOne) {
  Keys({k::kEnter});
  Run(false, "05");
  EXPECT_EQ(Description(), "Cash on delivery");
  Keys({k::kF3, k::kEnter});
  Run(false, "05");
  // Seventeen columns are compared, one more than "Cash on delivery" fills, so any letter left of
  // it would show up.
  EXPECT_EQ(RowRaw(kDescriptionRow).substr(kDescriptionColumn - 1, 17), "Net 10 days      ");
}

TEST_F(PickList, SetUpProgramGetsANewCodeBackAsTypedOthersTheNearest) {
  Keys({"0", "3", k::kEnter});
  const Pick setup = Run(false, "", "TTRP");
  EXPECT_EQ(setup.code, "03");
  EXPECT_FALSE(setup.found);
  EXPECT_EQ(Bells(), 0);
  // Any other program code needs the second Enter, because the first one only puts the nearest
  // code into the field.
  Keys({"0", "3", k::kEnter, k::kEnter});
  EXPECT_EQ(Run(false, "", "CMNT").code, "02");
}

TEST_F(PickList, BlankQuestionMarkAndOtherKeysEndTheEntry) {
  Keys({k::kEnter});
  Pick pick = Run(false, "", "", true);
  EXPECT_EQ(pick.code, "  ");
  EXPECT_FALSE(pick.found);
  Keys({k::kEnter, k::kEnter});  // blank not allowed: the nearest code, row 1
  EXPECT_EQ(Run(false).code, "01");
  EXPECT_EQ(Bells(), 1);
  Keys({"?", k::kEnter});
  EXPECT_EQ(Run(false).code, "? ");
  // The entry ended by Esc reports kF10 and leaves the typed code as it is, without looking for
  // the nearest one.
  Keys({"0", "3", k::kEsc});
  pick = Run(false);
  EXPECT_EQ(pick.exit_key, k::kF10);
  EXPECT_EQ(pick.code, "03");
  EXPECT_FALSE(pick.found);
  // found is true although Enter was not pressed, because the scan comes before the key is
  // examined.
  Keys({k::kUp});
  pick = Run(false, "05");
  EXPECT_EQ(pick.exit_key, k::kUp);
  EXPECT_TRUE(pick.found);
}

TEST_F(PickList, EmptyTableBeepsAndTakesTheLeavePath) {
  table.clear();
  for (bool switch_form : {false, true}) {
    for (const std::string& key : {k::kF3, k::kF4, k::kEnter}) {
      if (key == k::kEnter) Type("03");
      Keys({key});
      // The beeps add up over the passes of the loop, so each pass compares with the count before
      // it.
      const int bells = Bells();
      const Pick pick = Run(switch_form);
      EXPECT_EQ(pick.exit_key, k::kF10);
      EXPECT_EQ(pick.code, "  ");
      EXPECT_FALSE(pick.found);
      EXPECT_EQ(Bells(), bells + 1);
    }
  }
  Keys({k::kEnter});  // a blank the caller allows is still taken
  EXPECT_EQ(Run(false, "", "", true).exit_key, "");
  Keys({"0", "3", k::kEnter});  // and the set-up program still adds its first code
  EXPECT_EQ(Run(false, "", "TTRP").code, "03");
}

TEST_F(PickList, SwitchFormRefusesCodesNotInTheTableWithABeep) {
  // All three entries belong to one call: the first two Enters are refused with a beep each, and
  // the third finds 05.
  Keys({"0", "3", k::kEnter, k::kTab, k::kEnter, k::kTab, "0", "5", k::kEnter});
  const Pick pick = Run(true);
  EXPECT_EQ(pick.code, "05");
  EXPECT_TRUE(pick.found);
  EXPECT_EQ(Bells(), 2);
  EXPECT_EQ(Description(), "Cash on delivery");
  Keys({k::kEnter});
  EXPECT_EQ(Run(true, "", "", true).code, "  ");
}

TEST_F(PickList, SwitchFormWalksFromThePositionOfTheLastPass) {
  struct Case {
    float position;
    std::vector<std::string> keys;
    std::string want;
  };
  const std::vector<Case> cases = {
      {2.0f, {k::kF3}, "01"}, {1.0f, {k::kF3}, "01"},         {2.5f, {k::kF3}, "02"},
      {2.5f, {k::kF4}, "05"}, {3.0f, {k::kF4}, "05"},         {0.0f, {k::kF4}, "01"},
      {0.0f, {k::kF3}, "01"}, {1.0f, {k::kF4, k::kF4}, "05"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> keys = c.keys;
    keys.push_back(k::kEnter);
    Keys(keys);
    // The field starts blank, so the row reached can only come from the position passed in: 2.5
    // leads back to row 2 and forward to row 3.
    const Pick pick = Run(true, "", "", false, c.position);
    EXPECT_EQ(pick.code, c.want) << c.position;
  }
  EXPECT_EQ(Bells(), 0);
}

// Covers a difference in the middle, strings that are equal to the end, and an empty string, which
// agrees in nothing.
TEST(AgreeingCharacters, CountsUpToTheFirstDifference) {
  EXPECT_EQ(AgreeingCharacters("ABC9  ", "ABC100"), 3);
  EXPECT_EQ(AgreeingCharacters("ABC9  ", "ABD200"), 2);
  EXPECT_EQ(AgreeingCharacters("AB", "AB"), 2);
  EXPECT_EQ(AgreeingCharacters("", "AB"), 0);
}

}  // namespace
}  // namespace lib
