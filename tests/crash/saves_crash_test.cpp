// TXRT's rate change, STSU's statement form save, TORV's special accounts and LDGM's chart
// changes killed after every step.
#include <gtest/gtest.h>

#include <string>

#include "customers/customer_fixture.h"
#include "housekeeping/tax_rates.h"
#include "lib/sysparam.h"
#include "lib/sysparam_fixture.h"
#include "posting/gl_files.h"
#include "statements/statement_form.h"
#include "suite/chart_files.h"
#include "suite/torv_accounts.h"
#include "tests/crash/crash_harness.h"
#include "tests/support/data_dir_fixture.h"

namespace {

namespace cfx = customers::fixtures;

// Sweeps four saves of separate programs, each with its own small fixture, and wants kills that
// end old as well as new. A case's prepare brings its files back to one starting state, by writing
// them whole or by removing them first, since the run before may have left the new version. Its
// update then does the save on those files, and two of the updates check the result and throw when
// it is not as wanted. Only the files named in c.files are compared.
class SavesCrashTest : public testing_support::DataDirTest {
 protected:
  void Sweep(crash::CrashCase c) {
    for (const bool reader : {false, true}) {
      c.second_station = reader;
      // c is this call's own copy but serves both passes, so the plain name is put back after
      // each.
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
    // Six customers T10 to T15, all at 5.0. The change below takes the range T11 to T14, both ends
    // included, so four records change and one on either side has to stay as it is.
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
    // Each field gets a line and column of its own, none of them zero: i = 0 gives 1 and 1, i = 1
    // gives 2 and 3.
    for (size_t i = 0; i < form.CustomerFieldLine.size(); ++i) {
      form.CustomerFieldLine[i] = static_cast<int16_t>(i + 1);
      form.CustomerFieldColumn[i] = static_cast<int16_t>(2 * i + 1);
    }
    statements::SaveStatementForm(form);
  };
  c.files = {{dir_.File("SYSPARAM.RND"), lib::kParameterRecordLength}};
  Sweep(c);
}

TEST_F(SavesCrashTest, SpecialAccountsSaveEndsAllOldOrAllNewAfterAKillAtAnyStep) {
  auto save = [](const suite::SpecialAccounts& accounts) {
    lib::DataFile file;
    file.Open(suite::kSpecialAccountFile, suite::kSpecialAccountLength);
    suite::WriteSpecialAccounts(file, accounts);
  };
  crash::CrashCase c;
  c.name = "TORV special accounts save";
  c.prepare = [&] {
    // Without the removal the three pairs of an earlier run could still be in the file when one
    // pair is written. Removing a file that is not there is no error.
    std::filesystem::remove(dir_.File("GLSPACCT.RND"));
    suite::SpecialAccounts accounts;
    accounts.account[2] = "110000";
    accounts.account[3] = "400000";
    accounts.pairs = {{"410000", "420000"}};
    save(accounts);
  };
  c.update = [&] {
    // Account 2 changes, 3 goes back to its default, 5 is new and the pairs grow from one to
    // three, so old and new differ in several places.
    suite::SpecialAccounts accounts;
    accounts.account[2] = "120000";
    accounts.account[5] = "230000";
    accounts.pairs = {{"410000", "420000"}, {"430000", "440000"}, {"450000", "460000"}};
    save(accounts);
  };
  c.files = {{dir_.File("GLSPACCT.RND"), suite::kSpecialAccountLength}};
  Sweep(c);
}

TEST_F(SavesCrashTest, ChartChangeEndsAllOldOrAllNewAfterAKillAtAnyStep) {
  auto change = [](std::string number, std::string description, std::string division) {
    suite::ChartChange c;
    c.number = std::move(number);
    c.description = std::move(description);
    c.new_slots.push_back({std::move(division), "01", 0});
    return c;
  };
  crash::CrashCase c;
  c.name = "LDGM chart change";
  c.prepare = [&] {
    for (const char* name : {"GLINDEX.RND", "GLACCTS.RND", "GLBUDGET.RND"}) {
      std::filesystem::remove(dir_.File(name));
    }
    suite::ChartFiles files;
    files.Open(true);
    if (!suite::WriteChartChanges(files, {change("100000", "Bank", "01"),
                                          change("300000", "Capital", "01")})
             .empty()) {
      // prepare runs in the test process, and a sweep without its starting files would mean
      // nothing, so the whole program stops; update, in the child, throws instead.
      std::abort();
    }
    files.Close();
  };
  // An account added between the two (the index entries move) and a slot added to one.
  c.update = [&] {
    suite::ChartFiles files;
    files.Open(true);
    // 200000 sorts between the two accounts on file; 300000 already has a slot for division 01 and
    // gets one for 02.
    if (!suite::WriteChartChanges(files, {change("200000", "Loan", "01"),
                                          change("300000", "Capital", "02")})
             .empty()) {
      throw 1;
    }
    files.Close();
  };
  c.files = {{dir_.File("GLINDEX.RND"), 8},
             {dir_.File("GLACCTS.RND"), posting::kAccountRecordLength},
             {dir_.File("GLBUDGET.RND"), posting::kAccountPeriodRecordLength}};
  Sweep(c);
}

}  // namespace
