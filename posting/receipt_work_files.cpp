// The receipt work files CRCPIV and CRCPGL: record layouts and whole-file reads and writes.
#include "posting/receipt_work_files.h"

namespace posting {

// Builds blank receipt records and moves whole work files between disk and vectors. Without a
// header, vector index i is record i + 1. Readers rely on the caller's count, while writers take
// the length from the vector and truncate to it.
OpenItemLine::OpenItemLine() {
  record_.SetText(1, kOpenItemLineLength, "");
  // Runs after the blank fill, which would otherwise leave blanks in the amounts. Steps through
  // 27, 35, ... 75 and stops before 83, so the item type stays blank.
  for (int pos = kFirstAmountPos; pos < kNewItemTypePos; pos += 8) record_.SetDouble(pos, 0);
}

GlWorkRecord::GlWorkRecord() {
  record_.SetText(1, kGlWorkRecordLength, "");
  record_.SetDouble(kAmountPos, 0);
  SetZeroTail();
}

void GlWorkRecord::SetItemTail(double discount, double credit, std::string_view yymmdd,
                               double open_balance) {
  record_.SetDouble(kDiscountPos, lib::RoundToPlaces(discount, 2));
  record_.SetDouble(kCreditPos, lib::RoundToPlaces(credit, 2));
  record_.SetText(kInvoiceDatePos, 6, yymmdd);
  record_.SetDouble(kOpenBalancePos, lib::RoundToPlaces(open_balance, 2));
}

std::string GlWorkRecord::InvoiceNumber() const {
  // The description starts at byte 7, so in "C00001 inv #   123" the tag falls on 14-18 and the
  // result is "   123", padding included. Other lines give six blanks, keeping the width the same.
  if (record_.TextView(14, 5) != "inv #") return std::string(6, ' ');
  return record_.Text(19, 6);
}

std::vector<OpenItemLine> ReadOpenItemLines(lib::DataFile& file, int count,
                                            std::source_location where) {
  std::vector<OpenItemLine> lines;
  for (int r = 1; r <= count; ++r) lines.emplace_back(file.Read(r, where));
  return lines;
}

void WriteOpenItemLines(lib::DataFile& file, const std::vector<OpenItemLine>& lines,
                        std::source_location where) {
  for (size_t i = 0; i < lines.size(); ++i) {
    file.Write(static_cast<int64_t>(i) + 1, lines[i].Record(), where);
  }
  // Three lines written over five leave records 1 to 3; an empty vector writes nothing and cuts
  // the file to zero records.
  file.Truncate(static_cast<int64_t>(lines.size()), where);
}

std::vector<GlWorkRecord> ReadGlWorkRecords(lib::DataFile& file, int count,
                                            std::source_location where) {
  std::vector<GlWorkRecord> records;
  for (int r = 1; r <= count; ++r) records.emplace_back(file.Read(r, where));
  return records;
}

void WriteGlWorkRecords(lib::DataFile& file, const std::vector<GlWorkRecord>& records,
                        std::source_location where) {
  for (size_t i = 0; i < records.size(); ++i) {
    file.Write(static_cast<int64_t>(i) + 1, records[i].Record(), where);
  }
  // Must follow the loop's last write: the cut uses the new count, whatever length the file had
  // before.
  file.Truncate(static_cast<int64_t>(records.size()), where);
}

}  // namespace posting
