// Test fixtures of the posting files, built in code, byte-exact: customer records with the
// fields the posting layer uses, ledger records and files, and a small chart of accounts with
// its index and period records. Write the bytes with the test's temporary directory:
//   dir.Write("ARBKET.RND", fixtures::LedgerFile({fixtures::Entry("C1", "C1", "   100", 1)}));
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "lib/record_view.h"
#include "posting/customer_fields.h"
#include "posting/gl_files.h"
#include "posting/ledger_file.h"

namespace posting::fixtures {

// A counted file: header (count in bytes 1-2, the rest of the header as given) + the records.
inline std::string CountedFile(int record_length, const std::vector<std::string>& records,
                               std::string header_tail = {}) {
  lib::RecordView header(static_cast<size_t>(record_length));
  header.SetBytes(3, header_tail.substr(0, static_cast<size_t>(record_length - 2)));
  header.SetInt16(1, static_cast<int16_t>(records.size()));
  std::string bytes = header.bytes();
  for (const std::string& r : records) bytes += r;
  return bytes;
}

// A customer record: code, bill-to, ledger head and balance; every other byte blank.
inline std::string Customer(std::string_view code, std::string_view bill_to, int head = 0,
                            double balance = 0) {
  lib::RecordView r(static_cast<size_t>(customer::kRecordLength));
  r.SetText(1, customer::kRecordLength, "");
  r.SetText(customer::kCustomerCodePos, 6, code);
  r.SetText(customer::kBillToCodePos, 6, bill_to);
  r.SetDouble(customer::kBalancePos, balance);
  for (int pos = 302; pos <= 319; pos += 2) r.SetInt16(pos, 0);
  customer::SetLedgerHead(r, head);
  return r.bytes();
}
inline std::string CustomerFile(const std::vector<std::string>& customers) {
  return CountedFile(customer::kRecordLength, customers);
}

// A ledger record; other fields blank or 0.
inline LedgerRecord Entry(std::string_view customer_code, std::string_view bill_to,
                          std::string_view invoice, int16_t type, std::string_view reference = "",
                          double amount = 0, int next = 0) {
  LedgerRecord e;
  e.SetCustomerCode(customer_code);
  e.SetBillToCode(bill_to);
  e.SetDivision("01");
  e.SetCurrency("U");
  e.SetDate("930115");
  e.SetTransactionType(type);
  e.SetInvoiceNumber(invoice == kCreditInvoice ? std::string(invoice)
                                               : RightJustifiedNumber(invoice));
  e.SetPurchaseOrder("");
  e.SetReference(reference.empty() ? std::string() : RightJustifiedNumber(reference));
  e.SetAmount(amount);
  e.SetSourceTag("TRNS");
  e.SetComment("");
  e.SetSalesrepCode("");
  e.SetOriginalAmount(amount);
  e.SetNextRecord(next);
  return e;
}
inline std::string LedgerFile(const std::vector<LedgerRecord>& records) {
  std::vector<std::string> bytes;
  for (const LedgerRecord& r : records) bytes.push_back(r.Bytes());
  return CountedFile(kLedgerRecordLength, bytes, "    ");
}

// A chart of accounts: each account with its slots (division, centre, budget record).
struct Slot {
  std::string division;
  std::string profit_centre;
  int budget_record;
};
struct Account {
  std::string number;
  std::string balance_kind = " ";
  std::vector<Slot> slots;
};
struct Chart {
  std::string index;     // GLINDEX
  std::string accounts;  // GLACCTS
  std::string budget;    // GLBUDGET: one blank-keyed record per budget record named
};
// Accounts must be given in ascending order; account i is GLACCTS record i + 1 (record 1 blank).
inline Chart MakeChart(const std::vector<Account>& accounts, int budget_records) {
  Chart chart;
  std::vector<std::string> entries;
  chart.accounts = std::string(kAccountRecordLength, ' ');
  for (size_t i = 0; i < accounts.size(); ++i) {
    lib::RecordView entry(8);
    entry.SetText(1, 6, accounts[i].number);
    entry.SetInt16(7, static_cast<int16_t>(i + 2));
    entries.push_back(entry.bytes());
    AccountRecord record(lib::RecordView(std::string(kAccountRecordLength, ' ')));
    record.SetAccountNumber(accounts[i].number);
    record.SetDescription("Account " + accounts[i].number);
    record.SetBalanceKind(accounts[i].balance_kind);
    for (int k = 1; k <= AccountRecord::kSlots; ++k) record.SetSlot(k, "", "", 0);
    for (size_t k = 0; k < accounts[i].slots.size(); ++k) {
      const Slot& s = accounts[i].slots[k];
      record.SetSlot(static_cast<int>(k + 1), s.division, s.profit_centre, s.budget_record);
    }
    chart.accounts += record.Record().bytes();
  }
  chart.index = CountedFile(8, entries, "      ");
  for (int b = 1; b <= budget_records; ++b) {
    lib::RecordView r(static_cast<size_t>(kAccountPeriodRecordLength));
    r.SetText(1, 10, "BUDGET" + std::to_string(b));
    r.SetBytes(11, "RESERVED");
    for (int p = 13; p <= 36; ++p) r.SetBytes(AccountPeriodRecord::BalancePos(p) - 8, "KEEPKEEP");
    chart.budget += r.bytes();
  }
  return chart;
}

}  // namespace posting::fixtures
