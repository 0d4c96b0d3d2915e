// The terms and customer type set-ups: their screens, field rules and checks, the saves, and the
// type prices of IVSPCUST when the numbers or pricing bases of the types change.
#include <algorithm>
#include <map>

#include "customers/code_tables.h"
#include "customers/ttrp/ttrp.h"
#include "lib/basic_number.h"
#include "lib/common.h"
#include "lib/counted_file.h"
#include "lib/spframe.h"
#include "lib/sphelp.h"
#include "lib/spinput.h"
#include "lib/spmessage.h"
#include "lib/update.h"
#include "lib/spwindow.h"
#include "platform/console.h"

namespace ttrp {
namespace {

// What every field of these screens sets; Text and Number add their own.
EditorField Placed(int16_t column, int16_t length, int16_t width, std::string help) {
  EditorField f;
  f.column = column;
  f.max_length = length;
  f.width = width;
  f.help = std::move(help);
  return f;
}
EditorField Text(int16_t column, int16_t length, bool upper, bool exit_keys, std::string help,
                 std::string default_value = "") {
  EditorField f = Placed(column, length, length, std::move(help));
  f.upper = upper;
  f.exit_keys = exit_keys;
  f.default_value = std::move(default_value);
  return f;
}
EditorField Number(int16_t column, int16_t length, int16_t width, FieldKind kind,
                   std::string format, std::string help = "") {
  EditorField f = Placed(column, length, width, std::move(help));
  f.numeric = true;
  f.kind = kind;
  f.format = std::move(format);
  return f;
}

double Value(const EditorScreen& screen, const FieldValues& values, int field) {
  return FieldNumber(screen.fields[static_cast<size_t>(field - 1)],
                     values[static_cast<size_t>(field - 1)]);
}
void Zero(const EditorScreen& screen, FieldValues& values, int from, int to) {
  for (int f = from; f <= to; ++f) {
    values[static_cast<size_t>(f - 1)] = ZeroBytes(screen.fields[static_cast<size_t>(f - 1)]);
  }
}
using lib::Trimmed;

const EditorScreen& Terms() {
  static const EditorScreen screen = TermsScreen();
  return screen;
}
const EditorScreen& Types() {
  static const EditorScreen screen = TypesScreen();
  return screen;
}

std::vector<std::string> ReadRowsLocked(lib::DataFile& file) {
  lib::WholeFileLock(file);
  const int n = lib::CountedRecords(file);
  std::vector<std::string> rows;
  for (int i = 1; i <= n; ++i) rows.push_back(lib::ReadDataRecord(file, i).bytes());
  file.Unlock();
  return rows;
}

void ShowSaving() {
  platform::TheConsole().Locate(lib::kPromptLine, 1);
  platform::TheConsole().Print(lib::CentreText("Saving data to files. Please wait ..."));
}

// Customers hold terms and types by number: a save that renumbers rows says so first. "N" goes
// back to the editor.
bool ConfirmRenumbering(const EditedTable& table) {
  EditedTable kept = table;
  DropBlankRows(kept);
  if (!RowNumbersChange(kept)) return true;
  platform::TheConsole().Bell();
  lib::PressSpaceMessage(
      "Customers keep their row numbers, so rows after the change now name other rows.",
      lib::kConfirmLine, lib::Common().ColourMessage);
  std::string answer;
  int16_t column = 0;
  lib::AskYesNo("Save the changed row numbers", lib::kPromptLine, column, 1, answer,
                lib::Common().ColourMessage);
  lib::ClearLine(lib::kPromptLine);
  return answer == "Y";
}

void AskForReport(const std::vector<std::string>& rows,
                  void (*print)(const std::vector<std::string>&)) {
  std::string answer;
  int16_t column = 0;
  lib::AskYesNo("Do you wish to print a report", lib::kPromptLine, column, 1, answer, 0);
  lib::ClearLine(lib::kPromptLine);
  State().print_answer = answer;
  if (answer == "Y") print(rows);
}

void ClearScreen() {
  auto& console = platform::TheConsole();
  console.Colour(lib::Common().ColourText, lib::Common().ColourBackground);
  console.Cls();
}

// The terms and types screens alike: the row number in the first title, the page in the second,
// the grid from row 4.
EditorScreen TableScreen(std::string title, int pages, int lines, int max_rows) {
  EditorScreen s;
  s.titles = {std::move(title), "Page   "};
  s.row_title = 0;
  s.page_title = 1;
  s.title_row = 1;
  s.grid_top = 4;
  s.pages = pages;
  s.lines = lines;
  s.max_rows = max_rows;
  return s;
}

}  // namespace

const std::vector<std::string> kPricingBaseTexts = {
    "1.  Customer gets no discount and defaults to price level 0.",
    "2.  Customer with a basic discount and defaulted price level 0-4.",
    "3.  Price is based on quantity ordered.",
    "4.  Discount is based on total value of line item.",
    "5.  Discount is based on total value of order.",
    "6.  Discount is based on total year to date sales.",
    "7.  Pick up selling prices from special customer pricing table.",
};

EditorScreen TermsScreen() {
  EditorScreen s = TableScreen("Update Terms   ", 2, 17, customers::kMaxTermsRows);
  s.heads = {"Description ", "Discount %", "Discount Days", "Net", "Date Due"};
  s.widths = {24, 10, 13, 13, 13};
  s.fields = {
      Text(8, 12, false, true, "Enter your description., e.g. Net 30 Days."),
      Number(29, 6, 6, FieldKind::kSingle, "###.##"), Number(43, 3, 3, FieldKind::kInteger, "###"),
      Number(57, 3, 3, FieldKind::kInteger, "###"), Number(71, 3, 3, FieldKind::kInteger, "###")};
  return s;
}

EditorScreen TypesScreen() {
  EditorScreen s = TableScreen("Update Type    ", 13, 8, customers::kMaxTypeRows);
  s.heads = {"Description", "Base",       "Discount %", "Sales Over",
             "Discount %",  "Sales Over", "Discount %", "PL"};
  s.widths = {12, 4, 10, 10, 10, 10, 10, 4};
  s.fields = {Text(2, 12, false, true, "Enter your description., e.g. Retailers."),
              Text(16, 1, true, false, "", "1"),
              Number(22, 6, 6, FieldKind::kSingle, "###.##"),
              Number(31, 8, 10, FieldKind::kDouble, "##,###,###"),
              Number(44, 6, 6, FieldKind::kSingle, "###.##"),
              Number(53, 8, 10, FieldKind::kDouble, "##,###,###"),
              Number(66, 6, 6, FieldKind::kSingle, "###.##"),
              Text(76, 1, true, false, "", "0")};
  return s;
}

// ---- terms ------------------------------------------------------------------------------

int TermsRules::Before(int field, FieldValues& values) {
  // The due day counts only for terms without net days.
  if (field == 5 && Value(Terms(), values, 4) != 0) {
    Zero(Terms(), values, 5, 5);
    return 6;
  }
  return 0;
}

bool TermsRules::Check(int field, double number, const std::string&, const FieldValues& values) {
  switch (field) {
    case 2:
      return number >= 0 && number <= 100;
    case 3:
      return number >= 0 && number <= 32767;
    case 4:
      return number == 0 || (number >= Value(Terms(), values, 3) && number <= 32767);
    case 5:
      return number >= 0 && number <= 31;
    default:
      return true;
  }
}

// ---- types ------------------------------------------------------------------------------

namespace {
std::string Base(const FieldValues& values) { return Trimmed(values[1]); }
}  // namespace

int TypesRules::Before(int field, FieldValues& values) {
  const EditorScreen& s = Types();
  const std::string base = Base(values);
  if (field == 3 && (base == "1" || base == "7")) {
    if (base == "7") {
      // The pricing program's integer in bytes 14-15 stays; a new row gets 0.
      std::string tag = values[2].size() >= 2 ? values[2].substr(0, 2) : std::string(2, '\0');
      values[2] = tag + "  ";
    } else {
      Zero(s, values, 3, 3);
    }
    Zero(s, values, 4, 7);
    values[7] = "0";
    return 9;
  }
  // A row that was of base "7" holds the pricing program's integer where discount 1 goes.
  if (field == 3 && values[2].size() == 4 && values[2].substr(2) == "  ") Zero(s, values, 3, 3);
  if (field == 4 && (base == "2" || base == "3")) {
    Zero(s, values, 4, 7);
    if (base == "2") return 8;
    values[7] = "0";
    return 9;
  }
  if (field == 5 && Value(s, values, 4) == 0) {
    Zero(s, values, 5, 7);
    return 8;
  }
  if (field == 6 && Value(s, values, 5) == 0) {
    Zero(s, values, 6, 7);
    return 8;
  }
  if (field == 7 && Value(s, values, 6) == 0) {
    Zero(s, values, 7, 7);
    return 8;
  }
  return 0;
}

bool TypesRules::Check(int field, double number, const std::string& text,
                       const FieldValues& values) {
  const EditorScreen& s = Types();
  switch (field) {
    case 2: {
      const std::string base = Trimmed(text);
      if (base.size() != 1 || base[0] < '1' || base[0] > '7') return false;
      if (base == "7") {
        lib::PressSpaceMessage("Remeber to set up special customer prices.", lib::kPromptLine, 0);
      }
      return true;
    }
    case 3:
      return number >= 0 && number <= 100;
    case 4:
      return number >= 0 && number <= 99999999;
    case 5:
      return number >= Value(s, values, 3) && number <= 100;
    case 6:
      return number == 0 || (number >= Value(s, values, 4) && number <= 99999999);
    case 7:
      return number >= Value(s, values, 5) && number <= 100;
    case 8: {
      const std::string level = Trimmed(text);
      return level.size() == 1 && level[0] >= '0' && level[0] <= '4';
    }
    default:
      return true;
  }
}

bool TypesRules::ShownBlank(int field, const FieldValues& values) {
  return (field == 3 || field == 5 || field == 7) && Base(values) == "7";
}

// ---- saving -----------------------------------------------------------------------------

void DropBlankRows(EditedTable& table) {
  EditedTable kept;
  for (size_t i = 0; i < table.rows.size(); ++i) {
    const std::string description = table.rows[i].substr(0, 12);
    if (description.find_first_not_of(' ') == std::string::npos) continue;
    kept.rows.push_back(table.rows[i]);
    kept.origins.push_back(i < table.origins.size() ? table.origins[i] : 0);
  }
  table = std::move(kept);
}

bool RowNumbersChange(const EditedTable& table) {
  for (size_t i = 0; i < table.origins.size(); ++i) {
    const int origin = table.origins[i];
    if (origin != 0 && origin != static_cast<int>(i) + 1) return true;
  }
  return false;
}

void WriteCodeTable(lib::DataFile& file, const std::vector<std::string>& rows, int max_rows) {
  const int count = std::min(static_cast<int>(rows.size()), max_rows);
  const size_t length = static_cast<size_t>(file.RecordLength());
  // Rows first, then the count that covers them, then the surplus cut off: a crash between any
  // two writes leaves a count that names only rows on file. It is rewritten in place, as other
  // stations keep it open.
  for (int i = 1; i <= count; ++i) {
    std::string row = rows[static_cast<size_t>(i - 1)];
    row.resize(length, ' ');
    file.Write(lib::DataRecordNumber(i), lib::RecordView(row));
  }
  lib::RecordView header(std::string(length, ' '));
  header.SetInt16(lib::kCountPos, static_cast<int16_t>(count));
  file.Write(1, header);
  file.Truncate(lib::DataRecordNumber(count));
}

void SaveTerms(EditedTable& table) {
  ShowSaving();
  DropBlankRows(table);
  lib::DataFile file;
  customers::OpenTermsFile(file);
  lib::WholeFileLock(file);
  lib::Update update({&file});  // a stop part-way leaves the table as it was
  WriteCodeTable(file, table.rows, customers::kMaxTermsRows);
  update.Commit();
  file.Close();
  lib::ClearLine(lib::kPromptLine);
}

void RekeySpecialPrices(lib::DataFile& file, const std::vector<PriceMove>& moves) {
  std::map<std::string, std::string> keys;
  for (const PriceMove& move : moves) {
    keys[customers::TypePriceKey(move.from)] =
        move.to == 0 ? std::string(customers::kDeletedPriceKey) : customers::TypePriceKey(move.to);
  }
  // One pass from the old keys to the new: a price moved to a number is never moved again by
  // the move of the type that had that number before.
  const int n = lib::CountedRecords(file);
  for (int i = 1; i <= n; ++i) {
    customers::SpecialPriceRecord price(lib::ReadDataRecord(file, i));
    if (!price.IsTypePrice()) continue;
    const auto to = keys.find(price.Key2());
    if (to == keys.end()) continue;
    price.SetKey2(to->second);
    file.Write(lib::DataRecordNumber(i), price.Record());
  }
}

namespace {

bool IsBase7(const std::string& row) { return row.size() > 12 && row[12] == '7'; }

std::string TwoDigits(int n) { return lib::PadLeft(std::to_string(n), 2); }

// Where the prices of a type that is no longer of base "7" under its number go.
int AskWherePricesGo(const SpecialPriceType& type, const std::vector<std::string>& rows,
                     bool any_base7) {
  auto& console = platform::TheConsole();
  console.Bell();
  console.Locate(17, 5);
  console.Print("Before these changes, customer type " + TwoDigits(type.number) + " - '" +
                Trimmed(type.description) + "' used to be base 7.");
  int to = 0;
  if (!any_base7) {
    lib::PressSpaceMessage("Will delete its special customer prices.", 18, 0);
  } else {
    std::string answer;
    int16_t column = 5;
    lib::AskYesNo("Do you wish to delete its special customer prices", 18, column, 0, answer, 0);
    if (answer != "Y") {
      console.Locate(20, 5);
      console.Print("Enter the new type:");
      for (;;) {
        int16_t row = 20, col = 25, length = 2, upper = 0, numeric = 1, yes_no = 0, masked = 0,
                exit_keys = 0, width = 2;
        std::string key, entry;
        lib::InputField(row, col, length, upper, numeric, yes_no, masked, exit_keys, width, key,
                        entry);
        const double n = lib::ReadNumber(entry);
        if (n >= 1 && n <= static_cast<double>(rows.size()) && n == static_cast<int>(n) &&
            IsBase7(rows[static_cast<size_t>(n) - 1])) {
          to = static_cast<int>(n);
          break;
        }
        console.Bell();
      }
    }
  }
  for (int16_t r = 17; r <= 20; ++r) lib::ClearLine(r);
  if (to == 0) {
    console.Locate(20, 5);
    console.Print("Deleting type " + TwoDigits(type.number) + " special customer prices.");
  }
  return to;
}

}  // namespace

void SaveTypes(EditedTable& table, const std::vector<SpecialPriceType>& loaded) {
  DropBlankRows(table);
  if (static_cast<int>(table.rows.size()) > customers::kMaxTypeRows) {
    table.rows.resize(customers::kMaxTypeRows);
    table.origins.resize(customers::kMaxTypeRows);
  }
  const bool any_base7 = std::any_of(table.rows.begin(), table.rows.end(), IsBase7);
  for (int16_t r = 14; r <= 23; ++r) lib::ClearLine(r);

  // Each type that was of base "7" keeps its prices under the number it has now; the user says
  // where the prices of one that is gone or no longer of base "7" go. The questions come before
  // the locks: the types and the prices they take along are then saved as one update, so a stop
  // part-way never leaves prices under the numbers of other types.
  std::vector<PriceMove> moves;
  for (const SpecialPriceType& type : loaded) {
    int now = 0;
    for (size_t i = 0; i < table.origins.size(); ++i) {
      if (table.origins[i] == type.number) now = static_cast<int>(i) + 1;
    }
    if (now != 0 && IsBase7(table.rows[static_cast<size_t>(now - 1)])) {
      if (now != type.number) moves.push_back({type.number, now});
      continue;
    }
    moves.push_back({type.number, AskWherePricesGo(type, table.rows, any_base7)});
  }
  ShowSaving();  // after the questions: nothing waits for the user from here on
  lib::DataFile types, prices;
  customers::OpenCustomerTypeFile(types);
  if (!moves.empty()) customers::OpenSpecialPriceFile(prices);
  const bool move_prices = prices.IsOpen();  // not open: the pricing module is not installed
  lib::WholeFileLock(types);
  if (move_prices) lib::WholeFileLock(prices);
  lib::Update update({&types});
  if (move_prices) update.Attach(prices);
  WriteCodeTable(types, table.rows, customers::kMaxTypeRows);
  if (move_prices) RekeySpecialPrices(prices, moves);
  update.Commit();
  prices.Close();
  types.Close();
  lib::ClearLine(20);
  lib::ClearLine(lib::kPromptLine);

  if (any_base7) {
    lib::CloseAllFiles();
    lib::RemoveWorkFile(State().sort_work_file);
    lib::HandOver("DRIX", "Loading special customer pricing table. Please wait ...");
  }
}

// ---- the set-ups --------------------------------------------------------------------------

void EditTerms() {
  lib::DataFile file;
  customers::OpenTermsFile(file);
  EditedTable table = LoadedTable(ReadRowsLocked(file));
  ClearScreen();
  TermsRules rules;
  do {
    TableEditor(Terms(), rules, table);
  } while (!ConfirmRenumbering(table));
  file.Close();
  SaveTerms(table);
  AskForReport(table.rows, &PrintTermsReport);
}

void EditTypes() {
  lib::DataFile file;
  customers::OpenCustomerTypeFile(file);
  EditedTable table = LoadedTable(ReadRowsLocked(file));
  file.Close();
  std::vector<SpecialPriceType> loaded;
  for (size_t i = 0; i < table.rows.size(); ++i) {
    if (IsBase7(table.rows[i])) {
      loaded.push_back({static_cast<int>(i) + 1, table.rows[i].substr(0, 12)});
    }
  }
  ClearScreen();
  int16_t inner = 8;
  lib::DrawBorder(14, inner);
  auto& console = platform::TheConsole();
  console.Colour(lib::Common().ColourHighlight1, lib::Common().ColourHighlight2);
  console.Locate(15, 4);
  console.Print(" B A S E ");
  console.Colour(lib::Common().ColourText, lib::Common().ColourBackground);
  for (size_t i = 0; i < kPricingBaseTexts.size(); ++i) {
    console.Locate(16 + static_cast<int>(i), 8);
    console.Print(kPricingBaseTexts[i]);
  }
  TypesRules rules;
  do {
    TableEditor(Types(), rules, table);
  } while (!ConfirmRenumbering(table));
  SaveTypes(table, loaded);
  AskForReport(table.rows, &PrintTypesReport);
}

}  // namespace ttrp
