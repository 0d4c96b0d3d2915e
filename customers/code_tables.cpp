// The code tables: their loading and the special-price keys.
#include "customers/code_tables.h"

#include <algorithm>
#include <cstdio>

#include "lib/counted_file.h"
#include "lib/sphelp.h"

namespace customers {
namespace {

// Reads by data record number, so the header record is not among the rows and data record i lands
// at index i - 1. RowTable::Row and callers of WriteSpecialPrice depend on that offset.
template <class Record>
std::vector<Record> ReadRows(lib::DataFile& file, std::source_location where) {
  const int n = lib::CountedRecords(file, where);
  std::vector<Record> rows;
  rows.reserve(static_cast<size_t>(n));
  for (int i = 1; i <= n; ++i) rows.emplace_back(lib::ReadDataRecord(file, i, where));
  return rows;
}

}  // namespace

// Any other character in the structure byte, a blank included, gives false.
bool SalesrepRecord::PaidWhenPaidInFull() const {
  const std::string_view s = record_.TextView(kCommissionStructurePos, 1);
  return s == "3" || s == "5" || s == "7";
}

std::string TypePriceKey(int type) {
  char key[16];
  // The clamp holds the number to two digits, so the key fills the six characters of Key2 exactly:
  // 5 gives "TYPE05", while 120 gives "TYPE99" and not a seven-character key.
  std::snprintf(key, sizeof key, "TYPE%02d", std::clamp(type, 0, 99));
  return key;
}

bool SpecialPriceRecord::IsPriceOfType(int type) const {
  // Key1 has to be tested too, because in a customer's record Key2 is a customer code and could
  // itself read "TYPE05". A deleted type price holds "*@*@*@" there and matches no type.
  return IsTypePrice() && record_.TextView(kKey2Pos, kKeyWidth) == TypePriceKey(type);
}

bool SpecialPriceRecord::ReplaceCustomerCode(std::string_view old_code, std::string_view new_code) {
  if (IsTypePrice()) return false;
  // Keys are stored blank-filled, so "ACME" has to be compared as "ACME  ".
  const std::string old_key = lib::PadRight(old_code, kKeyWidth);
  bool changed = false;
  // The keys are tested separately: a record may hold the old code in both, or in one beside
  // another customer's code that must stay.
  for (const int pos : {kKey1Pos, kKey2Pos}) {
    if (record_.TextView(pos, kKeyWidth) == old_key) {
      record_.SetText(pos, kKeyWidth, new_code);
      changed = true;
    }
  }
  // Only the record in memory has changed; on true the caller still has to store it with
  // WriteSpecialPrice.
  return changed;
}

void OpenTermsFile(lib::DataFile& file, std::source_location where) {
  file.Open(kTermsFileName, kTermsRecordLength, platform::OpenMode::kCreate, lib::FileKind::kData,
            where);
}
void OpenCustomerTypeFile(lib::DataFile& file, std::source_location where) {
  file.Open(kCustomerTypeFileName, kCustomerTypeRecordLength, platform::OpenMode::kCreate,
            lib::FileKind::kData, where);
}
void OpenSalesrepFile(lib::DataFile& file, std::source_location where) {
  file.Open(kSalesrepFileName, kSalesrepRecordLength, platform::OpenMode::kCreate,
            lib::FileKind::kData, where);
}
void OpenSpecialPriceFile(lib::DataFile& file, std::source_location where) {
  file.Open(kSpecialPriceFileName, kSpecialPriceRecordLength, platform::OpenMode::kMustExist,
            lib::FileKind::kData, where);
}

template <class Record>
std::vector<std::string> RowTable<Record>::PickTexts() const {
  std::vector<std::string> texts;
  texts.reserve(rows_.size());
  for (int i = 1; i <= Count(); ++i) {
    // Row(i) cannot be null here, as i stays within 1 to Count(). Row 1 gives "1 " and row 10
    // gives "10" before the description, so the descriptions line up.
    texts.push_back(lib::PadRight(std::to_string(i), 2) + Row(i)->Description());
  }
  return texts;
}
// PickTexts is defined in this source file, so other sources can link only to the instantiations
// named here; a RowTable of another record type needs its own line.
template class RowTable<TermsRecord>;
template class RowTable<CustomerTypeRecord>;

TermsTable LoadTermsTable(lib::DataFile& file, std::source_location where) {
  return TermsTable(ReadRows<TermsRecord>(file, where));
}

TypeTable LoadTypeTable(lib::DataFile& file, std::source_location where) {
  return TypeTable(ReadRows<CustomerTypeRecord>(file, where));
}

SalesrepTable LoadSalesrepTable(lib::DataFile& file, std::source_location where) {
  std::vector<SalesrepRecord> lines = ReadRows<SalesrepRecord>(file, where);
  // The remaining lines keep their file order, but an index no longer gives the record number once
  // a deleted line before it is dropped.
  std::erase_if(lines, [](const SalesrepRecord& line) { return line.IsDeleted(); });
  return SalesrepTable(std::move(lines));
}

SalesrepHeader ReadSalesrepHeader(lib::DataFile& file, std::source_location where) {
  // An empty file has no record 1 to read, so the caller gets a default header.
  if (file.RecordCount(where) == 0) return SalesrepHeader();
  return SalesrepHeader(file.Read(1, where));
}

std::vector<SalesrepRecord> SalesrepTable::Salesreps() const {
  std::vector<SalesrepRecord> firsts;
  for (const SalesrepRecord& line : lines_) {
    const std::string code = line.SalesrepCode();
    const bool seen = std::any_of(firsts.begin(), firsts.end(), [&](const SalesrepRecord& f) {
      return f.SalesrepCode() == code;
    });
    if (!seen) firsts.push_back(line);
  }
  // Sorting comes after the choice of first lines, so "first" means first in the file. The codes
  // are distinct by now, so no ties arise.
  std::stable_sort(firsts.begin(), firsts.end(),
                   [](const SalesrepRecord& a, const SalesrepRecord& b) {
                     return a.SalesrepCode() < b.SalesrepCode();
                   });
  return firsts;
}

const SalesrepRecord* SalesrepTable::Find(std::string_view code) const {
  const std::string key = lib::PadRight(code, SalesrepRecord::kSalesrepCodeWidth);
  for (const SalesrepRecord& line : lines_) {
    // The pointer leads into lines_ and is valid only while this table lives and is not assigned
    // to.
    if (line.SalesrepCode() == key) return &line;
  }
  return nullptr;
}

std::vector<SalesrepRecord> SalesrepTable::LinesOf(std::string_view code) const {
  const std::string key = lib::PadRight(code, SalesrepRecord::kSalesrepCodeWidth);
  std::vector<SalesrepRecord> lines;
  for (const SalesrepRecord& line : lines_) {
    if (line.SalesrepCode() == key) lines.push_back(line);
  }
  return lines;
}

std::vector<SpecialPriceRecord> ReadSpecialPrices(lib::DataFile& file, std::source_location where) {
  return ReadRows<SpecialPriceRecord>(file, where);
}

platform::Status WriteSpecialPrice(lib::DataFile& file, int i, const SpecialPriceRecord& record,
                                   std::source_location where) {
  const int n = lib::CountedRecords(file, where);
  // The count is taken from the file at each call, and a number outside it returns an error before
  // anything is written.
  if (i < 1 || i > n) {
    return platform::MakeError(platform::DosCode::kBadRecordNumber,
                               std::string(kSpecialPriceFileName) + ": data record " +
                                   std::to_string(i) + " outside 1 to " + std::to_string(n),
                               where);
  }
  file.Write(lib::DataRecordNumber(i), record.Record(), where);
  return {};
}

}  // namespace customers
