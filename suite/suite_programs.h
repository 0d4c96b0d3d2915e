// The programs a suite program can start: the nineteen of the receivables system by code and
// name, the suite's own stand-ins, and the check that a program's executable is there to start.
// Also the little screen kit the stand-ins share (title frame, notices, the leave key).
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace suite {

struct ProgramEntry {
  std::string_view code;
  std::string_view name;
};

// The receivables system, in the order of its menu.
inline constexpr std::array<ProgramEntry, 19> kSystemPrograms = {{
    {"CMNT", "Customer maintenance"},
    {"CINQ", "Customer screen display"},
    {"TTRP", "Terms, types and salesreps"},
    {"TRNP", "Transaction posting"},
    {"CRCP", "Cash receipts"},
    {"MCSH", "Miscellaneous receipts"},
    {"SMTS", "Customer statements"},
    {"STSU", "Statement form set-up"},
    {"LDRP", "Receivables ledger report"},
    {"OVDU", "Aged receivables report"},
    {"SLAN", "Sales analysis"},
    {"SCOM", "Sales commission and profit"},
    {"YRFG", "Annual sales figures"},
    {"CLST", "Customer listing"},
    {"LBLC", "Customer address labels"},
    {"SHLB", "Shipping labels"},
    {"DSLP", "Cash deposit slip"},
    {"HSKP", "Housekeeping utilities"},
    {"TXRT", "Change default tax rates"},
}};

// The suite's programs outside the system.
inline constexpr std::array<ProgramEntry, 7> kSuitePrograms = {{
    {"KESTOVAN", "Start of the suite"},
    {"MENU", "Menu"},
    {"SCRV", "Screen report viewer"},
    {"TORV", "General ledger special accounts"},
    {"LDGM", "General ledger chart of accounts"},
    {"DRIX", "Special customer pricing"},
    {"TLBK", "Point of sale utilities"},
}};

// The name of a program of the system or the suite; empty for any other code.
std::string_view ProgramName(std::string_view code);

// The program code in a ReturnKey (code + NameSuffix); empty when it does not end in the suffix.
std::string CodeOfReturnKey(std::string_view return_key, std::string_view name_suffix);

// Whether the program of that name (code + NameSuffix) can be started: an executable file of
// that name in the programs' folder.
using ProgramCheck = std::function<bool(const std::string& program_name)>;
bool ProgramBuilt(const std::string& program_name);

// A stand-in's screen: colours of the block, cleared, the full frame on rows 1 to 22 with the
// company name and the title centred on rows 2 and 3.
void DrawProgramScreen(std::string_view title);
// text centred on row from its first character, so that a frame at columns 1 and 79 stays.
void PrintCentred(int row, std::string_view text);
// A notice on the message line (row 24) in the message colour, with a beep; it stays until the
// next ClearNotice.
void ShowNotice(std::string_view text);
void ClearNotice();
// Whether the user's level may change the general ledger's files that the stand-ins keep (8, 9).
bool LevelMayChange();
// Whether a key is the leave key (the block's KeyEscape, with Esc folded into it).
bool IsLeaveKey(const std::string& key);
// The key as the block names it: Esc becomes KeyEscape.
std::string ReadMenuKey();

}  // namespace suite
