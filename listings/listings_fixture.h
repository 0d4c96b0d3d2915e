// Test fixture of the listing and label programs: a data directory on drive K: (also the working
// directory, where SCREEN.REP goes) with the three code tables set up, the printer ports
// captured, the headless console with a script of keys whose Esc keys ("\x1b") are the ones a
// report's Esc check takes, and a program's main routine run in-process with its hand-over
// recorded.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "customers/code_tables_fixture.h"
#include "customers/customer_fixture.h"
#include "lib/common.h"
#include "lib/common_block.h"
#include "lib/spframe.h"
#include "lib/spprint.h"
#include "lib/spready.h"
#include "platform/console.h"
#include "platform/host_path.h"
#include "platform/keyboard.h"
#include "platform/printer_port.h"
#include "platform/program_start.h"
#include "report_kit/report_fixture.h"
#include "tests/support/report_harness.h"

namespace listings::testing {

namespace k = platform::keys;
inline const std::string kEnter = "\r";
inline const std::string kEsc = "\x1b";

using testing_support::operator+;
using testing_support::ReportKeyboard;
using testing_support::Repeat;
using testing_support::Typed;

// A customer with an address.
inline customers::CustomerRecord Addressed(customers::CustomerRecord c, const std::string& name,
                                           const std::string& a1, const std::string& a2,
                                           const std::string& a3, const std::string& postal,
                                           const std::string& contact = "") {
  c.SetName(name);
  c.SetAddress1(a1);
  c.SetAddress2(a2);
  c.SetAddress3(a3);
  c.SetPostalCode(postal);
  c.SetContact(contact);
  return c;
}

class ListingsTest : public testing_support::ReportHarness {
 protected:
  void SetUp() override {
    ReportHarness::SetUp();
    lib::Common().CompanyName = "Kestovan Test Company";
    lib::Common().AccountingDate = "950315";
    lib::Common().PrinterType = 3;
    lib::Common().LinesPerPage = 66;
    lib::SetControlStrings(lib::PrinterTableEntry(3, lib::PrinterTableVariant::kStandard).strings);
    lib::Common().PrinterInit = "";
    lib::Common().PrinterReset = "";
    block_ = lib::Common();
    namespace f = customers::fixtures;
    WriteFile("ARTERM", f::TableBuilder(customers::kTermsRecordLength)
                            .Record(f::Terms("Net 30 Days", 0, 0, 30, 0).Record())
                            .Record(f::Terms("2% 10 Net 30", 2, 10, 30, 0).Record())
                            .Bytes());
    WriteFile("ARTYPE", report_kit::fixtures::StandardTypes());
    WriteFile("ARSALREP", report_kit::fixtures::StandardSalesreps());
  }

  // The customers given, in record order from 2, with a sorted index of all of them.
  void WriteCustomers(const std::vector<customers::CustomerRecord>& records,
                      const std::vector<std::pair<int, int>>& links = {}) {
    customers::fixtures::CustomerFileBuilder file;
    std::vector<std::pair<std::string, int>> keys;
    for (const auto& r : records) keys.emplace_back(r.CustomerCode(), file.Add(r));
    for (const auto& [from, to] : links) file.Link(from, to);
    std::sort(keys.begin(), keys.end());
    customers::fixtures::CustomerIndexBuilder index;
    for (const auto& [key, record] : keys) index.Entry(key, record);
    WriteFile("ARCUSTS", file.Bytes());
    WriteFile("ARINDEX", index.Bytes());
    WriteFile("AROVER", customers::fixtures::CustomerIndexBuilder().Bytes());
  }

  // Runs a main routine in-process; the hand-over it ends with is recorded.
  int Run(const std::string& code, const std::function<void()>& main,
          const std::string& access_code = "") {
    return RunReport(code, main, access_code);
  }
};

}  // namespace listings::testing
