// GLSPACCT, the general ledger's special accounts, as TORV keeps them (17-byte records, opened
// shared). The posting programs read it (posting/gl_files.h holds the layout); TORV is its only
// writer here.
//
//   Record   Type                   Pos  Width  Enc   Field
//   1        SpecialAccountHeader   1    2      I2    PairCount: n pairs in records 50..49+n
//                                   3    15     -     not used (kept)
//   2..49    SpecialAccountRecord   1    1      text  InUse: "@" = set up
//                                   2    6      text  Account
//                                   8    10     -     not used (kept)
//   50..     ReservedAccountPair    1    3      -     not used (kept)
//                                   4    6      text  FirstAccount
//                                   10   6      text  SecondAccount
//                                   16   2      -     not used (kept)
//
// A save is one update through the update journal (lib/update.h), under the whole-file lock.
// Write order, so that even without the journal a crash after any one write leaves the file
// readable:
//   (1) the special-account records;
//   (2) the pair records;
//   (3) the header with the pair count last, so that it never covers a pair not yet written.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lib/data_file.h"
#include "lib/record_view.h"
#include "posting/gl_files.h"

namespace suite {

inline constexpr std::string_view kSpecialAccountFile = posting::kSpecialAccountFileName;
inline constexpr int kSpecialAccountLength = posting::kSpecialAccountRecordLength;
inline constexpr int kLastSpecialAccount = 49;
inline constexpr int kFirstPairRecord = posting::kFirstReservedPairRecord;
inline constexpr int kMaxPairs = 34;  // what the posting programs load
inline constexpr int kAccountWidth = posting::kAccountWidth;

inline constexpr int kPairCountPos = 1;
inline constexpr int kInUsePos = posting::SpecialAccountRecord::kInUsePos;
inline constexpr int kAccountPos = posting::SpecialAccountRecord::kAccountPos;
inline constexpr int kFirstAccountPos = posting::ReservedAccountPair::kFirstAccountPos;
inline constexpr int kSecondAccountPos = posting::ReservedAccountPair::kSecondAccountPos;
static_assert(kSecondAccountPos + kAccountWidth - 1 == 15);
static_assert(kAccountPos + kAccountWidth - 1 + 10 == kSpecialAccountLength);

struct AccountPair {
  std::string first;
  std::string second;
  bool operator==(const AccountPair&) const = default;
};

// What TORV edits: the account of each record 2..49 ("" = not set up) and the pairs.
struct SpecialAccounts {
  std::array<std::string, kLastSpecialAccount + 1> account;  // [2..49]
  std::vector<AccountPair> pairs;
  bool operator==(const SpecialAccounts&) const = default;
};

// The special accounts this system reads, by record, with their names for country code c.
struct SpecialAccountUse {
  int record;
  std::string name;
};
std::vector<SpecialAccountUse> AccountsUsed(std::string_view country);

// An account counts when its record is marked "@" and the account is not blank.
SpecialAccounts ReadSpecialAccounts(lib::DataFile& file);
// Writes what changed against the file as it stands inside the lock; every byte that is not an
// account, a mark or the pair count stays as it was. At most kMaxPairs pairs are written.
void WriteSpecialAccounts(lib::DataFile& file, const SpecialAccounts& accounts);

}  // namespace suite
