// The customer form: defaults, the ship-to's inherited values, the field checks, the fax field
// and abandoning the editing.
#include <cstring>

#include "customers/cmnt/cmnt_fixture.h"
#include "lib/sphelp.h"

namespace cmnt::testing {
namespace {

// Each test gets a fresh Maintenance with the form already drawn, scripts the keys and then runs
// EditCustomerFields on it. The outcome is read in two places: the stored values in m_.work,
// indexed by field number, and the text on the console row of the same number.
class FormTest : public CmntTest {
 protected:
  // Equal bill-to and ship-to codes make the customer a bill-to; a test that wants a ship-to
  // changes current_ship_to afterwards. The two-entry tables matter to the field checks: types and
  // terms 1 and 2 exist, 3 does not. AB, the first representative, is the one the defaults test
  // expects.
  void SetUp() override {
    CmntTest::SetUp();
    m_.terms_table = {"1 Net 30 Days", "2 2% 10 Net 30"};
    m_.type_table = {"1 Retail", "2 Wholesale"};
    m_.salesrep_table = {lib::PadRight("AB Al Brown", 28), lib::PadRight("JS Jane Smith", 28)};
    m_.current_bill_to = m_.current_ship_to = "ACME  ";
    m_.add_answer = "Y";
    DrawCustomerForm(m_);
  }
  // The value part of a form row (columns 42 to 77), trailing blanks removed.
  static std::string Value(int row) {
    std::string text = platform::TheConsole().RowText(row).substr(41, 36);
    // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole text is
    // erased and the result is an empty string.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }
  // Numeric fields are kept in m_.work as raw bytes in a string, not as digits. This helper and
  // the two below copy them into a number, so the string must hold at least 2, 4 or 8 bytes
  // respectively.
  static int16_t I16(const std::string& bytes) {
    int16_t v = 0;
    std::memcpy(&v, bytes.data(), 2);
    return v;
  }
  static float F32(const std::string& bytes) {
    float v = 0;
    std::memcpy(&v, bytes.data(), 4);
    return v;
  }
  static double F64(const std::string& bytes) {
    double v = 0;
    std::memcpy(&v, bytes.data(), 8);
    return v;
  }
  Maintenance m_;
};

// End goes to the last field, Down leaves the form from there, and "y" answers the question that
// follows.
const std::vector<std::string> kConfirm = {k::kEnd, k::kDown, "y"};

TEST_F(FormTest, ANewBillToStartsWithTheDefaults) {
  // The two rates differ so that the 7 expected in field 17 can only have come from TaxRate2.
  lib::Common().TaxRate1 = 0;
  lib::Common().TaxRate2 = 7;
  Script(kConfirm);
  // False means the entry was confirmed; true is returned when the editing is abandoned.
  EXPECT_FALSE(EditCustomerFields(m_));
  EXPECT_EQ(I16(m_.work[12]), 1);
  EXPECT_EQ(I16(m_.work[13]), 1);
  EXPECT_EQ(F64(m_.work[14]), 0.0);
  EXPECT_EQ(m_.work[11], "AB ");
  EXPECT_EQ(m_.work[15], "N/A");
  EXPECT_EQ(m_.work[16], "E");
  EXPECT_EQ(F32(m_.work[17]), 7.0f);
  EXPECT_EQ(m_.work[18], "2");
  EXPECT_EQ(m_.work[19], "U");
  EXPECT_EQ(m_.work[20], "PPC");
  // The screen shows a description where the field stores a code or number: a credit limit of 0
  // reads "None", and statement code "2" reads as its full text.
  EXPECT_EQ(Value(14), "None");
  EXPECT_EQ(Value(18), "Statement with finance charge");
  EXPECT_EQ(Value(11), "AB   Al Brown");
  EXPECT_EQ(Value(12), " 1   Retail");
  EXPECT_EQ(Row(17).substr(41, 6), " 7.00%");
  EXPECT_EQ(Value(20), "Prepaid & charged");
}

TEST_F(FormTest, TheBottomEdgeOfTheFormOutlivesTheHints) {
  const std::string edge = Row(kFormBottomRow);
  // A blank edge would make the final comparison pass without proving anything.
  ASSERT_NE(edge.find_first_not_of(' '), std::string::npos);
  // Down to the sales representative (past the fax field), whose hint is shown and cleared.
  std::vector<std::string> keys(9, k::kDown);
  // The nine Downs start at field 3: five reach the telephone (8), the sixth the fax, the seventh
  // field 9 and the ninth field 11.
  keys.insert(keys.end(), {k::kEnd, k::kDown, "y"});
  Script(keys);
  EditCustomerFields(m_);
  EXPECT_EQ(Row(kFormBottomRow), edge);
}

TEST_F(FormTest, ANewShipToStartsWithItsBillTosValuesAndABlankName) {
  m_.current_ship_to = "ACME01";
  // Fields 9 to 22 are the inherited ones. They are emptied first, so the values set below are the
  // only ones the ship-to can take over.
  for (int n = 9; n <= 22; ++n) m_.bill_to_defaults[static_cast<size_t>(n)] = "";
  m_.bill_to_defaults[9] = "EST";
  m_.bill_to_defaults[10] = "Joe";
  m_.bill_to_defaults[11] = "JS ";
  m_.bill_to_defaults[13] = Int16Bytes(2);
  m_.bill_to_defaults[14] = DoubleBytes(5000);
  m_.bill_to_defaults[18] = "3";
  m_.bill_to_defaults[22] = "Call first";
  Script(kConfirm);
  EXPECT_FALSE(EditCustomerFields(m_));
  // The name is not inherited: it is stored as 30 blanks, not as an empty string.
  EXPECT_EQ(m_.work[3], std::string(30, ' '));
  EXPECT_EQ(m_.work[9], "EST");
  EXPECT_EQ(m_.work[11], "JS ");
  EXPECT_EQ(I16(m_.work[13]), 2);
  EXPECT_EQ(F64(m_.work[14]), 5000.0);
  EXPECT_EQ(m_.work[18], "3");
  EXPECT_EQ(m_.work[22], lib::PadRight("Call first", 30));
  EXPECT_EQ(Value(14), "$    5,000");
}

TEST_F(FormTest, TheFieldChecks) {
  struct Case {
    int field;
    std::string entry;
    bool valid;
    // Empty means the entry must come back unchanged, which also holds for the refused entries.
    std::string stored;  // the entry after the check, when it is rewritten
  };
  // Fields 12 and 13 accept only numbers found in the two-entry tables, and 14 takes whole amounts
  // from 0 to 9999999. In 15 and 16 a recognised word shrinks to its first letter padded to eight
  // characters, while "EX1234" stays as typed. An empty entry is refused in 15 but accepted in 3
  // and 18.
  const std::vector<Case> cases = {
      {11, "JS ", true, ""},
      {11, "ZZ ", false, ""},
      {12, "2", true, ""},
      {12, "3", false, ""},
      {12, "0", false, ""},
      {13, "2", true, ""},
      {13, "3", false, ""},
      {14, "0", true, ""},
      {14, "9999999", true, ""},
      {14, "1500.50", false, ""},
      {14, "-1", false, ""},
      {14, "10000000", false, ""},
      {15, "EXTRA", true, "E       "},
      {15, "COST", true, "C       "},
      {15, "", false, ""},
      {15, "   ", false, ""},
      {15, "EX1234", true, ""},
      {16, "INCLUDED", true, "I       "},
      {17, "99", true, ""},
      {17, "99.5", false, ""},
      {17, "-1", false, ""},
      {18, "1", true, ""},
      {18, "4", false, ""},
      {18, "", true, ""},
      {19, "B", true, ""},
      {19, "X", false, ""},
      {20, "N/A", true, ""},
      {20, "PPD", true, ""},
      {20, "XXX", false, ""},
      {3, "", true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.field) + " '" + c.entry + "'");
    // The check may rewrite its argument, so it works on a copy and c.entry stays available for
    // the comparison.
    std::string entry = c.entry;
    EXPECT_EQ(ValidateCustomerField(m_, c.field, entry), c.valid);
    EXPECT_EQ(entry, c.stored.empty() ? c.entry : c.stored);
  }
}

TEST_F(FormTest, TypingExtraStoresEAndAnExemptionSkipsTheRate) {
  // Home, then down to field 15 (12 fields of Enter), EXTRA; field 16 an exemption number.
  std::vector<std::string> keys;
  // Twelve keys for fields 3 to 14, with the telephone left by Down; the extra key for the fax
  // makes thirteen before field 15 is reached.
  for (int n = 3; n < 15; ++n) keys.push_back(n == 8 ? k::kDown : kEnter);
  keys.push_back(kEnter);  // the fax field after the telephone
  keys = keys + std::vector<std::string>{"\t"} + Typed("EXTRA") + std::vector<std::string>{"\t"} +
         Typed("EX55", {kEnter});
  HookedKeyboard& script = Script(keys + std::vector<std::string>{k::kEnd, k::kDown, "y"});
  // With a default rate of 7, the 0.0 expected in field 17 shows that the exemption number kept
  // the rate from being filled in.
  lib::Common().TaxRate2 = 7;
  EXPECT_FALSE(EditCustomerFields(m_));
  EXPECT_EQ(script.Used(), script.rows24.size());
  EXPECT_EQ(m_.work[15], "E       ");
  EXPECT_EQ(m_.work[16], "EX55    ");
  EXPECT_EQ(F32(m_.work[17]), 0.0f);
  EXPECT_EQ(Value(15), "Extra");
  EXPECT_EQ(Row(17).substr(41, 5), " 0.00");
}

TEST_F(FormTest, TheFaxFieldOpensBesideTheTelephoneGoingDownAndUp) {
  std::vector<std::string> keys;
  // Five Enters lead from field 3 to the telephone, field 8.
  for (int n = 3; n < 8; ++n) keys.push_back(kEnter);
  keys = keys + Typed("555 1234");                 // the telephone, then the fax field at column 61
  keys = keys + Typed("555 9999", {k::kDown});     // field 9
  keys = keys + std::vector<std::string>{k::kUp};  // up from the territory: the fax again
  // The fax's own end key only leaves with the leave key: back at the telephone, End, Down.
  keys = keys + std::vector<std::string>{"\t"} + Typed("555 0000") +
         std::vector<std::string>{k::kEnd, k::kDown, "y"};
  Script(keys);
  EXPECT_FALSE(EditCustomerFields(m_));
  EXPECT_EQ(lib::PadRight(m_.work[8], 14), lib::PadRight("555 1234", 14));
  // The fax shares row 8 with the telephone but has its own slot, 33, in m_.work.
  EXPECT_EQ(m_.work[33], "555 0000");
  customers::CustomerRecord record(lib::RecordView(std::string(350, ' ')));
  RestoreCustomerFields(m_, record);
  // The record holds both numbers right-aligned in 14 characters, six blanks before the eight
  // typed, whereas the screen shows them left-aligned.
  EXPECT_EQ(record.StoredTelephone(), "      555 1234");
  EXPECT_EQ(record.StoredFax(), "      555 0000");
  EXPECT_EQ(RowRaw(8).substr(60, 14), "555 0000      ");
}

TEST_F(FormTest, AnsweringNoTwiceAbandonsAndNoThenYesStartsAgainAtTheName) {
  Script(Typed("First", {k::kEnd, k::kDown, "n", "n"}));
  EXPECT_TRUE(EditCustomerFields(m_));
  // Without this the second editing would begin with the name left by the first.
  m_.work = {};
  // The first "n" declines the entry and the "y" agrees to go on with the same code, so the next
  // keys land in the name field and "Second" replaces "First".
  HookedKeyboard& again = Script(Typed("First", {k::kEnd, k::kDown, "n", "y", "\t"}) +
                                 Typed("Second", {k::kEnd, k::kDown, "y"}));
  EXPECT_FALSE(EditCustomerFields(m_));
  EXPECT_EQ(lib::PadRight(m_.work[3], 30), lib::PadRight("Second", 30));
  EXPECT_TRUE(again.Saw("Do you want work on the same ship to code"));
}

TEST_F(FormTest, AnInvalidEntryKeepsTheCursorOnItsFieldEvenWithTheLeaveKey) {
  // Field 14 (credit limit) reached with End then Up x7 (17 is passed over while field 16 is
  // "N/A"); 1500.50 refused, then the leave key with
  // -1 refused too; 0 accepted.
  std::vector<std::string> keys = {k::kEnd};
  // From field 22 the seven Ups pass 21, 20, 19, 18, 16 and 15 and stop on 14.
  for (int n = 0; n < 7; ++n) keys.push_back(k::kUp);
  keys = keys + std::vector<std::string>{"\t"} + Typed("1500.50") + std::vector<std::string>{"\t"} +
         Typed("-1", {k::kF10}) + std::vector<std::string>{"\t"} + Typed("0", {k::kF10, "y"});
  Script(keys);
  // Counting from here leaves out earlier bells; the two expected are one for each refused entry.
  const int bells = Bells();
  EXPECT_FALSE(EditCustomerFields(m_));
  EXPECT_EQ(Bells() - bells, 2);
  EXPECT_EQ(F64(m_.work[14]), 0.0);
}

TEST_F(FormTest, ClearingBlanksTheCodesTheFieldsAndTheDescriptions) {
  SaveCustomerFields(m_);
  m_.work[3] = "Acme";
  m_.work[33] = "555";
  ShowCustomerFields(m_);
  // The fields must be visible before the clearing, or the blank rows checked afterwards would
  // prove nothing.
  EXPECT_NE(Value(3), "");
  EXPECT_EQ(RowRaw(1).substr(m_.bill_to_column - 1, 6), "ACME  ");
  ClearCustomerFields(m_);
  for (int row = 3; row <= 22; ++row) {
    SCOPED_TRACE(row);
    // These 36 columns also cover the fax, which begins at column 61 of row 8.
    EXPECT_EQ(platform::TheConsole().RowText(row).substr(41, 36), std::string(36, ' '));
  }
  EXPECT_EQ(RowRaw(1).substr(m_.bill_to_column - 1, 6), "      ");
  EXPECT_TRUE(m_.work[3].empty());
}

}  // namespace
}  // namespace cmnt::testing
