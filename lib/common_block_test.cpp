/*
 * Checks the hand-over encoding of the common block against a layout table written out by hand and
 * against its own decoder. The row functions spell out positions, widths and kinds; RowsOf joins
 * them for a form, and the layout tests compare the result with what BlockSlots reports. Filled
 * supplies a block of awkward values that later tests encode, read at raw byte positions, decode
 * and encode again. The form tests pass it between programs of different forms and look at which
 * added fields survive. The damage tests alter a good encoding, resealing its checksum where a
 * deeper check is to be reached. The tests share no changing state, so their order does not
 * matter.
 */
#include "lib/common_block.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "lib/record_view.h"

namespace lib {
namespace {

using Kind = SlotKind;

// The layout as the block's own table gives it: a row's fields lie one after another from the
// row's position, each of the row's width.
struct Row {
  // Position of the row's first field; the others follow from the width. The row {22, 4, kText,
  // four names} puts its fields at 22, 26, 30 and 34.
  int pos;
  int width;
  Kind kind;
  std::vector<std::string> fields;
};

// The rows do not come out in position order: printer slots, module flags, period ends and
// divisions are appended after the scalar fields. Whoever uses them must match by name or
// position, not by index.
std::vector<Row> StandardRows() {
  std::vector<Row> rows = {
      {0, 4, Kind::kText, {"NameSuffix"}},
      {4, 4, Kind::kReserved, {"Reserved4"}},
      {8, 4, Kind::kText, {"CountryCode"}},
      {12, 4, Kind::kText, {"CloseMode"}},
      {16, 4, Kind::kReserved, {"Reserved16"}},
      {20, 2, Kind::kInt16, {"ScreenMode"}},
      {22,
       4,
       Kind::kText,
       {"Frame1TopLeft", "Frame1TopRight", "Frame1BottomLeft", "Frame1BottomRight"}},
      {38, 4, Kind::kText, {"Frame1Joint1", "Frame1Joint2", "Frame1Joint3", "Frame1Joint4"}},
      {54, 4, Kind::kText, {"Frame1Vertical", "Frame1Horizontal"}},
      {62, 4, Kind::kReserved, {"Reserved62"}},
      {66,
       4,
       Kind::kText,
       {"Frame2TopLeft", "Frame2TopRight", "Frame2BottomLeft", "Frame2BottomRight"}},
      {82, 4, Kind::kText, {"Frame2Joint1", "Frame2Joint2", "Frame2Joint3", "Frame2Joint4"}},
      {98, 4, Kind::kText, {"Frame2Vertical", "Frame2Horizontal"}},
      {106,
       4,
       Kind::kText,
       {"Frame2Joint5", "Frame2Joint6", "Frame2Joint7", "Frame2Joint8", "Frame2Joint9",
        "Frame2Joint10"}},
      {130,
       4,
       Kind::kText,
       {"KeyUp", "KeyDown", "KeyRight", "KeyLeft", "KeyPageUp", "KeyPageDown", "KeyHome", "KeyEnd",
        "KeyInsert", "KeyDelete", "KeyFunction1", "KeyFunction2", "KeyFunction3", "KeyFunction4",
        "KeyFunction5", "KeyShell", "KeyFunction7", "KeyFunction8", "KeyFunction9"}},
      {206, 4, Kind::kText, {"KeyEscape"}},
      {210, 2, Kind::kInt16, {"PrinterType"}},
      {212, 4, Kind::kText, {"PrinterPort"}},
      {216, 4, Kind::kText, {"PrinterInit", "PrinterReset"}},
      {224,
       4,
       Kind::kText,
       {"PrinterControl1", "PrinterControl2", "PrinterControl3", "PrinterControl4",
        "PrinterControl5", "PrinterControl6"}},
      {248, 4, Kind::kText, {"PrinterPitchOn", "PrinterPitchOff"}},
      {304, 2, Kind::kInt16, {"CondensedPrint"}},
      {306, 2, Kind::kInt16, {"SpoolMode"}},
      {308, 2, Kind::kInt16, {"ScreenReport"}},
      {310, 2, Kind::kInt16, {"LinesPerPage"}},
      {312, 8, Kind::kReserved, {"Reserved312"}},
      {320, 4, Kind::kText, {"InstallationNumber"}},
      {324, 4, Kind::kReserved, {"Reserved324"}},
      {328, 4, Kind::kText, {"UserLevel"}},
      {332, 28, Kind::kReserved, {"Reserved332"}},
      {360, 4, Kind::kText, {"WorkFileStamp"}},
      {364, 4, Kind::kText, {"CurrentDivision"}},
      {368, 4, Kind::kText, {"CurrentProfitCentre"}},
      {372, 4, Kind::kText, {"ReturnKey"}},
      {376, 4, Kind::kText, {"AccountingDate"}},
      {380, 4, Kind::kText, {"CompanyName"}},
      {384, 4, Kind::kSingle, {"DefaultExchangeRate"}},
      {388, 4, Kind::kText, {"CurrentDivisionName"}},
      {392, 4, Kind::kText, {"DataDrive"}},
      {396, 4, Kind::kText, {"DataDirectory"}},
      {400, 2, Kind::kInt16, {"AccountDigits"}},
      {670, 4, Kind::kSingle, {"TaxRate1"}},
      {674, 4, Kind::kSingle, {"TaxRate2"}},
      {678, 2, Kind::kInt16, {"DivisionCount"}},
      {820, 2, Kind::kInt16, {"LockWaitSeconds"}},
      {822, 4, Kind::kText, {"CallingModule"}},
      {826, 4, Kind::kText, {"FiscalYear1", "FiscalYear2", "FiscalYear3"}},
      {838, 2, Kind::kInt16, {"CurrentPeriod"}},
      {840, 2, Kind::kInt16, {"EnteredPeriod"}},
      {842, 2, Kind::kInt16, {"ColourBackground"}},
      {844, 2, Kind::kInt16, {"ColourBorder"}},
      {846, 2, Kind::kInt16, {"ColourFrame"}},
      {848, 2, Kind::kInt16, {"ColourHighlight1"}},
      {850, 2, Kind::kInt16, {"ColourHighlight2"}},
      {852, 2, Kind::kInt16, {"ColourText"}},
      {854, 2, Kind::kInt16, {"ColourScreen"}},
      {856, 2, Kind::kInt16, {"ColourInput"}},
      {858, 2, Kind::kInt16, {"ColourMessage"}},
  };
  // This must run before the array rows below are added, because those names already carry the
  // prefix and would get it twice.
  for (auto& row : rows) {
    for (auto& f : row.fields) f = "CommonBlock." + f;
  }
  // PrinterSlot(1..3) at 256, 16 bytes each: int16, text, text, int16, text.
  for (int i = 1; i <= 3; ++i) {
    // The unused element 0 takes no room, so slot 1 starts at 256, slot 2 at 272 and slot 3 at
    // 288. The third ends at 304, where CondensedPrint begins.
    const int base = 256 + 16 * (i - 1);
    const std::string slot = "CommonBlock.PrinterSlot(" + std::to_string(i) + ").";
    rows.push_back({base, 2, Kind::kInt16, {slot + "Number"}});
    // One row holds two texts, CloseMode at base + 2 and Spare at base + 6, which leaves
    // FormLength at base + 10.
    rows.push_back({base + 2, 4, Kind::kText, {slot + "CloseMode", slot + "Spare"}});
    rows.push_back({base + 10, 2, Kind::kInt16, {slot + "FormLength"}});
    rows.push_back({base + 12, 4, Kind::kText, {slot + "Condensed"}});
  }
  // ModuleFlag(1) sits at 402 itself because element 0 has no slot, so flag i is at 402 + 4 * (i -
  // 1). Fifteen flags end at 462, where PeriodEnd starts.
  Row flags{402, 4, Kind::kText, {}};
  for (int i = 1; i <= 15; ++i)
    flags.fields.push_back("CommonBlock.ModuleFlag(" + std::to_string(i) + ")");
  rows.push_back(flags);
  for (int y = 0; y <= 3; ++y) {  // first index fastest
    for (int m = 0; m <= 12; ++m) {
      // With the first index fastest, neighbouring slots differ in y: (1,0) is at 466, while (0,1)
      // is at 478. The last one, (3,12), is at 462 + 4 * 51 = 666 and ends at 670, the position of
      // TaxRate1. Swapping the factors would keep the total length but put the texts under the
      // wrong year and month.
      rows.push_back(
          {462 + 4 * (y + 4 * m),
           4,
           Kind::kText,
           {"CommonBlock.PeriodEnd(" + std::to_string(y) + "," + std::to_string(m) + ")"}});
    }
  }
  // Element 0 has a slot here, unlike in ModuleFlag, so division i is at 680 + 4 * i. The 35 slots
  // end at 820, where LockWaitSeconds begins.
  Row divisions{680, 4, Kind::kText, {}};
  for (int i = 0; i <= 34; ++i) {
    divisions.fields.push_back("CommonBlock.DivisionList(" + std::to_string(i) + ")");
  }
  rows.push_back(divisions);
  return rows;
}

// Three texts at 860, 864 and 868, which brings the form to its 872 bytes.
std::vector<Row> LedgerRows() {
  return {{860,
           4,
           Kind::kText,
           {"LedgerHandOff.BillToCode", "LedgerHandOff.StartDate", "LedgerHandOff.EndDate"}}};
}

// The added fields start at 860, the same place as the ledger form's. The two tables therefore
// overlap and must not be joined for one form.
std::vector<Row> ReceiptRows() {
  std::vector<Row> rows = {
      {860, 4, Kind::kText, {"CustomerCode"}},
      {864, 4, Kind::kText, {"CustomerName"}},
      {868, 2, Kind::kInt16, {"CustomerRecord"}},
      {870, 4, Kind::kSingle, {"ExchangeRate"}},
      {874, 4, Kind::kText, {"Currency"}},
      {1010, 2, Kind::kInt16, {"BankCount"}},
      {1028,
       4,
       Kind::kText,
       {"ReceivableAccount", "DiscountAccount", "FinanceChargeAccount", "ExchangeAccount",
        "TransactionType", "ApplyMethod", "ChequeNumber"}},
      {1056, 2, Kind::kInt16, {"Period"}},
      {1058, 4, Kind::kText, {"PeriodSuffix"}},
      {1062, 4, Kind::kText, {"Date"}},
      {1066, 2, Kind::kInt16, {"PeriodInYear"}},
      {1068, 4, Kind::kText, {"YearSuffix"}},
      {1072, 4, Kind::kText, {"NextYearSuffix"}},
      {1076, 2, Kind::kInt16, {"YearField"}},
      {1078, 8, Kind::kDouble, {"CashAmount"}},
  };
  // TermsTable includes element 0: 33 texts from 878 end at 1010, where BankCount stands. The four
  // BankList texts from 1012 likewise end at 1028, where the accounts begin.
  Row terms{878, 4, Kind::kText, {}};
  for (int i = 0; i <= 32; ++i) terms.fields.push_back("TermsTable(" + std::to_string(i) + ")");
  rows.push_back(terms);
  Row banks{1012, 4, Kind::kText, {}};
  for (int i = 0; i <= 3; ++i) banks.fields.push_back("BankList(" + std::to_string(i) + ")");
  rows.push_back(banks);
  // Here the prefix goes on after the array rows are added, since their names were built without
  // it.
  for (auto& row : rows) {
    for (auto& f : row.fields) f = "ReceiptHandOff." + f;
  }
  return rows;
}

// A longer form is the whole standard part plus its own rows, so a change to StandardRows affects
// the expected layout of all three forms.
std::vector<Row> RowsOf(BlockForm form) {
  std::vector<Row> rows = StandardRows();
  const std::vector<Row> added = form == BlockForm::kLedgerHandOff    ? LedgerRows()
                                 : form == BlockForm::kReceiptHandOff ? ReceiptRows()
                                                                      : std::vector<Row>{};
  rows.insert(rows.end(), added.begin(), added.end());
  return rows;
}

// The parameter is the form, so each TEST_P body on this fixture runs once for each of the three
// forms.
class CommonBlockLayout : public testing::TestWithParam<BlockForm> {};

TEST_P(CommonBlockLayout, EverySlotSitsAtItsTablePosition) {
  std::map<std::string, SlotInfo> expected;
  for (const Row& row : RowsOf(GetParam())) {
    int pos = row.pos;
    for (const std::string& f : row.fields) {
      // The emplace fails on a name already present, so a field listed twice in the rows stops the
      // test here instead of silently replacing an expectation.
      ASSERT_TRUE(expected.emplace(f, SlotInfo{pos, row.width, row.kind, f}).second) << f;
      pos += row.width;
    }
  }
  const std::vector<SlotInfo> slots = BlockSlots(GetParam());
  // Equal counts together with the lookup by name reveal a slot that is missing or unknown. A
  // repeated name standing in for a missing one would need the same position twice to pass here,
  // and the test for gaps below refuses that.
  ASSERT_EQ(slots.size(), expected.size());
  for (const SlotInfo& s : slots) {
    const auto it = expected.find(s.name);
    ASSERT_NE(it, expected.end()) << s.name;
    EXPECT_EQ(s.pos, it->second.pos) << s.name;
    EXPECT_EQ(s.width, it->second.width) << s.name;
    EXPECT_EQ(s.kind, it->second.kind) << s.name;
  }
}

// Walks the slots in the order given and requires each to start where the one before ended. This
// catches overlaps and holes as well as a wrong order, which the lookup by name above cannot see.
TEST_P(CommonBlockLayout, SlotsFillTheFormWithoutGaps) {
  int pos = 0;
  for (const SlotInfo& s : BlockSlots(GetParam())) {
    EXPECT_EQ(s.pos, pos) << s.name;
    pos += s.width;
  }
  EXPECT_EQ(pos, BlockLength(GetParam()));
  const std::string encoded = EncodeCommonBlock(CommonBlock{}, GetParam());
  // Byte 8 of the header holds the fixed length, so the encoder has to agree with the slot walk
  // and with BlockLength.
  EXPECT_EQ(LoadU32(encoded.data() + 8), static_cast<uint32_t>(BlockLength(GetParam())));
}

// Supplies the suffix googletest gives each instance, such as LedgerHandOff. Suffixes must be
// unique within a suite and made of letters and digits, so a new form needs its own name here.
std::string FormName(const testing::TestParamInfo<BlockForm>& info) {
  switch (info.param) {
    case BlockForm::kLedgerHandOff:
      return "LedgerHandOff";
    case BlockForm::kReceiptHandOff:
      return "ReceiptHandOff";
    case BlockForm::kStandard:
      break;
  }
  return "Standard";
}

const auto kAllForms =
    testing::Values(BlockForm::kStandard, BlockForm::kLedgerHandOff, BlockForm::kReceiptHandOff);

INSTANTIATE_TEST_SUITE_P(Forms, CommonBlockLayout, kAllForms, FormName);

// The other layout test takes BlockLength as its expectation; the literal numbers here keep that
// function itself from drifting.
TEST(CommonBlockLayout, FormLengths) {
  EXPECT_EQ(BlockLength(BlockForm::kStandard), 860);
  EXPECT_EQ(BlockLength(BlockForm::kLedgerHandOff), 872);
  EXPECT_EQ(BlockLength(BlockForm::kReceiptHandOff), 1086);
}

// A block with every kind of awkward value: NUL and high bytes in texts, reserved bytes set,
// negative numbers, the unused element 0 of the (0..n) arrays filled.
CommonBlock Filled() {
  CommonBlock b;
  b.NameSuffix = std::string("\0X", 2);
  // The explicit length matters: built from the literal alone, the string would end at its leading
  // NUL and be empty. The other texts with a NUL inside are built the same way.
  b.Reserved4 = {1, 2, 0, 255};
  b.CountryCode = "C";
  b.CloseMode = "N";
  b.Reserved16 = {0xDE, 0xAD, 0xBE, 0xEF};
  b.ScreenMode = -7;
  b.Frame1TopLeft = "\xC9";
  b.Frame2Joint10 = "\xCA";
  b.KeyUp = std::string("\0H", 2);
  b.KeyEscape = std::string("\0D", 2);
  b.KeyFunction9 = std::string("\0C", 2);
  b.PrinterType = -15;
  b.PrinterPort = "LPT2";
  b.PrinterInit = std::string("\x1B@\x00\x0F", 4);
  // The literal is split because a hex escape takes as many hex digits as follow, so an E directly
  // after \x1B would become part of the escape.
  b.PrinterControl6 =
      "\x1B"
      "E";
  b.PrinterPitchOff = "\x12";
  // Negative numbers and lengths 61 to 63 make the three slots distinguishable, so reading the
  // wrong slot shows. Element 0 keeps its defaults, and the round trip expects them back.
  for (int i = 1; i <= 3; ++i) {
    auto& s = b.PrinterSlots[static_cast<size_t>(i)];
    s.Number = static_cast<int16_t>(-i);
    s.CloseMode = "N";
    s.Spare = "N";
    s.FormLength = static_cast<int16_t>(60 + i);
    s.Condensed = i == 1 ? "Y" : "N";
  }
  b.CondensedPrint = 1;
  b.SpoolMode = 2;
  b.ScreenReport = -1;
  b.LinesPerPage = 32000;
  b.Reserved312 = {9, 8, 7, 6, 5, 4, 3, 2};
  b.InstallationNumber = "0042";
  b.Reserved324 = {0x80, 0, 0, 0x7F};
  b.UserLevel = "9";
  // Gives 28 different bytes, from 1 for k = 0 to 244 for k = 27, so no value overflows a byte and
  // a shifted copy would be noticed.
  for (size_t k = 0; k < b.Reserved332.size(); ++k)
    b.Reserved332[k] = static_cast<uint8_t>(k * 9 + 1);
  b.WorkFileStamp = "37";
  b.CurrentDivision = "01";
  b.CurrentProfitCentre = "02";
  b.ReturnKey = "MENUX";
  b.AccountingDate = "990131";
  b.CompanyName = std::string("Acme \0 Ltd", 10);
  b.DefaultExchangeRate = 1.3125f;
  b.CurrentDivisionName = "Head office";
  b.DataDrive = "D";
  b.DataDirectory = "\\KOS\\DATA";
  b.AccountDigits = 6;
  for (int i = 1; i <= 15; ++i) b.ModuleFlag[static_cast<size_t>(i)] = i % 2 ? "Y" : "N";
  for (int y = 0; y <= 3; ++y) {
    for (int m = 0; m <= 12; ++m) {
      // Encodes both indexes in the text: y = 2, m = 11 gives "921128". Exchanged indexes
      // therefore give a different text, even though some of these are not real dates.
      b.PeriodEnd[static_cast<size_t>(y)][static_cast<size_t>(m)] =
          "9" + std::to_string(y) + (m < 10 ? "0" : "") + std::to_string(m) + "28";
    }
  }
  b.TaxRate1 = 7.5f;
  b.TaxRate2 = -0.25f;
  b.DivisionCount = 34;
  for (int i = 0; i <= 34; ++i) {
    // The letter starts again at A for division 26, so these texts are not unique: divisions 0 and
    // 26 are equal.
    b.DivisionList[static_cast<size_t>(i)] = std::string(73, static_cast<char>('A' + i % 26));
  }
  // A NUL in the middle of a 73-byte text shows whether its length is carried as a count or found
  // by searching for an end mark.
  b.DivisionList[7][10] = '\0';
  b.LockWaitSeconds = 30;
  b.CallingModule = "TOPBOARD";
  b.FiscalYear1 = std::string(40, '1');
  // An empty text stands between two long ones; its entry in the text area is just a zero length,
  // and the entry after it must still be found.
  b.FiscalYear2 = "";
  b.FiscalYear3 = std::string(40, '3');
  b.CurrentPeriod = 14;
  b.EnteredPeriod = 36;
  b.ColourBackground = 1;
  b.ColourBorder = 2;
  b.ColourFrame = 3;
  b.ColourHighlight1 = 14;
  b.ColourHighlight2 = 15;
  b.ColourText = 7;
  b.ColourScreen = 11;
  b.ColourInput = 31;
  b.ColourMessage = -4;

  b.Ledger.BillToCode = "ABC   ";
  b.Ledger.StartDate = "990101";
  // Two literals are needed because \0 followed by 131 would be read as the octal escape \013 and
  // then 31.
  b.Ledger.EndDate = std::string("99\0" "131", 6);

  auto& r = b.Receipt;
  r.CustomerCode = "CUST01";
  r.CustomerName = std::string("Name\0with NUL", 13);
  r.CustomerRecord = -12345;
  r.ExchangeRate = 0.75f;
  r.Currency = "CAD";
  // Element 0 is filled because this array and BankList encode it; the round trip expects "T0"
  // back.
  for (int i = 0; i <= 32; ++i) r.TermsTable[static_cast<size_t>(i)] = "T" + std::to_string(i);
  r.BankCount = 3;
  for (int i = 0; i <= 3; ++i) r.BankList[static_cast<size_t>(i)] = "BANK" + std::to_string(i);
  r.ReceivableAccount = "1200";
  r.DiscountAccount = "4100";
  r.FinanceChargeAccount = "4200";
  r.ExchangeAccount = "4300";
  r.TransactionType = "P";
  r.ApplyMethod = "A";
  r.ChequeNumber = "000123";
  r.Period = 15;
  r.PeriodSuffix = "15";
  r.Date = "990215";
  r.PeriodInYear = 3;
  r.YearSuffix = "99";
  r.NextYearSuffix = "00";
  r.YearField = -1;
  r.CashAmount = -1234.56;
  return b;
}

// The text a slot at pos refers to, read from the encoding as a program of another build would.
std::string TextAt(const std::string& encoded, int pos) {
  // Follows a text slot by hand, without the decoder. In Filled's encoding the first entry takes 4
  // + 2 bytes, so CountryCode's slot at 8 holds offset 6; its length is read there and its one
  // byte follows 4 bytes later. The position must be that of a text slot, as other slots hold no
  // offset, and nothing here checks bounds.
  const uint32_t fixed = LoadU32(encoded.data() + 8);
  const size_t textArea = 20 + fixed;
  const uint32_t offset = LoadU32(encoded.data() + 20 + pos);
  const uint32_t length = LoadU32(encoded.data() + textArea + offset);
  return encoded.substr(textArea + offset + 4, length);
}

void ExpectStandardEqual(const CommonBlock& a, const CommonBlock& b) {
  // CommonBlock has no comparison of its own, so equality is judged on the encoded bytes. That
  // covers each slot of the standard form, reserved bytes included, and leaves out the ledger and
  // receipt fields as well as the elements 0 that are not encoded.
  EXPECT_EQ(EncodeCommonBlock(a, BlockForm::kStandard), EncodeCommonBlock(b, BlockForm::kStandard));
}

TEST(CommonBlockEncoding, FixedPartHoldsEachValueAtItsPosition) {
  const CommonBlock b = Filled();
  const std::string e = EncodeCommonBlock(b, BlockForm::kReceiptHandOff);
  // Turns a layout position into an address by stepping over the 20-byte header.
  auto at = [&](int pos) { return e.data() + 20 + pos; };
  EXPECT_EQ(e.substr(0, 4), "KCB1");
  EXPECT_EQ(LoadU16(e.data() + 6), 2);
  EXPECT_EQ(TextAt(e, 0), b.NameSuffix);
  EXPECT_EQ(std::string(at(4), 4), std::string("\x01\x02\x00\xFF", 4));
  EXPECT_EQ(LoadInt16(at(20)), -7);
  EXPECT_EQ(TextAt(e, 130), b.KeyUp);
  EXPECT_EQ(TextAt(e, 206), b.KeyEscape);
  EXPECT_EQ(LoadInt16(at(256 + 16 + 10)), 62);  // PrinterSlot(2).FormLength
  EXPECT_EQ(TextAt(e, 256 + 12), "Y");          // PrinterSlot(1).Condensed
  EXPECT_EQ(LoadInt16(at(310)), 32000);
  EXPECT_EQ(std::string(at(332), 2), "\x01\x0A");
  EXPECT_EQ(LoadSingle(at(384)), 1.3125f);
  EXPECT_EQ(TextAt(e, 402), "Y");  // ModuleFlag(1)
  // This is ModuleFlag(8), because flag 1 has index 0 in the bytes; Filled gives even flags "N".
  EXPECT_EQ(TextAt(e, 402 + 4 * 7), "N");
  EXPECT_EQ(TextAt(e, 462 + 4 * (2 + 4 * 11)), "921128");  // PeriodEnd(2, 11)
  EXPECT_EQ(TextAt(e, 462), "900028");                     // PeriodEnd(0, 0)
  EXPECT_EQ(LoadSingle(at(674)), -0.25f);
  EXPECT_EQ(TextAt(e, 680 + 4 * 7), b.DivisionList[7]);
  EXPECT_EQ(TextAt(e, 680 + 4 * 34), b.DivisionList[34]);
  EXPECT_EQ(LoadInt16(at(858)), -4);
  EXPECT_EQ(TextAt(e, 864), b.Receipt.CustomerName);
  EXPECT_EQ(LoadInt16(at(868)), -12345);
  EXPECT_EQ(TextAt(e, 878 + 4 * 32), "T32");
  EXPECT_EQ(TextAt(e, 1012), "BANK0");
  EXPECT_EQ(LoadDouble(at(1078)), -1234.56);
}

class CommonBlockRoundTrip : public testing::TestWithParam<BlockForm> {};

TEST_P(CommonBlockRoundTrip, DecodesToTheSameBlockAndTheSameBytes) {
  const CommonBlock b = Filled();
  const std::string e = EncodeCommonBlock(b, GetParam());
  auto d = DecodeCommonBlock(e, GetParam());
  ASSERT_TRUE(d.ok()) << d.error().detail;
  // Comparing bytes also covers fields not named below, and shows that decoding loses nothing that
  // the form encodes.
  EXPECT_EQ(EncodeCommonBlock(*d, GetParam()), e);
  ExpectStandardEqual(*d, b);
  EXPECT_EQ(d->NameSuffix, std::string("\0X", 2));
  EXPECT_EQ(d->CompanyName, b.CompanyName);
  EXPECT_EQ(d->Reserved332, b.Reserved332);
  EXPECT_EQ(d->Reserved16, b.Reserved16);
  EXPECT_EQ(d->PeriodEnd[3][12], "931228");
  EXPECT_EQ(d->DivisionList[0], b.DivisionList[0]);
  EXPECT_EQ(d->PrinterSlots[3].FormLength, 63);
  EXPECT_EQ(d->ModuleFlag[0], "") << "element 0 of a (1..n) array is not handed over";
  EXPECT_EQ(d->PrinterSlots[0].Condensed, "");
  // Added fields are checked just in the form that carries them; in the other forms the decoder
  // leaves them empty although Filled set them.
  if (GetParam() == BlockForm::kLedgerHandOff) {
    EXPECT_EQ(d->Ledger.EndDate, b.Ledger.EndDate);
  }
  if (GetParam() == BlockForm::kReceiptHandOff) {
    EXPECT_EQ(d->Receipt.CustomerName, b.Receipt.CustomerName);
    EXPECT_EQ(d->Receipt.CashAmount, -1234.56);
    EXPECT_EQ(d->Receipt.TermsTable[0], "T0");
    EXPECT_EQ(d->Receipt.BankList[3], "BANK3");
    EXPECT_EQ(d->Receipt.CustomerRecord, -12345);
  }
  ASSERT_TRUE(EncodedBlockForm(e).ok());
  EXPECT_EQ(*EncodedBlockForm(e), GetParam());
}

TEST_P(CommonBlockRoundTrip, NumbersKeepTheirExactBits) {
  CommonBlock b;
  // A NaN does not equal itself and -0.0 equals 0.0, so the values are compared as bit patterns
  // below. A conversion through text or another number type could change either one.
  b.DefaultExchangeRate = std::bit_cast<float>(0x7FC01234u);  // a NaN with payload
  b.TaxRate1 = -0.0f;
  b.Receipt.CashAmount = std::bit_cast<double>(0x0000000000000001ull);  // smallest subnormal
  const std::string e = EncodeCommonBlock(b, GetParam());
  auto d = DecodeCommonBlock(e, GetParam());
  ASSERT_TRUE(d.ok());
  EXPECT_EQ(std::bit_cast<uint32_t>(d->DefaultExchangeRate), 0x7FC01234u);
  EXPECT_EQ(std::bit_cast<uint32_t>(d->TaxRate1), 0x80000000u);
  // Also covers CashAmount for the receipt form, the one form whose bytes contain it.
  EXPECT_EQ(EncodeCommonBlock(*d, GetParam()), e);
}

INSTANTIATE_TEST_SUITE_P(Forms, CommonBlockRoundTrip, kAllForms, FormName);

// Follows a block from a receipt program through a standard one and back. The second encoding is
// made in the standard form, so there is nothing left from which to restore the receipt fields.
TEST(CommonBlockForms, ReceiptFieldsAreLostThroughMenu) {
  const CommonBlock crcp = Filled();
  auto menu =
      DecodeCommonBlock(EncodeCommonBlock(crcp, BlockForm::kReceiptHandOff), BlockForm::kStandard);
  ASSERT_TRUE(menu.ok());
  EXPECT_EQ(menu->Receipt.CustomerCode, "");
  auto back =
      DecodeCommonBlock(EncodeCommonBlock(*menu, BlockForm::kStandard), BlockForm::kReceiptHandOff);
  ASSERT_TRUE(back.ok());
  ExpectStandardEqual(*back, crcp);
  // The returned block must encode like menu's own, which means that its receipt part holds plain
  // defaults down to the last field, not just in those checked below.
  EXPECT_EQ(EncodeCommonBlock(*back, BlockForm::kReceiptHandOff),
            EncodeCommonBlock(*menu, BlockForm::kReceiptHandOff));
  const ReceiptHandOff& r = back->Receipt;
  EXPECT_EQ(r.CustomerCode, "");
  EXPECT_EQ(r.CustomerName, "");
  EXPECT_EQ(r.CustomerRecord, 0);
  EXPECT_EQ(r.ExchangeRate, 0.0f);
  EXPECT_EQ(r.TermsTable[32], "");
  EXPECT_EQ(r.BankCount, 0);
  EXPECT_EQ(r.CashAmount, 0.0);
}

TEST(CommonBlockForms, ShorterFormGivesEmptyAddedFields) {
  CommonBlock source = Filled();  // the hand-off fields set here are not part of the standard form
  auto ldrp =
      DecodeCommonBlock(EncodeCommonBlock(source, BlockForm::kStandard), BlockForm::kLedgerHandOff);
  ASSERT_TRUE(ldrp.ok());
  ExpectStandardEqual(*ldrp, source);
  EXPECT_EQ(ldrp->Ledger.BillToCode, "");
  EXPECT_EQ(ldrp->Ledger.StartDate, "");
  EXPECT_EQ(ldrp->Ledger.EndDate, "");
}

TEST(CommonBlockForms, AnotherLongFormsFieldsAreNotReadAsOwn) {
  // Bytes 860 on mean different fields in the two long forms; neither may read the other's.
  const CommonBlock source = Filled();
  // Position 860 is a text slot in both forms, CustomerCode in one and BillToCode in the other, so
  // its offset would look valid to either reader. The form in the header is what tells them apart.
  auto asLedger = DecodeCommonBlock(EncodeCommonBlock(source, BlockForm::kReceiptHandOff),
                                    BlockForm::kLedgerHandOff);
  ASSERT_TRUE(asLedger.ok());
  ExpectStandardEqual(*asLedger, source);
  EXPECT_EQ(asLedger->Ledger.BillToCode, "");
  EXPECT_EQ(asLedger->Receipt.CustomerCode, "");
  auto asReceipt = DecodeCommonBlock(EncodeCommonBlock(source, BlockForm::kLedgerHandOff),
                                     BlockForm::kReceiptHandOff);
  ASSERT_TRUE(asReceipt.ok());
  EXPECT_EQ(asReceipt->Receipt.CustomerCode, "");
  EXPECT_EQ(asReceipt->Ledger.BillToCode, "");
}

// Rewrites the checksum so that a test reaches the checks behind it.
std::string Resealed(std::string e) {
  // The checksum covers the bytes from 20 on and is itself stored at 16, so writing it does not
  // change what it covers. The string must hold at least the header, since substr throws when it
  // starts past the end.
  StoreU32(e.data() + 16, CommonBlockChecksum(std::string_view(e).substr(20)));
  return e;
}

TEST(CommonBlockDamage, DamagedEncodingsAreRefused) {
  const std::string good = EncodeCommonBlock(Filled(), BlockForm::kReceiptHandOff);
  const size_t fixed = 20 + 1086;  // start of the text area
  // Here at counts from the start of the encoding, not from the fixed part, so slot positions need
  // 20 added. Patches to the header need no resealing because the checksum does not cover it.
  auto patched = [&](size_t at, uint32_t value, bool reseal) {
    std::string e = good;
    StoreU32(e.data() + at, value);
    return reseal ? Resealed(e) : e;
  };
  const uint32_t textLength = static_cast<uint32_t>(good.size() - fixed);
  // The unsealed cases test the header checks and the checksum; the resealed ones get past it to
  // the text references. Slot 8 is CountryCode: offset 0 lies inside the text area but belongs to
  // NameSuffix, and the last byte leaves no room for a 4-byte length. Making the first length one
  // more or one less keeps it in range, yet the entry no longer ends where the next offset points.
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"header only", good.substr(0, 20)},
      {"cut in the fixed part", good.substr(0, 500)},
      {"last byte missing", good.substr(0, good.size() - 1)},
      {"a byte too many", good + "X"},
      {"wrong magic", "KCB2" + good.substr(4)},
      {"unknown version", patched(4, 0x00020002u, false)},
      {"unknown form",
       [&] {
         // Known forms are 0 to 2, so 3 is the first unknown value.
         std::string e = good;
         StoreU16(e.data() + 6, 3);
         return e;
       }()},
      {"fixed length of another form", patched(8, 860u, false)},
      {"text length past the end", patched(12, textLength + 1, false)},
      {"checksum", patched(16, LoadU32(good.data() + 16) ^ 1u, false)},
      {"one byte flipped",
       [&] {
         std::string e = good;
         // Position 300 is the text slot of PrinterSlot(3).Condensed. The checksum stays as it was
         // and no longer matches.
         e[20 + 300] ^= 0x40;
         return e;
       }()},
      {"text offset past end", patched(20 + 8, 0x7FFFFFF0u, true)},
      {"text offset at the last byte", patched(20 + 8, textLength - 1, true)},
      {"text offset out of order", patched(20 + 8, 0, true)},
      {"text length past end", patched(fixed, 0xFFFFFFFFu, true)},
      {"text length one too long", patched(fixed, LoadU32(good.data() + fixed) + 1, true)},
      {"text length one too short", patched(fixed, LoadU32(good.data() + fixed) - 1, true)},
      {"offset in the dropped receipt part", patched(20 + 1062, 0x10000u, true)},
  };
  for (const auto& c : cases) {
    // Both readers must refuse, so a standard program also rejects damage in the receipt part,
    // although it would drop those fields anyway.
    for (const BlockForm form : {BlockForm::kStandard, BlockForm::kReceiptHandOff}) {
      auto d = DecodeCommonBlock(c.bytes, form);
      EXPECT_FALSE(d.ok()) << c.what;
      // EXPECT_FALSE lets the test go on after a failure, so the error is read only when there is
      // one.
      if (!d.ok()) {
        EXPECT_NE(d.error().detail.find("common block"), std::string::npos);
      }
    }
  }
  // The counterpart to the refusals: the undamaged bytes decode, and resealing alone does no harm,
  // so the cases above fail because of their patches.
  ASSERT_TRUE(DecodeCommonBlock(good, BlockForm::kReceiptHandOff).ok());
  ASSERT_TRUE(DecodeCommonBlock(Resealed(good), BlockForm::kStandard).ok());
}

TEST(CommonBlockDamage, EveryTruncationIsRefused) {
  const std::string good = EncodeCommonBlock(Filled(), BlockForm::kLedgerHandOff);
  // Starts at 0 and stops one short of the full length, so cuts inside the header, the fixed part
  // and the text area are all tried.
  for (size_t n = 0; n < good.size(); ++n) {
    EXPECT_FALSE(DecodeCommonBlock(good.substr(0, n), BlockForm::kLedgerHandOff).ok()) << n;
  }
}

TEST(CommonBlockDamage, ArbitraryResealedBytesNeverCrash) {
  // Damage that a checksum cannot see (a writer's own fault): decoding must stay inside the
  // buffer and either refuse the bytes or give a block.
  const std::string good = EncodeCommonBlock(Filled(), BlockForm::kReceiptHandOff);
  // The fixed seed gives the same bytes on each run, so a failing round can be repeated.
  std::mt19937 rng(4);
  for (int round = 0; round < 2000; ++round) {
    std::string e = good;
    const int flips = 1 + static_cast<int>(rng() % 4);
    for (int k = 0; k < flips; ++k) {
      // Writes 1 to 4 random bytes behind the header, which stays intact apart from the checksum.
      // A write may hit the same place twice or store the value already there, and a changed
      // number or text byte still makes a valid block, so acceptance is a legitimate outcome.
      e[20 + rng() % (e.size() - 20)] = static_cast<char>(rng());
    }
    e = Resealed(e);
    auto d = DecodeCommonBlock(e, BlockForm::kReceiptHandOff);
    // Only one encoding means a given block, so whatever is accepted re-encodes to itself.
    if (d.ok()) {
      EXPECT_EQ(EncodeCommonBlock(*d, BlockForm::kReceiptHandOff), e);
    }
  }
}

}  // namespace
}  // namespace lib
