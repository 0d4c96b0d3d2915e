// The salesrep set-up: the code, name and commission-structure steps, the commission lines in
// the table editor, the saving of one salesrep's lines and the rebuild of ARSALREP in order.
//
// Write-ordering rules of the ARSALREP writes (each under the whole-file lock):
//  (1) a salesrep's lines go into its own or deleted records in place, then the records appended
//      behind the count, then the count that covers them;
//  (2) the rebuild reads every record first and writes the sorted records over the file in
//      place, then the count, then cuts the file behind it;
//  (3) each of the two is one journal update (lib/update.h), begun after everything it decides
//      on is read and checked: a stop part-way leaves ARSALREP as before, never a line lost or
//      twice. The file stays in place: other stations keep it open.
#include <algorithm>
#include <set>

#include "customers/code_tables.h"
#include "customers/ttrp/ttrp.h"
#include "lib/basic_number.h"
#include "lib/common.h"
#include "lib/counted_file.h"
#include "lib/print_mask.h"
#include "lib/spheap.h"
#include "lib/sphelp.h"
#include "lib/spinput.h"
#include "lib/spmessage.h"
#include "lib/update.h"
#include "lib/spoption.h"
#include "lib/sppick.h"
#include "lib/spwindow.h"
#include "platform/console.h"

namespace ttrp {

// An option's place is the structure digit less one: structure "3" is kStructureOptions[2]. The
// eighth text is a way back to the code step and never becomes a structure, so StructureText and
// ChooseCommissionStructure stop at 7.
const std::vector<std::string> kStructureOptions = {
    "No commission",
    "Percentages based on sales",
    "Percentages based on sales when paid in full",
    "Percentages based on margin",
    "Percentages based on margin when paid in full",
    "Fixed commission amount",
    "Fixed commission amount when paid in full",
    "Select another salesrep",
};
// Laid out for the structure digit itself, with an empty text at 0: structure "3" is entry 3 here
// but entry 2 of kStructureOptions.
const std::vector<std::string> kStructureReportTexts = {
    "",
    "No Commission",
    "Percentages based on sales",
    "Percentages sales when paid",
    "Percentages based on margin",
    "Percentages margin when paid",
    "Fixed commission amount",
    "Fixed amount when paid",
};

namespace {

// Three bytes of product line and eight singles of four bytes: 3 + 8 * 4 = 35, the row that
// JoinRow builds from the fields of CommissionScreen. A change to those fields changes the record
// layout with it.
constexpr int kLineBytes = 35;  // bytes 30-64 of a salesrep record
constexpr int16_t kEntryRow = 3;

EditorField Line(int16_t column, int16_t length, std::string format, std::string help) {
  EditorField f;
  f.column = column;
  f.max_length = length;
  f.numeric = true;
  f.width = length;
  f.kind = FieldKind::kSingle;
  f.format = std::move(format);
  f.help = std::move(help);
  return f;
}

// Built at the first call and then kept, so the editor, the rules and the drawing code all work on
// one and the same field list.
const EditorScreen& Commission() {
  static const EditorScreen screen = CommissionScreen();
  return screen;
}

// Fields count from 1 here, as in the rules, hence the subtraction. A field not yet entered has no
// bytes, and FieldNumber gives 0 for it.
double Figure(const FieldValues& values, int field) {
  return FieldNumber(Commission().fields[static_cast<size_t>(field - 1)],
                     values[static_cast<size_t>(field - 1)]);
}

std::string Code(const customers::SalesrepRecord& r) { return r.SalesrepCode(); }

// Anything but a single digit from 1 to 7 gives an empty text. The blank structure of a new
// salesrep falls out this way, and the callers pad the result to 47 to overwrite the whole cell.
std::string StructureText(const std::string& structure) {
  const int s = structure.size() == 1 ? structure[0] - '0' : 0;
  return s >= 1 && s <= 7 ? kStructureOptions[static_cast<size_t>(s - 1)] : std::string();
}

// The salesrep being set up, held in memory until SaveCommissionLines writes it. Code and name
// keep their full record widths of 3 and 25, because codes are compared with their padding. Each
// line is the 35 bytes that the editor works on.
struct Current {
  std::string code = "   ";
  std::string name = std::string(25, ' ');
  std::string structure = " ";
  std::vector<std::string> lines;
};

// Walks through three steps: code, name, structure with its lines. Each step method returns the
// key that ended it, or "" when it was completed, and leaves its result in current_. The file is
// locked during a read or a write but not while the user types, so what was read for the screen
// can be out of date by the time of the save.
class Setup {
 public:
  void Run() {
    DrawScreen();
    int step = 1;
    while (step >= 1 && step <= 3 && !leave_) {
      just_deleted_ = false;
      std::string key;
      if (step == 1) key = PickSalesrepCode();
      if (step == 2) key = EditSalesrepName();
      if (step == 3) key = ChooseCommissionStructure();
      if (leave_) break;
      const lib::CommonBlock& b = lib::Common();
      // Escape in step 2 or 3 drops the current salesrep; in step 1 it has set leave_ and the loop
      // is already left. A deletion returns "" like a normal choice, so without just_deleted_ step
      // 2 would go on to edit the name of the deleted salesrep.
      if (key == b.KeyEscape || just_deleted_) {
        step = 1;
      } else if (key == b.KeyUp) {
        step = std::max(1, step - 1);
      } else if (key == b.KeyDown) {
        step = std::min(3, step + 1);
      } else if (step < 3) {
        ++step;
      } else {
        if (current_.structure == "1") {
          // Name and structure are stored in the commission lines, so a salesrep without
          // commission still needs one line to exist. It has the wild card for every product line
          // and 32 zero bytes for the eight figures.
          std::string line = lib::PadRight("???", 3) + std::string(32, '\0');
          SaveCommissionLines(current_.code, current_.name, current_.structure, {line});
        } else {
          EditCommissionLines();
        }
        step = 1;
      }
    }
    // The rebuild runs once, on leaving, and also when nothing was changed. The count it returns
    // is that of the commission lines kept, not of distinct salesreps.
    State().salesrep_count = SortSalesreps();
  }

 private:
  void DrawScreen() {
    const lib::CommonBlock& b = lib::Common();
    auto& console = platform::TheConsole();
    console.Colour(b.ColourText, b.ColourBackground);
    console.Cls();
    // An empty frame string counts as one blank; otherwise the rest of the row would shift to the
    // left.
    auto ch = [](const std::string& s) { return s.empty() ? std::string(" ") : s.substr(0, 1); };
    auto run = [&](int n) {
      std::string r;
      for (int i = 0; i < n; ++i) r += ch(b.Frame1Horizontal);
      return r;
    };
    console.Colour(b.ColourFrame, b.ColourBackground);
    console.Locate(1, 1);
    // Cells of 3, 25 and 47 put the borders in columns 1, 5, 31 and 79. The texts therefore start
    // in columns 2, 6 and 32, the numbers that ShowAt and the input calls use further down.
    console.Print(ch(b.Frame1TopLeft) + run(3) + ch(b.Frame2Joint6) + run(25) + ch(b.Frame2Joint6) +
                  run(47) + ch(b.Frame1TopRight));
    const std::vector<std::string> heads = {"Srp", "         N a m e         ",
                                            "                    B a s e                    "};
    DrawBoxRow(2, heads, true);
    ClearEntryRow();
    console.Colour(b.ColourFrame, b.ColourBackground);
    console.Locate(4, 1);
    console.Print(ch(b.Frame1BottomLeft) + run(3) + ch(b.Frame2Joint8) + run(25) +
                  ch(b.Frame2Joint8) + run(47) + ch(b.Frame1BottomRight));
    console.Locate(5, 1);
    std::vector<std::string> heads2 = Commission().heads;
    std::vector<int16_t> widths = Commission().widths;
    std::vector<int16_t> columns;
    // These figures must agree with CommissionScreen: 7 is its grid_top of 9 less 2, and 13 is its
    // number of lines. TableEditor draws the same grid in the same place when it starts.
    lib::DrawGridBody(7, 13, 1, Commission().titles, static_cast<int16_t>(heads2.size()), heads2,
                      widths, columns);
    console.Colour(b.ColourText, b.ColourBackground);
  }
  // The cells are printed as they come, so the caller has to pad them to 3, 25 and 47 characters.
  void DrawBoxRow(int row, const std::vector<std::string>& cells, bool highlight) {
    const lib::CommonBlock& b = lib::Common();
    auto& console = platform::TheConsole();
    auto ch = [](const std::string& s) { return s.empty() ? std::string(" ") : s.substr(0, 1); };
    console.Locate(row, 1);
    for (size_t i = 0; i < cells.size(); ++i) {
      console.Colour(b.ColourFrame, b.ColourBackground);
      console.Print(i == 0 ? ch(b.Frame1Vertical) : ch(b.Frame2Vertical));
      if (highlight) {
        console.Colour(b.ColourHighlight1, b.ColourHighlight2);
      } else {
        console.Colour(b.ColourText, b.ColourBackground);
      }
      console.Print(cells[i]);
    }
    console.Colour(b.ColourFrame, b.ColourBackground);
    console.Print(ch(b.Frame1Vertical));
    console.Colour(b.ColourText, b.ColourBackground);
  }
  void ClearEntryRow() {
    DrawBoxRow(kEntryRow, {std::string(3, ' '), std::string(25, ' '), std::string(47, ' ')}, false);
  }
  void ShowAt(int16_t row, int16_t column, const std::string& text) {
    auto& console = platform::TheConsole();
    console.Colour(lib::Common().ColourText, lib::Common().ColourBackground);
    console.Locate(row, column);
    console.Print(text);
  }

  // ARSALREP as one consistent read under the lock, which is let go before the user is asked
  // anything.
  static customers::SalesrepTable ReadTable() {
    lib::DataFile file;
    customers::OpenSalesrepFile(file);
    lib::WholeFileLock(file);
    customers::SalesrepTable table = customers::LoadSalesrepTable(file);
    file.Unlock();
    file.Close();
    return table;
  }

  // The list of salesreps: code + name of each distinct code.
  std::vector<std::string> ReadList() {
    const customers::SalesrepTable table = ReadTable();
    std::vector<std::string> list;
    for (const customers::SalesrepRecord& r : table.Salesreps()) {
      list.push_back(r.SalesrepCode() + r.Name());
    }
    // Sorted on the code in the first three characters. The lookups in list_ compare the same
    // three with substr(0, 3).
    lib::HeapSortStrings(1, 3, static_cast<int16_t>(list.size()), list);
    return list;
  }

  std::string AskAnswer(const std::string& prompt) {
    std::string answer;
    int16_t column = 0;
    lib::AskYesNo(prompt, lib::kPromptLine, column, 1, answer, lib::Common().ColourMessage);
    lib::ClearLine(lib::kPromptLine);
    return answer;
  }

  // Reads the file again instead of relying on list_, so that changes saved by another station
  // since then are seen. Each line repeats name and structure; those of the first matching line
  // are taken.
  void LoadCurrent(const std::string& code) {
    const customers::SalesrepTable table = ReadTable();
    current_ = Current{};
    current_.code = code;
    bool first = true;
    for (const customers::SalesrepRecord& r : table.Lines()) {
      if (Code(r) != code) continue;
      if (first) {
        current_.name = r.Name();
        current_.structure = r.CommissionStructure();
        first = false;
      }
      if (current_.lines.size() < static_cast<size_t>(customers::kMaxLinesPerSalesrep)) {
        // substr counts from 0: offset 29 is byte 30, behind the code (3), the name (25) and the
        // structure (1).
        current_.lines.push_back(r.Bytes().substr(29, kLineBytes));
      }
    }
  }

  // The records are marked in place and neither moved nor cut, so the count stays as it is. A
  // later save may reuse them for any salesrep, and SortSalesreps leaves them out of the rebuilt
  // file.
  void DeleteCurrent() {
    lib::DataFile file;
    customers::OpenSalesrepFile(file);
    lib::WholeFileLock(file);
    const int n = lib::CountedRecords(file);
    for (int i = 1; i <= n; ++i) {
      customers::SalesrepRecord r(lib::ReadDataRecord(file, i));
      if (Code(r) != current_.code) continue;
      r.SetSalesrepCode(customers::kDeletedSalesrepCode);
      file.Write(lib::DataRecordNumber(i), r.Record());
    }
    file.Flush();
    file.Unlock();
    file.Close();
  }

  // Adds code as the current salesrep; false when it cannot be added (asked again).
  bool Add(const std::string& code) {
    // This tests the list as read at the start of the step. SaveCommissionLines tests the limit
    // again under the lock, since another station may have added a salesrep in the meantime.
    if (list_.size() >= static_cast<size_t>(customers::kMaxSalesreps)) {
      lib::PressSpaceMessage("Maximum 64 salesrep.", lib::kPromptLine, lib::Common().ColourMessage);
      return false;
    }
    const bool known = std::any_of(list_.begin(), list_.end(),
                                   [&](const std::string& e) { return e.substr(0, 3) == code; });
    if (known) {
      platform::TheConsole().Bell();
      return false;
    }
    current_ = Current{};
    current_.code = code;
    // Nothing is written yet. The new code lives in list_ until its lines are saved; if the user
    // gives up before that, the next PickSalesrepCode reads the file afresh and the code is gone.
    list_.push_back(code + current_.name);
    lib::HeapSortStrings(1, 3, static_cast<int16_t>(list_.size()), list_);
    return true;
  }

  // Ends in one of three ways: Escape with leave_ set, "" with current_ filled for the next step,
  // or "" with just_deleted_ set. After any other answer the loop starts again with an empty
  // current_.
  std::string PickSalesrepCode() {
    list_ = ReadList();
    ClearEntryRow();
    for (;;) {
      current_ = Current{};
      ShowAt(kEntryRow, 6, std::string(25, ' '));
      int16_t count = static_cast<int16_t>(list_.size());
      int16_t description_row = kEntryRow, description_column = 6, field_row = kEntryRow,
              field_column = 2, padded = 3, key_width = 3;
      bool upper = true, digits = false, blank_allowed = true, found = false;
      float position = 1.5f;
      std::string key = "TTRP";
      std::string code;
      lib::PickListItem(list_, count, description_row, description_column, field_row, field_column,
                        padded, key_width, upper, digits, blank_allowed, found, position, key,
                        code);
      lib::ClearLine(lib::kPromptLine);
      if (key == lib::Common().KeyEscape) {
        leave_ = true;
        return key;
      }
      // Codes are compared left-justified in three characters, so " A" becomes "A  ". For a blank
      // entry find_first_not_of gives npos; std::min turns that into the length, and the result is
      // three blanks.
      code.erase(0, std::min(code.find_first_not_of(' '), code.size()));
      code = lib::PadRight(code, 3);
      const bool on_list = std::any_of(
          list_.begin(), list_.end(), [&](const std::string& e) { return e.substr(0, 3) == code; });
      if (on_list) {
        LoadCurrent(code);
        ShowAt(kEntryRow, 2, current_.code);
        ShowAt(kEntryRow, 6, current_.name);
        ShowAt(kEntryRow, 32, lib::PadRight(StructureText(current_.structure), 47));
        // Any answer but "N" goes on to the update, while the deletion below needs an explicit
        // "Y". An unexpected answer can therefore never delete.
        if (AskAnswer("Salesrep is on file, do you wish to update it") != "N") return "";
        if (AskAnswer("Do you wish to delete it") == "Y") {
          DeleteCurrent();
          just_deleted_ = true;
          ClearEntryRow();
          return "";
        }
        ClearEntryRow();
        continue;
      }
      if (code != "   ") {
        if (AskAnswer("Salesrep is not on file, do you wish to add it") == "Y" && Add(code)) {
          ShowAt(kEntryRow, 2, code);
          return "";
        }
        ClearEntryRow();
        continue;
      }
      // A blank code from the pick list means that the user wants to type a new one. The question
      // about adding is not asked here, as typing the code has already answered it.
      auto& console = platform::TheConsole();
      console.Locate(lib::kPromptLine, 1);
      console.Print(lib::CentreText("Enter new salesrep code."));
      int16_t row = kEntryRow, column = 2, length = 3, up = 1, numeric = 0, yes_no = 0, masked = 0,
              exit_keys = 0, width = 3;
      std::string exit_key, entry;
      lib::InputField(row, column, length, up, numeric, yes_no, masked, exit_keys, width, exit_key,
                      entry);
      lib::ClearLine(lib::kPromptLine);
      entry.erase(0, std::min(entry.find_first_not_of(' '), entry.size()));
      entry = lib::PadRight(entry, 3);
      if (entry != "   " && Add(entry)) {
        ShowAt(kEntryRow, 2, entry);
        return "";
      }
      ClearEntryRow();
    }
  }

  std::string EditSalesrepName() {
    int16_t row = kEntryRow, column = 6, length = 25, upper = 0, numeric = 0, yes_no = 0,
            masked = 0, exit_keys = 1, width = 25;
    std::string key;
    std::string entry = current_.name;
    // The padding is taken off for typing. For a blank name find_last_not_of gives npos, npos + 1
    // is 0, and the whole entry is erased.
    entry.erase(entry.find_last_not_of(' ') + 1);
    lib::InputField(row, column, length, upper, numeric, yes_no, masked, exit_keys, width, key,
                    entry);
    // The name is taken over whichever key ended the input, so going up or down a step keeps what
    // was typed. The padding to 25 restores the record width.
    current_.name = lib::PadRight(entry, 25);
    for (std::string& e : list_) {
      if (e.substr(0, 3) == current_.code) e = current_.code + current_.name;
    }
    return key;
  }

  std::string ChooseCommissionStructure() {
    for (;;) {
      int16_t top = 14, left = 0, count = 8;
      std::vector<std::string> options = kStructureOptions;
      std::string mode;
      const int s = current_.structure.size() == 1 ? current_.structure[0] - '0' : 0;
      // A new salesrep has a blank structure and starts on the first option; an existing one
      // starts on its own.
      int16_t choice = static_cast<int16_t>(s >= 1 && s <= 7 ? s : 1);
      lib::OptionWindow(top, left, "Commission Structure", count, options, mode, choice);
      // The last option is handed on as Escape, which takes Run back to the code step. Nothing has
      // been written by then, so a changed name is dropped too.
      if (mode == lib::Common().KeyEscape || choice == 8) {
        lib::ClearLine(lib::kPromptLine);
        return lib::Common().KeyEscape;
      }
      if (choice >= 1 && choice <= 7) {
        current_.structure = std::string(1, static_cast<char>('0' + choice));
        ShowAt(kEntryRow, 32, lib::PadRight(StructureText(current_.structure), 47));
        lib::ClearLine(lib::kPromptLine);
        return "";
      }
      platform::TheConsole().Bell();
    }
  }

  void EditCommissionLines() {
    EditedTable table;
    table.rows = current_.lines;
    // SaveCommissionLines replaces all lines of the salesrep and does not ask where a row came
    // from, so the origins can stay 0.
    table.origins.assign(table.rows.size(), 0);
    CommissionRules rules(current_.structure);
    TableEditor(Commission(), rules, table);
    // TableEditor reports no outcome, so the rows are saved however the user left it, Escape
    // included.
    SaveCommissionLines(current_.code, current_.name, current_.structure, table.rows);
    // The blank grid line: each column's width in blanks, the columns' separators between.
    const lib::CommonBlock& b = lib::Common();
    std::string blank;
    const auto& widths = Commission().widths;
    for (size_t i = 0; i < widths.size(); ++i) {
      blank += std::string(static_cast<size_t>(widths[i]), ' ');
      if (i + 1 < widths.size())
        blank += b.Frame2Vertical.empty() ? " " : b.Frame2Vertical.substr(0, 1);
    }
    auto& console = platform::TheConsole();
    console.Colour(b.ColourFrame, b.ColourBackground);
    for (int row = 10; row <= 22; ++row) {
      console.Locate(row, 2);
      console.Print(blank);
    }
    console.Colour(b.ColourText, b.ColourBackground);
  }

  // Code and name of each salesrep, sorted by code. Filled at the start of each code step and kept
  // up to date by Add and EditSalesrepName.
  std::vector<std::string> list_;
  Current current_;
  bool leave_ = false;
  bool just_deleted_ = false;
};

}  // namespace

// Widths and field columns belong together. The first cell starts in column 2 and is 9 wide, its
// separator is column 11, so the next field starts at 12; a changed width moves every field to its
// right. The order of the fields is also the byte order of a stored line and the numbering used in
// CommissionRules.
EditorScreen CommissionScreen() {
  EditorScreen s;
  s.titles = {"Page   "};
  // No title carries the row number: ShowRowNumber skips a negative index.
  s.row_title = -1;
  s.page_title = 0;
  s.title_row = 5;
  s.heads = {"Prod Line", "Base C.", "Disc %", "Comm",  "Disc %",
             "Comm",      "Disc %",  "Comm",   "Disc %"};
  s.widths = {9, 7, 8, 7, 8, 7, 8, 7, 8};
  s.grid_top = 9;
  EditorField product;
  product.column = 5;
  product.max_length = 3;
  product.upper = true;
  product.exit_keys = true;
  product.width = 3;
  product.help = "Enter product line, use '?' as wild card indicator.";
  const std::string below = "Enter the price discount below which a lower commission is paid.";
  // The mask inside this text is filled in by CommissionRules::Help with the discount typed just
  // before.
  const std::string paid = "Enter the commission paid when the price discount exceeds ###.##%.";
  s.fields = {product,
              Line(12, 7, "####.##", "Enter basic commission."),
              Line(21, 6, "###.##", below),
              Line(29, 7, "####.##", paid),
              Line(38, 6, "###.##", below),
              Line(46, 7, "####.##", paid),
              Line(55, 6, "###.##", below),
              Line(63, 7, "####.##", paid),
              Line(72, 6, "###.##", "You will be warned if sold over this discount rate.")};
  // Neighbouring pages share one row, so 13 pages of 13 lines reach row 12 * 12 + 13 = 157 and not
  // 169.
  s.pages = 13;
  s.lines = 13;
  s.max_rows = customers::kMaxLinesPerSalesrep;
  return s;
}

// A zero discount ends the series of discount steps: the fields behind it up to 8 are set to zero,
// so that no old figures stay in the line, and the editor goes on at field 9. With 10 in field 3
// and 0 in field 5, field 4 is still asked and fields 6 to 8 are cleared.
int CommissionRules::Before(int field, FieldValues& values) {
  const EditorScreen& s = Commission();
  auto zero = [&](int from) {
    for (int f = from; f <= 8; ++f) {
      values[static_cast<size_t>(f - 1)] = ZeroBytes(s.fields[static_cast<size_t>(f - 1)]);
    }
    return 9;
  };
  // Under structure "6" field 4 can be typed even when the first discount is zero. The two tests
  // below hold for it like for the others.
  if (field == 4 && Figure(values, 3) == 0 && structure_ != "6") return zero(4);
  if (field == 6 && Figure(values, 5) == 0) return zero(6);
  if (field == 8 && Figure(values, 7) == 0) return zero(8);
  return 0;
}

// number and text are the new entry; values still holds the old content of this field next to the
// figures of the other fields. The comparisons therefore look at the fields before it.
bool CommissionRules::Check(int field, double number, const std::string& text,
                            const FieldValues& values) {
  const bool percent_of_sales = structure_ >= "1" && structure_ <= "3";
  // Under structures "1" to "3" a commission may not be higher than the one before it, two fields
  // back. With a basic commission of 10, field 4 takes 0 to 10; with 8 in field 4, field 6 takes 0
  // to 8.
  auto step = [&](int above) {
    if (percent_of_sales) {
      return number >= 0 && number <= 99 && number <= Figure(values, above);
    }
    if (structure_ == "6") return number >= 0 && number <= 99;
    return number >= 0;
  };
  // Discounts must not fall from step to step, but 0 is accepted as the end of the series. After
  // 10 in field 3, field 5 takes 0 or 10 to 100 and refuses 5.
  auto discount = [&](int before) {
    return number >= 0 && number <= 100 && (number == 0 || number >= Figure(values, before));
  };
  switch (field) {
    case 1:
      return text.find_first_not_of(' ') != std::string::npos;
    case 2:
      return structure_ >= "1" && structure_ <= "4" ? number >= 0 && number <= 99 : number >= 0;
    case 3:
    case 9:
      return number >= 0 && number <= 100;
    case 4:
      return step(2);
    case 5:
      return discount(3);
    case 6:
      return step(4);
    case 7:
      return discount(5);
    case 8:
      return step(6);
    default:
      return true;
  }
}

// The commission fields show the discount they apply to: 12.5 in field 3 makes the help of field 4
// name 12.50%.
std::string CommissionRules::Help(int field, const FieldValues& values, const std::string& help) {
  if (field == 4 || field == 6 || field == 8) {
    return lib::FormatMask(help, static_cast<float>(Figure(values, field - 1)));
  }
  return help;
}

// Replaces all lines of one salesrep. With 5 records, of which 2 are its own and 1 is deleted, 4
// lines fill those 3 in file order and the fourth is appended, so the count becomes 6. Returns
// false, with nothing written, when a limit would be passed. An empty set of lines marks the
// salesrep's records as deleted.
bool SaveCommissionLines(const std::string& code, const std::string& name,
                         const std::string& structure, std::vector<std::string> lines) {
  auto& console = platform::TheConsole();
  console.Locate(lib::kPromptLine, 1);
  console.Print(lib::CentreText("Saving data to files. Please wait ..."));
  // Rows without a product line are dropped, and so are those holding the deletion mark there.
  // lines is a copy, so the caller's table keeps them.
  std::erase_if(lines, [](const std::string& line) {
    const std::string product = line.substr(0, 3);
    return product.find_first_not_of(' ') == std::string::npos ||
           product == customers::kDeletedSalesrepCode;
  });
  const std::string key = lib::PadRight(code, 3);
  lib::DataFile file;
  customers::OpenSalesrepFile(file);
  lib::WholeFileLock(file);
  const int n = lib::CountedRecords(file);
  // What the save decides on is read here, inside the lock.
  std::vector<customers::SalesrepRecord> records;
  std::set<std::string> codes;
  for (int i = 1; i <= n; ++i) {
    records.emplace_back(lib::ReadDataRecord(file, i));
    if (!records.back().IsDeleted()) codes.insert(records.back().SalesrepCode());
  }
  const bool is_new = codes.count(key) == 0;
  size_t reusable = 0;
  for (const auto& r : records) reusable += r.IsDeleted() || r.SalesrepCode() == key ? 1 : 0;
  const size_t appended = lines.size() > reusable ? lines.size() - reusable : 0;
  std::string refusal;
  // A salesrep already on file can be saved even at the limit, and a new one without lines takes
  // no place.
  if (is_new && !lines.empty() && codes.size() >= static_cast<size_t>(customers::kMaxSalesreps)) {
    refusal = "Maximum 64 salesrep.";
  } else if (static_cast<size_t>(n) + appended > static_cast<size_t>(lib::kMaxDataRecords)) {
    refusal = "The salesrep file is full.";
  }
  // The lock is released before the message, which waits for the user; other stations could not
  // get on otherwise.
  if (!refusal.empty()) {
    file.Unlock();
    file.Close();
    lib::ClearLine(lib::kPromptLine);
    lib::PressSpaceMessage(refusal, lib::kPromptLine, lib::Common().ColourMessage);
    return false;
  }
  // Code, name and structure go into each line, which is why a changed name reaches all records of
  // the salesrep.
  auto record_of = [&](const std::string& line) {
    customers::SalesrepRecord r;
    r.SetSalesrepCode(key);
    r.SetName(name);
    r.SetCommissionStructure(structure);
    r.Record().SetBytes(customers::SalesrepRecord::kProductLinePos, line.substr(0, kLineBytes));
    return r;
  };
  // Bytes 3-64 of the header stay as they are; a new file gets blanks there.
  lib::RecordView header =
      file.RecordCount() > 0 ? file.Read(1)
                             : lib::RecordView(std::string(customers::kSalesrepRecordLength, ' '));
  lib::Update update({&file});  // see (3)
  size_t next = 0;
  for (int i = 1; i <= n; ++i) {
    customers::SalesrepRecord& r = records[static_cast<size_t>(i - 1)];
    if (!r.IsDeleted() && r.SalesrepCode() != key) continue;
    if (next < lines.size()) {
      r = record_of(lines[next++]);
    } else {
      // A deleted record that is not needed stays as it is; one of the salesrep's own that is left
      // over gets the deletion mark.
      if (r.IsDeleted()) continue;
      r.SetSalesrepCode(customers::kDeletedSalesrepCode);
    }
    file.Write(lib::DataRecordNumber(i), r.Record());  // see (1)
  }
  int count = n;
  for (; next < lines.size(); ++next) {
    ++count;
    file.Write(lib::DataRecordNumber(count), record_of(lines[next]).Record());  // see (1)
  }
  header.SetInt16(lib::kCountPos, static_cast<int16_t>(count));
  file.Write(1, header);  // see (1)
  // The lock is held until the update is complete, so no other station can take it between the
  // lines and their count.
  update.Commit();
  file.Unlock();
  file.Close();
  lib::ClearLine(lib::kPromptLine);
  return true;
}

// Rebuilds the file without the deleted records, sorted by salesrep code. Returns the number of
// lines kept.
int SortSalesreps() {
  auto& console = platform::TheConsole();
  console.Locate(lib::kPromptLine, 1);
  console.Print(lib::CentreText("Sorting salesrep data. Please wait ..."));
  ProgramState& state = State();
  lib::DataFile file;
  customers::OpenSalesrepFile(file);
  lib::WholeFileLock(file);
  const int n = lib::CountedRecords(file);
  // A file without a header record has nothing to sort and no record 1 to read, so it is left
  // untouched.
  if (file.RecordCount() == 0) {
    file.Unlock();
    file.Close();
    lib::ClearLine(lib::kPromptLine);
    return 0;
  }
  // For this company name the lines of a salesrep are put in product-line order. Otherwise the
  // running number keeps them in the order in which they stand in the file.
  const bool by_product = lib::Common().CompanyName.substr(0, 6) == "Q.V.Z.";
  std::vector<lib::RecordView> records;
  // See (3). The sort work file is the update's too: a station stopped part-way leaves none.
  lib::Update update({&file});
  update.AddWorkFile(state.sort_work_file);
  lib::DataFile& work = state.sort_work;
  // A work file that is already open in the program state is emptied, used and left open; one
  // opened here is closed at the end.
  const bool own_work = !work.IsOpen();
  if (own_work)
    work.Open(state.sort_work_file, 10, platform::OpenMode::kCreate, lib::FileKind::kWork);
  work.Truncate(0);
  int k = 0;
  for (int i = 1; i <= n; ++i) {
    // Deleted records are collected as well, so that records[i - 1] is data line i. The sorted
    // keys find their record through this index.
    records.push_back(lib::ReadDataRecord(file, i));
    customers::SalesrepRecord r(records.back());
    if (r.IsDeleted()) continue;
    ++k;
    // The running number as a number: right-justified, so that line 10 sorts after line 9.
    lib::RecordView sort_key(10);
    sort_key.SetText(1, 3, r.SalesrepCode());
    sort_key.SetText(4, 5, by_product ? r.ProductLine() : lib::PadLeft(std::to_string(k), 5));
    sort_key.SetInt16(9, static_cast<int16_t>(lib::DataRecordNumber(i)));
    work.Write(k, sort_key);
  }
  lib::HeapSortFile(1, 8, static_cast<int16_t>(k), work, 10);
  std::vector<lib::RecordView> sorted;
  for (int j = 1; j <= k; ++j) {
    const int record = work.Read(j).Int16(9);
    if (record < 2 || record > n + 1) continue;
    sorted.push_back(records[static_cast<size_t>(record - 2)]);
  }
  lib::RecordView header = file.Read(1);
  for (size_t j = 0; j < sorted.size(); ++j) {
    file.Write(lib::DataRecordNumber(static_cast<int>(j) + 1), sorted[j]);  // see (2)
  }
  header.SetInt16(lib::kCountPos, static_cast<int16_t>(sorted.size()));
  file.Write(1, header);  // see (2)
  // When no line is left this is record 1, so the header with its count of 0 remains.
  file.Truncate(lib::DataRecordNumber(static_cast<int>(sorted.size())));
  update.Commit();
  file.Unlock();
  file.Close();
  if (own_work) work.Close();
  lib::ClearLine(lib::kPromptLine);
  return static_cast<int>(sorted.size());
}

void SalesrepSetup() { Setup().Run(); }

}  // namespace ttrp
