// Damaged files against the updates that rely on them: one fixture company, one row per fault,
// every update path tried on it. An update that finds damage says so on rows 23-24 and leaves
// every file as it was; a rebuild of a damaged index keeps every customer on file.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "customers/cmnt/cmnt.h"
#include "customers/customer_fixture.h"
#include "housekeeping/paid_invoices.h"
#include "housekeeping/remove_deleted.h"
#include "lib/common.h"
#include "lib/record_view.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "posting/ledger_file.h"
#include "posting/posting_fixture.h"
#include "tests/support/data_dir_fixture.h"
#include "tests/support/screen_fixture.h"

namespace {

namespace cfx = customers::fixtures;
using Files = std::map<std::string, std::string>;

// Crosses every row of kFaults with every row of kPaths: a sound company is built in memory,
// damaged by one function and written out, and one update is run on it. NoticeKeyboard answers in
// place of a person and reads the screen whenever a key is wanted; Outcome takes the notice it saw
// or, if there was none, the text the path returned. That result is looked up in Expected under
// the two names, so a new fault or path needs its rows there. Afterwards the files are read back
// and compared.
constexpr int kCust = customers::kCustomerRecordLength;
constexpr int kIdx = customers::kCustomerIndexRecordLength;
constexpr int kLedger = posting::kLedgerRecordLength;

// Answers every key read with the space bar and keeps the notice rows as they stood.
class NoticeKeyboard final : public platform::Keyboard {
 public:
  // The notice has to be read at this moment, while the update waits for a key; once answered it
  // may be gone from the screen.
  std::string ReadKey() override {
    auto& console = platform::TheConsole();
    std::string row = console.RowText(23);
    // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole row is
    // erased and nothing is kept.
    row.erase(row.find_last_not_of(' ') + 1);
    if (!row.empty()) row23.push_back(row);
    // Up to 20 reads are answered; the 21st throws, so an update that keeps asking ends the test
    // instead of hanging it. The test sets reads back to 0 for each pairing.
    if (++reads > 20) throw platform::KeyScriptExhausted();
    return " ";
  }
  std::string PollKey() override { return {}; }
  std::vector<std::string> row23;
  int reads = 0;
};

// CASH 2, HOUSE 3, ACME 4 with its ship-to ACME01 5, BETA 6, GAMMA 7; ACME's ledger of three
// items (records 2-4: an invoice, its payment, an open invoice) and BETA's of two (5-6).
Files Company() {
  // Add returns the record number, beginning with 2 as record 1 is the header. The order of the
  // Add calls therefore fixes the numbers used in the index, the ledger heads, the faults and the
  // posting; a customer put in between would shift them.
  cfx::CustomerFileBuilder file;
  file.Add(cfx::BillTo("CASH  ", "Cash"));
  file.Add(cfx::BillTo("HOUSE ", "House"));
  const int acme = file.Add(cfx::BillTo("ACME  ", "Acme Tools"));
  const int acme01 = file.Add(cfx::ShipTo("ACME01", "ACME  ", "Acme Dock"));
  const int beta = file.Add(cfx::BillTo("BETA  ", "Beta Corp"));
  file.Add(cfx::BillTo("GAMMA ", "Gamma Ltd"));
  file.Link(acme, acme01);
  // Head and balance agree with the items below: 2, 3, 4 give 200 - 200 + 50 = 50, and 5, 6 give
  // 75 + 0 = 75.
  file.At(acme).SetLedgerHead(2);
  file.At(acme).SetBalance(50);
  file.At(beta).SetLedgerHead(5);
  file.At(beta).SetBalance(75);
  Files f;
  f["ARCUSTS"] = file.Bytes();
  // Sorted by key, which is not the order of the records: the third entry, BETA, leads to record
  // 6. The faults count on these places.
  f["ARINDEX"] = cfx::CustomerIndexBuilder({{"ACME  ", 4},
                                            {"ACME01", 5},
                                            {"BETA  ", 6},
                                            {"CASH  ", 2},
                                            {"GAMMA ", 7},
                                            {"HOUSE ", 3}})
                     .Bytes();
  f["AROVER"] = cfx::CustomerIndexBuilder().Bytes();
  using posting::fixtures::Entry;
  f["ARBKET"] = posting::fixtures::LedgerFile({
      Entry("ACME  ", "ACME  ", "100", posting::kInvoice, "", 200, 3),
      Entry("ACME  ", "ACME  ", "100", 2, "501", -200, 4),
      Entry("ACME  ", "ACME  ", "101", posting::kInvoice, "", 50, 0),
      Entry("BETA  ", "BETA  ", "102", posting::kInvoice, "", 75, 6),
      Entry("BETA  ", "BETA  ", "102", 2, "", 0, 0),
  });
  return f;
}

void SetInt16(std::string& bytes, size_t at, int16_t v) {
  // Low byte first, whatever the machine; a negative value keeps its two's complement, so -3
  // becomes FD FF.
  bytes[at] = static_cast<char>(v & 0xff);
  bytes[at + 1] = static_cast<char>((v >> 8) & 0xff);
}
void SetBalance(std::string& customers, int record, double v) {
  // Record n starts at (n - 1) * kCust, so ACME's record 4 begins after three lengths. The view
  // works on a copy taken by substr, and the changed bytes have to be put back.
  lib::RecordView r(customers.substr(static_cast<size_t>((record - 1) * kCust), kCust));
  r.SetDouble(customers::CustomerRecord::kBalancePos, v);
  customers.replace(static_cast<size_t>((record - 1) * kCust), kCust, r.bytes());
}

// One kind of damage, done to the files in memory before they are written. The name is half of the
// key in Expected, so a change of wording has to be made there too.
struct Fault {
  const char* name;
  void (*damage)(Files&);
};

// In ARINDEX entry i starts at i * kIdx and has its record number 6 bytes in: 2 * kIdx + 6 is
// ACME01's, 3 * kIdx + 6 is BETA's, where 7 leads to GAMMA and 99 past the 7 records of ARCUSTS.
// Cutting to 3 * kIdx leaves the header and two entries under a count of six. Counts sit in bytes
// 0 and 1; ARCUSTS has its customer count in bytes 2 and 3. The first row does no damage and shows
// what each update does otherwise.
const Fault kFaults[] = {
    {"sound", [](Files&) {}},
    {"ARINDEX empty", [](Files& f) { f["ARINDEX"].clear(); }},
    {"ARINDEX count 0", [](Files& f) { SetInt16(f["ARINDEX"], 0, 0); }},
    {"ARINDEX count -3", [](Files& f) { SetInt16(f["ARINDEX"], 0, -3); }},
    {"ARINDEX cut short", [](Files& f) { f["ARINDEX"].resize(3 * kIdx); }},
    {"ARINDEX entry to record 0", [](Files& f) { SetInt16(f["ARINDEX"], 2 * kIdx + 6, 0); }},
    {"ARINDEX entry to another customer",
     [](Files& f) { SetInt16(f["ARINDEX"], 3 * kIdx + 6, 7); }},
    {"ARINDEX entry past the end", [](Files& f) { SetInt16(f["ARINDEX"], 3 * kIdx + 6, 99); }},
    {"ARINDEX unsorted",
     [](Files& f) {
       std::string& i = f["ARINDEX"];
       // Entries 1 and 3 change places, the first saved before it is overwritten: BETA, ACME01,
       // ACME. Each record number stays with its key, so only the order is wrong, first noticed at
       // entry 2.
       const std::string first = i.substr(kIdx, kIdx);
       i.replace(kIdx, kIdx, i.substr(3 * kIdx, kIdx));
       i.replace(3 * kIdx, kIdx, first);
     }},
    {"ARINDEX random bytes",
     [](Files& f) {
       std::string& i = f["ARINDEX"];
       // A fixed start value gives the same bytes in every run, as the one expected outcome needs.
       // It must not be 0, since the shifts and XORs below would then give 0 for ever.
       uint32_t x = 2463534242u;
       for (char& c : i) {
         x ^= x << 13, x ^= x >> 17, x ^= x << 5;
         c = static_cast<char>(x);
       }
       // The seven records, header and entries, lose 3 bytes, so the file ends inside the seventh
       // and is refused for its length, whatever the random count says.
       i.resize(i.size() - 3);
     }},
    {"ARCUSTS count 30000", [](Files& f) { SetInt16(f["ARCUSTS"], 0, 30000); }},
    {"ARCUSTS count -1", [](Files& f) { SetInt16(f["ARCUSTS"], 0, -1); }},
    {"ARCUSTS empty, index full", [](Files& f) { f["ARCUSTS"].clear(); }},
    {"ARCUSTS cut inside a record",
     [](Files& f) { f["ARCUSTS"].resize(f["ARCUSTS"].size() - 100); }},
    {"ARCUSTS customer count 40", [](Files& f) { SetInt16(f["ARCUSTS"], 2, 40); }},
    {"ARBKET cut inside a record", [](Files& f) { f["ARBKET"].resize(f["ARBKET"].size() - 40); }},
    {"ARBKET count 500", [](Files& f) { SetInt16(f["ARBKET"], 0, 500); }},
    {"ACME balance NaN",
     [](Files& f) { SetBalance(f["ARCUSTS"], 4, std::numeric_limits<double>::quiet_NaN()); }},
    {"ACME balance infinite",
     [](Files& f) { SetBalance(f["ARCUSTS"], 4, std::numeric_limits<double>::infinity()); }},
    {"ACME ledger amount NaN",
     [](Files& f) {
       // Record 4 is ACME's open invoice 101, the last item of its chain.
       lib::RecordView r(f["ARBKET"].substr(3 * kLedger, kLedger));
       r.SetDouble(posting::LedgerRecord::kAmountPos, std::numeric_limits<double>::quiet_NaN());
       f["ARBKET"].replace(3 * kLedger, kLedger, r.bytes());
     }},
};

// The live customer codes of ARCUSTS as it stands.
std::set<std::string> CodesOnFile(const std::string& customers) {
  std::set<std::string> codes;
  // Starts at the second record, past the header, and stops before a piece shorter than a record,
  // so a file that is empty or cut short can be read too.
  for (size_t at = kCust; at + kCust <= customers.size(); at += kCust) {
    const customers::CustomerRecord r(lib::RecordView(customers.substr(at, kCust)));
    if (!r.IsDeleted()) codes.insert(r.CustomerCode());
  }
  return codes;
}

// Gives the paths a data directory of their own and a keyboard that answers by itself. One fixture
// serves the whole table, so what a pairing leaves behind is cleared or overwritten by the test
// before the next.
class DamagedFilesTest : public testing_support::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    lib::Common().DataDrive = "K";
    lib::Common().DataDirectory = "";
    auto keyboard = std::make_unique<NoticeKeyboard>();
    // The pointer is taken before the move: the platform owns the keyboard from then on, and keys_
    // may be used only while that one is installed.
    keys_ = keyboard.get();
    platform::InstallKeyboard(std::move(keyboard));
  }
  void TearDown() override {
    // A path that ended early may have left files open; they are closed while dir_ still exists,
    // as members are destroyed only after TearDown.
    lib::CloseAllFiles();
    ScreenTest::TearDown();
  }
  void Write(const Files& files) {
    for (const auto& [name, bytes] : files) dir_.dir().Write(name + ".RND", bytes);
  }
  Files Read() {
    Files files;
    // These are the names Company fills. One added there and not here would make after.at(name)
    // throw in the test.
    for (const char* name : {"ARCUSTS", "ARINDEX", "AROVER", "ARBKET"}) {
      files[name] = dir_.dir().Read(std::string(name) + ".RND");
    }
    return files;
  }
  // What the run showed: the notice's first row, or what it did.
  std::string Outcome(const std::string& done) {
    // A notice takes precedence over the returned text, since a path such as RunCmntMerge returns
    // the same words even if the update refused.
    return keys_->row23.empty() ? done : keys_->row23.front();
  }

  testing_support::MappedDataDirectory dir_;
  NoticeKeyboard* keys_ = nullptr;
};

std::string RunRemoveDeleted() {
  housekeeping::MasterFiles files;
  files.OpenAll();
  housekeeping::RemoveDeletedProgress progress;
  // The plan is handed over before the rebuild goes ahead. A refusal is shown as a notice, which
  // NoticeKeyboard records, and the false result then stops the update.
  progress.plan = [&](const housekeeping::CustomerRebuildPlan& plan) {
    if (plan.refusal) lib::ShowFileDamage(*plan.refusal);
    return !plan.refusal;
  };
  const int kept = housekeeping::RemoveDeletedCustomerRecords(files, progress);
  files.CloseAll();
  return "kept " + std::to_string(kept);
}

std::string RunRemovePaid() {
  housekeeping::MasterFiles files;
  files.OpenAll();
  lib::DataFile h1, h2;
  h1.Open("HSKP1000", 18, platform::OpenMode::kCreate, lib::FileKind::kWork);
  h2.Open("HSKP2000", 4, platform::OpenMode::kCreate, lib::FileKind::kWork);
  housekeeping::PaidInvoiceProgress progress;
  progress.damage = lib::ShowFileDamage;
  // With a cut-off at the end of 1999 invoice 100 and its payment go from the sound files, and 3
  // of the 5 records are kept: ACME's 101 and the two of BETA's 102, still open at 75.
  const int kept =
      housekeeping::RemovePaidInvoiceRecords(files, h1, h2, "991231", "Test Co", progress);
  files.CloseAll();
  // Closed before they are removed, so that the next fault can create them under the same names.
  h1.Close();
  h2.Close();
  lib::RemoveWorkFile("HSKP1000");
  lib::RemoveWorkFile("HSKP2000");
  return "kept " + std::to_string(kept) + " ledger records";
}

std::string RunCmntAddition() {
  cmnt::Maintenance m;
  cmnt::OpenCustomerFiles(m);
  m.current_bill_to = m.current_ship_to = "NEWC  ";
  const cmnt::Allocation a = cmnt::AllocateCustomer(m);
  return a == cmnt::Allocation::kAllocated ? "allocated" : "refused";
}

std::string RunCmntMerge() {
  cmnt::Maintenance m;
  cmnt::OpenCustomerFiles(m);
  cmnt::ShuffleIndices(m);
  // Returned whether or not the indexes were merged; a refusal shows only in the notice.
  return "merged";
}

// TRNP's ledger-only posting: the check at its start, then the posting itself.
std::string RunTrnpPosting() {
  lib::DataFile customers, ledger;
  customers::OpenCustomerFile(customers);
  posting::OpenLedgerFile(ledger);
  // Both locks are held through the check, so that the two files are judged in one state.
  customers.Lock();
  ledger.Lock();
  const lib::DamageCheck damage = posting::CheckBeforePosting(customers, ledger, {4, 4});
  customers.Unlock();
  ledger.Unlock();
  // Damage found here becomes a notice. What only PostLedgerRecord finds shows no notice and comes
  // back as text, such as the bad amount in record 4.
  if (damage) {
    lib::ShowFileDamage(*damage);
    return "refused";
  }
  using posting::fixtures::Entry;
  const auto posted = posting::PostLedgerRecord(
      customers, ledger, 4, 4, Entry("ACME  ", "ACME  ", "103", posting::kInvoice, "", 10), 'I');
  return posted.ok() ? "posted" : "refused: " + posted.error().detail;
}

struct Path {
  const char* name;
  std::string (*run)();
};
const Path kPaths[] = {
    {"HSKP remove deleted", RunRemoveDeleted}, {"HSKP remove paid", RunRemovePaid},
    {"CMNT addition", RunCmntAddition},        {"CMNT merge", RunCmntMerge},
    {"TRNP posting", RunTrnpPosting},
};

// What each path does with each fault: the notice's first row, or what it did.
const std::map<std::pair<std::string, std::string>, std::string>& Expected();

TEST_F(DamagedFilesTest, EveryFaultIsRefusedWithItsNoticeOrRebuiltWithoutLoss) {
  std::string table;
  for (const Fault& fault : kFaults) {
    for (const Path& path : kPaths) {
      SCOPED_TRACE(std::string(fault.name) + " / " + path.name);
      // Built anew for each pairing, so neither the damage nor an update carries over to the next.
      Files files = Company();
      fault.damage(files);
      Write(files);
      keys_->row23.clear();
      keys_->reads = 0;
      const std::string outcome = Outcome(path.run());
      // Gathers the outcomes, printed at the end if anything failed, so that a changed notice can
      // be followed through the whole table.
      table += std::string(fault.name) + " | " + path.name + " | " + outcome + "\n";
      for (const std::string& row : keys_->row23) EXPECT_LE(row.size(), 79u);
      // find rather than operator[]: the map is const, and a pairing without a row is to fail by
      // itself while the loop goes on.
      const auto expected = Expected().find({fault.name, path.name});
      if (expected == Expected().end()) {
        ADD_FAILURE() << "no expectation";
      } else {
        EXPECT_EQ(outcome, expected->second);
      }
      const Files after = Read();
      // The words in the notice tell a refusal from any other message. After a rebuild the codes
      // are compared with those of an undamaged company, because the damaged files are no measure
      // of what should be there.
      if (!keys_->row23.empty() &&
          keys_->row23.front().find(" is damaged: ") != std::string::npos) {
        // Refused: not a byte changed.
        for (const auto& [name, bytes] : files) EXPECT_EQ(after.at(name), bytes) << name;
      } else if (std::string(path.name) == "HSKP remove deleted") {
        // Done: no live customer of the file lost.
        EXPECT_EQ(CodesOnFile(after.at("ARCUSTS")), CodesOnFile(Company()["ARCUSTS"]));
      }
    }
  }
  if (HasFailure()) std::cout << table;
}

const std::map<std::pair<std::string, std::string>, std::string>& Expected() {
  // The rows follow what each update reads. HSKP's removal of deleted customers rebuilds ARINDEX,
  // so no ARINDEX fault stops it. TRNP opens ARCUSTS and ARBKET alone and posts under those faults
  // too. CMNT's addition refuses a wrong count or length of ARINDEX but is not stopped by a single
  // bad entry, which the merge and the paid invoice removal refuse. ARBKET faults stop only the
  // two paths that use the ledger, and a balance that is NaN or infinite stops only the posting.
  static const std::map<std::pair<std::string, std::string>, std::string> table = {
      {{"sound", "HSKP remove deleted"}, "kept 6"},
      {{"sound", "HSKP remove paid"}, "kept 3 ledger records"},
      {{"sound", "CMNT addition"}, "allocated"},
      {{"sound", "CMNT merge"}, "merged"},
      {{"sound", "TRNP posting"}, "posted"},
      {{"ARINDEX empty", "HSKP remove deleted"}, "kept 6"},
      {{"ARINDEX empty", "HSKP remove paid"},
       "ARINDEX is damaged: it is empty but customers are on file."},
      {{"ARINDEX empty", "CMNT addition"},
       "ARINDEX is damaged: it is empty but customers are on file."},
      {{"ARINDEX empty", "CMNT merge"},
       "ARINDEX is damaged: it is empty but customers are on file."},
      {{"ARINDEX empty", "TRNP posting"}, "posted"},
      {{"ARINDEX count 0", "HSKP remove deleted"}, "kept 6"},
      {{"ARINDEX count 0", "HSKP remove paid"},
       "ARINDEX is damaged: it is empty but customers are on file."},
      {{"ARINDEX count 0", "CMNT addition"},
       "ARINDEX is damaged: it is empty but customers are on file."},
      {{"ARINDEX count 0", "CMNT merge"},
       "ARINDEX is damaged: it is empty but customers are on file."},
      {{"ARINDEX count 0", "TRNP posting"}, "posted"},
      {{"ARINDEX count -3", "HSKP remove deleted"}, "kept 6"},
      {{"ARINDEX count -3", "HSKP remove paid"}, "ARINDEX is damaged: its record count is -3."},
      {{"ARINDEX count -3", "CMNT addition"}, "ARINDEX is damaged: its record count is -3."},
      {{"ARINDEX count -3", "CMNT merge"}, "ARINDEX is damaged: its record count is -3."},
      {{"ARINDEX count -3", "TRNP posting"}, "posted"},
      {{"ARINDEX cut short", "HSKP remove deleted"}, "kept 6"},
      {{"ARINDEX cut short", "HSKP remove paid"},
       "ARINDEX is damaged: record count 6, but 2 records on file."},
      {{"ARINDEX cut short", "CMNT addition"},
       "ARINDEX is damaged: record count 6, but 2 records on file."},
      {{"ARINDEX cut short", "CMNT merge"},
       "ARINDEX is damaged: record count 6, but 2 records on file."},
      {{"ARINDEX cut short", "TRNP posting"}, "posted"},
      {{"ARINDEX entry to record 0", "HSKP remove deleted"}, "kept 6"},
      {{"ARINDEX entry to record 0", "HSKP remove paid"},
       "ARINDEX is damaged: entry 2 'ACME01' holds record 0."},
      {{"ARINDEX entry to record 0", "CMNT addition"}, "allocated"},
      {{"ARINDEX entry to record 0", "CMNT merge"},
       "ARINDEX is damaged: entry 2 'ACME01' holds record 0."},
      {{"ARINDEX entry to record 0", "TRNP posting"}, "posted"},
      {{"ARINDEX entry to another customer", "HSKP remove deleted"}, "kept 6"},
      {{"ARINDEX entry to another customer", "HSKP remove paid"},
       "ARINDEX is damaged: entry 3 'BETA' leads to another customer's record."},
      {{"ARINDEX entry to another customer", "CMNT addition"}, "allocated"},
      {{"ARINDEX entry to another customer", "CMNT merge"},
       "ARINDEX is damaged: entry 3 'BETA' leads to another customer's record."},
      {{"ARINDEX entry to another customer", "TRNP posting"}, "posted"},
      {{"ARINDEX entry past the end", "HSKP remove deleted"}, "kept 6"},
      {{"ARINDEX entry past the end", "HSKP remove paid"},
       "ARINDEX is damaged: entry 3 'BETA' points past the customers."},
      {{"ARINDEX entry past the end", "CMNT addition"}, "allocated"},
      {{"ARINDEX entry past the end", "CMNT merge"},
       "ARINDEX is damaged: entry 3 'BETA' points past the customers."},
      {{"ARINDEX entry past the end", "TRNP posting"}, "posted"},
      {{"ARINDEX unsorted", "HSKP remove deleted"}, "kept 6"},
      {{"ARINDEX unsorted", "HSKP remove paid"}, "ARINDEX is damaged: entry 2 is out of order."},
      {{"ARINDEX unsorted", "CMNT addition"}, "allocated"},
      {{"ARINDEX unsorted", "CMNT merge"}, "ARINDEX is damaged: entry 2 is out of order."},
      {{"ARINDEX unsorted", "TRNP posting"}, "posted"},
      {{"ARINDEX random bytes", "HSKP remove deleted"}, "kept 6"},
      {{"ARINDEX random bytes", "HSKP remove paid"},
       "ARINDEX is damaged: the file ends inside record 7."},
      {{"ARINDEX random bytes", "CMNT addition"},
       "ARINDEX is damaged: the file ends inside record 7."},
      {{"ARINDEX random bytes", "CMNT merge"},
       "ARINDEX is damaged: the file ends inside record 7."},
      {{"ARINDEX random bytes", "TRNP posting"}, "posted"},
      {{"ARCUSTS count 30000", "HSKP remove deleted"},
       "ARCUSTS is damaged: record count 30000, but 6 records on file."},
      {{"ARCUSTS count 30000", "HSKP remove paid"},
       "ARCUSTS is damaged: record count 30000, but 6 records on file."},
      {{"ARCUSTS count 30000", "CMNT addition"},
       "ARCUSTS is damaged: record count 30000, but 6 records on file."},
      {{"ARCUSTS count 30000", "CMNT merge"},
       "ARCUSTS is damaged: record count 30000, but 6 records on file."},
      {{"ARCUSTS count 30000", "TRNP posting"},
       "ARCUSTS is damaged: record count 30000, but 6 records on file."},
      {{"ARCUSTS count -1", "HSKP remove deleted"}, "ARCUSTS is damaged: its record count is -1."},
      {{"ARCUSTS count -1", "HSKP remove paid"}, "ARCUSTS is damaged: its record count is -1."},
      {{"ARCUSTS count -1", "CMNT addition"}, "ARCUSTS is damaged: its record count is -1."},
      {{"ARCUSTS count -1", "CMNT merge"}, "ARCUSTS is damaged: its record count is -1."},
      {{"ARCUSTS count -1", "TRNP posting"}, "ARCUSTS is damaged: its record count is -1."},
      {{"ARCUSTS empty, index full", "HSKP remove deleted"},
       "ARCUSTS is damaged: 6 customers of the index lie beyond its records."},
      {{"ARCUSTS empty, index full", "HSKP remove paid"},
       "ARINDEX is damaged: 6 entries, but ARCUSTS holds 0 records."},
      {{"ARCUSTS empty, index full", "CMNT addition"},
       "ARINDEX is damaged: 6 entries, but ARCUSTS holds 0 records."},
      {{"ARCUSTS empty, index full", "CMNT merge"},
       "ARINDEX is damaged: 6 entries, but ARCUSTS holds 0 records."},
      {{"ARCUSTS empty, index full", "TRNP posting"},
       "refused: ARCUSTS: customer record outside the file"},
      {{"ARCUSTS cut inside a record", "HSKP remove deleted"},
       "ARCUSTS is damaged: the file ends inside record 7."},
      {{"ARCUSTS cut inside a record", "HSKP remove paid"},
       "ARCUSTS is damaged: the file ends inside record 7."},
      {{"ARCUSTS cut inside a record", "CMNT addition"},
       "ARCUSTS is damaged: the file ends inside record 7."},
      {{"ARCUSTS cut inside a record", "CMNT merge"},
       "ARCUSTS is damaged: the file ends inside record 7."},
      {{"ARCUSTS cut inside a record", "TRNP posting"},
       "ARCUSTS is damaged: the file ends inside record 7."},
      {{"ARCUSTS customer count 40", "HSKP remove deleted"}, "kept 6"},
      {{"ARCUSTS customer count 40", "HSKP remove paid"},
       "ARCUSTS is damaged: customer count 40, but 6 records allocated."},
      {{"ARCUSTS customer count 40", "CMNT addition"},
       "ARCUSTS is damaged: customer count 40, but 6 records allocated."},
      {{"ARCUSTS customer count 40", "CMNT merge"},
       "ARCUSTS is damaged: customer count 40, but 6 records allocated."},
      {{"ARCUSTS customer count 40", "TRNP posting"}, "posted"},
      {{"ARBKET cut inside a record", "HSKP remove deleted"}, "kept 6"},
      {{"ARBKET cut inside a record", "HSKP remove paid"},
       "ARBKET is damaged: the file ends inside record 6."},
      {{"ARBKET cut inside a record", "CMNT addition"}, "allocated"},
      {{"ARBKET cut inside a record", "CMNT merge"}, "merged"},
      {{"ARBKET cut inside a record", "TRNP posting"},
       "ARBKET is damaged: the file ends inside record 6."},
      {{"ARBKET count 500", "HSKP remove deleted"}, "kept 6"},
      {{"ARBKET count 500", "HSKP remove paid"},
       "ARBKET is damaged: record count 500, but 5 records on file."},
      {{"ARBKET count 500", "CMNT addition"}, "allocated"},
      {{"ARBKET count 500", "CMNT merge"}, "merged"},
      {{"ARBKET count 500", "TRNP posting"},
       "ARBKET is damaged: record count 500, but 5 records on file."},
      {{"ACME balance NaN", "HSKP remove deleted"}, "kept 6"},
      {{"ACME balance NaN", "HSKP remove paid"}, "kept 3 ledger records"},
      {{"ACME balance NaN", "CMNT addition"}, "allocated"},
      {{"ACME balance NaN", "CMNT merge"}, "merged"},
      {{"ACME balance NaN", "TRNP posting"},
       "ARCUSTS is damaged: the balance of customer 'ACME' is not a number."},
      {{"ACME balance infinite", "HSKP remove deleted"}, "kept 6"},
      {{"ACME balance infinite", "HSKP remove paid"}, "kept 3 ledger records"},
      {{"ACME balance infinite", "CMNT addition"}, "allocated"},
      {{"ACME balance infinite", "CMNT merge"}, "merged"},
      {{"ACME balance infinite", "TRNP posting"},
       "ARCUSTS is damaged: the balance of customer 'ACME' is not a number."},
      {{"ACME ledger amount NaN", "HSKP remove deleted"}, "kept 6"},
      {{"ACME ledger amount NaN", "HSKP remove paid"},
       "ARBKET is damaged: customer 'ACME': bad amount in record 4."},
      {{"ACME ledger amount NaN", "CMNT addition"}, "allocated"},
      {{"ACME ledger amount NaN", "CMNT merge"}, "merged"},
      {{"ACME ledger amount NaN", "TRNP posting"}, "refused: ARBKET: bad amount in record 4"},
  };
  return table;
}

}  // namespace
