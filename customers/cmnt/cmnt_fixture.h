// Test fixture of CMNT: a data directory on drive K: with the three code tables set up, the
// headless console with a scripted keyboard that can run a step (another station's write) before
// a chosen key, and CmntMain run in-process with its hand-over recorded.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "customers/cmnt/cmnt.h"
#include "customers/code_tables_fixture.h"
#include "customers/customer_fixture.h"
#include "lib/common.h"
#include "lib/common_block.h"
#include "lib/data_file.h"
#include "lib/spframe.h"
#include "platform/console.h"
#include "platform/host_path.h"
#include "platform/keyboard.h"
#include "platform/program_start.h"
#include "tests/support/data_dir_fixture.h"
#include "tests/support/program_run.h"
#include "tests/support/screen_fixture.h"

namespace cmnt::testing {

namespace k = platform::keys;
inline const std::string kEnter = "\r";

// Plays keys; before key i runs hooks[i]; notes rows 23 and 24 at every key read.
class HookedKeyboard final : public platform::Keyboard {
 public:
  explicit HookedKeyboard(std::vector<std::string> keys) : keys_(std::move(keys)) {}
  // Flushing first makes the noted rows show what stands on the screen when the program asks for
  // the key. The notes are taken before the hook runs, so whatever a hook changes shows up at the
  // next read at the earliest.
  std::string ReadKey() override {
    auto& console = platform::TheConsole();
    console.Flush();
    rows24.push_back(console.RowText(24));
    rows23.push_back(console.RowText(23));
    // The hook comes before the test for the end of the script, so a hook at index keys_.size()
    // still runs when the program asks for one key too many. The exception then ends the run.
    if (auto hook = hooks.find(next_); hook != hooks.end()) hook->second();
    if (next_ >= keys_.size()) throw platform::KeyScriptExhausted();
    return keys_[next_++];
  }
  // Reports no key waiting and uses up nothing, so only ReadKey moves the script and the hook
  // numbers stay tied to it.
  std::string PollKey() override { return {}; }
  bool SawOnRow23(const std::string& text) const {
    for (const std::string& row : rows23) {
      if (row.find(text) != std::string::npos) return true;
    }
    return false;
  }
  bool Saw(const std::string& text) const {
    for (const std::string& row : rows24) {
      if (row.find(text) != std::string::npos) return true;
    }
    return false;
  }
  size_t Used() const { return next_; }
  // Keyed by the zero-based position in the script. After Typed("OVR"), which makes four keys with
  // Enter, hooks[4] runs before the key that follows Enter.
  std::map<size_t, std::function<void()>> hooks;
  std::vector<std::string> rows24;
  std::vector<std::string> rows23;

 private:
  std::vector<std::string> keys_;
  size_t next_ = 0;
};

// Keys of a script: each character of text, then the given keys.
inline std::vector<std::string> Typed(const std::string& text,
                                      std::vector<std::string> then = {kEnter}) {
  std::vector<std::string> keys;
  for (char c : text) keys.emplace_back(1, c);
  keys.insert(keys.end(), then.begin(), then.end());
  return keys;
}
// The left operand is taken by value, so a shared key prefix can be extended several times without
// being changed itself.
inline std::vector<std::string> operator+(std::vector<std::string> a,
                                          const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// SetUp writes the code tables only; a test that needs customers calls WriteAcmeCustomers, then
// Script and RunCmnt, and afterwards looks at the files and at the recorded hand-over.
class CmntTest : public testing_support::ScreenDataDirTest {
 protected:
  void SetUp() override {
    ScreenDataDirTest::SetUp();
    // A copy of the common block as the base fixture leaves it. RunCmnt starts the program with
    // this copy, so a test changes block_ before the run to alter the tax rates or the country.
    block_ = lib::Common();
    namespace f = customers::fixtures;
    // A term's code is its row number: two rows make 1 and 2 the valid entries, and a third row
    // would make 3 valid as well.
    WriteFile("ARTERM", f::TableBuilder(customers::kTermsRecordLength)
                            .Record(f::Terms("Net 30 Days", 0, 0, 30, 0).Record())
                            .Record(f::Terms("2% 10 Net 30", 2, 10, 30, 0).Record())
                            .Bytes());
    WriteFile("ARTYPE", f::TableBuilder(customers::kCustomerTypeRecordLength)
                            .Record(f::Type("Retail", "1").Record())
                            .Record(f::Type("Wholesale", "2").Record())
                            .Bytes());
    // The rows stand out of code order, JS before AB, so a table sorted by code begins with AB.
    WriteFile("ARSALREP", f::TableBuilder(customers::kSalesrepRecordLength)
                              .Record(f::Salesrep("JS ", "Jane Smith", "1", "???").Record())
                              .Record(f::Salesrep("AB ", "Al Brown", "1", "???").Record())
                              .Bytes());
  }
  void WriteFile(const std::string& name, const std::string& bytes) const {
    dir_.WriteFile(name, bytes);
  }
  std::string ReadFile(const std::string& name) const { return dir_.ReadFile(name); }
  // Bill-tos CASH, HOUSE and ACME (with its ship-to ACME05) in ARINDEX, OVR in AROVER.
  void WriteAcmeCustomers() const {
    namespace f = customers::fixtures;
    // Record 1 is the file's header, so the first customer added becomes record 2. The index
    // entries below repeat these numbers as literals; a customer inserted in the middle shifts all
    // that follow.
    f::CustomerFileBuilder file;
    file.Add(f::BillTo("CASH  "));                             // 2
    file.Add(f::BillTo("HOUSE "));                             // 3
    const int acme = file.Add(f::BillTo("ACME  "));            // 4
    const int five = file.Add(f::ShipTo("ACME05", "ACME  "));  // 5
    file.Add(f::BillTo("OVR   "));                             // 6
    file.Link(acme, five);
    WriteFile("ARCUSTS", file.Bytes());
    // Entries are listed in ascending key order. "ACME  " precedes "ACME05" because a blank sorts
    // before a digit.
    WriteFile("ARINDEX",
              f::CustomerIndexBuilder({{"ACME  ", 4}, {"ACME05", 5}, {"CASH  ", 2}, {"HOUSE ", 3}})
                  .Bytes());
    WriteFile("AROVER", f::CustomerIndexBuilder().Entry("OVR   ", 6).Bytes());
  }
  bool Exists(const std::string& name) const { return dir_.FileExists(name); }

  // Ownership goes to the platform with the install; the returned reference is good only as long
  // as that keyboard stays installed.
  HookedKeyboard& Script(std::vector<std::string> keys) {
    auto keyboard = std::make_unique<HookedKeyboard>(std::move(keys));
    HookedKeyboard& ref = *keyboard;
    platform::InstallKeyboard(std::move(keyboard));
    return ref;
  }

  // Runs CMNT in-process; the hand-over it ends with is recorded.
  int RunCmnt() {
    // Drops what an earlier run recorded, so HandedTo and HandedBlock speak of this run alone.
    runs_.Forget();
    const int status = runs_.Run("CMNT", CmntMain, block_, testing_support::BlankScreen());
    lib::Common().DataDrive = "K";
    return status;
  }
  std::string HandedTo() const { return runs_.Target(); }
  // A run that carried no block yields a default-constructed one, so its field values alone do not
  // prove a hand-over.
  lib::CommonBlock HandedBlock() const { return runs_.Carried().value_or(lib::CommonBlock{}); }

  // Record numbers count from 1: record 4 starts three record lengths into the file. A number past
  // the end of the file makes substr throw.
  customers::CustomerRecord Customer(int record_number) const {
    const std::string bytes = ReadFile("ARCUSTS");
    return customers::CustomerRecord(lib::RecordView(
        bytes.substr(static_cast<size_t>(record_number - 1) * customers::kCustomerRecordLength,
                     customers::kCustomerRecordLength)));
  }
  customers::CustomerFileHeader CustomerHeader() const {
    return customers::CustomerFileHeader(
        lib::RecordView(ReadFile("ARCUSTS").substr(0, customers::kCustomerRecordLength)));
  }

  lib::CommonBlock block_;
  testing_support::ProgramRuns runs_;
};

}  // namespace cmnt::testing
