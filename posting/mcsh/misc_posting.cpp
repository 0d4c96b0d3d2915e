// MCSH's posting: divisions, bank and conversion, then in one locked pass the invoice and its
// payment in the ledger (bill-to only), the sales history, the profit record and one G/L batch.
//
// Write order (a crash after any single write leaves every chain whole):
//   (1) everything the posting decides on is checked before the first write, under the locks:
//       the period, the customer record, the customer's chain (whole, the invoice not on it), the
//       ledger's and the profit file's room, every account the G/L batch may post to (its budget
//       record, its entry chain, the entry file's room) and the fiscal year of the sales history;
//   (2) the two invoice work lines (CRCPIV records 1 and 2), then per line the sales history
//       (posting::UpdateSalesHistory keeps its own order) and the ledger record: the record,
//       the count that covers it and, after a re-open, the link that makes it reachable
//       (posting::InsertLedgerRecord);
//   (3) the profit record before the count that covers it (posting::AppendProfitRecord);
//   (4) the G/L work lines (CRCPGL), then the G/L batch (posting::WriteGlBatch keeps its own
//       order); the last ledger record takes the batch number after the first entry;
//   (5) (2) to (4) are one update (posting/posting_update.h): GLBUDGET, the entry file, ARCUSTS,
//       ARBKET and the profit file attached in their lock order (ARSALE as it is locked), the
//       commit after the batch; a write refused after the first rolls the whole receipt back.
#include <cmath>

#include "customers/customer_file.h"
#include "lib/basic_number.h"
#include "lib/counted_file.h"
#include "lib/spinput.h"
#include "lib/spmessage.h"
#include "lib/sysparam.h"
#include "posting/bank_choice.h"
#include "posting/customer_fields.h"
#include "posting/ledger_file.h"
#include "posting/mcsh/field_helpers.h"
#include "posting/mcsh/mcsh.h"
#include "posting/posting_update.h"
#include "posting/sales_history.h"
#include "posting/write_hook.h"

namespace mcsh {
namespace {

using posting::GlWorkRecord;
using posting::LedgerRecord;
using posting::OpenItemLine;

const std::string kCashCode = "CASH  ";
using posting::R2;
bool Reversal(const std::string& t) { return t == "C" || t == "N"; }

GlWorkRecord Line(const std::string& account, const std::string& description, const MiscChoice& ch,
                  double amount, bool debit) {
  GlWorkRecord w;
  w.SetAccount(account);
  w.SetDescription(lib::PadRight(description, 30));
  w.SetDivisionAndCentre(ch.bank_division, ch.bank_centre);
  w.SetAmount(amount);
  w.SetDebitCredit(debit ? "D" : "C");
  return w;
}

std::vector<GlWorkRecord> DistributionRecords(lib::DataFile& gl_work, const Mcsh& m);

// A batch with a line for every account the posting may post to (the distribution's, the bank,
// the receivable and the exchange account), for the checks before the first write.
posting::GlBatch ProbeBatch(Mcsh& m, const MiscChoice& choice, int period) {
  const lib::CommonBlock& b = lib::Common();
  posting::GlBatch probe;
  probe.period = period;
  probe.fallback_slot = true;
  auto add = [&](const std::string& account, const std::string& division,
                 const std::string& centre) {
    if (Trim(account).empty()) return;
    posting::GlBatchLine line;
    line.account = account;
    line.division = division;
    line.profit_centre = centre;
    line.amount = 1;  // any amount that is not skipped
    probe.lines.push_back(line);
  };
  for (const GlWorkRecord& w : DistributionRecords(m.gl_work, m)) {
    add(w.Account(), w.Division(), w.ProfitCentre());
  }
  for (const std::string& account :
       {choice.bank_account, b.Receipt.ReceivableAccount, b.Receipt.ExchangeAccount}) {
    add(account, choice.bank_division, choice.bank_centre);
  }
  return probe;
}

// The distribution lines as CRCPGL holds them (WriteDistributionLines wrote them so).
std::vector<GlWorkRecord> DistributionRecords(lib::DataFile& gl_work, const Mcsh& m) {
  int n = 0;
  for (const DistributionLine& l : m.lines) n += l.Empty() ? 0 : 1;
  return posting::ReadGlWorkRecords(gl_work, n);
}

// MCSH's invoice number of a work line: bytes 20-25 after "inv #" at bytes 14-18.
std::string LineInvoiceNumber(const GlWorkRecord& w) {
  const std::string bytes = w.Record().bytes();
  if (bytes.substr(13, 5) != "inv #") return "";
  const std::string number = Trim(bytes.substr(19, 6));
  return number.empty() ? "" : posting::RightJustifiedNumber(number);
}

std::string TermsText(const customers::CustomerRecord& customer) {
  const lib::CommonBlock& b = lib::Common();
  const int t = customer.TermsNumber();
  if (t < 1 || t >= static_cast<int>(b.Receipt.TermsTable.size())) return std::string(12, ' ');
  return lib::PadRight(b.Receipt.TermsTable[static_cast<size_t>(t)].substr(0, 12), 12);
}

// The two invoice work lines: the invoice and its payment (or reversal).
std::array<OpenItemLine, 2> InvoiceWorkLines(const Mcsh& m,
                                             const customers::CustomerRecord& customer) {
  const lib::CommonBlock& b = lib::Common();
  const std::string& t = b.Receipt.TransactionType;
  const double a = R2(b.Receipt.CashAmount);
  std::array<OpenItemLine, 2> lines;
  const double amounts[2] = {Reversal(t) ? 0 : a, Reversal(t) ? a : -a};
  const int16_t types[2] = {posting::kInvoice, t == "C"   ? posting::kChequeReversal
                                               : t == "N" ? posting::kNsfCheque
                                                          : posting::kPayment};
  for (int i = 0; i < 2; ++i) {
    OpenItemLine& l = lines[static_cast<size_t>(i)];
    l.SetInvoiceNumber(m.invoice_number);
    l.SetItemDate(lib::DottedDate(b.Receipt.Date));
    l.SetTermsText(TermsText(customer));
    l.SetFirstAmount(amounts[i]);
    l.SetOpenBalance(amounts[i]);
    l.SetCashApplied(amounts[i]);
    l.SetDiscountAvailable(amounts[i]);
    l.SetNewItemType(types[i]);
  }
  return lines;
}

struct PostingState {
  MiscOutcome out;
  std::string search_currency;  // of the last ledger search
  bool failed = false;          // a write was refused after the first: the update rolls back
};

// AppendLedgerRecord with its chain insertion; false when the ledger refused it.
bool AppendLedgerRecord(Mcsh& m, const MiscChoice& choice, const OpenItemLine& line,
                        const customers::CustomerRecord& customer, PostingState& st) {
  const lib::CommonBlock& b = lib::Common();
  const int bill_to = b.Receipt.CustomerRecord;
  PrintAt(24, 40, line.InvoiceNumber());
  const InvoiceSearch s = FindInvoiceInLedger(m, m.invoice_number, bill_to);
  if (s.damaged) return false;
  st.search_currency = s.currency;
  LedgerRecord r(lib::RecordView(std::string(posting::kLedgerRecordLength, ' ')));
  r.SetCustomerCode(b.Receipt.CustomerCode);
  r.SetBillToCode(b.Receipt.CustomerCode);
  r.SetDivision(choice.receivable_division);
  r.SetTermsNumber(customer.TermsNumber());
  r.SetCurrency(s.found && !s.currency.empty() ? s.currency : b.Receipt.Currency);
  r.SetDate(b.Receipt.Date);
  r.SetTransactionType(line.NewItemType());
  r.SetInvoiceNumber(m.invoice_number);
  r.SetPurchaseOrder("");
  r.SetReference(lib::PadLeft(posting::RightJustifiedNumber(b.Receipt.ChequeNumber), 6));
  r.SetAmount(line.CashApplied());
  r.SetPostingNumber(0);
  r.SetSourceTag("MCSF");
  r.SetComment(m.comment);
  r.SetSalesrepCode(s.found && !Trim(s.salesrep).empty() ? s.salesrep : customer.SalesrepCode());
  r.SetOriginalAmount(m.totals.pair_sales);
  r.SetNextRecord(0);

  posting::LedgerPosition position;
  position.bill_to_record = bill_to;
  position.head = posting::customer::LedgerHead(m.customers.Read(bill_to));
  position.count = lib::ReadRecordCount(m.ledger).count;
  position.previous = s.insertion_point;
  position.next = s.insertion_point > 0
                      ? LedgerRecord(m.ledger.Read(s.insertion_point)).NextRecord()
                      : position.head;
  const auto inserted = posting::InsertLedgerRecord(m.customers, m.ledger, position, r);  // (2)
  if (!inserted.ok()) return false;
  st.out.last_ledger_record = *inserted;
  st.out.posted_to_receivables = true;
  posting::ReopenLocked(m.ledger);
  return true;
}

void SaveMiscInvoice(Mcsh& m, const MiscChoice& choice, const customers::CustomerRecord& customer,
                     const std::array<lib::FiscalYearRecord, 3>& years, PostingState& st) {
  const lib::CommonBlock& b = lib::Common();
  PrintAt(24, 24, "Saving invoice [      ]");
  if (R2(b.Receipt.CashAmount) == 0 || Trim(m.invoice_number).empty()) return;
  const auto lines = InvoiceWorkLines(m, customer);
  for (int i = 0; i < 2; ++i) m.open_items.Write(i + 1, lines[static_cast<size_t>(i)].Record());
  for (const OpenItemLine& l : lines) {
    if (l.NewItemType() == posting::kPayment && m.totals.touches_pair) {
      posting::SalesDocument doc;
      doc.customer_record = b.Receipt.CustomerRecord;
      doc.customer_code = b.Receipt.CustomerCode;
      doc.bill_to_code = b.Receipt.CustomerCode;
      doc.period = b.Receipt.Period;
      doc.credit = false;
      doc.sales = m.totals.pair_sales;
      doc.cost = m.totals.pair_cost;
      doc.rate = b.Receipt.ExchangeRate;
      if (!posting::UpdateSalesHistory(m.customers, years, doc).ok()) {
        st.failed = true;
        break;
      }
    }
    if (!AppendLedgerRecord(m, choice, l, customer, st)) {
      st.failed = true;
      break;
    }
  }
  lib::ClearLine(24);
}

posting::ProfitRecord ProfitOf(const Mcsh& m, const MiscChoice& choice,
                               const customers::CustomerRecord& customer,
                               const std::string& document) {
  const lib::CommonBlock& b = lib::Common();
  posting::ProfitRecord p(lib::RecordView(std::string(posting::kProfitRecordLength, ' ')));
  p.SetCustomerCode(b.Receipt.CustomerCode);
  p.SetBillToCode(b.Receipt.CustomerCode);
  p.SetDivision(choice.receivable_division);
  p.SetProfitCentre(choice.receivable_centre);
  p.SetDocumentNumber(document);
  p.SetCustomerName(b.Receipt.CustomerName);
  p.SetDate(b.Receipt.Date);
  p.SetSalesrepCode(customer.SalesrepCode());
  posting::ProfitFigures f;
  f.document_amount =
      b.Receipt.TransactionType == "P" ? b.Receipt.CashAmount : -b.Receipt.CashAmount;
  f.rate = b.Receipt.ExchangeRate == 0 ? 1.0 : b.Receipt.ExchangeRate;
  f.tax1_total = m.totals.tax1;
  f.tax2_total = m.totals.tax2;
  f.pair_sales_total = m.totals.pair_sales;
  f.pair_cost_total = m.totals.pair_cost;
  f.special_total = m.totals.special;
  posting::SetProfitAmounts(p, f);
  return p;
}

}  // namespace

bool ChooseBankAndDivisions(Mcsh& m, MiscChoice& choice) {
  lib::CommonBlock& b = lib::Common();
  PrintAt(24, 15, "Post to A/R in division   , profit center   .");
  const int receivable = posting::LookUpAccount(m.account_index, m.account_index_count, m.accounts,
                                                b.Receipt.ReceivableAccount);
  if (receivable == 0) {
    lib::ClearLine(24);
    return false;
  }
  const posting::AccountRecord ar(m.accounts.Read(receivable));
  if (!EnterAccountDivision(ar, 24, 39, choice.receivable_division) ||
      !EnterAccountProfitCentre(ar, choice.receivable_division, 24, 57, choice.receivable_centre)) {
    lib::ClearLine(24);
    return false;
  }
  lib::ClearLine(24);

  int bank = 1;
  const int banks = std::clamp<int>(b.Receipt.BankCount, 0, 3);
  if (banks > 1) bank = posting::PickBank(b.Receipt, banks);
  choice.bank_account =
      lib::PadRight(b.Receipt.BankList[static_cast<size_t>(bank)], 6).substr(0, 6);
  const int bank_record = posting::LookUpAccount(m.account_index, m.account_index_count, m.accounts,
                                                 choice.bank_account);
  if (bank_record == 0) return true;  // the bank line is then skipped by the batch
  const posting::AccountRecord bank_account(m.accounts.Read(bank_record));
  lib::ClearLine(24);

  if (b.Receipt.ExchangeRate != 1.0f && Trim(b.Receipt.Currency) != Trim(b.CountryCode) &&
      banks > 1 && R2(b.Receipt.CashAmount) != 0) {
    const bool canadian = b.CountryCode == "C";
    if (posting::AskConvertedDeposit(Trim(bank_account.Description()), canadian)) {
      int16_t row = 24, col = canadian ? 58 : 56, max = 10, up = 0, num = 1, yn = 0, masked = 0,
              exits = 0, width = 10;
      std::string key, value = "0";
      lib::InputField(row, col, max, up, num, yn, masked, exits, width, key, value);
      const double converted = R2(lib::ReadNumber(value));
      b.Receipt.ExchangeRate = static_cast<float>(R2(converted / b.Receipt.CashAmount));
    } else {
      b.Receipt.ExchangeRate = 1.0f;
    }
    lib::ClearLine(24);
  }

  PrintAt(24, 14, "Post to Bank in division   , profit center   .");
  const bool taken =
      EnterAccountDivision(bank_account, 24, 39, choice.bank_division) &&
      EnterAccountProfitCentre(bank_account, choice.bank_division, 24, 57, choice.bank_centre);
  lib::ClearLine(24);
  return taken;
}

MiscOutcome WriteMiscPosting(Mcsh& m, const MiscChoice& choice) {
  lib::CommonBlock& b = lib::Common();
  PostingState st;
  b.LockWaitSeconds = 30;
  const int period = b.Receipt.Period;
  if (period < 1 || period > posting::kPeriods) {
    st.out.refused = true;
    b.LockWaitSeconds = 0;
    return st.out;
  }
  lib::DataFile entries, profit;
  m.account_periods.Lock();
  posting::OpenGlEntryFile(entries, period);
  entries.Lock();
  m.customers.Lock();
  m.ledger.Lock();
  posting::OpenProfitFile(profit, period);
  profit.Lock();

  // See (1).
  const std::string& type = b.Receipt.TransactionType;
  const double amount = R2(b.Receipt.CashAmount);
  const int record = b.Receipt.CustomerRecord;
  customers::CustomerRecord customer;
  const bool record_fit = record >= 2 && record <= lib::CountedRecords(m.customers) + 1;
  if (record_fit) customer = customers::CustomerRecord(m.customers.Read(record));
  bool fit = true;
  if (!m.cash_customer) {
    fit = record_fit && customer.CustomerCode() == lib::PadRight(b.Receipt.CustomerCode, 6) &&
          !posting::CheckBeforePosting(m.customers, m.ledger, {record});
    if (fit) {
      const InvoiceSearch s = FindInvoiceInLedger(m, m.invoice_number, record);
      // Another station may have posted the same number since the question.
      fit = !s.damaged && !(s.found && amount != 0);
      fit = fit && lib::ReadRecordCount(m.ledger).count + 2 <= lib::kMaxDataRecords;
    }
  }
  const lib::ParameterFile params = lib::LoadParameterFile();

  fit = fit && lib::CountedRecords(profit) < lib::kMaxDataRecords;
  // Every account the batch may post to, checked as the batch will check it (see (1)).
  const posting::GlFiles probe_files{m.account_index, m.account_index_count, m.accounts,
                                     m.account_periods, entries};
  fit = fit && posting::CheckGlBatch(probe_files, ProbeBatch(m, choice, period)).ok();
  if (!fit) {
    st.out.refused = true;
  } else {
    // See (5).
    posting::PostingUpdate update;
    for (lib::DataFile* file : {&m.account_periods, &entries, &m.customers, &m.ledger, &profit}) {
      update.Attach(*file);
    }
    if (record_fit) update.Keep(m.customers, record);
    for (lib::DataFile* file : {&m.ledger, &entries, &profit}) update.Keep(*file, 1);
    std::vector<GlWorkRecord> lines = DistributionRecords(m.gl_work, m);
    const std::string code = lib::PadRight(b.Receipt.CustomerCode, 6);
    int bank_line = -1;
    auto add_bank_line = [&] {
      if (choice.bank_account.empty() || amount == 0) return;
      lines.insert(lines.begin(), Line(choice.bank_account, code + " inv # " + m.invoice_number,
                                       choice, amount, type == "P"));
      bank_line = 0;
    };
    std::string document = m.invoice_number;
    if (m.cash_customer) {
      add_bank_line();
      if (!posting::AppendProfitRecord(profit, ProfitOf(m, choice, customer, document)).ok()) {
        st.failed = true;  // (3)
      }
      b.Receipt.ExchangeRate = 1.0f;
    } else {
      SaveMiscInvoice(m, choice, customer, params.years, st);
      if (!posting::AppendProfitRecord(profit, ProfitOf(m, choice, customer, document)).ok()) {
        st.failed = true;  // (3)
      }
      if (Reversal(type)) {
        lines.clear();
        if (!Trim(b.Receipt.ReceivableAccount).empty() && amount != 0) {
          GlWorkRecord w = Line(b.Receipt.ReceivableAccount, m.comment, choice, amount, true);
          lines.push_back(w);
        }
      }
      if (!st.search_currency.empty() && b.CountryCode.substr(0, 1) == st.search_currency) {
        b.Receipt.ExchangeRate = 1.0f;
      }
      // A reversal posts the receivable and the bank unconverted: nothing to balance.
      const float rate = b.Receipt.ExchangeRate;
      if (!Reversal(type) && !Trim(b.Receipt.ExchangeAccount).empty() && rate != 1.0f) {
        lines.push_back(Line(b.Receipt.ExchangeAccount, m.comment, choice,
                             R2((static_cast<double>(rate) - 1) * amount), true));
      }
      add_bank_line();
    }

    if (amount != 0 && !lines.empty()) {
      posting::WriteGlWorkRecords(m.gl_work, lines);  // (4)
      posting::GlBatch batch;
      batch.period = period;
      batch.journal = posting::GlJournal::kCash;
      batch.date = b.Receipt.Date;
      batch.currency = st.search_currency.empty() ? b.Receipt.Currency : st.search_currency;
      batch.reference = code + (m.cash_customer ? code : customer.BillToCode());
      batch.transaction_type = type == "P" ? 2 : type == "C" ? 5 : type == "N" ? 8 : 7;
      batch.cheque_number = lib::PadLeft(posting::RightJustifiedNumber(b.Receipt.ChequeNumber), 6);
      batch.fallback_slot = true;
      const double rate = b.Receipt.ExchangeRate == 0 ? 1.0 : b.Receipt.ExchangeRate;
      for (size_t i = 0; i < lines.size(); ++i) {
        const GlWorkRecord& w = lines[i];
        posting::GlBatchLine line;
        line.account = w.Account();
        line.division = w.Division();
        line.profit_centre = w.ProfitCentre();
        double signed_amount = w.IsDebit() ? w.Amount() : -w.Amount();
        const std::string& a = line.account;
        if (a != b.Receipt.ReceivableAccount && a != b.Receipt.ExchangeAccount &&
            a != choice.bank_account) {
          signed_amount = R2(signed_amount * rate);
        }
        line.amount = signed_amount;
        line.description = w.Description();
        if (m.cash_customer && static_cast<int>(i) == bank_line) {
          line.description = lib::PadRight(b.Receipt.CustomerName, 30);
        }
        line.invoice_number = LineInvoiceNumber(w);
        line.aux_text = w.InvoiceDate();
        line.aux_amount = 0;
        batch.lines.push_back(line);
      }
      batch.ledger = &m.ledger;
      if (st.out.last_ledger_record > 0) batch.ledger_records = {st.out.last_ledger_record};
      posting::GlFiles files{m.account_index, m.account_index_count, m.accounts, m.account_periods,
                             entries};
      const auto written = posting::WriteGlBatch(files, batch);
      if (written.ok()) {
        st.out.posted_to_gl = written->written;
        st.out.gl_sum = written->sum;
      } else {
        st.failed = true;
      }
    } else if (st.out.last_ledger_record > 0) {
      LedgerRecord e(m.ledger.Read(st.out.last_ledger_record));
      e.SetSourceTag("MCSN");  // its entry number stays the 0 it was written with
      posting::WriteUpdateRecord(m.ledger, st.out.last_ledger_record, e.Record());
    }
    if (st.failed) {  // nothing of the receipt stays
      update.Rollback();
      st.out = MiscOutcome{};
      st.out.refused = true;
    } else {
      update.Commit();
    }
  }

  profit.Unlock();
  profit.Close();
  m.ledger.ReopenAfterWrite();
  m.customers.ReopenAfterWrite();
  entries.Unlock();
  entries.Close();
  m.account_periods.ReopenAfterWrite();
  b.LockWaitSeconds = 0;
  lib::ClearLine(24);
  return st.out;
}

void PostMiscReceipt(Mcsh& m) {
  lib::CommonBlock& b = lib::Common();
  lib::ClearLine(24);
  MiscChoice choice;
  if (!ChooseBankAndDivisions(m, choice)) return;
  lib::ClearLine(24);
  PrintAt(24, 20, "Do you wish to post this entry (y/n)?");
  int16_t row = 24, col = 58, max = 1, up = 1, num = 0, yn = 1, masked = 0, exits = 0, width = 1;
  std::string switches, key, answer;
  lib::SwitchInputField(row, col, max, up, num, yn, masked, exits, width, switches, key, answer);
  lib::ClearLine(24);
  if (answer != "Y") return;

  const MiscOutcome out = WriteMiscPosting(m, choice);
  if (out.refused) {
    lib::PressSpaceMessage("The customer or its ledger changed or is damaged. Nothing was posted.",
                           24, 0);
  } else {
    if (!out.posted_to_gl) lib::PressSpaceMessage("Transaction not posted to G/L.", 24, 0);
    if (!m.cash_customer && !out.posted_to_receivables) {
      lib::PressSpaceMessage("Transaction not posted to Receivables.", 24, 0);
    }
    if (R2(out.gl_sum) != 0) {
      lib::PressSpaceMessage(
          "G/L posting out of balance by " + Trim(lib::DoubleToText(out.gl_sum, 20)) + ".", 24, 0);
    }
  }
  b.Receipt.CustomerCode = std::string(6, ' ');
}

}  // namespace mcsh
