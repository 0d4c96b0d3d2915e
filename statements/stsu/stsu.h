// STSU, the statement form set-up. A menu of five jobs: print a form layout grid to lay over a
// pre-printed form, set up one of the three standard forms (horizontal tear-off, vertical
// tear-off, blank paper), customize every print position on three screens, or go back to the
// menu. All jobs share one set of form values for the run; a standard layout and a confirmed
// customizing save them to records 39-46 of SYSPARAM (statements/statement_form.h).
//
// The program's life (StsuMain):
//
//   start --frame: rights check "98"--> StartUpScreen --> menu <----------------------+
//     menu --1--> PrintFormLayoutGrid -------------------------------------------------+
//     menu --2/3/4--> SetStandardStatement --ConfirmStandardStatement--> save or not --+
//     menu --5--> CustomizeStatementForm: screen 1 <-> screen 2 <-> screen 3 --> save --+
//     menu --"M"--> HandOver MENU (CallingModule "TOPBOARD", "Loading master menu")
//     menu --6, <f10>, <Esc>, PgUp--> HandOver MENU ("Returning to accounts receivable menu")
//
// Whoever started it (MENU, SMTS because the form is not set up, HSKP's menu), STSU goes back
// to MENU with ReturnKey = STSU + NameSuffix.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "statements/statement_form.h"

namespace stsu {

inline constexpr std::string_view kProgramCode = "STSU";
inline constexpr std::string_view kMenuTitle = "Accounts Receivable Statement Set Up Menu";
inline constexpr std::array<std::string_view, 6> kMenuEntries = {
    "Print a form layout grid",
    "Set up standard statement with horizontal tear off",
    "Set up standard statement with vertical tear off",
    "Set up standard blank statement",
    "Customize statement form print positions",
    "Return to accounts receivable menu",
};

// The form values of the run: numbers 0 and texts empty at start, filled by customizing (from
// the file) and by the standard layouts.
statements::StatementFormSetup& FormValues();
// Saves the form values to records 39-46 of SYSPARAM.
void WriteStatementSetup();

void StsuMain();

// Standard layouts (menu choices 2, 3, 4).
enum class StandardLayout { kHorizontalTearOff, kVerticalTearOff, kBlank };
// The form values a layout sets at a pitch (12 takes the 12 row, anything else the 10 row); the
// header lines and position are taken from `held`, except for the blank layout, which has the
// company name as its only header line and header row and column 0.
statements::StatementFormSetup StandardForm(StandardLayout layout, int16_t characters_per_inch,
                                            const statements::StatementFormSetup& held,
                                            std::string_view company_name);
// Asks ConfirmStandardStatement and, on "Y", fills the form values and saves them.
void SetStandardStatement(StandardLayout layout);
// The confirmation screen: "Y" when the user confirmed and chose the pitch (stored in the form
// values), else "N".
std::string ConfirmStandardStatement(const std::string& question);

// Menu choice 1.
void PrintFormLayoutGrid();
// Printed line `line` (1..lines) of a grid of `columns` positions, without its line end.
std::string GridLine(int line, int lines, int columns);

// Menu choice 5: the three screens and the save.
void CustomizeStatementForm();

}  // namespace stsu
