// The common block: the values that travel with the user from program to program. KESTOVAN fills
// it, MENU starts a program with it and every program hands it on at HandOver. Members carry the
// block's field names; the byte layout of the hand-over (860 bytes standard, 872 with the ledger
// hand-off, 1086 with the receipt hand-off; texts travel beside it) lives in common_block.cpp.
//
// Index conventions follow the block: arrays declared (1..n) keep element 0 unused and never
// encoded; arrays declared (0..n) encode element 0 too.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_error.h"

namespace lib {

// One saved printer setting of the printer dialog (16 bytes in the layout).
struct PrinterSlot {
  int16_t Number = 0;
  std::string CloseMode;
  std::string Spare;  // "N"
  int16_t FormLength = 0;
  std::string Condensed;  // "Y" or "N"
};

// Added behind the standard form for CINQ -> LDRP.
struct LedgerHandOff {
  std::string BillToCode;
  std::string StartDate;
  std::string EndDate;
};

// Added behind the standard form for CRCP <-> MCSH.
struct ReceiptHandOff {
  std::string CustomerCode;
  std::string CustomerName;
  int16_t CustomerRecord = 0;
  float ExchangeRate = 0;
  std::string Currency;
  std::array<std::string, 33> TermsTable;  // (0..32), rows 1 to 32 used
  int16_t BankCount = 0;
  std::array<std::string, 4> BankList;  // (0..3), banks 1 to 3 used
  std::string ReceivableAccount;
  std::string DiscountAccount;
  std::string FinanceChargeAccount;
  std::string ExchangeAccount;
  std::string TransactionType;
  std::string ApplyMethod;
  std::string ChequeNumber;
  int16_t Period = 0;
  std::string PeriodSuffix;
  std::string Date;
  int16_t PeriodInYear = 0;
  std::string YearSuffix;
  std::string NextYearSuffix;
  int16_t YearField = 0;
  double CashAmount = 0;
};

// Which form a program declares; it decides which hand-off fields are encoded.
enum class BlockForm { kStandard, kLedgerHandOff, kReceiptHandOff };

struct CommonBlock {
  std::string NameSuffix;                                                          // 0
  std::array<uint8_t, 4> Reserved4{};                                              // 4
  std::string CountryCode;                                                         // 8
  std::string CloseMode;                                                           // 12
  std::array<uint8_t, 4> Reserved16{};                                             // 16
  int16_t ScreenMode = 0;                                                          // 20
  std::string Frame1TopLeft, Frame1TopRight, Frame1BottomLeft, Frame1BottomRight;  // 22
  std::string Frame1Joint1, Frame1Joint2, Frame1Joint3, Frame1Joint4;              // 38
  std::string Frame1Vertical, Frame1Horizontal;                                    // 54
  std::array<uint8_t, 4> Reserved62{};                                             // 62
  std::string Frame2TopLeft, Frame2TopRight, Frame2BottomLeft, Frame2BottomRight;  // 66
  std::string Frame2Joint1, Frame2Joint2, Frame2Joint3, Frame2Joint4;              // 82
  std::string Frame2Vertical, Frame2Horizontal;                                    // 98
  std::string Frame2Joint5, Frame2Joint6, Frame2Joint7, Frame2Joint8, Frame2Joint9,
      Frame2Joint10;  // 106
  std::string KeyUp, KeyDown, KeyRight, KeyLeft, KeyPageUp, KeyPageDown, KeyHome, KeyEnd, KeyInsert,
      KeyDelete, KeyFunction1, KeyFunction2, KeyFunction3, KeyFunction4, KeyFunction5, KeyShell,
      KeyFunction7, KeyFunction8, KeyFunction9;  // 130
  std::string KeyEscape;                         // 206
  int16_t PrinterType = 0;                       // 210
  std::string PrinterPort;                       // 212
  std::string PrinterInit, PrinterReset;         // 216
  std::string PrinterControl1, PrinterControl2, PrinterControl3, PrinterControl4, PrinterControl5,
      PrinterControl6;                          // 224
  std::string PrinterPitchOn, PrinterPitchOff;  // 248
  std::array<PrinterSlot, 4> PrinterSlots;      // 256: (1..3), element 0 unused
  int16_t CondensedPrint = 0;                   // 304
  int16_t SpoolMode = 0;                        // 306
  int16_t ScreenReport = 0;                     // 308
  int16_t LinesPerPage = 0;                     // 310
  std::array<uint8_t, 8> Reserved312{};         // 312
  std::string InstallationNumber;               // 320
  std::array<uint8_t, 4> Reserved324{};         // 324
  std::string UserLevel;                        // 328
  std::array<uint8_t, 28> Reserved332{};        // 332
  std::string WorkFileStamp;                    // 360
  std::string CurrentDivision;                  // 364
  std::string CurrentProfitCentre;              // 368
  std::string ReturnKey;                        // 372
  std::string AccountingDate;                   // 376
  std::string CompanyName;                      // 380
  float DefaultExchangeRate = 0;                // 384
  std::string CurrentDivisionName;              // 388
  std::string DataDrive;                        // 392
  std::string DataDirectory;                    // 396
  int16_t AccountDigits = 0;                    // 400
  std::array<std::string, 16> ModuleFlag;       // 402: (1..15), element 0 unused
  // 462: PeriodEnd[y][m], y 0..3 and m 0..12 all encoded, first index fastest.
  std::array<std::array<std::string, 13>, 4> PeriodEnd;
  float TaxRate1 = 0;                                 // 670
  float TaxRate2 = 0;                                 // 674
  int16_t DivisionCount = 0;                          // 678
  std::array<std::string, 35> DivisionList;           // 680: (0..34), divisions 1 to 34
  int16_t LockWaitSeconds = 0;                        // 820
  std::string CallingModule;                          // 822
  std::string FiscalYear1, FiscalYear2, FiscalYear3;  // 826
  int16_t CurrentPeriod = 0;                          // 838
  int16_t EnteredPeriod = 0;                          // 840
  int16_t ColourBackground = 0;                       // 842
  int16_t ColourBorder = 0;                           // 844
  int16_t ColourFrame = 0;                            // 846
  int16_t ColourHighlight1 = 0;                       // 848
  int16_t ColourHighlight2 = 0;                       // 850
  int16_t ColourText = 0;                             // 852
  int16_t ColourScreen = 0;                           // 854
  int16_t ColourInput = 0;                            // 856
  int16_t ColourMessage = 0;                          // 858

  // The longer forms; only the program's declared form is encoded at a hand-over.
  LedgerHandOff Ledger;
  ReceiptHandOff Receipt;
};

// Length of the fixed layout of each form.
constexpr int kStandardBlockLength = 860;
constexpr int kLedgerBlockLength = 872;
constexpr int kReceiptBlockLength = 1086;
constexpr int BlockLength(BlockForm form) {
  switch (form) {
    case BlockForm::kLedgerHandOff:
      return kLedgerBlockLength;
    case BlockForm::kReceiptHandOff:
      return kReceiptBlockLength;
    case BlockForm::kStandard:
      break;
  }
  return kStandardBlockLength;
}

// One slot of the fixed layout, for the layout table.
enum class SlotKind { kText, kInt16, kSingle, kDouble, kReserved };
struct SlotInfo {
  int pos = 0;    // byte position in the block, from 0
  int width = 0;  // bytes
  SlotKind kind = SlotKind::kReserved;
  std::string name;  // "CommonBlock.PeriodEnd(1,12)", "CommonBlock.PrinterSlot(2).FormLength"
};

// Every slot of the form's fixed layout in order, reserved slots included. Built by the same walk
// that encodes and decodes, so it is the layout the hand-over really uses.
std::vector<SlotInfo> BlockSlots(BlockForm form);

// The hand-over encoding: the fixed layout of the form behind a header, the texts behind it.
//
//   header (20 bytes)  "KCB1", u16 version 1, u16 form (0 standard, 1 ledger, 2 receipt),
//                      u32 fixed length (860/872/1086), u32 text-area length,
//                      u32 CRC-32 of fixed part and text area
//   fixed part         the slots at their positions; a text slot holds the u32 offset of its
//                      text's entry in the text area
//   text area          one entry per text slot in slot order: u32 length, then the bytes
//
// All numbers little-endian. Texts are byte strings and may hold any byte, NUL included.
std::string EncodeCommonBlock(const CommonBlock& block, BlockForm form);

// Reads an encoding made for any form into a program of programForm: the standard part always;
// the added fields only when the encoding is of the program's own form (a longer form's added
// fields are dropped, and a program of a longer form finds its added fields empty otherwise).
// Damaged bytes (truncated, wrong magic, bad checksum, a text reference outside the text area)
// are refused with an error; nothing is half-filled.
platform::Result<CommonBlock> DecodeCommonBlock(std::string_view bytes, BlockForm programForm);

// The form an encoding was written in, from its header alone.
platform::Result<BlockForm> EncodedBlockForm(std::string_view bytes);

// The CRC-32 (IEEE) that the encoding's header carries.
uint32_t CommonBlockChecksum(std::string_view bytes);

}  // namespace lib
