// The way out of every report program: SCRV only after a screen report of the
// program's own run. A screen-report flag handed in by an earlier program, with
// nothing printed in this run, leads to the program's return target instead.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "customers/code_tables_fixture.h"
#include "customers/customer_fixture.h"
#include "customers/ttrp/ttrp.h"
#include "lib/sysparam_fixture.h"
#include "listings/clst/clst.h"
#include "listings/dslp/dslp.h"
#include "listings/lblc/lblc.h"
#include "listings/shlb/shlb.h"
#include "posting/posting_fixture.h"
#include "report_kit/report_fixture.h"
#include "sales/scom/scom.h"
#include "sales/slan/slan.h"
#include "sales/yrfg/yrfg.h"
#include "statements/ldrp/ldrp.h"
#include "statements/ovdu/ovdu.h"
#include "statements/smts/smts.h"
#include "statements/statement_form_fixture.h"
#include "tests/support/report_harness.h"

namespace {

namespace cf = customers::fixtures;
namespace k = platform::keys;

struct Program {
  const char *code;
  std::function<void()> main;
  lib::BlockForm form = lib::BlockForm::kStandard;
};

const std::vector<Program> &ReportPrograms() {
  static const std::vector<Program> programs = {
      {"OVDU", ovdu::OvduMain}, {"LDRP", ldrp::LdrpMain, lib::BlockForm::kLedgerHandOff},
      {"SMTS", smts::SmtsMain}, {"SLAN", slan::SlanMain},
      {"SCOM", scom::ScomMain}, {"YRFG", yrfg::YrfgMain},
      {"CLST", clst::ClstMain}, {"LBLC", lblc::LblcMain},
      {"SHLB", shlb::ShlbMain}, {"DSLP", dslp::DslpMain},
      {"TTRP", ttrp::TtrpMain},
  };
  return programs;
}

class ReportWayOutTest : public report_kit::fixtures::ReportCompanyTest {
 protected:
  void SetUp() override {
    ReportCompanyTest::SetUp();
    // As an earlier program's screen report leaves it.
    block_.ScreenReport = -1;
    WriteFile("SYSPARAM", lib::fixtures::SysparamBuilder().CalendarYears(92, 1).Bytes());
    cf::CustomerFileBuilder file;
    const int acme = file.Add(cf::BillTo("ACME  ", "Acme Tools"));
    WriteFile("ARCUSTS", file.Bytes());
    WriteFile("ARINDEX", cf::CustomerIndexBuilder().Entry("ACME  ", acme).Bytes());
    WriteFile("AROVER", cf::CustomerIndexBuilder().Bytes());
    WriteFile("ARBKET", posting::fixtures::LedgerFile({}));
  }

  // Runs a program with the leave key (and the space bar for any message) until
  // it hands over.
  std::string LeaveEarly(const Program &p) {
    Keys({k::kF10, " ", k::kF10, " ", k::kF10, " ", k::kF10});
    lib::ProgramSpec program;
    program.code = p.code;
    program.report_program = true;
    RunReport(program, p.main, p.form);
    return HandedTo();
  }
  // Every report program, left early, hands over somewhere and never to SCRV.
  void ExpectEveryProgramLeavesWithoutScrv() {
    for (const Program &p : ReportPrograms()) {
      SCOPED_TRACE(p.code);
      const std::string target = LeaveEarly(p);
      EXPECT_FALSE(target.empty());
      EXPECT_NE(target, "SCRV");
      lib::CloseAllFiles();
    }
  }
};

TEST_F(ReportWayOutTest, AFlagHandedInWithoutAReportOfThisRunNeverLeadsToScrv) {
  ExpectEveryProgramLeavesWithoutScrv();
}

TEST_F(ReportWayOutTest, AnEmptyCustomerFileLeavesWithoutScrvEither) {
  WriteFile("ARCUSTS", cf::CustomerFileBuilder().Bytes());
  WriteFile("ARINDEX", cf::CustomerIndexBuilder().Bytes());
  ExpectEveryProgramLeavesWithoutScrv();
}

}  // namespace
