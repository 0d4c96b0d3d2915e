// TXRT's rate change and STSU's statement form save killed after every step.
#include <gtest/gtest.h>

#include <string>

#include "customers/customer_fixture.h"
#include "housekeeping/tax_rates.h"
#include "lib/sysparam.h"
#include "lib/sysparam_fixture.h"
#include "statements/statement_form.h"
#include "tests/crash/crash_harness.h"
#include "tests/support/data_dir_fixture.h"

namespace {

namespace cfx = customers::fixtures;

class SavesCrashTest : public testing_support::DataDirTest {
 protected:
  void Sweep(crash::CrashCase c) {
    for (const bool reader : {false, true}) {
      c.second_station = reader;
      const std::string name = c.name;
      if (reader) c.name += " (second station reading)";
      const crash::CrashReport report = crash::SweepKills(c);
      EXPECT_TRUE(report.ok()) << report.Describe();
      EXPECT_GT(report.ended_old, 0);
      EXPECT_GT(report.ended_new, 0);
      std::cout << "[ crash    ] " << report.Describe() << "\n";
      c.name = name;
    }
  }
};

TEST_F(SavesCrashTest, TaxRateChangeEndsAllOldOrAllNewAfterAKillAtAnyStep) {
  crash::CrashCase c;
  c.name = "TXRT rate change";
  c.prepare = [&] {
    cfx::CustomerFileBuilder file;
    cfx::CustomerIndexBuilder index;
    for (int i = 0; i < 6; ++i) {
      customers::CustomerRecord r = cfx::BillTo("T" + std::to_string(10 + i) + "   ");
      r.SetTaxStatus2("E       ");
      r.SetTaxRate2(5.0F);
      index.Entry("T" + std::to_string(10 + i) + "   ", file.Add(r));
    }
    WriteFile("ARCUSTS", file.Bytes());
    WriteFile("ARINDEX", index.Bytes());
    WriteFile("AROVER", "");
  };
  c.update = [] {
    lib::DataFile index, overflow, file;
    customers::OpenCustomerIndex(index);
    customers::OpenCustomerOverflow(overflow);
    customers::OpenCustomerFile(file);
    housekeeping::TaxRateChange change{"T11   ", "T14   ", 5.0F, 6.5F};
    if (housekeeping::ChangeDefaultTaxRate(index, overflow, file, change) != 4) throw 1;
  };
  c.files = {{dir_.File("ARCUSTS.RND"), customers::kCustomerRecordLength}};
  Sweep(c);
}

TEST_F(SavesCrashTest, StatementFormSaveEndsAllOldOrAllNewAfterAKillAtAnyStep) {
  crash::CrashCase c;
  c.name = "STSU statement form save";
  c.prepare = [&] {
    WriteFile("SYSPARAM", lib::fixtures::SysparamBuilder().CalendarYears(93, 1).Bytes());
  };
  c.update = [] {
    statements::StatementFormSetup form;
    form.FirstDetailLine = 20;
    form.MaxDetailLines = 30;
    form.GeneralMessage = "Thank you";
    for (size_t i = 0; i < form.CustomerFieldLine.size(); ++i) {
      form.CustomerFieldLine[i] = static_cast<int16_t>(i + 1);
      form.CustomerFieldColumn[i] = static_cast<int16_t>(2 * i + 1);
    }
    statements::SaveStatementForm(form);
  };
  c.files = {{dir_.File("SYSPARAM.RND"), lib::kParameterRecordLength}};
  Sweep(c);
}

}  // namespace
