// The statement form records of SYSPARAM: encoding, decoding with the read bounds, and the
// read and the save through the program's data files.
#include "statements/statement_form.h"

#include <algorithm>

#include "lib/update.h"

namespace statements {
namespace {

using lib::RecordView;

// Record 39 maps to element 0 and record 46 to element 7. There is no range check: a record number
// below 39 would turn into a huge index.
constexpr size_t Index(int record) {
  return static_cast<size_t>(record - lib::kStatementFormFirst);
}

// Starting from 73 blanks means that bytes no field covers are saved as blanks, not as NULs.
RecordView BlankRecord() {
  return RecordView(std::string(static_cast<size_t>(lib::kParameterRecordLength), ' '));
}

// A stored text at its width; NUL bytes of a never-written record read as blanks.
std::string ReadText(const RecordView& record, int pos, int width) {
  std::string text = record.Text(pos, width);
  // The replacement is one for one, so the text keeps its full width.
  std::replace(text.begin(), text.end(), '\0', ' ');
  return text;
}

}  // namespace

// k counts from 1; a k outside 1 to 9 gives an empty string instead of reading past the table.
std::string CustomerFieldCaption(int k, std::string_view country_code) {
  if (k < 1 || k > kCustomerFieldCount) return {};
  const FormFieldRow& row = kCustomerFields[static_cast<size_t>(k - 1)];
  // "@" in the table marks a row without an alternative, so it must not be shown as a caption.
  // With country "U", field 6 gives "Zip Code" and field 1 keeps "Customer Code".
  if (country_code == "U" && row.alternative != "@") return std::string(row.alternative);
  return std::string(row.caption);
}

// Lays the fields over eight blank records. Numbers go in as given, without the bounds that
// decoding applies, so a header row of 231 is stored as 231 and becomes 1 when read back.
StatementFormRecords EncodeStatementForm(const StatementFormSetup& f) {
  StatementFormRecords r = {BlankRecord(), BlankRecord(), BlankRecord(), BlankRecord(),
                            BlankRecord(), BlankRecord(), BlankRecord(), BlankRecord()};
  namespace p = form_pos;
  r[Index(39)].SetText(1, 1, "@");

  RecordView& r40 = r[Index(40)];
  for (int k = 1; k <= kCustomerFieldCount; ++k) {
    r40.SetInt16(p::CustomerFieldLine(k), f.CustomerFieldLine[static_cast<size_t>(k - 1)]);
    r40.SetInt16(p::CustomerFieldColumn(k), f.CustomerFieldColumn[static_cast<size_t>(k - 1)]);
  }
  for (int k = 1; k <= kDetailFieldCount; ++k) {
    r40.SetInt16(p::DetailFieldColumn(k), f.DetailFieldColumn[static_cast<size_t>(k - 1)]);
  }
  r40.SetInt16(p::kFirstDetailLine, f.FirstDetailLine);
  r40.SetInt16(p::kMaxDetailLines, f.MaxDetailLines);
  r40.SetInt16(p::kDetailSeparator, f.DetailSeparator);

  r[Index(41)].SetText(p::kGeneralMessage, kGeneralMessageWidth, f.GeneralMessage);

  RecordView& r42 = r[Index(42)];
  r42.SetInt16(p::kMessage1Days, f.Message1Days);
  r42.SetText(p::kMessage1, kOverdueMessageWidth, f.Message1);
  r42.SetInt16(p::kMessage2Days, f.Message2Days);
  r42.SetText(p::kMessage2, kOverdueMessageWidth, f.Message2);

  // Each caption at its full 10 characters, so that caption k always starts its own slot.
  for (int k = 1; k <= kSummaryFieldCount; ++k) {
    // The cut to 10 comes before the write into the 12-byte slot; without it a longer caption
    // would fill the two blanks that separate it from the next. "Current balance" is stored as
    // "Current ba" and two blanks.
    r[Index(43)].SetText(p::SummaryCaption(k), kSummaryCaptionSlot,
                         std::string_view(f.SummaryCaption[static_cast<size_t>(k - 1)])
                             .substr(0, kSummaryCaptionWidth));
  }

  RecordView& r44 = r[Index(44)];
  r44.SetInt16(p::kSummaryCaptionLine, f.SummaryCaptionLine);
  r44.SetInt16(p::kSummaryAmountLine, f.SummaryAmountLine);
  for (int k = 1; k <= kSummaryFieldCount; ++k) {
    r44.SetInt16(p::SummaryColumn(k), f.SummaryColumn[static_cast<size_t>(k - 1)]);
  }
  for (int k = 1; k <= kAgingLimitCount; ++k) {
    r44.SetInt16(p::AgingDays(k), f.AgingDays[static_cast<size_t>(k - 1)]);
  }
  r44.SetInt16(p::kPhysicalLines, f.PhysicalLines);
  r44.SetText(p::kBlankForms, 1, f.BlankForms);
  r44.SetInt16(p::kCharactersPerInch, f.CharactersPerInch);

  for (int n = 1; n <= kHeaderLineCount; ++n) {
    r[Index(p::HeaderLineRecord(n))].SetText(p::HeaderLine(n), kHeaderLineWidth,
                                             f.HeaderLine[static_cast<size_t>(n - 1)]);
  }
  r[Index(46)].SetInt16(p::kHeaderRow, f.HeaderRow);
  r[Index(46)].SetInt16(p::kHeaderColumn, f.HeaderColumn);
  return r;
}

// The reverse of encoding, except that the mark in record 39 is ignored and some out-of-range
// values are replaced. Texts come back padded to full width, so a form built with shorter texts
// does not compare equal after a round trip.
StatementFormSetup DecodeStatementForm(const StatementFormRecords& r) {
  namespace p = form_pos;
  StatementFormSetup f;
  const RecordView& r40 = r[Index(40)];
  for (int k = 1; k <= kCustomerFieldCount; ++k) {
    f.CustomerFieldLine[static_cast<size_t>(k - 1)] = r40.Int16(p::CustomerFieldLine(k));
    f.CustomerFieldColumn[static_cast<size_t>(k - 1)] = r40.Int16(p::CustomerFieldColumn(k));
  }
  for (int k = 1; k <= kDetailFieldCount; ++k) {
    f.DetailFieldColumn[static_cast<size_t>(k - 1)] = r40.Int16(p::DetailFieldColumn(k));
  }
  f.FirstDetailLine = r40.Int16(p::kFirstDetailLine);
  f.MaxDetailLines = r40.Int16(p::kMaxDetailLines);
  f.DetailSeparator = r40.Int16(p::kDetailSeparator);

  f.GeneralMessage = ReadText(r[Index(41)], p::kGeneralMessage, kGeneralMessageWidth);

  const RecordView& r42 = r[Index(42)];
  f.Message1Days = r42.Int16(p::kMessage1Days);
  f.Message1 = ReadText(r42, p::kMessage1, kOverdueMessageWidth);
  f.Message2Days = r42.Int16(p::kMessage2Days);
  f.Message2 = ReadText(r42, p::kMessage2, kOverdueMessageWidth);

  for (int k = 1; k <= kSummaryFieldCount; ++k) {
    // Takes 10 of the 12 bytes in the slot, leaving the separating blanks out of the caption.
    f.SummaryCaption[static_cast<size_t>(k - 1)] =
        ReadText(r[Index(43)], p::SummaryCaption(k), kSummaryCaptionWidth);
  }

  const RecordView& r44 = r[Index(44)];
  f.SummaryCaptionLine = r44.Int16(p::kSummaryCaptionLine);
  f.SummaryAmountLine = r44.Int16(p::kSummaryAmountLine);
  for (int k = 1; k <= kSummaryFieldCount; ++k) {
    f.SummaryColumn[static_cast<size_t>(k - 1)] = r44.Int16(p::SummaryColumn(k));
  }
  for (int k = 1; k <= kAgingLimitCount; ++k) {
    f.AgingDays[static_cast<size_t>(k - 1)] = r44.Int16(p::AgingDays(k));
  }
  f.PhysicalLines = r44.Int16(p::kPhysicalLines);
  // The match is exact: a lower-case "y", a blank or a NUL all read as "N".
  f.BlankForms = r44.TextView(p::kBlankForms, 1) == "Y" ? "Y" : "N";
  f.CharactersPerInch = r44.Int16(p::kCharactersPerInch) == 12 ? int16_t{12} : int16_t{10};

  for (int n = 1; n <= kHeaderLineCount; ++n) {
    f.HeaderLine[static_cast<size_t>(n - 1)] =
        ReadText(r[Index(p::HeaderLineRecord(n))], p::HeaderLine(n), kHeaderLineWidth);
  }
  const int16_t row = r[Index(46)].Int16(p::kHeaderRow);
  const int16_t column = r[Index(46)].Int16(p::kHeaderColumn);
  // A row needs at least 1, while column 0 is accepted because it means centred. Row 231 reads as
  // 1, column -1 as 0.
  f.HeaderRow = row >= 1 && row <= kMaxHeaderPosition ? row : int16_t{1};
  f.HeaderColumn = column >= 0 && column <= kMaxHeaderPosition ? column : int16_t{0};
  return f;
}

StatementFormSetup ReadStatementForm(lib::DataFile& file, std::source_location where) {
  StatementFormRecords records = {BlankRecord(), BlankRecord(), BlankRecord(), BlankRecord(),
                                  BlankRecord(), BlankRecord(), BlankRecord(), BlankRecord()};
  // Starts at 40 because decoding does not use record 39; its element stays blank.
  for (int record = 40; record <= lib::kStatementFormLast; ++record) {
    records[Index(record)] = file.Read(record, where);
  }
  return DecodeStatementForm(records);
}

StatementFormSetup LoadStatementForm(std::source_location where) {
  lib::DataFile file;
  lib::OpenParameterFile(file, where);
  StatementFormSetup form = ReadStatementForm(file, where);
  file.Close();
  return form;
}

void WriteStatementForm(lib::DataFile& file, const StatementFormSetup& form,
                        std::source_location where) {
  // Built before the lock: nothing the save decides on comes from the file.
  const StatementFormRecords records = EncodeStatementForm(form);
  lib::WholeFileLock(file, where);
  // 39 to 46, each record whole, as one update: a stop part-way leaves the old form. The other
  // records of the file are never touched.
  lib::Update update({&file}, where);
  // All eight records are kept before the first one is written, so the update covers the whole
  // form before any byte of it changes.
  for (int record = lib::kStatementFormFirst; record <= lib::kStatementFormLast; ++record) {
    update.Keep(file, record, where);
  }
  for (int record = lib::kStatementFormFirst; record <= lib::kStatementFormLast; ++record) {
    file.Write(record, records[Index(record)], where);
  }
  // Committing before the unlock keeps other stations that ask for the lock out until the update
  // is complete.
  update.Commit(where);
  file.Unlock(where);
}

void SaveStatementForm(const StatementFormSetup& form, std::source_location where) {
  lib::DataFile file;
  lib::OpenParameterFile(file, where);
  WriteStatementForm(file, form, where);
  file.Close();
}

}  // namespace statements
