// KESTOVAN, the suite's start program: it reads the settings file, finds the user's level in the
// level table, builds a new common block and hands over to MENU. On a new installation it first
// sets up what every program needs: the data directory, the fiscal calendar in SYSPARAM and the
// level table with its creator at level 9.
//
//   start --settings checked--> bad value: the key named on the screen, end
//         --data directory--> missing: created (a new installation)
//         --level table--> missing on a new installation: written with the user at level 9
//                     \--> user not in it, or a table others could change: refused, end
//         --SYSPARAM--> no fiscal year set up: last, current and next year around today
//         --block filled (keys, frames, colours, settings, fiscal years, divisions)-->
//         HandOver(MENU)
//
// The settings keys it reads besides the frame's drive.X and printer.PORT (see
// suite/kestovan.conf.example for the documented file):
//   company.name, country (U, C or B), data.drive, data.directory, default.printer,
//   page.length, lock.wait, fiscal.first_month, modules (15 letters Y/N), installation.number,
//   account.digits, exchange.rate, name.suffix and colour.background, colour.border,
//   colour.frame, colour.highlight1, colour.highlight2, colour.text, colour.screen,
//   colour.input, colour.message.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "lib/common_block.h"
#include "lib/suite_settings.h"
#include "platform/dos_error.h"

namespace suite {

struct StartSettings {
  std::string company_name = "KESTOVAN ACCOUNTS RECEIVABLE";
  std::string country = "U";
  std::string data_drive;
  std::string data_directory;
  std::string printer_port = "LPT1";
  int16_t page_length = 66;
  int16_t lock_wait = 20;
  int first_fiscal_month = 1;
  std::string module_flags = "NNNNNNNNNNNNYNN";  // the 13th: sales history is kept
  std::string installation_number = "1";
  int16_t account_digits = 6;
  float exchange_rate = 0;
  std::string name_suffix;
  // background, border, frame, highlight 1, highlight 2, text, screen, input, message
  std::array<int16_t, 9> colours = {1, 1, 11, 0, 7, 15, 14, 10, 12};
};

// The start settings of the settings file; a value out of its range is an error (64) naming the
// key and what it may be.
platform::Result<StartSettings> ReadStartSettings(const lib::SuiteSettings& settings);

// The block before SYSPARAM and the level: DOS key texts (KeyEscape is F10's, KeyShell F6's), the
// code page 437 frames, colours and the settings' values.
lib::CommonBlock StartBlock(const StartSettings& start);

struct CalendarDate {
  int year = 2000;  // four digits
  int month = 1;
  int day = 1;
};
CalendarDate Today();  // the host's local date

// The three fiscal years around today: the current year is the one that holds today, starting in
// first_month; the last year before it and the next year after it.
std::array<std::array<std::string, 12>, 3> FiscalYearsAround(const CalendarDate& today,
                                                             int first_month);
// "yymmdd"
std::string DateText(const CalendarDate& date);

struct KestovanSides {
  std::function<std::optional<std::string>()> login;  // the password database when empty
  std::function<CalendarDate()> today;                // the host's date when empty
};

enum class KestovanOutcome { kHandedOver, kRefused, kBadSettings };

// The main routine, inside the frame: the settings as read from settings_path.
KestovanOutcome KestovanMain(const lib::SuiteSettings& settings, const std::string& settings_path,
                             const KestovanSides& sides = {});

}  // namespace suite
