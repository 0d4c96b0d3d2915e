// CMNT's additions, change and deletion and TTRP's saves killed after every step, alone and with
// a second station reading: each ends with every file as before or every file as after.
#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "customers/cmnt/cmnt_fixture.h"
#include "customers/code_tables_fixture.h"
#include "customers/ttrp/table_editor.h"
#include "customers/ttrp/ttrp.h"
#include "lib/spindex.h"
#include "tests/crash/crash_harness.h"

namespace cmnt::testing {
namespace {

namespace f = customers::fixtures;

// Each test fills a CrashCase: prepare writes the fixture files in the test process, update plays
// one station's save in the child, and files names what is compared. Sweep takes the case through
// crash::SweepKills twice, alone and with a reader, and wants both outcomes seen. An update makes
// its own Maintenance or table, so it starts from the files alone, as a program just begun would.
// Two of the updates check their result and leave by _exit(3) when it is not as wanted.
class CustomersCrashTest : public CmntTest {
 protected:
  std::vector<crash::WatchedFile> CustomerFiles() const {
    return {{dir_.File("ARINDEX.RND"), customers::kCustomerIndexRecordLength},
            {dir_.File("AROVER.RND"), customers::kCustomerIndexRecordLength},
            {dir_.File("ARCUSTS.RND"), customers::kCustomerRecordLength}};
  }
  // A station of CMNT on the codes given, its files open as at start.
  static void Station(Maintenance& m, const std::string& bill_to, const std::string& ship_to) {
    // The files are opened before LoadOverflowIndex runs, since m.overflow is what it reads; the
    // list in m is a picture of the file at this moment.
    OpenCustomerFiles(m);
    lib::LoadOverflowIndex(6, 0, m.overflow, m.overflow_count, m.overflow_list);
    m.current_bill_to = bill_to;
    m.current_ship_to = ship_to;
  }
  // A station on ACME's bill-to record, with the ship-to code given.
  static void StationOnAcme(Maintenance& m, const std::string& ship_to) {
    Station(m, "ACME  ", ship_to);
    FindBillToRecord(m);
  }

  // Sweeps c alone and with a second station reading.
  void Sweep(crash::CrashCase c) {
    const std::string name = c.name;
    for (const bool reader : {false, true}) {
      c.name = name + (reader ? " (second station reading)" : "");
      c.second_station = reader;
      const crash::CrashReport report = crash::SweepKills(c);
      EXPECT_TRUE(report.ok()) << report.Describe();
      // report.ok() would also hold if all kills ended alike. Asking for at least one old and one
      // new end shows that the kills fell on both sides of the point where the update takes
      // effect.
      EXPECT_GT(report.ended_old, 0) << c.name;
      EXPECT_GT(report.ended_new, 0) << c.name;
      std::cout << "[ crash    ] " << report.Describe() << "\n";
    }
  }
};

TEST_F(CustomersCrashTest, CmntAllocationOfANewShipTo) {
  crash::CrashCase c;
  c.name = "CMNT allocation";
  c.prepare = [&] { WriteAcmeCustomers(); };
  c.update = [] {
    Maintenance m;
    StationOnAcme(m, "ACME01");
    // A gtest assertion would fail only in the child's copy of the test; _exit gives the parent a
    // status and runs none of the exit handlers inherited from it.
    if (AllocateCustomer(m) != Allocation::kAllocated) _exit(3);
  };
  c.files = CustomerFiles();
  Sweep(c);
}

TEST_F(CustomersCrashTest, CmntConfirmationLinksTheShipToAndCountsIt) {
  crash::CrashCase c;
  c.name = "CMNT confirmation";
  c.prepare = [&] {
    WriteAcmeCustomers();
    Maintenance m;
    StationOnAcme(m, "ACME01");
    // prepare runs in the test process, so an assertion counts here; on failure it leaves only
    // this lambda.
    ASSERT_EQ(AllocateCustomer(m), Allocation::kAllocated);  // record 7
    lib::CloseAllFiles();
  };
  c.update = [] {
    Maintenance m;
    StationOnAcme(m, "ACME01");
    // A new Maintenance knows nothing of the allocation in prepare, so its record number is given
    // by hand; it has to change if WriteAcmeCustomers ever writes more or fewer records.
    m.ship_to_record = 7;
    m.work[3] = "Acme One";
    ConfirmNewCustomer(m);
  };
  c.files = CustomerFiles();
  Sweep(c);
}

TEST_F(CustomersCrashTest, CmntChangeAndDeletion) {
  crash::CrashCase change;
  change.name = "CMNT change";
  change.prepare = [&] { WriteAcmeCustomers(); };
  change.update = [&] {
    Maintenance m;
    StationOnAcme(m, "ACME  ");
    FindCustomerRecord(m);
    SaveCustomerFields(m);
    // The keys are queued before UpdateCustomer asks for them, as nobody types in the child.
    Script({k::kEnd, k::kDown, "y"});
    UpdateCustomer(m);
  };
  change.files = CustomerFiles();
  // The form as it is confirmed writes the defaults it shows: the record changes.
  Sweep(change);

  crash::CrashCase deletion;
  deletion.name = "CMNT deletion";
  deletion.prepare = [&] { WriteAcmeCustomers(); };
  deletion.update = [&] {
    Maintenance m;
    Station(m, "OVR   ", "OVR   ");
    Script({"y", " "});
    DeleteCustomer(m);
  };
  deletion.files = CustomerFiles();
  Sweep(deletion);
}

TEST_F(CustomersCrashTest, TtrpTermsAndTypesWithTheirSpecialPrices) {
  crash::CrashCase terms;
  terms.name = "TTRP terms save";
  terms.prepare = [&] {
    WriteFile("ARTERM", f::TableBuilder(customers::kTermsRecordLength)
                            .Record(f::Terms("Alpha", 0, 0, 10, 0).Record())
                            .Record(f::Terms("Bravo", 0, 0, 20, 0).Record())
                            .Record(f::Terms("Charlie", 0, 0, 30, 0).Record())
                            .Bytes());
  };
  terms.update = [] {
    // Against Alpha, Bravo and Charlie on file this keeps Bravo, adds Delta and drops two, so the
    // save also has to go from three records to two.
    ttrp::EditedTable table = ttrp::LoadedTable(
        {f::Terms("Bravo", 0, 0, 20, 0).Bytes(), f::Terms("Delta", 0, 0, 40, 0).Bytes()});
    ttrp::SaveTerms(table);
  };
  terms.files = {{dir_.File("ARTERM.RND"), customers::kTermsRecordLength}};
  Sweep(terms);

  crash::CrashCase types;
  types.name = "TTRP types save with special prices re-keyed";
  types.prepare = [&] {
    WriteFile("ARTYPE", f::TableBuilder(customers::kCustomerTypeRecordLength)
                            .Record(f::Type("Retail", "2", 5).Record())
                            .Record(f::SpecialPriceType("Special", 7).Record())
                            .Bytes());
    // p1 and p3 carry TYPE02, the place of Special in ARTYPE, and p2 between them carries a
    // customer's code: the deletion has to take records from both sides of one that is not the
    // type's.
    f::TableBuilder prices(customers::kSpecialPriceRecordLength);
    prices.Record(f::SpecialPrice("><><><", "TYPE02", "p1").Record());
    prices.Record(f::SpecialPrice("CUST01", "CUST01", "p2").Record());
    prices.Record(f::SpecialPrice("><><><", "TYPE02", "p3").Record());
    WriteFile("IVSPCUST", prices.Bytes());
  };
  types.update = [&] {
    // Special is no longer of base 7 and no type of base 7 is left: its prices are deleted.
    ttrp::EditedTable table = ttrp::LoadedTable(
        {f::Type("Retail", "2", 5).Bytes(), f::Type("Special", "2", 3).Bytes()});
    Script({" "});  // "Will delete its special customer prices."
    ttrp::SaveTypes(table, {{2, "Special"}});
  };
  types.files = {{dir_.File("ARTYPE.RND"), customers::kCustomerTypeRecordLength},
                 {dir_.File("IVSPCUST.RND"), customers::kSpecialPriceRecordLength}};
  Sweep(types);
}

TEST_F(CustomersCrashTest, TtrpSalesrepLinesAndTheRebuild) {
  auto write = [&] {
    WriteFile("ARSALREP", f::TableBuilder(customers::kSalesrepRecordLength)
                              .Record(f::Salesrep("BOB", "Bob", "2", "A??", 5).Record())
                              .Record(f::Salesrep("AL ", "Alice", "2", "???", 3).Record())
                              .Record(f::Salesrep("BOB", "Bob", "2", "B??", 4).Record())
                              .Bytes());
  };
  crash::CrashCase lines;
  lines.name = "TTRP salesrep lines save";
  lines.prepare = write;
  lines.update = [] {
    // BOB has two lines on file, with AL's between them, and gets three here, so the save needs
    // one record more than he has. Each string is 35 bytes, 3 characters and 32 zero bytes, built
    // with a count because a literal would end at its first zero.
    if (!ttrp::SaveCommissionLines("BOB", "Bob", "2",
                                   {"C??" + std::string(32, '\0'), "D??" + std::string(32, '\0'),
                                    "E??" + std::string(32, '\0')})) {
      _exit(3);
    }
  };
  lines.files = {{dir_.File("ARSALREP.RND"), customers::kSalesrepRecordLength}};
  Sweep(lines);

  crash::CrashCase rebuild;
  rebuild.name = "TTRP salesrep rebuild";
  rebuild.prepare = write;
  rebuild.update = [] {
    // SortSalesreps takes no argument and finds the name of its work file in the shared state, so
    // it is set first.
    ttrp::State().sort_work_file = "TTRP0002";
    ttrp::SortSalesreps();
    lib::RemoveWorkFile("TTRP0002");  // as TTRP does when it leaves
  };
  rebuild.files = lines.files;
  Sweep(rebuild);
}

}  // namespace
}  // namespace cmnt::testing
