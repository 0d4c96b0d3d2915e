// DRIX: the special-pricing stand-in.
#include "suite/drix.h"

#include <algorithm>

#include "lib/common.h"
#include "lib/spframe.h"
#include "lib/spmessage.h"
#include "platform/console.h"
#include "suite/suite_programs.h"

namespace suite {

// Record 1 is the header and the prices follow from record 2, so a count of 3 means records 2 to
// 4. A count larger than the file is cut to the records that exist.
std::map<int, int> TypePriceCounts(lib::DataFile& file) {
  std::map<int, int> counts;
  const int64_t records = file.RecordCount();
  // An empty file has no header record to read.
  if (records == 0) return counts;
  const int64_t last = std::min<int64_t>(file.Read(1).Int16(1) + int64_t{1}, records);
  for (int64_t r = 2; r <= last; ++r) {
    const lib::RecordView price = file.Read(r);
    const std::string_view key2 = price.TextView(7, 6);
    if (price.TextView(1, 6) != "><><><" || key2.substr(0, 4) != "TYPE") continue;
    const char tens = key2[4], ones = key2[5];
    // The type is taken from two digits, so TYPE07 counts for type 7; a key with anything else
    // there is passed over.
    if (tens < '0' || tens > '9' || ones < '0' || ones > '9') continue;
    ++counts[(tens - '0') * 10 + (ones - '0')];
  }
  return counts;
}

void DrixMain() {
  lib::StartUpScreen(lib::StartUpStyle::kScreenColour);
  lib::DataFile file;
  file.Open(kSpecialPriceFile, kSpecialPriceLength, platform::OpenMode::kMustExist);
  const std::map<int, int> counts = TypePriceCounts(file);
  file.Close();

  auto& console = platform::TheConsole();
  DrawProgramScreen("Special customer pricing");
  int row = 6;
  if (counts.empty()) {
    PrintCentred(row++, "No customer type has special prices yet.");
  } else {
    PrintCentred(row++, "Customer types priced from the special pricing table:");
    ++row;
    for (const auto& [type, count] : counts) {
      // The list starts on row 8 and ends on row 18, which gives room for 11 types and keeps row
      // 20 free for the closing line.
      if (row > 18) break;
      console.Locate(row++, 24);
      console.Print("Type " + std::to_string(type) + ": " + std::to_string(count) + " price" +
                    (count == 1 ? "" : "s"));
    }
  }
  PrintCentred(20, "The prices are kept in the order entry module.");

  const lib::CommonBlock& block = lib::Common();
  std::string back = CodeOfReturnKey(block.ReturnKey, block.NameSuffix);
  // The way back must be a listed program other than MCSH that is built under the installation's
  // name suffix; everything else leads to MENU. The code is compared without the suffix, which is
  // added again for the look at the built program.
  bool known = false;
  for (const auto& entry : kSystemPrograms) known = known || entry.code == back;
  if (!known || back == "MCSH" || !ProgramBuilt(back + block.NameSuffix)) back = "MENU";
  lib::PressSpaceMessage("Special prices are not kept by this installation.", lib::kPromptLine, 0);
  lib::HandOver(back, back == "MENU"
                          ? "Returning to accounts receivable menu. Please wait ..."
                          : "Returning to " + std::string(ProgramName(back)) + ". Please wait ...");
}

}  // namespace suite
