// Where the files of the suite hold customer codes, as the code change rewrites them. The other
// modules' files (commission history, duty, contracts, jobs, point of sale) are not otherwise
// read by this system: only the code fields below are interpreted, every other byte is kept.
//
//   File       Rec  Count of records         Code fields (pos, 6 bytes each)
//   INSECOMM   46   header 1-2 I2            27              (CommissionHistoryRecord)
//   IVDUTYnn   169  header 1-2 I2            19, 25          (DutyRecord)
//   RBTOP      704  header 1-2 I2            10; 170 unless "SAME  "  (ContractHeaderRecord)
//   RBBODY     137  header 1-2 I2            8               (ContractLineRecord)
//   JCMASTER   250  header 1-2 I2            37              (JobRecord)
//   JCINVOIC   150  none: 1 .. length / 150  120             (JobInvoiceRecord)
//   PSBDY      80   header 1-2 I2            74              (PointOfSaleLine)
//   IVSPCUST   70   header 1-2 I2            1, 7            (SpecialPriceRecord)
//   ARSALEyy   220  header 1-2 I2            1, 7            (SalesHistoryRecord)
//   ARPROFnn   106  header 1-2 I2            1, 7            (ProfitRecord)
//
// The full field widths of the other modules' records, in order (for the record-length checks):
//   INSECOMM 2 12 12 6 6 2 4 2; IVDUTY 6 6 6 6 6 35 35 7 6 2 2 12 12 4 8 8 8;
//   RBTOP 2 7 6 35 35 35 35 14 6 35 35 35 35 14 2 2 3 1 1 3 2 1 6 6 6 6 8 4 8 4 3 4 8 8 30 56 56 56
//         8 8 8 8 4 8 8 8 8 8 8 2 2;
//   RBBODY 7 6 12 2 35 4 8 4 8 1 4 2 8 8 4 4 4 4 4 6 2;
//   JCMASTER 6 30 6 30 30 14 1 1 7 4 4 2 4 6 25 2 2 30 6 2 2 36;
//   JCINVOIC 6 6 6 6 4 4 4 4 6 1 30 35 7 6 12 2 2 4 4 1; PSBDY one 80-byte field.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "lib/record_view.h"

namespace housekeeping {

enum class RecordCountKind {
  kHeader16,  // record 1 bytes 1-2; data records 2..n+1
  kHeader32,  // record 1 bytes 1-4
  kNoHeader,  // every record is data: 1 .. file length / record length
};

struct CodeField {
  int pos = 0;
  bool keep_same = false;  // "SAME  " (the customer itself) is never changed
};

struct CodeFileLayout {
  std::string name;
  int record_length = 0;
  RecordCountKind count = RecordCountKind::kHeader16;
  std::vector<CodeField> fields;
};

inline constexpr int kCodeWidth = 6;

const CodeFileLayout& CommissionHistoryLayout();           // INSECOMM
CodeFileLayout DutyLayout(std::string_view suffix);        // IVDUTY + suffix
const CodeFileLayout& ContractHeaderLayout();              // RBTOP
const CodeFileLayout& ContractLineLayout();                // RBBODY
const CodeFileLayout& JobLayout();                         // JCMASTER
const CodeFileLayout& JobInvoiceLayout();                  // JCINVOIC
const CodeFileLayout& PointOfSaleLayout();                 // PSBDY
const CodeFileLayout& SpecialPriceLayout();                // IVSPCUST
CodeFileLayout SalesHistoryLayout(std::string_view name);  // ARSALE + year code
CodeFileLayout ProfitLayout(std::string_view name);        // ARPROF + period

// Replaces old_code by new_code in the record's code fields that equal it exactly; true when a
// field changed.
bool ReplaceCodeInRecord(const CodeFileLayout& layout, lib::RecordView& record,
                         std::string_view old_code, std::string_view new_code);

}  // namespace housekeeping
