// The common block's fixed layout and its hand-over encoding. One walk over the slots in layout
// order (WalkStandard, WalkLedger, WalkReceipt) drives the encoder, the decoder and the layout
// table, so the three can never disagree about a position. The layout is a hand-over format
// between separately built programs: a slot is never added, dropped, moved or resized.
#include "lib/common_block.h"

#include <array>
#include <cstring>
#include <utility>

#include "lib/record_view.h"

namespace lib {
namespace {

// Four characters without a terminating zero, so it has to be compared and copied with an explicit
// length of 4.
constexpr char kMagic[4] = {'K', 'C', 'B', '1'};
// ReadHeader accepts this exact number only, so raising it makes the reader refuse blocks written
// under the old one.
constexpr uint16_t kVersion = 1;
// Magic at 0, version at 4, form code at 6, fixed length at 8, text length at 12 and checksum at
// 16, where the last four bytes end at 20.
constexpr size_t kHeaderLength = 20;

// A slot's name as the layout table shows it: base, optional (i) or (i,j), optional member.
struct Name {
  // Indexes of -1 and a null member mean that the part is absent. {"CommonBlock.PrinterSlot", 2,
  // -1, "FormLength"} is shown as "CommonBlock.PrinterSlot(2).FormLength".
  const char* base;
  int i = -1;
  int j = -1;
  const char* member = nullptr;
};

// Calls the visitor once per slot, and the visitor advances its own position by the slot's width,
// so the order of these calls is the layout. The number at the end of a line is the offset of that
// slot. Block is a template parameter so that the same walk takes a const block for encoding and a
// writable one for decoding.
template <class Block, class V>
void WalkStandard(Block& b, V& v) {
  v.Text(Name{"CommonBlock.NameSuffix"}, b.NameSuffix);        // 0
  v.Reserved(Name{"CommonBlock.Reserved4"}, b.Reserved4);      // 4
  v.Text(Name{"CommonBlock.CountryCode"}, b.CountryCode);      // 8
  v.Text(Name{"CommonBlock.CloseMode"}, b.CloseMode);          // 12
  v.Reserved(Name{"CommonBlock.Reserved16"}, b.Reserved16);    // 16
  // Two bytes wide with no padding after it, so the four-byte slots that follow start at 22 and
  // are not aligned to four.
  v.Int16(Name{"CommonBlock.ScreenMode"}, b.ScreenMode);       // 20
  v.Text(Name{"CommonBlock.Frame1TopLeft"}, b.Frame1TopLeft);  // 22
  v.Text(Name{"CommonBlock.Frame1TopRight"}, b.Frame1TopRight);
  v.Text(Name{"CommonBlock.Frame1BottomLeft"}, b.Frame1BottomLeft);
  v.Text(Name{"CommonBlock.Frame1BottomRight"}, b.Frame1BottomRight);
  v.Text(Name{"CommonBlock.Frame1Joint1"}, b.Frame1Joint1);  // 38
  v.Text(Name{"CommonBlock.Frame1Joint2"}, b.Frame1Joint2);
  v.Text(Name{"CommonBlock.Frame1Joint3"}, b.Frame1Joint3);
  v.Text(Name{"CommonBlock.Frame1Joint4"}, b.Frame1Joint4);
  v.Text(Name{"CommonBlock.Frame1Vertical"}, b.Frame1Vertical);  // 54
  v.Text(Name{"CommonBlock.Frame1Horizontal"}, b.Frame1Horizontal);
  v.Reserved(Name{"CommonBlock.Reserved62"}, b.Reserved62);    // 62
  v.Text(Name{"CommonBlock.Frame2TopLeft"}, b.Frame2TopLeft);  // 66
  v.Text(Name{"CommonBlock.Frame2TopRight"}, b.Frame2TopRight);
  v.Text(Name{"CommonBlock.Frame2BottomLeft"}, b.Frame2BottomLeft);
  v.Text(Name{"CommonBlock.Frame2BottomRight"}, b.Frame2BottomRight);
  v.Text(Name{"CommonBlock.Frame2Joint1"}, b.Frame2Joint1);  // 82
  v.Text(Name{"CommonBlock.Frame2Joint2"}, b.Frame2Joint2);
  v.Text(Name{"CommonBlock.Frame2Joint3"}, b.Frame2Joint3);
  v.Text(Name{"CommonBlock.Frame2Joint4"}, b.Frame2Joint4);
  v.Text(Name{"CommonBlock.Frame2Vertical"}, b.Frame2Vertical);  // 98
  v.Text(Name{"CommonBlock.Frame2Horizontal"}, b.Frame2Horizontal);
  v.Text(Name{"CommonBlock.Frame2Joint5"}, b.Frame2Joint5);  // 106
  v.Text(Name{"CommonBlock.Frame2Joint6"}, b.Frame2Joint6);
  v.Text(Name{"CommonBlock.Frame2Joint7"}, b.Frame2Joint7);
  v.Text(Name{"CommonBlock.Frame2Joint8"}, b.Frame2Joint8);
  v.Text(Name{"CommonBlock.Frame2Joint9"}, b.Frame2Joint9);
  v.Text(Name{"CommonBlock.Frame2Joint10"}, b.Frame2Joint10);
  v.Text(Name{"CommonBlock.KeyUp"}, b.KeyUp);  // 130
  v.Text(Name{"CommonBlock.KeyDown"}, b.KeyDown);
  v.Text(Name{"CommonBlock.KeyRight"}, b.KeyRight);
  v.Text(Name{"CommonBlock.KeyLeft"}, b.KeyLeft);
  v.Text(Name{"CommonBlock.KeyPageUp"}, b.KeyPageUp);
  v.Text(Name{"CommonBlock.KeyPageDown"}, b.KeyPageDown);
  v.Text(Name{"CommonBlock.KeyHome"}, b.KeyHome);
  v.Text(Name{"CommonBlock.KeyEnd"}, b.KeyEnd);
  v.Text(Name{"CommonBlock.KeyInsert"}, b.KeyInsert);
  v.Text(Name{"CommonBlock.KeyDelete"}, b.KeyDelete);
  v.Text(Name{"CommonBlock.KeyFunction1"}, b.KeyFunction1);
  v.Text(Name{"CommonBlock.KeyFunction2"}, b.KeyFunction2);
  v.Text(Name{"CommonBlock.KeyFunction3"}, b.KeyFunction3);
  v.Text(Name{"CommonBlock.KeyFunction4"}, b.KeyFunction4);
  v.Text(Name{"CommonBlock.KeyFunction5"}, b.KeyFunction5);
  v.Text(Name{"CommonBlock.KeyShell"}, b.KeyShell);
  v.Text(Name{"CommonBlock.KeyFunction7"}, b.KeyFunction7);
  v.Text(Name{"CommonBlock.KeyFunction8"}, b.KeyFunction8);
  v.Text(Name{"CommonBlock.KeyFunction9"}, b.KeyFunction9);
  v.Text(Name{"CommonBlock.KeyEscape"}, b.KeyEscape);       // 206
  v.Int16(Name{"CommonBlock.PrinterType"}, b.PrinterType);  // 210
  v.Text(Name{"CommonBlock.PrinterPort"}, b.PrinterPort);   // 212
  v.Text(Name{"CommonBlock.PrinterInit"}, b.PrinterInit);   // 216
  v.Text(Name{"CommonBlock.PrinterReset"}, b.PrinterReset);
  v.Text(Name{"CommonBlock.PrinterControl1"}, b.PrinterControl1);  // 224
  v.Text(Name{"CommonBlock.PrinterControl2"}, b.PrinterControl2);
  v.Text(Name{"CommonBlock.PrinterControl3"}, b.PrinterControl3);
  v.Text(Name{"CommonBlock.PrinterControl4"}, b.PrinterControl4);
  v.Text(Name{"CommonBlock.PrinterControl5"}, b.PrinterControl5);
  v.Text(Name{"CommonBlock.PrinterControl6"}, b.PrinterControl6);
  v.Text(Name{"CommonBlock.PrinterPitchOn"}, b.PrinterPitchOn);  // 248
  v.Text(Name{"CommonBlock.PrinterPitchOff"}, b.PrinterPitchOff);
  // A printer slot takes 2 + 4 + 4 + 2 + 4 = 16 bytes, so the three end at 256 + 48 = 304.
  // FormLength of slot 2 stands at 256 + 16 + 10 = 282.
  for (int i = 1; i <= 3; ++i) {  // 256: slots (1..3); element 0 is not in the layout
    auto& s = b.PrinterSlots[static_cast<size_t>(i)];
    v.Int16(Name{"CommonBlock.PrinterSlot", i, -1, "Number"}, s.Number);
    v.Text(Name{"CommonBlock.PrinterSlot", i, -1, "CloseMode"}, s.CloseMode);
    v.Text(Name{"CommonBlock.PrinterSlot", i, -1, "Spare"}, s.Spare);
    v.Int16(Name{"CommonBlock.PrinterSlot", i, -1, "FormLength"}, s.FormLength);
    v.Text(Name{"CommonBlock.PrinterSlot", i, -1, "Condensed"}, s.Condensed);
  }
  v.Int16(Name{"CommonBlock.CondensedPrint"}, b.CondensedPrint);         // 304
  v.Int16(Name{"CommonBlock.SpoolMode"}, b.SpoolMode);                   // 306
  v.Int16(Name{"CommonBlock.ScreenReport"}, b.ScreenReport);             // 308
  v.Int16(Name{"CommonBlock.LinesPerPage"}, b.LinesPerPage);             // 310
  v.Reserved(Name{"CommonBlock.Reserved312"}, b.Reserved312);            // 312
  v.Text(Name{"CommonBlock.InstallationNumber"}, b.InstallationNumber);  // 320
  v.Reserved(Name{"CommonBlock.Reserved324"}, b.Reserved324);            // 324
  v.Text(Name{"CommonBlock.UserLevel"}, b.UserLevel);                    // 328
  // The width of a reserved slot is the size of its array, here 360 - 332 = 28 bytes. Resizing the
  // array would move every slot after it.
  v.Reserved(Name{"CommonBlock.Reserved332"}, b.Reserved332);            // 332
  v.Text(Name{"CommonBlock.WorkFileStamp"}, b.WorkFileStamp);            // 360
  v.Text(Name{"CommonBlock.CurrentDivision"}, b.CurrentDivision);        // 364
  v.Text(Name{"CommonBlock.CurrentProfitCentre"}, b.CurrentProfitCentre);
  v.Text(Name{"CommonBlock.ReturnKey"}, b.ReturnKey);                        // 372
  v.Text(Name{"CommonBlock.AccountingDate"}, b.AccountingDate);              // 376
  v.Text(Name{"CommonBlock.CompanyName"}, b.CompanyName);                    // 380
  v.Single(Name{"CommonBlock.DefaultExchangeRate"}, b.DefaultExchangeRate);  // 384
  v.Text(Name{"CommonBlock.CurrentDivisionName"}, b.CurrentDivisionName);    // 388
  v.Text(Name{"CommonBlock.DataDrive"}, b.DataDrive);                        // 392
  v.Text(Name{"CommonBlock.DataDirectory"}, b.DataDirectory);                // 396
  v.Int16(Name{"CommonBlock.AccountDigits"}, b.AccountDigits);               // 400
  // Flag i stands at 402 + 4 * (i - 1), so flag 15 is at 458 and the next slot at 462.
  for (int i = 1; i <= 15; ++i) {  // 402: flags (1..15); element 0 is not in the layout
    v.Text(Name{"CommonBlock.ModuleFlag", i}, b.ModuleFlag[static_cast<size_t>(i)]);
  }
  // The loops are nested with the second index outside because the first one varies fastest in the
  // layout: (1,0) is at 466 and (0,1) at 478. Swapping them would keep the length of 208 bytes but
  // exchange the dates.
  for (int m = 0; m <= 12; ++m) {  // 462: (0..3, 0..12), first index fastest
    for (int y = 0; y <= 3; ++y) {
      v.Text(Name{"CommonBlock.PeriodEnd", y, m},
             b.PeriodEnd[static_cast<size_t>(y)][static_cast<size_t>(m)]);
    }
  }
  v.Single(Name{"CommonBlock.TaxRate1"}, b.TaxRate1);           // 670
  v.Single(Name{"CommonBlock.TaxRate2"}, b.TaxRate2);           // 674
  v.Int16(Name{"CommonBlock.DivisionCount"}, b.DivisionCount);  // 678
  // Element 0 does belong to the layout here, unlike the flags and printer slots above: 35 texts
  // of 4 bytes fill 680 to 820.
  for (int i = 0; i <= 34; ++i) {                               // 680: (0..34)
    v.Text(Name{"CommonBlock.DivisionList", i}, b.DivisionList[static_cast<size_t>(i)]);
  }
  v.Int16(Name{"CommonBlock.LockWaitSeconds"}, b.LockWaitSeconds);  // 820
  v.Text(Name{"CommonBlock.CallingModule"}, b.CallingModule);       // 822
  v.Text(Name{"CommonBlock.FiscalYear1"}, b.FiscalYear1);           // 826
  v.Text(Name{"CommonBlock.FiscalYear2"}, b.FiscalYear2);
  v.Text(Name{"CommonBlock.FiscalYear3"}, b.FiscalYear3);
  v.Int16(Name{"CommonBlock.CurrentPeriod"}, b.CurrentPeriod);        // 838
  v.Int16(Name{"CommonBlock.EnteredPeriod"}, b.EnteredPeriod);        // 840
  v.Int16(Name{"CommonBlock.ColourBackground"}, b.ColourBackground);  // 842
  v.Int16(Name{"CommonBlock.ColourBorder"}, b.ColourBorder);
  v.Int16(Name{"CommonBlock.ColourFrame"}, b.ColourFrame);
  v.Int16(Name{"CommonBlock.ColourHighlight1"}, b.ColourHighlight1);
  v.Int16(Name{"CommonBlock.ColourHighlight2"}, b.ColourHighlight2);
  v.Int16(Name{"CommonBlock.ColourText"}, b.ColourText);
  v.Int16(Name{"CommonBlock.ColourScreen"}, b.ColourScreen);
  v.Int16(Name{"CommonBlock.ColourInput"}, b.ColourInput);
  // The last standard slot ends at 860, which is where both sets of added fields begin.
  v.Int16(Name{"CommonBlock.ColourMessage"}, b.ColourMessage);  // 858
}

// Three text references, so this form's fixed part ends at 872.
template <class Ledger, class V>
void WalkLedger(Ledger& l, V& v) {
  v.Text(Name{"LedgerHandOff.BillToCode"}, l.BillToCode);  // 860
  v.Text(Name{"LedgerHandOff.StartDate"}, l.StartDate);
  v.Text(Name{"LedgerHandOff.EndDate"}, l.EndDate);
}

// Starts at the same offset as the ledger fields. The bytes from 860 on can therefore be
// understood only with the form code from the header.
template <class Receipt, class V>
void WalkReceipt(Receipt& r, V& v) {
  v.Text(Name{"ReceiptHandOff.CustomerCode"}, r.CustomerCode);       // 860
  v.Text(Name{"ReceiptHandOff.CustomerName"}, r.CustomerName);       // 864
  v.Int16(Name{"ReceiptHandOff.CustomerRecord"}, r.CustomerRecord);  // 868
  v.Single(Name{"ReceiptHandOff.ExchangeRate"}, r.ExchangeRate);     // 870
  v.Text(Name{"ReceiptHandOff.Currency"}, r.Currency);               // 874
  // 33 references of 4 bytes, 878 to 1010.
  for (int i = 0; i <= 32; ++i) {                                    // 878: (0..32)
    v.Text(Name{"ReceiptHandOff.TermsTable", i}, r.TermsTable[static_cast<size_t>(i)]);
  }
  v.Int16(Name{"ReceiptHandOff.BankCount"}, r.BankCount);  // 1010
  for (int i = 0; i <= 3; ++i) {                           // 1012: (0..3)
    v.Text(Name{"ReceiptHandOff.BankList", i}, r.BankList[static_cast<size_t>(i)]);
  }
  v.Text(Name{"ReceiptHandOff.ReceivableAccount"}, r.ReceivableAccount);  // 1028
  v.Text(Name{"ReceiptHandOff.DiscountAccount"}, r.DiscountAccount);
  v.Text(Name{"ReceiptHandOff.FinanceChargeAccount"}, r.FinanceChargeAccount);
  v.Text(Name{"ReceiptHandOff.ExchangeAccount"}, r.ExchangeAccount);
  v.Text(Name{"ReceiptHandOff.TransactionType"}, r.TransactionType);
  v.Text(Name{"ReceiptHandOff.ApplyMethod"}, r.ApplyMethod);
  v.Text(Name{"ReceiptHandOff.ChequeNumber"}, r.ChequeNumber);
  v.Int16(Name{"ReceiptHandOff.Period"}, r.Period);                 // 1056
  v.Text(Name{"ReceiptHandOff.PeriodSuffix"}, r.PeriodSuffix);      // 1058
  v.Text(Name{"ReceiptHandOff.Date"}, r.Date);                      // 1062
  v.Int16(Name{"ReceiptHandOff.PeriodInYear"}, r.PeriodInYear);     // 1066
  v.Text(Name{"ReceiptHandOff.YearSuffix"}, r.YearSuffix);          // 1068
  v.Text(Name{"ReceiptHandOff.NextYearSuffix"}, r.NextYearSuffix);  // 1072
  v.Int16(Name{"ReceiptHandOff.YearField"}, r.YearField);           // 1076
  // The one eight-byte slot, which brings this form's fixed part to 1086 bytes.
  v.Double(Name{"ReceiptHandOff.CashAmount"}, r.CashAmount);        // 1078
}

// The whole layout of one form: the standard part, then the form's added fields.
template <class Block, class V>
void WalkForm(Block& b, BlockForm form, V& v) {
  // The standard part comes first in every form, so its offsets do not depend on the form.
  WalkStandard(b, v);
  if (form == BlockForm::kLedgerHandOff) WalkLedger(b.Ledger, v);
  if (form == BlockForm::kReceiptHandOff) WalkReceipt(b.Receipt, v);
}

// Collects the layout table.
class TableWalker {
 public:
  std::vector<SlotInfo> slots;

  // The value is ignored and only the slot's width and kind count. T is deduced, so it binds to
  // const and writable fields alike.
  template <class T>
  void Text(const Name& n, T&) {
    Add(n, 4, SlotKind::kText);
  }
  template <class T>
  void Int16(const Name& n, T&) {
    Add(n, 2, SlotKind::kInt16);
  }
  template <class T>
  void Single(const Name& n, T&) {
    Add(n, 4, SlotKind::kSingle);
  }
  template <class T>
  void Double(const Name& n, T&) {
    Add(n, 8, SlotKind::kDouble);
  }
  template <class T>
  void Reserved(const Name& n, T& bytes) {
    Add(n, static_cast<int>(bytes.size()), SlotKind::kReserved);
  }

 private:
  // Builds the shown name and records the slot at the current position before moving on, so the
  // stored offset is that of the slot's first byte.
  void Add(const Name& n, int width, SlotKind kind) {
    std::string name = n.base;
    if (n.i >= 0) {
      name += "(" + std::to_string(n.i);
      if (n.j >= 0) name += "," + std::to_string(n.j);
      name += ")";
    }
    if (n.member != nullptr) name += std::string(".") + n.member;
    slots.push_back(SlotInfo{pos_, width, kind, std::move(name)});
    pos_ += width;
  }
  int pos_ = 0;
};

// Writes the fixed part and the text area in one pass.
class Encoder {
 public:
  // The fixed part gets its full length at once, filled with zeros. It has to equal the sum of the
  // widths that the walk will ask for.
  explicit Encoder(size_t fixedLength) : fixed_(fixedLength, '\0') {}

  // A text slot holds only an offset into the text area, where the entry is a four-byte length
  // followed by the bytes. If the first text is "AB", its slot holds 0, its entry takes 6 bytes
  // and the next text slot holds 6. An empty text still gets an entry of 4 bytes, so no two slots
  // share an offset.
  void Text(const Name&, const std::string& s) {
    // The reference has to be taken before the entry is appended, while the size of texts_ is
    // still the entry's start.
    StoreU32(Slot(4), static_cast<uint32_t>(texts_.size()));
    char length[4];
    StoreU32(length, static_cast<uint32_t>(s.size()));
    texts_.append(length, 4);
    texts_.append(s);
  }
  void Int16(const Name&, int16_t v) { StoreInt16(Slot(2), v); }
  void Single(const Name&, float v) { StoreSingle(Slot(4), v); }
  void Double(const Name&, double v) { StoreDouble(Slot(8), v); }
  template <size_t N>
  void Reserved(const Name&, const std::array<uint8_t, N>& bytes) {
    char* p = Slot(N);
    for (size_t k = 0; k < N; ++k) p[k] = static_cast<char>(bytes[k]);
  }

  const std::string& fixed() const { return fixed_; }
  const std::string& texts() const { return texts_; }

 private:
  // Hands out the next width bytes and steps past them. fixed_ is not resized after construction,
  // so the pointer stays valid while the caller writes. There is no bounds check, so the length
  // given to the constructor must cover the whole walk.
  char* Slot(size_t width) {
    char* p = fixed_.data() + pos_;
    pos_ += width;
    return p;
  }
  std::string fixed_;
  std::string texts_;
  size_t pos_ = 0;
};

// Reads the fixed part and the texts. Every text entry must sit exactly where the encoder puts
// it (entries in slot order, back to back, filling the text area), so any damage to a reference
// or a length is found; the fixed part's length was checked against the form before the walk.
class Decoder {
 public:
  // Keeps views only, so the encoded bytes must outlive the decoder. The texts themselves are
  // copied into the block.
  Decoder(std::string_view fixed, std::string_view texts) : fixed_(fixed), texts_(texts) {}

  void Text(const Name& n, std::string& s) {
    const char* p = Slot(4);
    if (p == nullptr) return;
    const uint32_t offset = LoadU32(p);
    // The offset is compared with the size first, so that the subtraction cannot wrap below zero.
    // The second test makes sure that the four length bytes are there to be read.
    if (offset > texts_.size() || texts_.size() - offset < 4) return Fail(n, "past the end");
    // cursor_ is where the previous entry ended, so a reference that skips bytes, points back or
    // shares an entry is refused even when it lies inside the text area.
    if (offset != cursor_) return Fail(n, "out of order");
    const uint32_t length = LoadU32(texts_.data() + offset);
    // Written as a subtraction, which the test for the length bytes keeps from wrapping. Adding a
    // huge length to the offset could overflow instead and pass.
    if (length > texts_.size() - offset - 4) return Fail(n, "runs past the end");
    s.assign(texts_.data() + offset + 4, length);
    cursor_ = offset + 4 + length;
  }
  void Int16(const Name&, int16_t& v) {
    // On a null slot the field keeps its default. That does no harm, as DecodeCommonBlock discards
    // the block once a problem is recorded.
    if (const char* p = Slot(2)) v = LoadInt16(p);
  }
  void Single(const Name&, float& v) {
    if (const char* p = Slot(4)) v = LoadSingle(p);
  }
  void Double(const Name&, double& v) {
    if (const char* p = Slot(8)) v = LoadDouble(p);
  }
  template <size_t N>
  void Reserved(const Name&, std::array<uint8_t, N>& bytes) {
    const char* p = Slot(N);
    if (p == nullptr) return;
    for (size_t k = 0; k < N; ++k) bytes[k] = static_cast<uint8_t>(p[k]);
  }

  // Empty when the walk met no damage and used every byte.
  std::string Problem() const {
    if (!problem_.empty()) return problem_;
    // ReadHeader compares the stored length with BlockLength, so this finds a walk whose widths
    // add up to less than BlockLength says.
    if (pos_ != fixed_.size()) return "fixed part longer than its form";
    if (cursor_ != texts_.size()) return "bytes after the last text";
    return {};
  }

 private:
  const char* Slot(size_t width) {
    // After the first problem no slot is read any more. The rest of the walk runs through without
    // effect, and the message names the place where the damage was first met.
    if (!problem_.empty()) return nullptr;
    // pos_ does not pass the size, because it moves only after this test, so the subtraction
    // cannot wrap.
    if (fixed_.size() - pos_ < width) {
      problem_ = "fixed part shorter than its form";
      return nullptr;
    }
    const char* p = fixed_.data() + pos_;
    pos_ += width;
    return p;
  }
  // Keeps the first message only. For an indexed slot it reads like "text reference of
  // CommonBlock.ModuleFlag(3) out of order".
  void Fail(const Name& n, const char* what) {
    if (!problem_.empty()) return;
    problem_ = std::string("text reference of ") + n.base;
    if (n.i >= 0) problem_ += "(" + std::to_string(n.i) + ")";
    problem_ += std::string(" ") + what;
  }

  std::string_view fixed_;
  std::string_view texts_;
  size_t pos_ = 0;
  size_t cursor_ = 0;
  std::string problem_;
};

platform::DosError Damaged(const std::string& what) {
  // A block that cannot be read is reported, never used: the program says so and the suite
  // restarts (no valid block, no user context).
  return platform::MakeError(platform::DosCode::kDeviceIoError, "common block: " + what);
}

// Turns the stored code into a form and leaves form untouched when the code is unknown. The codes
// are written out rather than cast from the enum, so reordering the enumerators does not change
// what is stored.
bool FormFromCode(uint16_t code, BlockForm& form) {
  switch (code) {
    case 0:
      form = BlockForm::kStandard;
      return true;
    case 1:
      form = BlockForm::kLedgerHandOff;
      return true;
    case 2:
      form = BlockForm::kReceiptHandOff;
      return true;
    default:
      return false;
  }
}

// The inverse of FormFromCode. A new form needs a case in both, since one missing here would be
// written as 0 and read back as the standard form.
uint16_t FormCode(BlockForm form) {
  switch (form) {
    case BlockForm::kLedgerHandOff:
      return 1;
    case BlockForm::kReceiptHandOff:
      return 2;
    case BlockForm::kStandard:
      break;
  }
  return 0;
}

// The two parts are views into the bytes given to ReadHeader, so a Header must not be used after
// those bytes are gone.
struct Header {
  BlockForm form = BlockForm::kStandard;
  std::string_view fixed;
  std::string_view texts;
};

// Checks everything the header promises; the parts it returns lie inside bytes.
platform::Result<Header> ReadHeader(std::string_view bytes) {
  // Has to come first, because the reads below go up to offset 19 without a check of their own.
  if (bytes.size() < kHeaderLength) return Damaged("shorter than its header");
  if (bytes.substr(0, 4) != std::string_view(kMagic, 4)) return Damaged("not a common block");
  if (LoadU16(bytes.data() + 4) != kVersion) return Damaged("unknown version");
  Header h;
  if (!FormFromCode(LoadU16(bytes.data() + 6), h.form)) return Damaged("unknown form");
  const uint32_t fixedLength = LoadU32(bytes.data() + 8);
  const uint32_t textLength = LoadU32(bytes.data() + 12);
  // Ties the length to the form before anything is decoded: a block marked as standard must have a
  // fixed part of 860 bytes, one marked as receipt 1086.
  if (fixedLength != static_cast<uint32_t>(BlockLength(h.form))) {
    return Damaged("fixed part does not match its form");
  }
  const size_t body = bytes.size() - kHeaderLength;
  // Both lengths together must account for the body exactly. A standard block with 100 bytes of
  // texts is 20 + 860 + 100 = 980 bytes long, and one byte more or less is refused.
  if (fixedLength > body || textLength != body - fixedLength) {
    return Damaged(textLength > body - fixedLength ? "truncated" : "trailing bytes");
  }
  const std::string_view rest = bytes.substr(kHeaderLength);
  // The checksum covers the body alone. The header fields are held to fixed values or to the real
  // length by the tests above.
  if (LoadU32(bytes.data() + 16) != CommonBlockChecksum(rest)) return Damaged("checksum");
  h.fixed = rest.substr(0, fixedLength);
  h.texts = rest.substr(fixedLength);
  return h;
}

}  // namespace

// Walks a default block, since the table depends on the form and not on the contents.
std::vector<SlotInfo> BlockSlots(BlockForm form) {
  const CommonBlock block;
  TableWalker walker;
  WalkForm(block, form, walker);
  // A member of a local object is not moved implicitly on return, so without std::move the whole
  // table would be copied.
  return std::move(walker.slots);
}

// Encodes the block as header, fixed part and text area. The walk runs first because the header
// needs the final size of the text area.
std::string EncodeCommonBlock(const CommonBlock& block, BlockForm form) {
  Encoder encoder(static_cast<size_t>(BlockLength(form)));
  WalkForm(block, form, encoder);

  std::string out(kHeaderLength, '\0');
  std::memcpy(out.data(), kMagic, 4);
  StoreU16(out.data() + 4, kVersion);
  StoreU16(out.data() + 6, FormCode(form));
  StoreU32(out.data() + 8, static_cast<uint32_t>(encoder.fixed().size()));
  StoreU32(out.data() + 12, static_cast<uint32_t>(encoder.texts().size()));
  // Reserves the full length once, so that the two appends below do not reallocate.
  out.reserve(kHeaderLength + encoder.fixed().size() + encoder.texts().size());
  out += encoder.fixed();
  out += encoder.texts();
  // Comes last, as the checksum is taken over the body now standing in out. Its own field lies in
  // the header, outside the range it covers.
  StoreU32(out.data() + 16, CommonBlockChecksum(std::string_view(out).substr(kHeaderLength)));
  return out;
}

// The form in the header decides how the bytes are walked, while programForm only decides whether
// the added fields are kept. A program thus reads the standard part of a block written by a
// program of another form.
platform::Result<CommonBlock> DecodeCommonBlock(std::string_view bytes, BlockForm programForm) {
  auto header = ReadHeader(bytes);
  if (!header) return header.error();

  // Decode the whole encoding, added fields included, so that damage anywhere is refused.
  CommonBlock block;
  Decoder decoder(header->fixed, header->texts);
  WalkForm(block, header->form, decoder);
  // Damage in the slots shows only after the walk, so the block must not be used before this test.
  if (const std::string problem = decoder.Problem(); !problem.empty()) return Damaged(problem);

  // Another form's added fields are dropped; the program's own start empty.
  if (header->form != programForm) {
    // A receipt block read by a ledger program is walked to 1086, then loses its Receipt fields,
    // and Ledger is still at its defaults. Clearing both covers either direction without asking
    // which one was filled.
    block.Ledger = LedgerHandOff{};
    block.Receipt = ReceiptHandOff{};
  }
  return block;
}

// Makes the header and checksum tests but does not walk the slots, so a block that passes here can
// still be refused by DecodeCommonBlock over a text reference.
platform::Result<BlockForm> EncodedBlockForm(std::string_view bytes) {
  auto header = ReadHeader(bytes);
  if (!header) return header.error();
  return header->form;
}

// The common CRC-32 in its bit-reversed form: it starts from all ones and is inverted at the end,
// so "123456789" gives 0xCBF43926 and an empty input gives 0. Writer and reader must agree on it,
// so changing it makes existing blocks unreadable.
uint32_t CommonBlockChecksum(std::string_view bytes) {
  // Built on the first call and kept. The language makes the initialisation of a local static
  // happen once, even with several threads.
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      // Eight single-bit steps: when the lowest bit is set, the shifted value is combined with the
      // polynomial. n = 0 stays 0, and n = 128 is shifted down to 1 before the last step turns it
      // into 0xEDB88320.
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  uint32_t crc = 0xFFFFFFFFu;
  for (const char ch : bytes) {
    // The low eight bits of the running value, combined with the next byte, pick the entry that
    // stands for eight such steps at once.
    crc = table[(crc ^ static_cast<unsigned char>(ch)) & 0xFFu] ^ (crc >> 8);
  }
  return crc ^ 0xFFFFFFFFu;
}

}  // namespace lib
