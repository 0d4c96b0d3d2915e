// KESTOVAN: settings, level, a new common block, and the way into MENU.
#include "suite/kestovan.h"

#include <ctime>
#include <filesystem>

#include "lib/block_texts.h"
#include "lib/common.h"
#include "lib/data_file.h"
#include "lib/spdate.h"
#include "lib/spframe.h"
#include "lib/sphelp.h"
#include "lib/spmessage.h"
#include "lib/sysparam.h"
#include "lib/update.h"
#include "lib/user_levels.h"
#include "platform/console.h"
#include "platform/host_path.h"
#include "platform/keyboard.h"
#include "platform/program_start.h"
#include "platform/user_account.h"
#include "suite/starter_chart.h"
#include "suite/suite_programs.h"

namespace suite {
namespace {

namespace fs = std::filesystem;

// The text has no full stop at its end because KestovanMain adds one when it shows the detail.
platform::DosError BadValue(std::string_view key, std::string_view what) {
  return platform::MakeError(platform::DosCode::kBadFileName,
                             "\"" + std::string(key) + "\" must be " + std::string(what));
}

// A whole number of the settings within [low, high]; the fallback when the key is missing.
platform::Result<long> Number(const lib::SuiteSettings& s, std::string_view key, long fallback,
                              long low, long high) {
  // The fallback is returned without a range check, so the defaults handed in have to be valid
  // themselves.
  if (!s.Has(key)) return fallback;
  const auto value = s.Integer(key);
  if (!value || *value < low || *value > high) {
    return BadValue(key,
                    "a whole number from " + std::to_string(low) + " to " + std::to_string(high));
  }
  return *value;
}

// True for an empty text. Settings that may not be empty need their own test, as
// installation.number has.
bool AllOf(std::string_view text, bool (*ok)(char)) {
  for (char c : text) {
    if (!ok(c)) return false;
  }
  return true;
}
bool IsLetterOrDigit(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}
bool IsYesNo(char c) { return c == 'Y' || c == 'N'; }
// char may be signed, and bytes from 128 up would then be negative and fail the comparison. The
// cast lets them count as printable.
bool IsPrintable(char c) { return static_cast<unsigned char>(c) >= 32 && c != 127; }

// A refusal or a failed start: the reasons centred on a cleared screen, then any key.
void ShowStop(const std::string& line1, const std::string& line2, const std::string& line3 = {}) {
  // Can run before the common block is filled, when the settings themselves are wrong. Equal text
  // and background colours would make the reasons invisible, so 7 on 0 is used then.
  auto& console = platform::TheConsole();
  const lib::CommonBlock& block = lib::Common();
  const bool coloured = block.ColourText != block.ColourBackground;
  console.Colour(coloured ? block.ColourText : 7, coloured ? block.ColourBackground : 0);
  console.Cls();
  console.ShowCursor(false);
  PrintCentred(3, "KESTOVAN");
  PrintCentred(10, line1);
  PrintCentred(11, line2);
  PrintCentred(12, line3);
  PrintCentred(15, "Press any key to end.");
  (void)platform::TheKeyboard().ReadKey();
}

// A path for the user's eyes: the data directory as the host names it.
std::string Shown(const fs::path& path) { return path.empty() ? "." : path.string(); }
// Gives the absolute path with dots resolved and without a closing slash, so DATA/ under /home
// shows as /home/DATA. The root keeps its slash. If the host cannot tell the absolute path, the
// path is shown as it was given.
std::string ShownInFull(const fs::path& path) {
  std::error_code error;
  const fs::path full = fs::absolute(path.empty() ? fs::path(".") : path, error);
  if (error) return Shown(path);
  std::string text = full.lexically_normal().string();
  if (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

}  // namespace

// Begins with the defaults of StartSettings and replaces what the file sets. The first bad value
// ends the reading, so the user sees one error at a time, and the common block is not touched
// before all settings have passed.
platform::Result<StartSettings> ReadStartSettings(const lib::SuiteSettings& s) {
  StartSettings start;
  start.company_name = s.Text("company.name", start.company_name);
  if (start.company_name.size() > 60 || !AllOf(start.company_name, IsPrintable)) {
    return BadValue("company.name", "at most 60 printable characters");
  }
  start.country = lib::UpperCase(s.Text("country", start.country));
  if (start.country != "U" && start.country != "C" && start.country != "B") {
    return BadValue("country", "U (United States), C (Canada) or B (Britain)");
  }
  start.data_drive = lib::UpperCase(s.Text("data.drive"));
  // Both forms of a drive are accepted: "k:" becomes "K:" and then "K".
  if (!start.data_drive.empty() && start.data_drive.back() == ':') start.data_drive.pop_back();
  if (start.data_drive.size() > 1 ||
      (!start.data_drive.empty() && (start.data_drive[0] < 'A' || start.data_drive[0] > 'Z'))) {
    return BadValue("data.drive", "one drive letter A to Z, or empty");
  }
  start.data_directory = s.Text("data.directory");
  if (start.data_directory.size() > 60 || !AllOf(start.data_directory, IsPrintable)) {
    return BadValue("data.directory", "a directory of at most 60 characters, like \\ACCTS\\");
  }
  start.printer_port = lib::UpperCase(s.Text("default.printer", start.printer_port));
  if (start.printer_port != "LPT1" && start.printer_port != "LPT2" &&
      start.printer_port != "COM1" && start.printer_port != "COM2") {
    return BadValue("default.printer", "LPT1, LPT2, COM1 or COM2");
  }
  auto page = Number(s, "page.length", start.page_length, 1, 32000);
  if (!page.ok()) return page.error();
  // The upper limit of 32000 fits 16 bits, so the cast loses nothing. The same holds for the other
  // numbers narrowed below.
  start.page_length = static_cast<int16_t>(*page);
  auto wait = Number(s, "lock.wait", start.lock_wait, 0, 3600);
  if (!wait.ok()) return wait.error();
  start.lock_wait = static_cast<int16_t>(*wait);
  auto month = Number(s, "fiscal.first_month", start.first_fiscal_month, 1, 12);
  if (!month.ok()) return month.error();
  start.first_fiscal_month = static_cast<int>(*month);
  start.module_flags = lib::UpperCase(s.Text("modules", start.module_flags));
  // The length must be exactly 15, since StartBlock takes the characters by position without a
  // further check.
  if (start.module_flags.size() != 15 || !AllOf(start.module_flags, IsYesNo)) {
    return BadValue("modules", "15 letters Y or N");
  }
  start.installation_number = s.Text("installation.number", start.installation_number);
  if (start.installation_number.empty() || start.installation_number.size() > 8 ||
      !AllOf(start.installation_number, IsLetterOrDigit)) {
    return BadValue("installation.number", "1 to 8 letters or digits");
  }
  auto digits = Number(s, "account.digits", start.account_digits, 1, 6);
  if (!digits.ok()) return digits.error();
  start.account_digits = static_cast<int16_t>(*digits);
  if (s.Has("exchange.rate")) {
    const std::string text = s.Text("exchange.rate");
    char* end = nullptr;
    const double rate = std::strtod(text.c_str(), &end);
    // The whole text must be a number, so "1.25x" fails because strtod stops at the x. Written as
    // !(rate >= 0), the test also refuses a NaN, for which every comparison is false.
    if (text.empty() || end != text.c_str() + text.size() || !(rate >= 0) || rate > 10000) {
      return BadValue("exchange.rate", "a number from 0 to 10000 (0 means 1)");
    }
    start.exchange_rate = static_cast<float>(rate);
  }
  start.name_suffix = lib::UpperCase(s.Text("name.suffix"));
  if (start.name_suffix.size() > 4 || !AllOf(start.name_suffix, IsLetterOrDigit)) {
    return BadValue("name.suffix", "at most 4 letters or digits");
  }
  // The order is that of StartSettings::colours, which StartBlock reads by index: a key moved here
  // would set another colour there.
  static constexpr std::array<std::string_view, 9> kColourKeys = {
      "colour.background", "colour.border",     "colour.frame",
      "colour.highlight1", "colour.highlight2", "colour.text",
      "colour.screen",     "colour.input",      "colour.message"};
  for (size_t i = 0; i < kColourKeys.size(); ++i) {
    auto colour = Number(s, kColourKeys[i], start.colours[i], 0, 15);
    if (!colour.ok()) return colour.error();
    start.colours[i] = static_cast<int16_t>(*colour);
  }
  return start;
}

// Needs settings that ReadStartSettings has passed, as it checks nothing itself. It returns a new
// block, and the caller decides when that replaces the common one.
lib::CommonBlock StartBlock(const StartSettings& start) {
  lib::CommonBlock b;
  b.NameSuffix = start.name_suffix;
  b.CountryCode = start.country;
  b.CloseMode = "N";
  b.ScreenMode = 0;
  lib::SetFrameSides(b);
  lib::SetFrameJoints(b);
  lib::SetKeyTexts(b);
  // A real printer from the start, so the first report finds a printer to be ready and the
  // screen-capable sign has a number to go on.
  b.PrinterType = 1;
  b.PrinterPort = start.printer_port;
  b.LinesPerPage = start.page_length;
  // Starts at 1, leaving slot 0 as the block creates it.
  for (size_t slot = 1; slot < b.PrinterSlots.size(); ++slot) {
    b.PrinterSlots[slot] = {0, b.CloseMode, "N", start.page_length, "N"};
  }
  b.InstallationNumber = start.installation_number;
  b.CompanyName = start.company_name;
  b.DefaultExchangeRate = start.exchange_rate;
  b.DataDrive = start.data_drive;
  b.DataDirectory = start.data_directory;
  b.AccountDigits = start.account_digits;
  // The block counts its module flags from 1 and the text from 0, so the first letter goes to flag
  // 1 and the last to flag 15.
  for (size_t i = 0; i < 15; ++i) b.ModuleFlag[i + 1] = std::string(1, start.module_flags[i]);
  b.LockWaitSeconds = start.lock_wait;
  b.ReturnKey = "KESTOVAN";
  b.ColourBackground = start.colours[0];
  b.ColourBorder = start.colours[1];
  b.ColourFrame = start.colours[2];
  b.ColourHighlight1 = start.colours[3];
  b.ColourHighlight2 = start.colours[4];
  b.ColourText = start.colours[5];
  b.ColourScreen = start.colours[6];
  b.ColourInput = start.colours[7];
  b.ColourMessage = start.colours[8];
  return b;
}

// The C library counts years from 1900 and months from 0. If the local time cannot be had, the
// result is a default CalendarDate.
CalendarDate Today() {
  const std::time_t now = std::time(nullptr);
  const std::tm* local = std::localtime(&now);
  if (local == nullptr) return {};
  return {local->tm_year + 1900, local->tm_mon + 1, local->tm_mday};
}

// Gives the six digits YYMMDD: 15 March 2025 becomes 250315. Each part is brought into 0 to 99
// first, negative numbers too, so the text has six digits whatever the date holds.
std::string DateText(const CalendarDate& date) {
  const auto two = [](int n) {
    n = ((n % 100) + 100) % 100;
    return std::string(1, static_cast<char>('0' + n / 10)) + static_cast<char>('0' + n % 10);
  };
  return two(date.year) + two(date.month) + two(date.day);
}

// Gives last, current and next fiscal year in that order. A date before the first fiscal month
// belongs to the year that began in the calendar year before: with April as first month, March
// 2025 lies in the year begun in 2024, and the three start in 2023, 2024 and 2025.
std::array<std::array<std::string, 12>, 3> FiscalYearsAround(const CalendarDate& today,
                                                             int first_month) {
  const int start_year = today.month >= first_month ? today.year : today.year - 1;
  std::array<std::array<std::string, 12>, 3> years;
  for (int y = 0; y < 3; ++y) {
    // Years are passed as two digits, so 1999 is followed by 0.
    years[static_cast<size_t>(y)] = lib::MonthEndPeriods((start_year - 1 + y) % 100, first_month);
  }
  return years;
}

// Each check that fails shows its reason and returns an outcome; a good start leaves through
// HandOver at the end. The order matters: the settings fill the block, the block gives the data
// directory, the directory holds the level table, and nothing in SYSPARAM is read until the user's
// level is known.
KestovanOutcome KestovanMain(const lib::SuiteSettings& settings, const std::string& settings_path,
                             const KestovanSides& sides) {
  auto start = ReadStartSettings(settings);
  if (!start.ok()) {
    ShowStop("The settings file has an error:", start.error().detail + ".",
             "Settings file: " + ShownInFull(settings_path));
    return KestovanOutcome::kBadSettings;
  }
  lib::CommonBlock& block = lib::Common();
  // Must come before the path below is built, which uses the block's drive and directory, and
  // before the next ShowStop, which uses its colours.
  block = StartBlock(*start);

  // Where the data files live: the directory that holds SYSPARAM.
  const auto sysparam = platform::HostPath(lib::DataFilePath(block, lib::kParameterFileName));
  if (!sysparam.ok()) {
    ShowStop("The data directory of the settings cannot be used:", sysparam.error().detail + ".",
             "Settings file: " + ShownInFull(settings_path));
    return KestovanOutcome::kBadSettings;
  }
  const fs::path data_dir = fs::path(*sysparam).parent_path();
  // A data directory that is not there is a slip in the settings (a mistyped drive mapping),
  // never a new installation: nothing is made there.
  std::error_code error;
  // An empty path stands for the current directory, which needs no test.
  if (!data_dir.empty() && !fs::is_directory(data_dir, error)) {
    ShowStop("The data directory does not exist:", ShownInFull(data_dir),
             "Settings file: " + ShownInFull(settings_path));
    return KestovanOutcome::kBadSettings;
  }
  // Settled before SYSPARAM is opened further down, while the host still shows what was there at
  // the start. A file of zero length counts as new too.
  const bool new_installation = !fs::exists(*sysparam, error) || fs::file_size(*sysparam, error) == 0;

  // The level: from the administrator's table, by the login the host knows.
  const std::string table = (data_dir / lib::kLevelTableName).string();
  const std::optional<std::string> login =
      sides.login ? sides.login() : platform::RealLoginName();
  lib::LevelLookup level = lib::LookUpLevel(table, Shown(data_dir), login);
  bool table_made = false;
  // The table is made for a new installation alone, and only when the login is known. Where
  // SYSPARAM already has content, a missing table is refused; otherwise the next user to start the
  // program would be entered at level 9.
  if (level.answer == lib::LevelAnswer::kNoTable && new_installation && login) {
    const platform::Status made = lib::CreateLevelTable(table, *login);
    if (!made.ok()) {
      ShowStop("The level table cannot be written:", made.error().detail + ".");
      return KestovanOutcome::kRefused;
    }
    table_made = true;
    // Looked up again, so the first user gets the level from the table just written, the same way
    // as everyone after.
    level = lib::LookUpLevel(table, Shown(data_dir), login);
  }
  if (level.answer != lib::LevelAnswer::kFound) {
    ShowStop(level.line1, "Level table: " + ShownInFull(table), level.line2);
    return KestovanOutcome::kRefused;
  }
  block.UserLevel = level.level;

  // A program stopped in the middle of an update is put right before anything reads the files.
  lib::RecoverDataDirectory();

  lib::StartUpScreen(lib::StartUpStyle::kScreenColour);
  const CalendarDate today = sides.today ? sides.today() : Today();
  lib::DataFile params;
  lib::OpenParameterFile(params);
  lib::ParameterFile file = lib::ReadParameterFile(params);
  // One year that is set up is enough to leave the calendar alone, so periods entered by the user
  // are not replaced.
  const bool years_made =
      !file.Year(1).IsSetUp() && !file.Year(2).IsSetUp() && !file.Year(3).IsSetUp();
  if (years_made) {
    // So that dates can be entered at once: month-end periods around today.
    const auto ends = FiscalYearsAround(today, start->first_fiscal_month);
    // Starts from the records as read, not from blank ones, and sets the period ends in them.
    std::array<lib::FiscalYearRecord, 3> years = file.years;
    for (size_t y = 0; y < 3; ++y) years[y].SetUp(ends[y]);
    if (!lib::WriteFiscalYears(params, years)) {
      // Closed before ShowStop waits for a key, so SYSPARAM is not held open in the meantime.
      params.Close();
      ShowStop("The fiscal calendar around today cannot be set up in SYSPARAM.",
               "Check fiscal.first_month in " + settings_path + ".");
      return KestovanOutcome::kBadSettings;
    }
    // Read again, so that the block is loaded from what the file now holds.
    file = lib::ReadParameterFile(params);
  }
  params.Close();
  lib::LoadFiscalYears(file, block);
  lib::LoadDivisionList(file, block);
  // A rate in the settings comes first. With 0 there, the rate of the last period close is taken
  // if it has one; otherwise the 0 stays.
  if (block.DefaultExchangeRate == 0 && file.period_close.HasCurrencyConversion()) {
    block.DefaultExchangeRate = file.period_close.ExchangeRate();
  }
  if (!file.divisions.empty()) {
    // The first division until the user picks another in a program's menu window.
    const lib::DivisionRecord& first = file.divisions.front();
    block.CurrentDivision = first.Division();
    block.CurrentDivisionName = first.DivisionName();
    block.CurrentProfitCentre = first.ProfitCentre();
    block.TaxRate1 = first.TaxRate1();
    block.TaxRate2 = first.TaxRate2();
  }
  block.AccountingDate = DateText(today);
  // Needs the fiscal years loaded into the block above and the accounting date set just before, as
  // the period is looked up from both.
  block.CurrentPeriod = lib::FiscalPeriodOfDate(block, block.AccountingDate);

  // Later starts find SYSPARAM filled and a year set up, and go straight to the menu.
  if (new_installation || years_made) {
    auto& console = platform::TheConsole();
    DrawProgramScreen("New installation");
    int row = 6;
    const auto line = [&](const std::string& text) {
      console.Locate(row++, 5);
      // Text is cut to 73 characters, so from column 5 it ends at column 77 at the latest, however
      // long a path is.
      console.Print(text.substr(0, 73));
    };
    line("Data directory:   " + ShownInFull(data_dir));
    if (years_made) {
      line("Fiscal years set up in SYSPARAM, month-end periods:");
      for (int y = 1; y <= 3; ++y) {
        static constexpr std::array<std::string_view, 3> kNames = {"last", "current", "next"};
        line("  " + lib::PadRight(kNames[static_cast<size_t>(y - 1)], 8) +
             lib::DottedDate(file.Year(y).PeriodEnd(1)) + " to " +
             lib::DottedDate(file.Year(y).PeriodEnd(12)));
      }
    }
    if (table_made) {
      line("Level table:      " + ShownInFull(table));
      // login holds a value here, since table_made is set only where one was known.
      line("  " + *login + " entered at level 9; add the other users there.");
    }
    if (new_installation) {
      // Comes after the recovery and the loading of the block, so the chart is written with the
      // installation's own settings in place. An empty answer prints no line.
      const std::string chart = OfferStarterChart();
      if (!chart.empty()) line(chart);
    }
    lib::PressSpaceMessage("The system is ready for its first use.", lib::kPromptLine, 0);
  }
  lib::HandOver("MENU", "Loading accounts receivable menu. Please wait ...");
}

}  // namespace suite
