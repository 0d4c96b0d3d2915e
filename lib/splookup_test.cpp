#include "lib/splookup.h"

#include <memory>
#include <string>
#include <vector>

#include "lib/common.h"
#include "lib/sphelp.h"
#include "platform/host_path.h"
#include "tests/support/data_dir_fixture.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/temp_dir.h"

namespace lib {
namespace {

namespace k = platform::keys;

constexpr int kCustomerLength = 50;  // code 1-6, bill-to 7-12, name 13-42

using Recorder = testing_support::ScreenRecorder;

struct Code {
  std::string key;
  int16_t record;  // below 1: a deleted main entry
  bool overflow = false;
};

// A customer index pair and customer file in a data directory on drive K.
class LookUpTest : public testing_support::ScreenDataDirTest {
 protected:
  void SetUp() override {
    ScreenDataDirTest::SetUp();
    auto& console = platform::TheConsole();
    for (int row = 1; row <= 25; ++row) {
      console.Colour(row % 16, (row + 2) % 8);
      console.Locate(row, 1);
      console.Print(std::string(row == 25 ? 79 : 80, static_cast<char>('a' + row % 26)));
    }
    console.AttachBackend(std::make_unique<Recorder>(&pictures_));
  }
  void TearDown() override {
    platform::TheConsole().DetachBackend();
    main_.Close();
    customers_.Close();
    ScreenDataDirTest::TearDown();
  }

  // Writes the index, the overflow list and a customer record for every live code.
  void Build(const std::vector<Code>& codes) {
    main_.Open("TINDEX", 8);
    customers_.Open("TCUSTS", kCustomerLength);
    int16_t main_count = 0;
    for (const Code& c : codes) {
      if (c.overflow) {
        std::string element = PadRight(c.key, 6);
        element += static_cast<char>(c.record & 0xFF);
        element += static_cast<char>((c.record >> 8) & 0xFF);
        list_.push_back(element);
      } else {
        RecordView entry(8);
        entry.SetText(1, 6, c.key);
        entry.SetInt16(7, c.record);
        main_.Write(2 + main_count++, entry);
      }
      if (c.record > 0) {
        RecordView customer(kCustomerLength);
        customer.SetText(1, 6, c.key);
        customer.SetText(7, 6, "B" + c.key.substr(1));
        customer.SetText(13, 30, "Name of " + c.key);
        customers_.Write(c.record, customer);
      }
    }
    RecordView header(8);
    header.SetInt16(1, main_count);
    main_.Write(1, header);
    field.main_index = &main_;
    field.list = &list_;
    field.main_count = main_count;
    field.list_count = static_cast<int16_t>(list_.size());
    field.field_row = 23;
    field.field_column = 26;
    field.name_row = 23;
    field.name_column = 34;
    field.data_file = &customers_;
    field.window.first_extra = BrowseColumn{&customers_, 6, 6, "", 0, ""};
    field.window.headings = {"Ship", "Name", "Bill", ""};
    field.window.prompt = "Enter customer code";
    before_ = platform::TheConsole().State();
  }

  // Twenty codes C01 .. C20 with records 2 .. 21; C07 and C15 only in the overflow list.
  void BuildTwenty() {
    std::vector<Code> codes;
    for (int i = 1; i <= 20; ++i) {
      std::string key = std::string("C") + (i < 10 ? "0" : "") + std::to_string(i);
      codes.push_back({key, static_cast<int16_t>(i + 1), i == 7 || i == 15});
    }
    Build(codes);
  }

  CodeChoice Pick(std::string code = "", bool switch_form = false) {
    CodeChoice choice;
    choice.code = std::move(code);
    if (switch_form) {
      SwitchPickRecord(field, choice);
    } else {
      PickRecord(field, choice);
    }
    return choice;
  }

  // The picture of the screen before key number i of the script (0 = before the first).
  std::string Picture(std::size_t i, int row) const {
    std::string text;
    for (int c = 1; c <= 80; ++c) {
      text += static_cast<char>(
          pictures_.at(i).cells[static_cast<std::size_t>((row - 1) * 80 + c - 1)].character);
    }
    return text;
  }
  // The codes shown in the window's list rows of picture i, with the selected one marked ">".
  std::vector<std::string> Listed(std::size_t i) const {
    std::vector<std::string> rows;
    for (int row = 1; row <= 25; ++row) {
      const std::string text = Picture(i, row);
      const std::size_t at = text.find("Name of ");
      if (at == std::string::npos || row == 23) continue;
      const bool selected = text.find(static_cast<char>(16)) != std::string::npos;
      rows.push_back((selected ? ">" : "") + text.substr(at + 8, 3));
    }
    return rows;
  }
  void ExpectScreenAsBefore() const {
    for (int row = 1; row <= 25; ++row) {
      if (row == 23) continue;  // the field's own row
      for (int c = 1; c <= 80; ++c) {
        ASSERT_EQ(platform::TheConsole().CellAt(row, c),
                  before_.cells[static_cast<std::size_t>((row - 1) * 80 + c - 1)])
            << row << "," << c;
      }
    }
    EXPECT_EQ(Common().ColourBackground, 1);
  }

  DataFile main_;
  DataFile customers_;
  OverflowList list_;
  CodeField field;
  platform::ScreenState before_;
  std::vector<platform::ScreenState> pictures_;
};

TEST_F(LookUpTest, ThreeCodesOpenNoWindowAndTheBrowseKeyShowsTheNextCode) {
  Build({{"ABC100", 2}, {"ABD200", 3}, {"ABE300", 4}});
  Keys({k::kF5, k::kEnter});
  const CodeChoice choice = Pick("ABD200");
  EXPECT_EQ(choice.code, "ABE300");
  EXPECT_TRUE(choice.found_in_main);
  EXPECT_EQ(choice.record_number, 4);
  EXPECT_EQ(Bells(), 0);
  EXPECT_EQ(Row(23).substr(25, 6), "ABE300");
  EXPECT_EQ(Row(23).substr(33, 14), "Name of ABE300");
  ExpectScreenAsBefore();
}

TEST_F(LookUpTest, TheFromFormsStartOnTheOfferedCode) {
  Build({{"ABC100", 2}, {"ABD200", 3}, {"ABE300", 4}});
  Keys({k::kF4, k::kEnter});  // one step on from the offered code
  CodeChoice choice = PickRecordFrom(field, "ABD200");
  EXPECT_EQ(choice.code, "ABE300");
  EXPECT_EQ(choice.record_number, 4);
  Keys({k::kF3, k::kEnter});
  choice = SwitchPickRecordFrom(field, "ABD200");
  EXPECT_EQ(choice.code, "ABC100");
  EXPECT_EQ(choice.record_number, 2);
}

TEST_F(LookUpTest, WindowPagesAtBothEndsAndReturnsTheChosenRow) {
  BuildTwenty();
  // Picture i is the screen before key i: 1 the window as it opens, on C03 at the top.
  std::vector<std::string> keys = {k::kF5};
  for (int i = 0; i < 8; ++i) keys.push_back(k::kDown);  // the 8th turns to the next page
  keys.push_back(k::kEnd);                               // 9: C11 at the top, selected
  keys.push_back(k::kPageDown);                          // 10: the last page, its last row
  keys.push_back(k::kHome);                              // 11: nothing further down
  keys.push_back(k::kUp);                                // 12: the first page, row 1
  keys.push_back(k::kPageDown);                          // 13: nothing further up
  keys.push_back(k::kUp);                                // 14: the next page, row 1
  keys.push_back(k::kEsc);  // 15: the previous page, its last row: C08 is taken
  Keys(keys);
  const CodeChoice choice = Pick("C03");
  std::vector<std::string> shown = Listed(1);
  EXPECT_EQ(shown,
            (std::vector<std::string>{">C03", "C04", "C05", "C06", "C07", "C08", "C09", "C10"}));
  EXPECT_EQ(Listed(7)[6], ">C09");
  EXPECT_EQ(Listed(9),
            (std::vector<std::string>{">C11", "C12", "C13", "C14", "C15", "C16", "C17", "C18"}));
  EXPECT_EQ(Listed(10),
            (std::vector<std::string>{"C13", "C14", "C15", "C16", "C17", "C18", "C19", ">C20"}));
  EXPECT_EQ(Listed(11), Listed(10));
  EXPECT_EQ(Listed(12)[0], ">C01");
  EXPECT_EQ(Listed(13), Listed(12));
  EXPECT_EQ(Listed(14)[0], ">C09");
  EXPECT_EQ(Listed(15)[7], ">C08");
  EXPECT_EQ(choice.code, "C08   ");
  EXPECT_TRUE(choice.found_in_main);
  EXPECT_FALSE(choice.found_in_list);
  EXPECT_EQ(choice.record_number, 9);
  EXPECT_EQ(choice.exit_key, "");
  EXPECT_EQ(Bells(), 0);
  EXPECT_TRUE(KeysUsedUp());
  ExpectScreenAsBefore();
}

TEST_F(LookUpTest, FewerThanSeventeenCodesAreAllShownAtOnce) {
  for (const int n : {9, 12, 16}) {
    std::vector<Code> codes;
    for (int i = 1; i <= n; ++i) {
      codes.push_back({std::string("C") + (i < 10 ? "0" : "") + std::to_string(i),
                       static_cast<int16_t>(i + 1)});
    }
    Build(codes);
    pictures_.clear();
    Keys({k::kF5, k::kEsc});
    Pick("C01");
    EXPECT_EQ(Listed(1).size(), static_cast<std::size_t>(n)) << n;
    EXPECT_EQ(Listed(1).front(), ">C01") << n;
    main_.Close();
    customers_.Close();
  }
}

TEST_F(LookUpTest, APageTurnedOntoTheLastCodesSelectsItsFirstRow) {
  BuildTwenty();
  Keys({k::kF5, k::kPageDown, k::kPageDown, k::kPageUp, k::kHome, k::kPageUp, k::kEsc});
  const CodeChoice choice = Pick("C03");
  EXPECT_EQ(Listed(2)[0], ">C11");
  EXPECT_EQ(Listed(3), (std::vector<std::string>{">C19", "C20"}));
  EXPECT_EQ(Listed(4),
            (std::vector<std::string>{"C11", "C12", "C13", "C14", "C15", "C16", "C17", ">C18"}));
  EXPECT_EQ(Listed(5)[0], ">C01");
  EXPECT_EQ(Listed(6), Listed(5));  // nothing before the first code
  EXPECT_EQ(choice.code, "C01   ");
}

TEST_F(LookUpTest, WindowIsFramedWithHeadingsPromptAndExtraColumn) {
  BuildTwenty();
  Keys({k::kF5, k::kEsc});
  Pick("");
  const std::string bar(1, static_cast<char>(179));
  // 8 rows + 6: top 23 - 14 = 9; width 1 + 7 + 31 + 7 + 4 = 50: left 76 - 50 = 26.
  EXPECT_EQ(Picture(1, 9).substr(25, 3), std::string(1, static_cast<char>(218)) +
                                             static_cast<char>(196) + static_cast<char>(194));
  EXPECT_EQ(Picture(1, 10).substr(25, 12), bar + " " + bar + "  Ship   ");
  EXPECT_NE(Picture(1, 10).find("N a m e"), std::string::npos);
  EXPECT_EQ(Picture(1, 12).substr(25, 50), bar + static_cast<char>(16) + bar +
                                               " C01    Name of C01" + std::string(20, ' ') +
                                               "B01    " + bar);
  EXPECT_EQ(Picture(1, 21).substr(25, 30), bar + "   Enter customer code? C01**");
}

TEST_F(LookUpTest, JumpToACodeThatLivesOnlyInTheOverflow) {
  BuildTwenty();
  Keys({k::kF5, k::kTab, "C", "1", "5", k::kEnter, k::kEnter});
  const CodeChoice choice = Pick("");
  // Near the end the page is filled from below, the selector on the code typed.
  EXPECT_EQ(Listed(6),
            (std::vector<std::string>{"C13", "C14", ">C15", "C16", "C17", "C18", "C19", "C20"}));
  EXPECT_EQ(choice.code, "C15   ");
  EXPECT_FALSE(choice.found_in_main);
  EXPECT_TRUE(choice.found_in_list);
  EXPECT_EQ(choice.record_number, 16);
  EXPECT_EQ(Bells(), 0);
  ExpectScreenAsBefore();
}

TEST_F(LookUpTest, BlankEnterInTheWindowGoesOnAsTheNextKey) {
  BuildTwenty();
  Keys({k::kF5, k::kTab, k::kEnter, k::kEnter});
  const CodeChoice choice = Pick("C05");
  EXPECT_EQ(choice.code, "C01   ");  // from the blank field the next code is the first
  EXPECT_TRUE(choice.found_in_main);
  EXPECT_EQ(choice.record_number, 2);
  ExpectScreenAsBefore();
}

TEST_F(LookUpTest, NearestCodeTable) {
  struct Case {
    std::string typed;
    std::string want;
  };
  // ABC150 is deleted in the main index, ABC170 in the list.
  const std::vector<Case> cases = {
      {"AAA", "ABC100"},    // before the first
      {"ABC9", "ABC100"},   // between: three agreeing characters against two
      {"ABC15", "ABC100"},  // the deleted ABC150 is not a code
      {"ABD1", "ABD200"},   // ABD200 agrees in three, ABC100 in two
      {"ABD9", "ABD200"},   // equal counts: the code below
      {"ZZZ", "ABE300"},    // after the last
      {"ABE", "ABE300"},    // ABE300 above agrees in three, ABD200 in two: the code above
  };
  Build({{"ABC100", 2}, {"ABC150", -5}, {"ABD200", 3}, {"ABE300", 4}, {"*@*@*@", 6, true}});
  for (const Case& c : cases) {
    Type(c.typed);
    Keys({k::kEnter, k::kEnter});
    const int bells = Bells();
    const CodeChoice choice = Pick("");
    EXPECT_EQ(choice.code, c.want) << c.typed;
    EXPECT_TRUE(choice.found_in_main) << c.typed;
    EXPECT_EQ(Bells(), bells + 1) << c.typed;
  }
}

TEST_F(LookUpTest, EqualAgreementGoesToTheCodeBelow) {
  Build({{"AA0000", 2}, {"AC0000", 3}});
  Keys({"A", "B", k::kEnter, k::kEnter});
  const CodeChoice choice = Pick("");
  EXPECT_EQ(choice.code, "AA0000");
  EXPECT_EQ(choice.record_number, 2);
  EXPECT_EQ(Bells(), 1);
}

TEST_F(LookUpTest, ViewKeysWalkAndRunOffTheEndsWithABeep) {
  Build({{"ABC100", 2}, {"ABD200", 3}});
  Keys({k::kF3, k::kEnter});
  EXPECT_EQ(Pick("ABD200").code, "ABC100");
  Keys({k::kF3, k::kF3, k::kF4, k::kEnter});
  const CodeChoice choice = Pick("ABC100");
  EXPECT_EQ(choice.code, "ABC100");
  EXPECT_EQ(choice.record_number, 2);
  EXPECT_EQ(Bells(), 1);
  Keys({k::kF3, k::kEnter});  // the blank field walks from the top
  EXPECT_EQ(Pick("").code, "ABD200");
  Keys({k::kF3, k::kF3, k::kEsc});  // off the first code: the name goes with the code
  Pick("ABD200");
  EXPECT_EQ(Row(23).find("Name of"), std::string::npos) << Row(23);
}

TEST_F(LookUpTest, CasesThatComeBackAsTyped) {
  Build({{"ABC100", 2}, {"ABD200", 3}});
  Keys({k::kTab, "A", "B", "X", k::kEnter});
  field.program = "CMNT";
  CodeChoice choice = Pick("");
  EXPECT_EQ(choice.code, "ABX   ");
  EXPECT_FALSE(choice.found_in_main || choice.found_in_list);
  EXPECT_EQ(choice.record_number, 0);
  field.program = "";
  Keys({"A", "?", k::kEnter});
  EXPECT_EQ(Pick("").code, "A?    ");
  Keys({"A", "?", k::kEnter, k::kEnter});  // the posting form has no "?"
  EXPECT_EQ(Pick("", true).code, "ABC100");
  Keys({"E", "N", "D", k::kEnter, k::kEnter});  // END is a code like any other: the nearest
  EXPECT_EQ(Pick("").code, "ABD200");
  field.end_as_typed = true;  // the programs that end on END get it as typed
  Keys({"E", "N", "D", k::kEnter});
  choice = Pick("");
  EXPECT_EQ(choice.code, "END   ");
  EXPECT_FALSE(choice.found_in_main || choice.found_in_list);
  field.end_as_typed = false;
  Keys({"C", "A", "S", "H", k::kEnter, k::kEsc});  // CASH left in the field, silently
  choice = Pick("");
  EXPECT_EQ(choice.code, "CASH  ");
  EXPECT_EQ(choice.exit_key, k::kF10);
  Keys({k::kEnter});
  EXPECT_EQ(Pick("").code, "      ");  // blank allowed
  EXPECT_EQ(Bells(), 2);
  Keys({k::kDown});
  choice = Pick("ABD200");
  EXPECT_EQ(choice.exit_key, k::kDown);
  EXPECT_TRUE(choice.found_in_main);
  EXPECT_EQ(choice.record_number, 3);
}

TEST_F(LookUpTest, EmptyIndexBeepsAndTakesTheLeavePath) {
  Build({});
  for (const std::string& key : {k::kF3, k::kF4, k::kF5, k::kEnter}) {
    if (key == k::kEnter) Type("ABC");
    Keys({key});
    const int bells = Bells();
    const CodeChoice choice = Pick("");
    EXPECT_EQ(choice.exit_key, k::kF10);
    EXPECT_EQ(choice.code, "      ");
    EXPECT_FALSE(choice.found_in_main || choice.found_in_list);
    EXPECT_EQ(Bells(), bells + 1);
  }
}

}  // namespace
}  // namespace lib

namespace lib {
namespace {

TEST_F(LookUpTest, ACodeMergedByAnotherStationAfterTheCountWasReadIsFound) {
  Build({{"ABC100", 2}, {"ABD200", 3}});
  {
    // Another station merges its overflow: ABE300 now ends the main index (3 entries).
    DataFile station;
    station.Open("TINDEX", 8);
    const std::vector<std::pair<std::string, int16_t>> merged = {
        {"ABC100", 2}, {"ABD200", 3}, {"ABE300", 9}};
    for (std::size_t i = 0; i < merged.size(); ++i) {
      RecordView entry(8);
      entry.SetText(1, 6, merged[i].first);
      entry.SetInt16(7, merged[i].second);
      station.Write(static_cast<int64_t>(i) + 2, entry);
    }
    RecordView header(8);
    header.SetInt16(1, 3);
    station.Write(1, header);
  }
  ASSERT_EQ(field.main_count, 2);  // what this program read before the merge
  Type("ABE300");
  Keys({k::kEnter});
  const CodeChoice choice = Pick("");
  EXPECT_EQ(choice.code, "ABE300");
  EXPECT_TRUE(choice.found_in_main);
  EXPECT_EQ(choice.record_number, 9);
  EXPECT_EQ(Bells(), 0);
}

}  // namespace
}  // namespace lib
