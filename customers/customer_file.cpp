// ARCUSTS, ARINDEX and AROVER: header rules, checked reads, the look-up and the chain walks.
//
// Write-ordering rules of the header writers:
//  (1) The counts are rewritten only under ARCUSTS's lock and from record 1 read inside it, so a
//      count raised by another station is never written back lower.
//  (2) Only bytes 1-4 (the counts) or 15-24 (the registration number) change: bytes 5-350 are
//      the first run's and stay as they stand.
#include "customers/customer_file.h"

#include <cassert>

#include "customers/chain_walk.h"
#include "lib/counted_file.h"
#include "lib/sphelp.h"

namespace customers {
namespace {

platform::DosError BadRecord(const std::string& why, std::source_location where) {
  return platform::MakeError(platform::DosCode::kBadRecordNumber,
                             std::string(kCustomerFileName) + ": " + why, where);
}

// A file of length 0 has no record 1 to read, so an all-zero record stands in for it and both
// counts read as 0.
lib::RecordView HeaderRecord(lib::DataFile& file, std::source_location where) {
  if (file.RecordCount(where) == 0) return lib::RecordView(kCustomerRecordLength);
  return file.Read(1, where);
}

// records_on_file counts data records without the header, hence the + 1: with 5 on file, records 2
// to 6 are accepted. With none on file every number is refused, and record 1 is refused in any
// case.
std::optional<platform::DosError> CheckRecordNumber(int record_number, int records_on_file,
                                                    std::source_location where) {
  if (record_number >= kFirstCustomerRecord && record_number <= records_on_file + 1) {
    return std::nullopt;
  }
  return BadRecord("record " + std::to_string(record_number) +
                       " is not a customer record (the file holds records 2 to " +
                       std::to_string(records_on_file + 1) + ")",
                   where);
}

}  // namespace

// The record starts as blanks, not zeros, because the unused bytes are blank on file. Both counts
// must therefore be set: two blanks read as a 16-bit number are 8224.
CustomerFileHeader FirstRunCustomerFileHeader(std::string_view tax_registration_number) {
  lib::RecordView record(std::string(kCustomerRecordLength, ' '));
  CustomerFileHeader header(std::move(record));
  header.SetRecordCount(2);
  header.SetCustomerCount(2);
  header.SetReserved5(1.0f);
  header.SetTaxRegistrationNumber(tax_registration_number);
  return header;
}

// Rounding happens on reading only; SetCreditLimit hands its value on as given.
double CustomerRecord::CreditLimit() const {
  return lib::FieldToRoundedDouble(record_.Bytes(kCreditLimitPos, 8), 2);
}

double CustomerRecord::Balance() const {
  return lib::FieldToRoundedDouble(record_.Bytes(kBalancePos, 8), 2);
}

// The width is fixed at kTelephoneWidth, so pos must be the start of a 14-byte field, as the
// telephone and the fax are. "555-1234" stored behind six blanks comes back as "555-1234"; an
// all-blank field gives an empty string.
std::string CustomerRecord::Unjustified(int pos) const {
  std::string_view stored = record_.TextView(pos, kTelephoneWidth);
  const size_t first = stored.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string() : std::string(stored.substr(first));
}

// Trailing blanks are cut first, or they would count as part of the number and hold it away from
// the right edge. A blank value clears the field to blanks.
void CustomerRecord::SetRightJustified(int pos, std::string_view v) {
  const size_t last = v.find_last_not_of(' ');
  v = last == std::string_view::npos ? std::string_view() : v.substr(0, last + 1);
  record_.SetText(pos, kTelephoneWidth, lib::PadLeft(v, kTelephoneWidth));
}

// Only a positive number is negated, so a second call does not bring the entry back: 12 becomes
// -12 and stays -12. A 0 already counts as deleted in IsDeletedInIndex.
void CustomerIndexEntry::MarkDeletedInIndex() {
  const int16_t n = RecordNumber();
  if (n > 0) SetRecordNumber(static_cast<int16_t>(-n));
}

void OpenCustomerFile(lib::DataFile& file, std::source_location where) {
  file.Open(kCustomerFileName, kCustomerRecordLength, platform::OpenMode::kCreate,
            lib::FileKind::kData, where);
}
void OpenCustomerIndex(lib::DataFile& file, std::source_location where) {
  file.Open(kCustomerIndexFileName, kCustomerIndexRecordLength, platform::OpenMode::kCreate,
            lib::FileKind::kData, where);
}
// Same record length as ARINDEX, since both files hold CustomerIndexEntry records.
void OpenCustomerOverflow(lib::DataFile& file, std::source_location where) {
  file.Open(kCustomerOverflowFileName, kCustomerIndexRecordLength, platform::OpenMode::kCreate,
            lib::FileKind::kData, where);
}

CustomerFileHeader ReadCustomerFileHeader(lib::DataFile& file, std::source_location where) {
  return CustomerFileHeader(HeaderRecord(file, where));
}

int CustomerRecordsOnFile(lib::DataFile& file, std::source_location where) {
  return lib::CountedRecords(file, where);
}

// The counts given are final values, not increments. The re-read below protects the other header
// bytes only, so the caller must work out both counts from a header it read inside this same lock,
// or another station's allocation is lost.
platform::Status RewriteCustomerCounts(lib::DataFile& file, int record_count, int customer_count,
                                       std::source_location where) {
  assert(file.IsLocked() && "the counts are rewritten under ARCUSTS's lock");
  // Checked before the casts to 16 bits below. The limit of 32,766 data records makes the last
  // record number 32,767, the highest a 16-bit link can hold.
  if (record_count < 0 || record_count > lib::kMaxDataRecords || customer_count < 0 ||
      customer_count > lib::kMaxDataRecords) {
    return BadRecord("counts " + std::to_string(record_count) + " and " +
                         std::to_string(customer_count) + " out of range",
                     where);
  }
  CustomerFileHeader header(HeaderRecord(file, where));  // see (1)
  header.SetRecordCount(static_cast<int16_t>(record_count));
  header.SetCustomerCount(static_cast<int16_t>(customer_count));
  file.Write(1, header.Record(), where);  // see (2)
  return {};
}

// The whole record is written back, counts included. Without the lock, a count raised by another
// station between the read and the write would be put back to its old value.
void RewriteTaxRegistrationNumber(lib::DataFile& file, std::string_view number,
                                  std::source_location where) {
  assert(file.IsLocked() && "the header is rewritten under ARCUSTS's lock");
  CustomerFileHeader header(HeaderRecord(file, where));
  header.SetTaxRegistrationNumber(number);
  file.Write(1, header.Record(), where);  // see (2)
}

// Reads the count anew on each call; a loop over many records can read it once and use the
// overload below.
platform::Result<CustomerRecord> ReadCustomer(lib::DataFile& file, int record_number,
                                              std::source_location where) {
  return ReadCustomer(file, record_number, CustomerRecordsOnFile(file, where), where);
}

// The check is only as good as the count passed in: customers added after it was read are refused
// as not on file.
platform::Result<CustomerRecord> ReadCustomer(lib::DataFile& file, int record_number,
                                              int records_on_file, std::source_location where) {
  if (auto error = CheckRecordNumber(record_number, records_on_file, where)) return *error;
  return CustomerRecord(file.Read(record_number, where));
}

// The check comes before the write, so a refused number leaves the file untouched, and the header
// in record 1 cannot be overwritten through here.
platform::Status WriteCustomer(lib::DataFile& file, int record_number, const CustomerRecord& record,
                               std::source_location where) {
  assert(record.Record().size() == static_cast<size_t>(kCustomerRecordLength));
  if (auto error = CheckRecordNumber(record_number, CustomerRecordsOnFile(file, where), where)) {
    return *error;
  }
  file.Write(record_number, record.Record(), where);
  return {};
}

// Case is left alone, so "acme" is looked up as "acme  " and does not match "ACME  ". As leading
// blanks are dropped, a code stored with one could not be found again, which is why
// CheckNewCustomerCode refuses it.
std::string PadCustomerCode(std::string_view code) {
  const size_t first = code.find_first_not_of(' ');
  code = first == std::string_view::npos ? std::string_view() : code.substr(first);
  return lib::PadRight(code, kCustomerCodeWidth);
}

CustomerLookUp LookUpCustomer(lib::DataFile& index, lib::DataFile& overflow,
                              std::string_view code) {
  const std::string key = PadCustomerCode(code);
  const lib::CodeLookUp found = lib::LookUpCode(kCustomerCodeWidth, 0, index, overflow, key);
  CustomerLookUp result;
  result.index_count = found.main.entry_count;
  result.overflow_searched = found.overflow_searched;
  result.overflow_count = found.overflow.entry_count;
  result.found_in_index = found.found_in_main();
  // ARINDEX wins: at most one of the two flags is set, and position then refers to that file
  // alone.
  result.found_in_overflow = !result.found_in_index && found.found_in_overflow();
  if (result.found_in_index) {
    result.position = found.main.search.position;
  } else if (result.found_in_overflow) {
    result.position = found.overflow.search.position;
  }
  result.record_number = result.found() ? found.record_number() : 0;
  return result;
}

// There are three outcomes to tell apart: an error for a damaged index, a success holding no
// customer when the code is not on file, and a success holding the customer. Callers must test
// both the result and the optional inside it.
platform::Result<std::optional<FoundCustomer>> FindCustomer(lib::DataFile& index,
                                                            lib::DataFile& overflow,
                                                            lib::DataFile& customers,
                                                            std::string_view code,
                                                            std::source_location where) {
  // The padded key is needed for the comparison further down as well: CustomerCode() gives all six
  // characters, so a bare "ACME" would never equal "ACME  ". Padding it again inside
  // LookUpCustomer changes nothing.
  const std::string key = PadCustomerCode(code);
  FoundCustomer found;
  found.look_up = LookUpCustomer(index, overflow, key);
  if (!found.look_up.found()) return std::optional<FoundCustomer>();
  const std::string which(found.look_up.found_in_index ? kCustomerIndexFileName
                                                       : kCustomerOverflowFileName);
  auto record = ReadCustomer(customers, found.look_up.record_number, where);
  // The error of ReadCustomer is replaced by one that also names the index file and the code, so
  // the damaged entry can be found.
  if (!record) {
    return BadRecord("the " + which + " entry of '" + key + "' points at record " +
                         std::to_string(found.look_up.record_number) + ", which is not on file",
                     where);
  }
  // A record number within range can still belong to another customer, so the code in the record
  // has the last word.
  if (record->CustomerCode() != key) {
    return BadRecord("the " + which + " entry of '" + key + "' points at record " +
                         std::to_string(found.look_up.record_number) + ", which holds '" +
                         record->CustomerCode() + "'",
                     where);
  }
  found.record = std::move(*record);
  return std::optional<FoundCustomer>(std::move(found));
}

// WalkChain follows the links and the callback reads each member and hands back its next link.
// With a chain 5, 9, 0 and record 9 deleted, kSkip gives record 5 alone and kKeep gives both.
platform::Result<std::vector<ChainCustomer>> ReadShipToChain(lib::DataFile& customers,
                                                             const CustomerRecord& bill_to,
                                                             DeletedMembers deleted,
                                                             std::source_location where) {
  const int on_file = CustomerRecordsOnFile(customers, where);
  std::vector<ChainCustomer> members;
  const std::string chain = "the ship-to chain of '" + bill_to.CustomerCode() + "'";
  platform::Status walked =
      WalkChain(kCustomerFileName, chain, bill_to.NextShipTo(), kFirstCustomerRecord, on_file + 1,
                [&](int64_t record_number) -> std::optional<int64_t> {
                  CustomerRecord member(customers.Read(record_number, where));
                  // Taken before member is moved into the list, as the record must not be read
                  // after that. A deleted member's link is followed too, or the live ones behind
                  // it would be lost.
                  const int64_t next = member.NextShipTo();
                  if (deleted == DeletedMembers::kKeep || !member.IsDeleted()) {
                    members.push_back({static_cast<int>(record_number), std::move(member)});
                  }
                  return next;
                });
  if (!walked) return walked.error();
  return members;
}

// With members "A" in record 5 and "C" in record 9, code "B" passes 5, stops at 9 and gives 5. The
// answer holds only while the chain stays unchanged, so the caller should keep ARCUSTS locked
// until the new member is linked in.
platform::Result<int> FindShipToInsertPoint(lib::DataFile& customers, const CustomerRecord& bill_to,
                                            std::string_view code, std::source_location where) {
  const std::string key = PadCustomerCode(code);
  const int on_file = CustomerRecordsOnFile(customers, where);
  int predecessor = 0;
  const std::string chain = "the ship-to chain of '" + bill_to.CustomerCode() + "'";
  platform::Status walked =
      WalkChain(kCustomerFileName, chain, bill_to.NextShipTo(), kFirstCustomerRecord, on_file + 1,
                [&](int64_t record_number) -> std::optional<int64_t> {
                  CustomerRecord member(customers.Read(record_number, where));
                  // Returning no link ends the walk early without an error. An equal code stops it
                  // too, so a duplicate is not reported here. Deleted members still compare
                  // properly, because MarkDeleted changes the bill-to code and leaves the customer
                  // code.
                  if (member.CustomerCode() >= key) return std::nullopt;
                  predecessor = static_cast<int>(record_number);
                  return member.NextShipTo();
                });
  if (!walked) return walked.error();
  return predecessor;
}

// A pointer to index is kept, so that file must outlive the walk and stay open. The overflow is
// needed only here, as its entries are loaded into list_; when it has none, the list stays empty.
CustomerCodeWalk::CustomerCodeWalk(lib::DataFile& index, lib::DataFile& overflow) : index_(&index) {
  index_count_ = lib::ReadIndexEntryCount(index);
  const int overflow_count = lib::ReadIndexEntryCount(overflow);
  if (overflow_count > 0) {
    lib::LoadOverflowIndex(kCustomerCodeWidth, 0, overflow, overflow_count, list_);
  }
}

// index_position_ and list_position_ carry the place reached from one call to the next. Nothing
// sets them back, so a second pass needs a new walk.
std::optional<CustomerCodeWalk::Step> CustomerCodeWalk::Next() {
  const lib::NextKey next =
      lib::NextKeyUp(kCustomerCodeWidth, 0, index_, list_, 1, 1, index_count_,
                     static_cast<int>(list_.size()), index_position_, list_position_);
  if (!next.from_main && !next.from_list) return std::nullopt;
  return Step{next.key, next.record_number, next.from_main};
}

// The field keeps pointers to index, list and customers, so all three must outlive it. Both counts
// are copied and narrowed to 16 bits: after entries are added the field has to be built again or
// its counts set anew.
lib::CodeField CustomerLookUpField(lib::DataFile& index, const lib::OverflowList& list,
                                   int64_t index_count, lib::DataFile& customers,
                                   std::string_view program) {
  lib::CodeField field;
  field.key_width = lib::kCodeKeyWidth;
  field.main_index = &index;
  field.list = &list;
  field.main_count = static_cast<int16_t>(index_count);
  field.list_count = static_cast<int16_t>(list.size());
  field.data_file = &customers;
  field.name_width = 30;
  // Positions in CustomerRecord start at 1 and offsets here at 0: the name at 13 becomes 12, and
  // the bill-to code at 7 becomes 6 below.
  field.name_offset = static_cast<int16_t>(CustomerRecord::kNamePos - 1);
  field.program = std::string(program);
  field.window.first_extra =
      lib::BrowseColumn{&customers,
                        static_cast<int16_t>(CustomerRecord::kBillToCodePos - 1),
                        static_cast<int16_t>(kCustomerCodeWidth),
                        "",
                        0,
                        ""};
  field.window.headings = {"Ship", "Name", "Bill", ""};
  field.window.prompt = "Enter customer code";
  return field;
}

}  // namespace customers
