// MCSH: start-up, the invoice-number and comment questions, the chain walk, the division and
// profit-centre questions, and the hand-back to CRCP.
#include "posting/mcsh/mcsh.h"

#include <algorithm>

#include "customers/customer_file.h"
#include "lib/counted_file.h"
#include "lib/spframe.h"
#include "lib/sphelp.h"
#include "lib/spmessage.h"
#include "posting/customer_fields.h"
#include "posting/ledger_file.h"
#include "posting/mcsh/field_helpers.h"

namespace mcsh {
namespace {

// Takes the program from start-up to the return to CRCP. McshMain fills one Mcsh with the special
// accounts and open files, asks for the invoice and comment, and runs the distribution screen;
// Leave follows whichever way these end. The receipt itself is read from the common block
// throughout. The division and profit-centre questions are called back from the distribution
// screen and share one routine. Customer codes are compared at six characters, hence the padded
// constant.
const std::string kCashCode = "CASH  ";

// Opening and removing both build the name here, so the stamp must stay the same until Leave has
// run.
std::string Stamped(std::string_view prefix) {
  return std::string(prefix) + lib::Common().WorkFileStamp;
}

void ReadSpecialAccounts(Mcsh& m) {
  lib::DataFile special;
  posting::OpenSpecialAccountFile(special);
  using posting::SpecialAccount;
  // Set up ("@") or not; an account set up as blanks stays blank, as it reads.
  auto raw = [&](SpecialAccount which) {
    const posting::SpecialAccountRecord r(special.Read(static_cast<int>(which)));
    return r.InUse() ? r.Account() : std::string(6, ' ');
  };
  m.tax1_account = raw(SpecialAccount::kTax1Account);
  m.tax2_account = raw(SpecialAccount::kTax2Account);
  m.other_charges_account = raw(SpecialAccount::kOtherChargesAccount);
  m.pairs = posting::ReadReservedAccountPairs(special);
  // The tables hold 34 pairs; further pairs are not read.
  if (m.pairs.size() > static_cast<size_t>(kMaxPairs)) m.pairs.resize(kMaxPairs);
  // Closed last, since both the single accounts and the pairs are read from this file.
  special.Close();
}

// The work files CRCP left under the stamp: opened (never created afresh) and locked whole.
void OpenWorkFiles(Mcsh& m) {
  m.open_items.Open(Stamped(posting::kOpenItemFilePrefix), posting::kOpenItemLineLength,
                    platform::OpenMode::kCreate, lib::FileKind::kWork);
  m.open_items.Lock();
  m.gl_work.Open(Stamped(posting::kGlWorkFilePrefix), posting::kGlWorkRecordLength,
                 platform::OpenMode::kCreate, lib::FileKind::kWork);
  m.gl_work.Lock();
  for (const lib::DataFile* f : {&m.open_items, &m.gl_work}) m.work_files.Name(f->HostPath());
}

// The order matters: locks are released and files closed before removal, as some systems refuse to
// delete an open file, and the session ends once both are gone. The lock tests let it run whatever
// state the files are in.
[[noreturn]] void Leave(Mcsh& m) {
  if (m.open_items.IsOpen() && m.open_items.IsLocked()) m.open_items.Unlock();
  if (m.gl_work.IsOpen() && m.gl_work.IsLocked()) m.gl_work.Unlock();
  lib::CloseAllFiles();
  lib::RemoveWorkFile(Stamped(posting::kOpenItemFilePrefix));
  lib::RemoveWorkFile(Stamped(posting::kGlWorkFilePrefix));
  m.work_files.End();
  lib::HandOver("CRCP", "", lib::ReturnKeyRule::kOwnCode);
}

bool AskDivisionLike(const std::vector<std::string>& candidates, int row, int column,
                     const std::string& start, std::string& out) {
  const lib::CommonBlock& b = lib::Common();
  // A single candidate is taken without a question. With no candidates no entry can match, and the
  // leave key is the one way out.
  if (candidates.size() == 1) {
    out = candidates.front();
    PrintAt(row, column, out);
    return true;
  }
  std::string value = start;
  for (;;) {
    const FieldAnswer a = AskField(row, column, 2, true, false, value, true);
    if (Is(a.key, b.KeyEscape)) {
      // The caller's value is overwritten even on leaving, so it must not be used after a false
      // result.
      out = lib::PadRight(a.value, 2);
      return false;
    }
    const std::string entered = lib::PadRight(a.value, 2);
    // Blanks are refused even if a candidate is blank. Entries are padded on the right, so "1"
    // becomes "1 " and does not match "01".
    if (entered != "  " &&
        std::find(candidates.begin(), candidates.end(), entered) != candidates.end()) {
      out = entered;
      return true;
    }
    value = a.value;  // asked again without a message
  }
}

}  // namespace

// The account alone decides: a line with an account and amount 0 is not empty.
bool DistributionLine::Empty() const { return Trim(account).empty(); }

bool EnterAccountDivision(const posting::AccountRecord& account, int row, int column,
                          std::string& division) {
  return AskDivisionLike(posting::SlotDivisions(account), row, column,
                         Trim(lib::Common().CurrentDivision), division);
}

bool EnterAccountProfitCentre(const posting::AccountRecord& account, const std::string& division,
                              int row, int column, std::string& centre) {
  return AskDivisionLike(posting::SlotCentres(account, division), row, column, "", centre);
}

// Walks the chain up to the first greater number. Searching "  1206" in a chain of 1205 and 1207
// passes 1205, notes it as the insertion point and stops at 1207. Right-justified text sorts like
// numbers because a space sorts before the digits.
InvoiceSearch FindInvoiceInLedger(Mcsh& m, const std::string& invoice_number, int customer_record) {
  const lib::CommonBlock& b = lib::Common();
  InvoiceSearch s;
  if (lib::Common().Receipt.CustomerCode == kCashCode) {
    s.currency = b.CountryCode.substr(0, 1);
    return s;
  }
  // Customers start at record 2, so a file of 2 customers has valid records 2 and 3.
  if (customer_record < 2 || customer_record > lib::CountedRecords(m.customers) + 1) {
    s.damaged = true;
    return s;
  }
  const int head = posting::customer::LedgerHead(m.customers.Read(customer_record));
  const auto walked =
      posting::WalkLedgerChain(m.ledger, head, [&](int r, const posting::LedgerRecord& e) {
        // A retired record is never a match, but it keeps its place in the order.
        const std::string number = e.InvoiceNumber();
        // If several live records carry the number, the last one passed supplies the details.
        if (!e.IsRetired() && number == invoice_number) {
          s.found = true;
          s.record = r;
          s.salesrep = e.SalesrepCode();
          s.currency = e.Currency().substr(0, 1);
        }
        if (invoice_number < number) return false;  // the chain is in invoice order
        s.insertion_point = r;
        return true;
      });
  if (!walked.ok()) s.damaged = true;
  return s;
}

void EnterMiscComment(Mcsh& m) {
  const lib::CommonBlock& b = lib::Common();
  lib::ClearLine(24);
  PrintAt(24, 17, "Enter comment:");
  const std::string initial =
      lib::PadRight(b.Receipt.CustomerCode, 6) + " inv # " + Trim(m.invoice_number);
  const FieldAnswer a = AskField(24, 32, 30, false, false, initial, false);
  // Taken whichever key ended the field; the leave key does not cancel here.
  m.comment = a.value;
  lib::ClearLine(24);
}

bool EnterMiscInvoice(Mcsh& m) {
  const lib::CommonBlock& b = lib::Common();
  for (;;) {
    PrintAt(24, 23, "Please enter invoice number?");
    const FieldAnswer a = AskField(24, 52, 6, true, false, "", true);
    // Gives the ledger's form, "1206" as "  1206"; an empty entry becomes six spaces, which is
    // tested below.
    const std::string number = lib::PadLeft(Trim(a.value), 6);
    lib::ClearLine(24);
    if (Is(a.key, b.KeyEscape)) return false;
    // Other exit keys just ask again.
    if (!a.key.empty()) continue;
    if (number == "      ") {
      if (!m.cash_customer) continue;
    } else if (!m.cash_customer) {
      const InvoiceSearch s = FindInvoiceInLedger(m, number, b.Receipt.CustomerRecord);
      // Tested before found, because a broken walk cannot show that the number is free.
      if (s.damaged) {
        lib::PressSpaceMessage("The ledger of this customer is damaged. Nothing is posted.", 24, 0);
        return false;
      }
      if (s.found) {
        lib::PressSpaceMessage("Invoice is already on file.", 24, 0);
        continue;
      }
    }
    // Set before the comment question, whose default text contains the number.
    m.invoice_number = number;
    EnterMiscComment(m);
    return true;
  }
}

void McshMain() {
  lib::CommonBlock& b = lib::Common();
  lib::StartUpScreen(lib::StartUpStyle::kNone);
  Mcsh m;
  m.cash_customer = b.Receipt.CustomerCode == kCashCode;
  ReadSpecialAccounts(m);
  customers::OpenCustomerFile(m.customers);
  posting::OpenLedgerFile(m.ledger);
  posting::OpenAccountIndexFile(m.account_index);
  m.account_index_count = lib::ReadIndexEntryCount(m.account_index);
  posting::OpenAccountFile(m.accounts);
  posting::OpenAccountPeriodFile(m.account_periods);
  OpenWorkFiles(m);

  // A false result skips the distribution, but Leave still has to run to remove the work files and
  // hand back.
  if (EnterMiscInvoice(m)) DistributionScreen(m);
  Leave(m);
}

}  // namespace mcsh
