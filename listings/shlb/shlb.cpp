// SHLB: start-up, the delivery form, the labels and the leaving (see shlb.h).
#include "listings/shlb/shlb.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "lib/common.h"
#include "lib/spframe.h"
#include "lib/sphelp.h"
#include "lib/splookup.h"
#include "lib/spmessage.h"
#include "lib/spprint.h"
#include "lib/spready.h"
#include "lib/spwindow.h"
#include "lib/sysparam.h"
#include "listings/customer_selection.h"
#include "listings/label_layout.h"
#include "report_kit/question_screen.h"
#include "report_kit/screen_fields.h"
#include "report_kit/report_run.h"
#include "platform/console.h"

namespace shlb {

using namespace report_kit::field_names;

namespace {

// Collects one delivery on a twelve-field form and prints its label once for each carton and label
// per carton. ShlbMain owns a Run and steps through the fields: AskField handles one field and
// returns the key that ended it, and MoveOfKey and NextQuestion turn that key into the next field
// number. Passing field 12 leads to the confirmation, which either prints and leaves or empties
// the form and goes back to field 1. The counts stay in Run::form as text and are converted again
// with std::stol when printing, so the functions that ask for them store plain whole numbers.
constexpr int kEntryColumn = 40;
constexpr int kFields = 12;
constexpr int kLabelColumn = 10;

// The form: index 0 attention, 1 name, 2-4 address lines, 5 postal code.
struct Delivery {
  std::string code = "      ";
  std::array<std::string, 6> lines;
  // Kept in step with lines by AskDeliverTo and AskLine. PrintShippingLabel tests these flags and
  // not the text, so code that sets a line must set its flag too.
  std::array<bool, 6> not_blank{};
  std::string cartons = "1";
  std::string per_carton = "1";
  std::string length;
  // Six lines go to the inch: a length of 1.5 gives 9. EmptyForm sets this together with length,
  // so the two agree before the first question.
  int lines_per_label = 6;
  std::string skip = "0";
  std::string print_count = "Y";
};

// EmptyForm replaces form as a whole, while the open files and label_default last for the whole
// program run.
struct Run {
  listings::CustomerFiles files;
  std::string label_default = "1";
  Delivery form;
};

std::string PostalCaption() {
  const std::string& c = lib::Common().CountryCode;
  return c == "B" || c == "C" ? "Postal Code " : "Zip Code ";
}

void DrawForm() {
  auto& console = platform::TheConsole();
  console.Colour(lib::Common().ColourText, lib::Common().ColourBackground);
  console.Cls();
  int16_t width = 78;
  // Rows 2 to 20: the last caption (row 19) stands inside the frame, not on its edge.
  lib::DrawBox(2, 17, width);
  PrintAt(2, 59, " Shipping Labels ");
  PrintAt(4, 5, "Deliver to code ");
  PrintAt(6, 5, "Attention: ");
  PrintAt(8, 5, "Name ");
  for (int row = 9; row <= 11; ++row) PrintAt(row, 5, "Address ");
  PrintAt(12, 5, PostalCaption());
  PrintAt(14, 5, "Number of cartons ");
  PrintAt(15, 5, "Labels per carton");
  PrintAt(17, 5, "Label length");
  PrintAt(18, 5, "Skip how many lines before printing first label?");
  PrintAt(19, 5, "Do you wish to print number of cartons?");
}

// Index 0 stands on row 6 and indexes 1 to 5 on rows 8 to 12, so the name is at 1 + 7 = 8. Padding
// to the field width wipes what a longer earlier value left behind.
void ShowLine(int index, const std::string& value) {
  const int row = index == 0 ? 6 : index + 7;
  PrintAt(row, kEntryColumn, lib::PadRight(value, index == 5 ? 14 : 30));
}

// Field 1: the deliver-to customer.
std::string AskDeliverTo(Run& run) {
  for (;;) {
    Hint("Clear any entry, press <enter> for none.");
    lib::CodeField field = run.files.Field(4, kEntryColumn);
    field.name_row = 0;  // the name is the form's own field
    field.data_file = nullptr;
    lib::CodeChoice choice = lib::PickRecordFrom(field, run.form.code);
    report_kit::ClearRow(lib::kPromptLine);
    if (report_kit::IsLeaveKey(choice.exit_key)) return choice.exit_key;
    const std::string code = customers::PadCustomerCode(choice.code);
    // A blank code is a valid answer meaning no customer; the address lines stay as they are and
    // can be typed in fields 2 to 7.
    if (Trim(code).empty()) {
      run.form.code = code;
      return choice.exit_key;
    }
    // The form is written only after this test, so a record that is missing or deleted costs a
    // beep and a new question while the earlier answer stands.
    auto record = run.files.Read(choice.record_number);
    if (!record || record->IsDeleted()) {
      report_kit::Beep();
      continue;
    }
    run.form.code = code;
    PrintAt(4, kEntryColumn, code);
    const std::array<std::string, 6> from = {record->Contact(),  record->Name(),
                                             record->Address1(), record->Address2(),
                                             record->Address3(), record->PostalCode()};
    for (size_t i = 0; i < from.size(); ++i) {
      run.form.lines[i] = Trim(from[i]);
      run.form.not_blank[i] = !run.form.lines[i].empty();
      ShowLine(static_cast<int>(i), run.form.lines[i]);
    }
    return choice.exit_key;
  }
}

// Fields 2 to 7: attention, name, address lines, postal code.
std::string AskLine(Run& run, int index) {
  Hint(index == 0 ? "Clear any entry, press <enter> for the none."
                  : "Clear any entry, press <enter> for none.");
  const int row = index == 0 ? 6 : index + 7;
  const int width = index == 5 ? 14 : 30;
  // The edit works on a copy, so a leave key returns with the form unchanged.
  std::string value = run.form.lines[static_cast<size_t>(index)];
  const std::string key = InputText({row, kEntryColumn, width, false, false, false, width}, value);
  report_kit::ClearRow(lib::kPromptLine);
  if (report_kit::IsLeaveKey(key)) return key;
  run.form.lines[static_cast<size_t>(index)] = Trim(value);
  run.form.not_blank[static_cast<size_t>(index)] = !Trim(value).empty();
  return key;
}

// Serves both count fields. The value is replaced only after a key that does not leave, and it is
// rebuilt from the parsed number, which drops a fraction and leaves text that std::stol can read.
std::string AskCount(std::string& value, int row, const std::string& hint) {
  Hint(hint);
  std::string typed = value;
  const std::string key = InputText({row, kEntryColumn, 3, true, true, false, 3}, typed);
  report_kit::ClearRow(lib::kPromptLine);
  if (report_kit::IsLeaveKey(key)) return key;
  const double n = report_kit::TypedValue(typed);
  // A negative count prints no label, as 0 does.
  value = std::to_string(n < 0 ? 0 : static_cast<long>(n));
  PrintAt(row, kEntryColumn, lib::PadRight(value, 35));
  return key;
}

std::string AskLabelLength(Run& run) {
  const std::string key = listings::EnterLabelLength(
      {17, kEntryColumn, 4, true, true, false, 4}, run.form.length, run.form.lines_per_label,
      [] { PrintAt(17, 5, lib::PadRight("Label length", 35)); });
  if (report_kit::IsLeaveKey(key)) return key;
  // Only a value of exactly 1 takes the singular: "1" shows as "1 inch." and "1.5" as "1.5
  // inches."
  const bool one = report_kit::TypedValue(run.form.length) == 1;
  PrintAt(17, 5, lib::PadRight("Label length ", 35));
  PrintAt(17, kEntryColumn, lib::PadRight(run.form.length + (one ? " inch." : " inches."), 35));
  return key;
}

std::string AskSkipLines(Run& run) {
  // The answer is echoed over this row, so the question has to be drawn again when the operator
  // comes back to the field.
  Echo(18, "Skip how many lines before printing first label?");
  std::string typed = run.form.skip;
  const std::string key = InputText({18, 55, 2, true, true, false, 2}, typed);
  if (report_kit::IsLeaveKey(key)) return key;
  const double n = report_kit::TypedValue(typed);
  run.form.skip = std::to_string(n < 0 ? 0 : static_cast<long>(n));
  Echo(18, run.form.skip == "0" ? "First label is already lined up."
                                : "Skip " + run.form.skip + " lines before printing first label.");
  return key;
}

std::string AskPrintCartonCount(Run& run) {
  for (;;) {
    Echo(19, "Do you wish to print number of cartons?");
    Hint("Enter 'Y' for Yes, 'N' for No.");
    // Reloaded on each round, so after a wrong letter the field offers the last accepted answer
    // again.
    std::string typed = run.form.print_count;
    const std::string key = InputText({19, 45, 1, true, false, true, 1}, typed);
    report_kit::ClearRow(lib::kPromptLine);
    if (report_kit::IsLeaveKey(key)) return key;
    if (typed != "Y" && typed != "N") {
      report_kit::Beep();
      continue;
    }
    run.form.print_count = typed;
    Echo(19, typed == "Y" ? "Print number of cartons." : "Do not print number of cartons.");
    return key;
  }
}

// Fields 2 to 7 take the default branch as line indexes 0 to 5, so field 7 is the postal code. The
// caller must keep field within 1 to 12, since AskLine uses the index unchecked.
std::string AskField(Run& run, int field) {
  switch (field) {
    case 1:
      return AskDeliverTo(run);
    case 8:
      return AskCount(run.form.cartons, 14, "Enter number of cartons.");
    case 9:
      return AskCount(run.form.per_carton, 15, "Enter number of labels per carton.");
    case 10:
      return AskLabelLength(run);
    case 11:
      return AskSkipLines(run);
    case 12:
      return AskPrintCartonCount(run);
    default:
      return AskLine(run, field - 2);
  }
}

// Prints the lines that are filled, closing up the blank ones, then feeds empty lines up to
// lines_per_label so that the next label starts at its own top. With four text lines on a 1-inch
// label, two empty lines follow. Text that already reaches the label length gets no padding.
void PrintShippingLabel(const Delivery& d) {
  lib::PrintOutput& out = lib::PrintDestination();
  int lines = 0;
  auto line = [&](const std::string& text) {
    if (text.empty()) {
      out.PrintLine();
    } else {
      out.PrintAt(kLabelColumn, Trim(text));
      out.PrintLine();
    }
    ++lines;
  };
  // The attention line brings its own blank line, so it uses two lines of the label; without it
  // the name is the first line.
  if (d.not_blank[0]) {
    line(d.lines[0]);
    line("");
  }
  for (size_t i = 1; i < d.lines.size(); ++i) {
    if (d.not_blank[i]) line(d.lines[i]);
  }
  if (d.print_count == "Y") {
    // SignedNumber puts a blank before a positive number, so 2 prints as "Number of cartons  2"
    // with two spaces.
    line("Number of cartons " + report_kit::SignedNumber(std::stol(d.cartons)));
  }
  while (lines < d.lines_per_label) line("");
}

void PrintShippingLabels(Run& run) {
  const Delivery& d = run.form;
  // Three cartons with two labels each give 6. Both fields are three characters wide, so the
  // product is at most 999 x 999 = 998001 and fits in a long. A zero in either gives no label,
  // though the dialog and the skipped lines still come.
  const long total = std::stol(d.cartons) * std::stol(d.per_carton);
  lib::CommonBlock& b = lib::Common();
  b.ReturnKey = "STICKERS";  // also the way out of a dialog that cancels
  for (;;) {
    // Each pass has its own pair of SpoolPrintJob calls, this one and the one after the label
    // loop. Both ways out of that loop therefore use break and not return.
    lib::SpoolPrintJob(1, b.SpoolMode, -1);
    int16_t mode = 1, change = -1, spare = -1, row = 20;
    lib::PrinterReady(mode, change, spare, row);
    report_kit::NoteReportDestination();
    Hint("Press <esc> to halt printing.");
    lib::PrintOutput& out = lib::PrintDestination();
    // Inside the outer loop, so the skipped lines are fed again when the operator starts over from
    // the printer dialog.
    for (long i = 0; i < std::stol(d.skip); ++i) out.PrintLine();
    bool again = false;
    for (long label = 1; label <= total; ++label) {
      // Checked between labels, so a label that has begun is finished. The flag again stays false
      // here, which ends the printing instead of starting over.
      if (lib::ReportCancelRequested()) break;
      // By now two labels are out to judge by; a total of 1 or 2 never asks. After "N" the next
      // pass counts from label 1 and asks again before its third.
      if (label == 3) {
        int16_t column = 0;
        std::string answer;
        lib::AskYesNo("Are the labels correct", lib::kConfirmLine, column, 0, answer, 0);
        report_kit::ClearRow(lib::kConfirmLine);
        if (answer != "Y") {
          again = true;
          break;
        }
      }
      PrintShippingLabel(d);
    }
    lib::SpoolPrintJob(1, b.SpoolMode, 0);
    if (!again) break;
  }
  PrintAt(lib::kPromptLine, 1, std::string(24, ' '));
}

// Has to run before the first AskField, because a fresh Delivery has an empty length. The 35
// blanks from column 40 cover the widest entry, 30 characters, and end at column 74, inside the
// frame.
void EmptyForm(Run& run) {
  for (int row = 4; row <= 16; ++row) PrintAt(row, kEntryColumn, std::string(35, ' '));
  run.form = Delivery{};
  run.form.length = run.label_default;
  run.form.lines_per_label = listings::LinesPerLabel(report_kit::TypedValue(run.label_default));
}

}  // namespace

std::string LabelLengthDefault(const std::string& stored) {
  const double value = report_kit::TypedValue(stored);
  if (value < 1 || value > 10) return "1";
  // The stored text is returned, not the parsed number, so "1.5 " is offered as "1.5". The npos
  // case keeps substr from being given a start past the end.
  return Trim(stored.substr(
      stored.find_first_not_of(' ') == std::string::npos ? 0 : stored.find_first_not_of(' ')));
}

void ShlbMain() {
  report_kit::StartReportRun();
  // Comes before the customer files and the report channel are opened, so an empty code table
  // stops the program before the form is drawn.
  report_kit::RequireCodeTables(report_kit::LoadCodeTables(), {.salesrep_header = true});
  Run run;
  run.label_default = LabelLengthDefault(lib::LoadParameterFile().label_default.LabelLength());
  run.files.Open();
  lib::TheReportChannel().OpenOnPort();
  DrawForm();
  // With no customers the form is never asked, not even for a typed address. The code below counts
  // on LeaveWithStickers not returning.
  if (run.files.customer_count <= 0) {
    lib::PressSpaceMessage("The customer file is empty.", lib::kPromptLine,
                           lib::Common().ColourMessage);
    report_kit::LeaveWithStickers();
  }
  EmptyForm(run);
  int field = 1;
  for (;;) {
    const std::string key = AskField(run, field);
    const report_kit::Move move = report_kit::MoveOfKey(key);
    if (move == report_kit::Move::kLeave) report_kit::LeaveWithStickers();
    field = report_kit::NextQuestion(field, kFields, move);
    // A number above kFields means that the last field was passed; anything lower is the next
    // field to ask, forward or back.
    if (field <= kFields) continue;
    if (report_kit::AnswersConfirmed()) {
      PrintShippingLabels(run);
      report_kit::LeaveWithStickers();
    }
    EmptyForm(run);
    field = 1;
  }
}

}  // namespace shlb
