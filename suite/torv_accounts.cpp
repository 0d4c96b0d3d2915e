// GLSPACCT as TORV reads and writes it.
#include "suite/torv_accounts.h"

#include <algorithm>

#include "lib/sphelp.h"
#include "lib/update.h"

namespace suite {
std::vector<SpecialAccountUse> AccountsUsed(std::string_view country) {
  const bool us = country == "U";
  const bool canada = country == "C";
  return {
      {2, "Bank account 1"},
      {3, "Bank account 2"},
      {4, "Bank account 3"},
      {7, "Accounts receivable"},
      {8, "Discount"},
      {9, us       ? "State tax"
          : canada ? "PST"
                   : "City tax"},
      {10, us       ? "City tax"
           : canada ? "GST"
                    : "VAT"},
      {12, "Finance charge"},
      {13, "Other charges"},
      {16, "Exchange"},
      {18, "Deposit"},
  };
}

SpecialAccounts ReadSpecialAccounts(lib::DataFile& file) {
  SpecialAccounts accounts;
  const int64_t count = file.RecordCount();
  if (count == 0) return accounts;
  for (int r = 2; r <= kLastSpecialAccount && r <= count; ++r) {
    const lib::RecordView record = file.Read(r);
    if (record.TextView(kInUsePos, 1) == "@") {
      accounts.account[static_cast<size_t>(r)] =
          lib::TrimRight(record.Text(kAccountPos, kAccountWidth));
    }
  }
  const int16_t pairs = file.Read(1).Int16(kPairCountPos);
  // Bounded by the file and by what the posting programs hold: a damaged count reads no further.
  const int64_t last = std::min<int64_t>({kFirstPairRecord - 1 + std::max<int16_t>(pairs, 0),
                                          kFirstPairRecord - 1 + kMaxPairs, count});
  for (int64_t r = kFirstPairRecord; r <= last; ++r) {
    const lib::RecordView record = file.Read(r);
    accounts.pairs.push_back({lib::TrimRight(record.Text(kFirstAccountPos, kAccountWidth)),
                              lib::TrimRight(record.Text(kSecondAccountPos, kAccountWidth))});
  }
  return accounts;
}

void WriteSpecialAccounts(lib::DataFile& file, const SpecialAccounts& accounts) {
  lib::WholeFileLock(file);
  const SpecialAccounts now = ReadSpecialAccounts(file);
  const int64_t count = file.RecordCount();
  // A record that is not there yet: blanks, not set up.
  const auto fresh = [&](int64_t r) {
    if (r <= count) return file.Read(r);
    return lib::RecordView(std::string(kSpecialAccountLength, ' '));
  };
  // One update: the records and the count that covers them, or nothing.
  lib::Update update({&file});
  // A new file gets its header and every special-account record, so that the records between
  // are blank and not set up rather than zero bytes.
  if (count < kLastSpecialAccount) {
    for (int64_t r = std::max<int64_t>(count + 1, 2); r <= kLastSpecialAccount; ++r) {
      file.Write(r, fresh(r));  // see (1)
    }
  }
  for (int r = 2; r <= kLastSpecialAccount; ++r) {
    const std::string& wanted = accounts.account[static_cast<size_t>(r)];
    if (wanted == now.account[static_cast<size_t>(r)]) continue;
    lib::RecordView record = fresh(r);
    record.SetText(kInUsePos, 1, wanted.empty() ? " " : "@");
    record.SetText(kAccountPos, kAccountWidth, wanted);
    file.Write(r, record);  // see (1)
  }
  const size_t pairs = std::min<size_t>(accounts.pairs.size(), kMaxPairs);
  for (size_t i = 0; i < pairs; ++i) {
    const int64_t r = kFirstPairRecord + static_cast<int64_t>(i);
    lib::RecordView record = fresh(r);
    record.SetText(kFirstAccountPos, kAccountWidth, accounts.pairs[i].first);
    record.SetText(kSecondAccountPos, kAccountWidth, accounts.pairs[i].second);
    file.Write(r, record);  // see (2)
  }
  lib::RecordView header =
      count >= 1 ? file.Read(1) : lib::RecordView(std::string(kSpecialAccountLength, ' '));
  header.SetInt16(kPairCountPos, static_cast<int16_t>(pairs));
  file.Write(1, header);  // see (3)
  update.Commit();
  file.Unlock();
  lib::ReopenAfterWrite(file);
}

}  // namespace suite
