// The reports at full size: a company built in code (5,000 customers, a ledger of 32,000 records
// in scattered chains, a year of sales history) and each report program run headless, from its
// question screen to the complete screen report (SMTS to the captured printer), beside one plain
// read of the files it reads and SQLite's aging of the same ledger rows, in the same run. A second
// group times SCRV opening the largest report.
//
// KESTOVAN_REPORT_DIR=/some/dir keeps each report's output there (NAME.REP), for comparing the
// bytes before and after a change; KESTOVAN_BENCH_DATA=/some/dir copies the company's data files
// there, to try the programs on it by hand.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "customers/code_tables_fixture.h"
#include "customers/customer_fixture.h"
#include "lib/common.h"
#include "lib/common_block.h"
#include "lib/spframe.h"
#include "lib/spprint.h"
#include "lib/spready.h"
#include "lib/sysparam_fixture.h"
#include "listings/clst/clst.h"
#include "platform/console.h"
#include "platform/host_path.h"
#include "platform/keyboard.h"
#include "platform/printer_port.h"
#include "platform/program_start.h"
#include "posting/posting_fixture.h"
#include "posting/sales_history.h"
#include "sales/slan/slan.h"
#include "statements/ldrp/ldrp.h"
#include "statements/ovdu/ovdu.h"
#include "statements/smts/smts.h"
#include "statements/statement_form_fixture.h"
#include "statements/stsu/stsu.h"
#include "suite/scrv.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/temp_dir.h"

#ifdef KESTOVAN_BENCH_SQLITE
#include <sqlite3.h>
#endif

namespace {

namespace k = platform::keys;
namespace cf = customers::fixtures;
namespace pf = posting::fixtures;
using Keys = std::vector<std::string>;
const std::string kEnter = "\r";

constexpr int kCustomers = 5000;
constexpr int kLedgerRecords = 32000;

Keys operator+(Keys a, const Keys& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::string Code(int i) {
  std::string digits = std::to_string(i);
  return "C" + std::string(5 - digits.size(), '0') + digits;
}

// The company, written once into a temporary data directory that is also the working
// directory (where SCREEN.REP goes).
class Company {
 public:
  Company() {
    saved_dir_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_.path());
    platform::DriveMap drives;
    drives.Set('K', dir_.path().string());
    platform::SetDriveMap(drives);
    Write();
  }
  ~Company() {
    platform::SetDriveMap(platform::DriveMap{});
    std::filesystem::current_path(saved_dir_);
  }
  const std::filesystem::path& path() const { return dir_.path(); }
  std::string HostPath(const std::string& name) const { return (dir_.path() / name).string(); }
  const lib::CommonBlock& block() const { return block_; }
  const std::vector<posting::LedgerRecord>& ledger() const { return ledger_; }

 private:
  void Put(const std::string& name, const std::string& bytes) const {
    dir_.Write(name + ".RND", bytes);
  }

  void Write() {
    block_ = testing_support::StandardBlock();
    block_.DataDrive = "K";
    block_.CompanyName = "Kestovan Bench Company";
    block_.AccountingDate = "930315";
    block_.PrinterType = 1;
    block_.LinesPerPage = 66;
    block_.ReturnKey = "MENU";
    block_.DivisionCount = 1;
    block_.DivisionList[1] = lib::PadRight("01Head Office", 73);

    lib::fixtures::SysparamBuilder params;
    params.CalendarYears(92, 1).Division("01", "Head Office", 0, 0, "01", "Sales").Currency(1.25f);
    statements::fixtures::PutStatementForm(
        params, stsu::StandardForm(stsu::StandardLayout::kBlank, 10,
                                   statements::fixtures::FormBuilder().Form(),
                                   "Kestovan Bench Company"));
    const std::string sysparam = params.Bytes();
    Put("SYSPARAM", sysparam);
    block_.FiscalYear1 =
        sysparam.substr(2 * lib::kParameterRecordLength, lib::kParameterRecordLength);
    block_.FiscalYear2 =
        sysparam.substr(3 * lib::kParameterRecordLength, lib::kParameterRecordLength);
    block_.FiscalYear3 =
        sysparam.substr(4 * lib::kParameterRecordLength, lib::kParameterRecordLength);
    Put("ARTERM", cf::TableBuilder(customers::kTermsRecordLength)
                      .Record(cf::Terms("Net 30 Days", 0, 0, 30, 0).Record())
                      .Record(cf::Terms("Due 15th", 0, 0, 0, 15).Record())
                      .Bytes());
    Put("ARTYPE", cf::TableBuilder(customers::kCustomerTypeRecordLength)
                      .Record(cf::Type("Retail", "1").Record())
                      .Record(cf::Type("Wholesale", "2").Record())
                      .Bytes());
    Put("ARSALREP", cf::TableBuilder(customers::kSalesrepRecordLength)
                        .Record(cf::Salesrep("JS ", "Jane Smith", "1", "???").Record())
                        .Record(cf::Salesrep("AB ", "Al Brown", "1", "???").Record())
                        .Bytes());

    // Customers: every tenth a ship-to of the bill-to before it; the last one is ZED.
    std::mt19937 random(24);
    std::vector<std::string> codes;
    std::vector<std::string> bill_tos;
    for (int i = 1; i <= kCustomers; ++i) {
      const std::string code = i == kCustomers ? std::string("ZED   ") : Code(i);
      codes.push_back(code);
      bill_tos.push_back(i % 10 == 0 ? bill_tos.back() : code);
    }
    // The ledger: each customer's postings (invoices, part payments, credits) in one chain,
    // its records spread over the file as years of posting leave them.
    std::vector<std::vector<posting::LedgerRecord>> chains(kCustomers);
    for (int r = 0; r < kLedgerRecords; ++r) {
      const int c = r < kCustomers ? r : static_cast<int>(random() % kCustomers);
      const std::string& bill_to = bill_tos[static_cast<size_t>(c)];
      const int kind = static_cast<int>(random() % 10);
      const int day = static_cast<int>(random() % 28) + 1;
      const int month = static_cast<int>(random() % 14);  // 92-11 .. 93-12
      const int yy = month < 2 ? 92 : 93;
      const int mm = month < 2 ? 11 + month : month - 1;
      char date[8];
      std::snprintf(date, sizeof date, "%02d%02d%02d", yy, mm, day);
      const std::string invoice = std::to_string(1000 + r / 3);
      const double amount = static_cast<double>(random() % 100000) / 100.0 + 1.0;
      posting::LedgerRecord e =
          kind < 6   ? pf::Entry(codes[static_cast<size_t>(c)], bill_to, invoice, posting::kInvoice,
                                 "", amount)
          : kind < 9 ? pf::Entry(codes[static_cast<size_t>(c)], bill_to, invoice, posting::kPayment,
                                 std::to_string(500 + r), -amount / 2)
                     : pf::Entry(codes[static_cast<size_t>(c)], bill_to, "CREDIT",
                                 posting::kCreditAdjustment, std::to_string(r), -amount / 3);
      e.SetDate(date);
      e.SetTermsNumber(1);
      e.SetSalesrepCode(c % 2 == 0 ? "JS " : "AB ");
      chains[static_cast<size_t>(c)].push_back(e);
    }
    std::vector<int> slots(kLedgerRecords);
    for (int i = 0; i < kLedgerRecords; ++i) slots[static_cast<size_t>(i)] = i + 2;
    std::shuffle(slots.begin(), slots.end(), random);
    ledger_.assign(kLedgerRecords, posting::LedgerRecord{});
    std::vector<int> heads(kCustomers, 0);
    size_t next_slot = 0;
    for (int c = 0; c < kCustomers; ++c) {
      auto& chain = chains[static_cast<size_t>(c)];
      std::vector<int> at;
      for (size_t i = 0; i < chain.size(); ++i) at.push_back(slots[next_slot++]);
      for (size_t i = 0; i < chain.size(); ++i) {
        chain[i].SetNextRecord(i + 1 < chain.size() ? at[i + 1] : 0);
        ledger_[static_cast<size_t>(at[i] - 2)] = chain[i];
      }
      heads[static_cast<size_t>(c)] = at.empty() ? 0 : at[0];
    }
    Put("ARBKET", pf::LedgerFile(ledger_));

    cf::CustomerFileBuilder file;
    std::vector<std::pair<std::string, int>> keys;
    std::vector<std::string> history;
    int last_bill_to = 0;
    for (int c = 0; c < kCustomers; ++c) {
      const std::string& code = codes[static_cast<size_t>(c)];
      const bool ship_to = bill_tos[static_cast<size_t>(c)] != code;
      customers::CustomerRecord r = ship_to ? cf::ShipTo(code, bill_tos[static_cast<size_t>(c)])
                                            : cf::BillTo(code, "Customer " + code);
      r.SetName("Customer " + code);
      r.SetAddress1(std::to_string(c + 1) + " Main Street");
      r.SetAddress2("Springfield");
      r.SetPostalCode("K1A 0B1");
      r.SetTelephone("555-" + std::to_string(1000 + c));
      r.SetTermsNumber(1);
      r.SetTypeNumber(static_cast<int16_t>(1 + c % 2));
      r.SetTerritory("A01");
      r.SetSalesrepCode(c % 2 == 0 ? "JS " : "AB ");
      r.SetCurrency("U");
      r.SetStatementOption("2");
      r.SetLedgerHead(static_cast<int16_t>(heads[static_cast<size_t>(c)]));
      r.SetSalesRecordCurrentYear(static_cast<int16_t>(c + 1));
      const int record = file.Add(r);
      if (ship_to) {
        file.Link(last_bill_to, record);
      } else {
        last_bill_to = record;
      }
      keys.emplace_back(code, record);
      posting::SalesHistoryRecord h;
      h.SetCustomerCode(code);
      h.SetBillToCode(bill_tos[static_cast<size_t>(c)]);
      for (int b = 2; b <= 13; ++b) h.SetBucket(b, 100.0 * b + c % 97, 60.0 * b);
      history.push_back(h.Record().bytes());
    }
    std::sort(keys.begin(), keys.end());
    cf::CustomerIndexBuilder index;
    for (const auto& [key, record] : keys) index.Entry(key, record);
    Put("ARCUSTS", file.Bytes());
    Put("ARINDEX", index.Bytes());
    Put("AROVER", cf::CustomerIndexBuilder().Bytes());
    Put("ARSALE93", pf::CountedFile(posting::kSalesHistoryRecordLength, history));
  }

  testing_support::TempDir dir_;
  std::filesystem::path saved_dir_;
  lib::CommonBlock block_;
  std::vector<posting::LedgerRecord> ledger_;
};

Company& TheCompany() {
  static Company company;
  static const bool copied = [] {
    if (const char* to = std::getenv("KESTOVAN_BENCH_DATA")) {
      for (const auto& entry : std::filesystem::directory_iterator(company.path())) {
        if (entry.path().extension() != ".RND") continue;
        std::filesystem::copy_file(entry.path(), std::filesystem::path(to) / entry.path().filename(),
                                   std::filesystem::copy_options::overwrite_existing);
      }
    }
    return true;
  }();
  (void)copied;
  return company;
}

struct Program {
  std::string code;
  std::function<void()> main;
  Keys keys;
  lib::BlockForm form = lib::BlockForm::kStandard;
  std::function<void(lib::CommonBlock&)> adjust;
};

// Runs the program in-process once, headless, its printer captured; gives what it printed.
std::string RunOnce(const Program& p) {
  Company& company = TheCompany();
  lib::Common() = testing_support::StandardBlock();
  platform::TheConsole().SetState(platform::ScreenState{});
  platform::InstallKeyboard(std::make_unique<platform::ScriptedKeyboard>(p.keys));
  auto capture = std::make_shared<platform::PrinterCapture>();
  platform::SetPrinterDestination(platform::PrinterPortName::kLpt1,
                                  platform::PrinterDestination::Captured(capture));
  lib::ResetPrintStateForTests();
  lib::ResetPrinterReadyForTests();
  lib::CommonBlock block = company.block();
  if (p.adjust) p.adjust(block);
  lib::FrameSides sides;
  sides.starter = std::make_unique<platform::RecordingProgramStarter>();
  sides.terminal = false;
  sides.read_settings = false;
  sides.pause = [](double) {};
  const lib::BlockForm form = p.form;
  sides.receive = [block, form]() -> platform::Result<platform::CarriedState> {
    return platform::CarriedState{lib::EncodeCommonBlock(block, form),
                                  platform::ScreenState{}.Serialize()};
  };
  lib::ProgramSpec program;
  program.code = p.code;
  program.report_program = true;
  program.level_from_table = false;  // the level table is not what is measured
  const int status = lib::RunProgram(program, p.main, std::move(sides));
  lib::CloseAllFiles();
  if (status != lib::kExitHandedOver || std::getenv("KESTOVAN_BENCH_SCREEN") != nullptr) {
    std::fprintf(stderr, "%s ended with %d\n", p.code.c_str(), status);
    for (int16_t row = 1; row <= 25; ++row) {
      std::fprintf(stderr, "%2d|%s\n", row, platform::TheConsole().RowText(row).c_str());
    }
    if (status != lib::kExitHandedOver) std::abort();
  }
  return capture->bytes;
}

// Reads each file once, whole, as the fastest program could.
int64_t PlainRead(const std::vector<std::string>& names) {
  int64_t bytes = 0;
  std::vector<char> buffer(1 << 20);
  for (const std::string& name : names) {
    const int fd = open(TheCompany().HostPath(name + ".RND").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) std::abort();
    for (;;) {
      const ssize_t n = read(fd, buffer.data(), buffer.size());
      if (n <= 0) break;
      bytes += n;
    }
    close(fd);
  }
  return bytes;
}

void KeepOutput(const std::string& name, const std::string& printed) {
  const char* dir = std::getenv("KESTOVAN_REPORT_DIR");
  if (dir == nullptr) return;
  const std::filesystem::path screen = TheCompany().path() / "SCREEN.REP";
  std::string bytes = printed;
  if (bytes.empty() && std::filesystem::exists(screen)) {
    std::ifstream in(screen, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  std::ofstream(std::filesystem::path(dir) / (name + ".REP"), std::ios::binary) << bytes;
}

void RunReport(benchmark::State& state, const std::string& name, const Program& p) {
  TheCompany();
  std::string printed;
  for (auto _ : state) printed = RunOnce(p);
  KeepOutput(name, printed);
  const std::filesystem::path screen = TheCompany().path() / "SCREEN.REP";
  state.counters["report_bytes"] = static_cast<double>(
      printed.empty() && std::filesystem::exists(screen) ? std::filesystem::file_size(screen)
                                                         : printed.size());
}

const Keys kToScreen = {k::kF9, "o"};

Program Ovdu() {
  // Questions 1, 2, 4, 5; 6 cleared for the last bill-to; 7 to 11; the three limits; "Y".
  return {"OVDU", ovdu::OvduMain,
          Keys(4, kEnter) + Keys(6, "\b") + Keys(9, kEnter) +
              Keys{"y"} +
              kToScreen,
          lib::BlockForm::kStandard, {}};
}

Program Ldrp(bool summarized) {
  Keys keys = summarized ? Keys{"S", kEnter} : Keys{kEnter};
  keys = keys + Keys(12, kEnter) + Keys{"Y"} + kToScreen;
  return {"LDRP", ldrp::LdrpMain, keys, lib::BlockForm::kLedgerHandOff,
          [](lib::CommonBlock& b) { b.PrinterType = 3; }};
}

Program Clst() {
  return {"CLST", clst::ClstMain,
          Keys{kEnter, "\t", kEnter} + Keys(5, kEnter) + Keys{"N", "N", "D", "B", "Y"} + kToScreen,
          lib::BlockForm::kStandard, [](lib::CommonBlock& b) {
            b.PrinterType = 3;
            lib::SetControlStrings(
                lib::PrinterTableEntry(3, lib::PrinterTableVariant::kStandard).strings);
            b.PrinterControl1 = lib::Common().PrinterControl1;
            b.PrinterControl2 = lib::Common().PrinterControl2;
            b.PrinterControl3 = lib::Common().PrinterControl3;
            b.PrinterControl4 = lib::Common().PrinterControl4;
            b.PrinterInit = "";
            b.PrinterReset = "";
          }};
}

Program Slan() {
  return {"SLAN", slan::SlanMain,
          Keys{"3", kEnter, kEnter, kEnter, kEnter, kEnter, kEnter, kEnter, kEnter, "S", "Y", "y"} +
              kToScreen,
          lib::BlockForm::kStandard, {}};
}

Program Smts() {
  // Open-item statements on blank forms, every question's default, to LPT1.
  Keys keys = Keys{"O"} + Keys(11, kEnter);
  keys = keys + Keys{"1", ".", "5", kEnter, "3", "0", kEnter, kEnter, "y", " "};
  return {"SMTS", smts::SmtsMain, keys, lib::BlockForm::kStandard, {}};
}

const std::vector<std::string> kAgingFiles = {"ARINDEX", "AROVER", "ARCUSTS", "ARBKET"};

void BM_OvduByDays(benchmark::State& state) { RunReport(state, "OVDU", Ovdu()); }
void BM_LdrpDetailed(benchmark::State& state) { RunReport(state, "LDRPD", Ldrp(false)); }
void BM_LdrpSummarized(benchmark::State& state) { RunReport(state, "LDRPS", Ldrp(true)); }
void BM_ClstDetailed(benchmark::State& state) { RunReport(state, "CLST", Clst()); }
void BM_SmtsOpenItem(benchmark::State& state) { RunReport(state, "SMTS", Smts()); }
void BM_SlanSales(benchmark::State& state) { RunReport(state, "SLAN", Slan()); }

void PlainReadOf(benchmark::State& state, const std::vector<std::string>& names) {
  TheCompany();
  for (auto _ : state) benchmark::DoNotOptimize(PlainRead(names));
}
void BM_PlainReadAgingFiles(benchmark::State& state) { PlainReadOf(state, kAgingFiles); }
void BM_PlainReadCustomerFiles(benchmark::State& state) {
  PlainReadOf(state, {"ARINDEX", "AROVER", "ARCUSTS"});
}
void BM_PlainReadSalesFiles(benchmark::State& state) {
  PlainReadOf(state, {"ARINDEX", "AROVER", "ARCUSTS", "ARSALE93"});
}

#ifdef KESTOVAN_BENCH_SQLITE
// The same ledger rows in an SQLite database file of the data directory, aged by days to the
// report date per bill-to in one query, as a database would do the aged report.
class AgingDatabase {
 public:
  AgingDatabase() {
    const std::string path = TheCompany().HostPath("AGING.DB");
    std::filesystem::remove(path);
    if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) std::abort();
    Exec("CREATE TABLE ledger(bill_to TEXT, invoice TEXT, type INTEGER, date TEXT, amount REAL)");
    Exec("BEGIN");
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db_, "INSERT INTO ledger VALUES(?,?,?,?,?)", -1, &insert, nullptr);
    for (const posting::LedgerRecord& e : TheCompany().ledger()) {
      const std::string bill_to = e.BillToCode(), invoice = e.InvoiceNumber(), date = e.Date();
      sqlite3_bind_text(insert, 1, bill_to.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(insert, 2, invoice.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_int(insert, 3, e.TransactionType());
      sqlite3_bind_text(insert, 4, date.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_double(insert, 5, e.Amount());
      if (sqlite3_step(insert) != SQLITE_DONE) std::abort();
      sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    Exec("COMMIT");
    sqlite3_close(db_);
    db_ = nullptr;
  }
  ~AgingDatabase() {
    if (db_ != nullptr) sqlite3_close(db_);
  }
  // Opens the database afresh (as the command line would) and ages every bill-to.
  int Age() {
    sqlite3* db = nullptr;
    if (sqlite3_open(TheCompany().HostPath("AGING.DB").c_str(), &db) != SQLITE_OK) std::abort();
    sqlite3_stmt* query = nullptr;
    const char* sql =
        "SELECT bill_to, round(sum(CASE WHEN d <= 30 THEN amount ELSE 0 END), 2),"
        " round(sum(CASE WHEN d > 30 AND d <= 60 THEN amount ELSE 0 END), 2),"
        " round(sum(CASE WHEN d > 60 AND d <= 90 THEN amount ELSE 0 END), 2),"
        " round(sum(CASE WHEN d > 90 THEN amount ELSE 0 END), 2), round(sum(amount), 2)"
        " FROM (SELECT bill_to, amount, julianday('1993-03-15') - julianday('19' ||"
        " substr(date, 1, 2) || '-' || substr(date, 3, 2) || '-' || substr(date, 5, 2)) AS d"
        " FROM ledger WHERE date <= '930315')"
        " GROUP BY bill_to HAVING round(sum(amount), 2) <> 0 ORDER BY bill_to";
    if (sqlite3_prepare_v2(db, sql, -1, &query, nullptr) != SQLITE_OK) std::abort();
    int rows = 0;
    while (sqlite3_step(query) == SQLITE_ROW) ++rows;
    sqlite3_finalize(query);
    sqlite3_close(db);
    return rows;
  }

 private:
  void Exec(const char* sql) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) std::abort();
  }
  sqlite3* db_ = nullptr;
};

void BM_SqliteAgingByDays(benchmark::State& state) {
  static AgingDatabase database;
  for (auto _ : state) benchmark::DoNotOptimize(database.Age());
}
BENCHMARK(BM_SqliteAgingByDays)->Unit(benchmark::kMillisecond);
#endif

BENCHMARK(BM_PlainReadAgingFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainReadCustomerFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainReadSalesFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OvduByDays)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LdrpDetailed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LdrpSummarized)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClstDetailed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SmtsOpenItem)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SlanSales)->Unit(benchmark::kMillisecond);

// SCRV opening the largest report (LDRP's detailed one) and leaving at once.
void BM_ScrvOpensTheLargestReport(benchmark::State& state) {
  RunOnce(Ldrp(false));
  const auto size = std::filesystem::file_size(TheCompany().path() / "SCREEN.REP");
  Program scrv{"SCRV", suite::ScrvMain, Keys{k::kEnd, k::kEsc}, lib::BlockForm::kStandard, {}};
  for (auto _ : state) RunOnce(scrv);
  state.counters["report_bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_ScrvOpensTheLargestReport)->Unit(benchmark::kMillisecond);

}  // namespace
