// The menu window (SPMENU): the numbered menu of the set-up and housekeeping programs. A framed
// window with a shadow in the right half of the screen lists up to ten actions; the user picks
// one by its digit (0 for the tenth), by the cursor keys and Enter, or leaves. Inside it three
// letters reach the settings every later program works under: "M" asks for the suite's master
// menu, "D" changes the accounting date (and the current period), and "P", when the
// installation has more than one division, the division and profit centre (with the division's
// name and its two default tax rates). What they set is written into the common block and stays
// written however the window ends.
//
// Every parameter is by reference:
//   count    actions 1 .. count, at most 10 and never more than actions holds (the cut count is
//            written back)
//   title    the window's title
//   actions  action i (1-based) is actions[i - 1]
//   key      out: CommonBlock.KeyEscape when the user left (Esc, KeyEscape, KeyPageUp), else ""
//   choice   in: the action highlighted first ("" or 0: the first); out: the chosen action's
//            number ("1" to "10"), "M" for the master menu, unchanged when the user left
//
// The window does not put back the screen under it: the caller redraws its own screen.
//
// Division list: CommonBlock.DivisionList(1 .. DivisionCount) holds whole division records; no
// entry past the count or past the list's 34 is read, and an empty entry is no division. A
// division and profit centre are written together or not at all: leaving either pick list with
// Esc changes nothing, so a division is never left with another division's profit centre.
//
// Date change: with no fiscal year set up (or none with a date the calendar could take) the
// month calendar could never be left, so the window says so on the prompt line and goes on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lib {

struct CommonBlock;

void MenuWindow(int16_t& count, const std::string& title, const std::vector<std::string>& actions,
                std::string& key, std::string& choice);

// The hint of the prompt line: "(M)aster menu.  (D)ate.  " and, with more than one division,
// "(P)rofit centre and divsion.  " ("center" for any country but "C").
std::string MenuHint(const CommonBlock& block);

// The distinct division codes of the division list in record order (not yet sorted).
std::vector<std::string> DivisionCodes(const CommonBlock& block);
// The distinct profit-centre codes of the records of one division, in record order.
std::vector<std::string> ProfitCentres(const CommonBlock& block, const std::string& division);

// A division's default tax rate as the menu takes it: sign x floor(|x| x 10000 + 0.5) / 10000,
// a magnitude below 1E-6 (or a damaged value that is no number) giving 0.
float MenuTaxRate(float x);

// Whether the date change can take a date: some fiscal year is set up and one of its period
// ends is a date that passes the fiscal check.
bool AccountingDateCanChange(CommonBlock& block);

}  // namespace lib
