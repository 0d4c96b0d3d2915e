// Fixtures of the report programs' tests: the code tables most reports run with
// (the bytes of ARTERM, ARTYPE and ARSALREP) and the company of the sales
// reports.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "customers/code_tables_fixture.h"
#include "customers/customer_fixture.h"
#include "lib/sysparam.h"
#include "lib/sysparam_fixture.h"
#include "posting/posting_fixture.h"
#include "posting/sales_history.h"
#include "tests/support/report_harness.h"

namespace report_kit::fixtures {

// The names the report tests share: `using namespace report_kit::fixtures::test_names;`.
namespace test_names {
namespace k = platform::keys;
namespace cf = customers::fixtures;
namespace pf = posting::fixtures;
inline const std::string kEnter = "\r";
using testing_support::KeyList;
using testing_support::operator+;
inline bool Has(const std::string &text, const std::string &part) {
  return text.find(part) != std::string::npos;
}
}  // namespace test_names

// "Net 30 Days" and "Due 15th".
inline std::string StandardTerms() {
  namespace cf = customers::fixtures;
  return cf::TableBuilder(customers::kTermsRecordLength)
      .Record(cf::Terms("Net 30 Days", 0, 0, 30, 0).Record())
      .Record(cf::Terms("Due 15th", 0, 0, 0, 15).Record())
      .Bytes();
}

// "Retail" (price level 1) and "Wholesale" (2).
inline std::string StandardTypes() {
  namespace cf = customers::fixtures;
  return cf::TableBuilder(customers::kCustomerTypeRecordLength)
      .Record(cf::Type("Retail", "1").Record())
      .Record(cf::Type("Wholesale", "2").Record())
      .Bytes();
}

// JS Jane Smith and AB Al Brown, commission structure 1, every territory.
inline std::string StandardSalesreps() {
  namespace cf = customers::fixtures;
  return cf::TableBuilder(customers::kSalesrepRecordLength)
      .Record(cf::Salesrep("JS ", "Jane Smith", "1", "???").Record())
      .Record(cf::Salesrep("AB ", "Al Brown", "1", "???").Record())
      .Bytes();
}

// ARCUSTS with the customers in order (links: ship-to chains as pairs of their places in the
// list), ARINDEX over them by code in the same order and an empty AROVER, as name and bytes.
inline std::vector<std::pair<std::string, std::string>> CustomerFiles(
    const std::vector<customers::CustomerRecord> &list,
    const std::vector<std::pair<size_t, size_t>> &links = {}) {
  customers::fixtures::CustomerFileBuilder file;
  customers::fixtures::CustomerIndexBuilder index;
  std::vector<int> records;
  for (const customers::CustomerRecord &c : list) {
    records.push_back(file.Add(c));
    index.Entry(c.CustomerCode(), records.back());
  }
  for (const auto &[from, to] : links) file.Link(records[from], records[to]);
  return {{"ARCUSTS", file.Bytes()},
          {"ARINDEX", index.Bytes()},
          {"AROVER", customers::fixtures::CustomerIndexBuilder().Bytes()}};
}

// A history record with sales and cost per period (index 0 = bucket 1, the
// prior year).
inline std::string SalesHistory(std::string_view code, std::string_view bill_to,
                                const std::vector<std::pair<double, double>> &buckets) {
  posting::SalesHistoryRecord h;
  h.SetCustomerCode(code);
  h.SetBillToCode(bill_to);
  for (int i = 1; i <= 13; ++i) {
    const auto at = static_cast<size_t>(i - 1);
    h.SetBucket(i, at < buckets.size() ? buckets[at].first : 0,
                at < buckets.size() ? buckets[at].second : 0);
  }
  return h.Record().bytes();
}

// ACME with ship-tos ACME01 (own sales) and ACME02 (no history), BETA, CASH
// (never shown), DELTA (sold only last year), ZED (a loss). Report year 93
// (fiscal year 2), period 3 = March.
inline void WriteSalesCompany(
    const std::function<void(const std::string &, const std::string &)> &write) {
  namespace cf = customers::fixtures;
  auto customer = [](std::string_view code, std::string_view bill_to, std::string_view name,
                     int16_t last, int16_t current, int16_t type, std::string_view rep) {
    customers::CustomerRecord c = cf::Customer(code, bill_to, name);
    c.SetSalesRecordLastYear(last);
    c.SetSalesRecordCurrentYear(current);
    c.SetTypeNumber(type);
    c.SetSalesrepCode(rep);
    c.SetTerritory("A01");
    c.SetCurrency("U");
    return c;
  };
  for (const auto &[name, bytes] :
       CustomerFiles({customer("ACME  ", "ACME  ", "Acme Tools", 2, 2, 1, "JS "),
                      customer("ACME01", "ACME  ", "Acme North", 0, 3, 1, "JS "),
                      customer("ACME02", "ACME  ", "Acme South", 0, 0, 2, "AB "),
                      customer("BETA  ", "BETA  ", "Beta Supply", 3, 4, 2, "AB "),
                      customer("CASH  ", "CASH  ", "Cash Customer", 0, 5, 1, "JS "),
                      customer("DELTA ", "DELTA ", "Delta Goods", 4, 0, 1, "JS "),
                      customer("ZED   ", "ZED   ", "Zed Zinc", 0, 6, 1, "JS ")},
                     {{0, 1}, {1, 2}})) {
    write(name, bytes);
  }
  write("ARSALE93",
        posting::fixtures::CountedFile(
            posting::kSalesHistoryRecordLength,
            {SalesHistory("ACME  ", "ACME  ", {{0, 0}, {100, 60}, {200, 120}, {300, 150}}),
             SalesHistory("ACME01", "ACME  ", {{0, 0}, {50, 10}, {0, 0}, {25, 5}}),
             SalesHistory("BETA  ", "BETA  ", {{0, 0}, {1000, 700}, {0, 0}, {0, 0}}),
             SalesHistory("CASH  ", "CASH  ", {{0, 0}, {999, 1}}),
             SalesHistory("ZED   ", "ZED   ", {{0, 0}, {0, 0}, {0, 0}, {0, 20}})}));
  write("ARSALE92",
        posting::fixtures::CountedFile(
            posting::kSalesHistoryRecordLength,
            {SalesHistory("ACME  ", "ACME  ", {{0, 0}, {80, 0}, {0, 0}, {150, 0}}),
             SalesHistory("BETA  ", "BETA  ", {{0, 0}, {500, 0}, {500, 0}}),
             SalesHistory("DELTA ", "DELTA ",
                          {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {70, 30}})}));
}

// A report harness over a company with the standard code tables, run on 15 March 1993 from MENU
// with printer 1 chosen.
class ReportCompanyTest : public testing_support::ReportHarness {
 protected:
  void SetUp() override {
    ReportHarness::SetUp();
    block_.AccountingDate = "930315";
    block_.PrinterType = 1;
    block_.ReturnKey = "MENU";
    WriteFile("ARTERM", StandardTerms());
    WriteFile("ARTYPE", StandardTypes());
    WriteFile("ARSALREP", StandardSalesreps());
  }
};

// The report company of the sales reports (WriteSalesCompany) on calendar years from 1992.
class SalesCompanyTest : public ReportCompanyTest {
 protected:
  void SetUp() override {
    ReportCompanyTest::SetUp();
    WriteFile("SYSPARAM", lib::fixtures::SysparamBuilder().CalendarYears(92, 1).Bytes());
    StandardData();
  }
  void StandardData() {
    WriteSalesCompany(
        [this](const std::string &name, const std::string &bytes) { WriteFile(name, bytes); });
  }
  // In the company's place n bill-tos: customer(i), its sales record of the current year i + 1,
  // that record holding period_1(i) (sales, cost) in period 1.
  void WriteBillTos(int n, const std::function<customers::CustomerRecord(int)> &customer,
                    const std::function<std::pair<double, double>(int)> &period_1) {
    customers::fixtures::CustomerFileBuilder file;
    customers::fixtures::CustomerIndexBuilder index;
    std::vector<std::string> history;
    for (int i = 1; i <= n; ++i) {
      customers::CustomerRecord c = customer(i);
      c.SetSalesRecordCurrentYear(static_cast<int16_t>(i + 1));
      const std::string code = c.CustomerCode();
      index.Entry(code, file.Add(c));
      history.push_back(SalesHistory(code, code, {{0, 0}, period_1(i)}));
    }
    WriteFile("ARCUSTS", file.Bytes());
    WriteFile("ARINDEX", index.Bytes());
    WriteFile("ARSALE93",
              posting::fixtures::CountedFile(posting::kSalesHistoryRecordLength, history));
  }
};

// A report harness whose keys come in two queues (TwoQueueKeyboard: the questions' and
// dialogs' reads, and apart from them the Esc polls between records), over calendar years from
// 1992 with division 01 (profit centre 01), run from MENU with printer 1 chosen.
class TwoQueueReportTest : public testing_support::ReportHarness {
 protected:
  void SetUpCompany(const std::string &accounting_date) {
    auto keyboard = std::make_unique<testing_support::TwoQueueKeyboard>();
    keyboard_ = keyboard.get();
    platform::InstallKeyboard(std::move(keyboard));
    WriteFile("SYSPARAM", lib::fixtures::SysparamBuilder()
                              .CalendarYears(92, 1)
                              .Division("01", "Head Office", 0.07f, 0.0f, "01", "Sales")
                              .Bytes());
    block_ = lib::Common();
    block_.DataDrive = "K";
    lib::Common().DataDrive = "K";
    lib::LoadFiscalYears(lib::LoadParameterFile(), block_);
    lib::CloseAllFiles();
    block_.CompanyName = "Kestovan Test Company";
    block_.AccountingDate = accounting_date;
    block_.PrinterType = 1;
    block_.ReturnKey = "MENU";
  }
  int Run(testing_support::KeyList keys) {
    keyboard_->reads.Add(std::move(keys));
    return RunReport(program_code_, program_main_);
  }

  testing_support::TwoQueueKeyboard *keyboard_ = nullptr;
};

}  // namespace report_kit::fixtures
