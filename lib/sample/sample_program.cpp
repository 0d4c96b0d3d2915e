// SMPA and SMPB: the sample program of the frame. It shows its screen, opens the data file
// SAMPLE, adds a record under the whole-file lock, can hold that lock to show another station
// the lock wait, and hands over to its twin.
#include <string>

#include "lib/common.h"
#include "lib/data_file.h"
#include "lib/record_view.h"
#include "lib/spframe.h"
#include "lib/sphelp.h"
#include "lib/spmessage.h"
#include "lib/spprint.h"
#include "lib/spready.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/keyboard.h"

namespace {

constexpr int kRecordLength = 16;

void ShowScreen(lib::DataFile& file) {
  auto& console = platform::TheConsole();
  console.Locate(3, 1);
  console.Print(lib::CentreText(std::string("Sample program ") + SAMPLE_CODE));
  console.Colour(lib::Common().ColourText);
  lib::ShowLineAt(5, 10, "Came from:  " + lib::Common().ReturnKey);
  lib::ShowLineAt(6, 10, "Records in SAMPLE: " + std::to_string(file.RecordCount()));
  lib::ShowLineAt(9, 10, "L  lock SAMPLE and add a record");
  lib::ShowLineAt(10, 10, "K  take the lock of SAMPLE and keep it until a key is pressed");
  lib::ShowLineAt(11, 10, std::string("H  hand over to ") + SAMPLE_NEXT);
  lib::ShowLineAt(12, 10, "P  print a two-page sample report (printer or screen)");
  lib::ShowLineAt(13, 10, "Q  quit");
}

// A report as every report program runs it: the screen-capable mark, the job, the printer
// dialog, the lines with their page ends, the end of the job.
void PrintSampleReport(lib::DataFile& file) {
  lib::CommonBlock& common = lib::Common();
  lib::MarkScreenCapableProgram();
  int16_t spare = -1;
  int16_t start = -1;
  lib::SpoolPrintJob(spare, common.SpoolMode, start);
  int16_t mode = 1;
  int16_t change_allowed = -1;
  int16_t row = 24;
  lib::PrinterReady(mode, change_allowed, spare, row);
  lib::PrintOutput& out = lib::PrintDestination();
  int16_t page = 1;
  int16_t line = 0;
  const int64_t records = file.RecordCount();
  for (int16_t p = 1; p <= 2; ++p) {
    lib::PrintTitleLine(common.CompanyName.empty() ? "Sample report" : common.CompanyName, 80, 0);
    out.PrintLine("");
    out.PrintLine("Page " + std::to_string(page) + " of the sample report of " + SAMPLE_CODE);
    out.PrintLine("Records in SAMPLE: " + std::to_string(records));
    line = 4;
    lib::TopOfForm(page, line);
  }
  start = 0;
  lib::SpoolPrintJob(spare, common.SpoolMode, start);
  const bool to_screen = lib::IsScreenReport();
  lib::TheReportChannel().Close();
  lib::ShowLineAt(20, 10,
                  to_screen ? "The report is in SCREEN.REP." : "The report went to the printer.");
}

void SampleMain() {
  lib::StartUpScreen(lib::StartUpStyle::kScreenColour);
  lib::DataFile file;
  file.Open("SAMPLE", kRecordLength);
  ShowScreen(file);
  for (;;) {
    const std::string key = lib::UpperCase(platform::TheKeyboard().ReadKey());
    if (key == "L") {
      lib::WholeFileLock(file);
      const int64_t record = file.RecordCount() + 1;
      lib::RecordView bytes(kRecordLength);
      bytes.SetText(1, 8, platform::TimeOfDay());
      bytes.SetText(9, 4, SAMPLE_CODE);
      file.Write(record, bytes);
      file.Unlock();
      lib::ReopenAfterWrite(file);
      lib::ShowLineAt(6, 10, "Records in SAMPLE: " + std::to_string(file.RecordCount()));
      lib::ShowLineAt(20, 10,
                      "Record " + std::to_string(record) + " written at " + platform::TimeOfDay());
    } else if (key == "K") {
      lib::WholeFileLock(file);
      lib::ShowLineAt(20, 10, "SAMPLE is locked; press a key to let it go.");
      (void)platform::TheKeyboard().ReadKey();
      file.Unlock();
      lib::ShowLineAt(20, 10, "SAMPLE is free again.");
    } else if (key == "H") {
      lib::HandOver(SAMPLE_NEXT, std::string("Loading ") + SAMPLE_NEXT + ". Please wait ...");
    } else if (key == "P") {
      PrintSampleReport(file);
    } else if (key == "Q") {
      return;
    }
  }
}

}  // namespace

int main() {
  // Asks the rights of CINQ, as SHLB asks with CLST's code: the sample has no row of its own.
  lib::ProgramSpec program_spec;
  program_spec.code = SAMPLE_CODE;
  program_spec.access_code = "CINQ";
  return lib::RunProgram(program_spec, SampleMain);
}
