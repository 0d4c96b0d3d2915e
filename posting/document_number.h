// The next invoice or credit-note number, drawn from ARINVNUM (lib/arinvnum.h) by division and
// profit-centre pattern. The row that applies to a division and profit centre is the matching
// row with the fewest "?" (a "?" matches any character in its position); among equals the first
// row of the file, and a row without "?" at once (the last such row). The draw issues the
// stored number made whole and stores the next one, or 1 when that reaches 999999, all under the
// whole-file lock, so two stations never draw one number from one row.
#pragma once

#include <optional>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include "lib/arinvnum.h"
#include "lib/data_file.h"
#include "posting/gl_files.h"

namespace posting {

// What the entry line holds when the user left the number blank.
inline constexpr std::string_view kNextNumberMark = "NEXT #";
inline constexpr std::string_view kNotInitializedMessage = "Invoice numbers are not initialized.";
inline constexpr std::string_view kNumberExhaustedMessage =
    "Next invoice number is damaged. Please correct it in housekeeping.";

// The row of rows (index from 0) that applies to division and profit centre; none when no row
// matches.
std::optional<size_t> ChooseNumberRow(const std::vector<lib::InvoiceNumberRecord>& rows,
                                      std::string_view division, std::string_view profit_centre);

// A distribution line as far as the numbering looks at it.
struct NumberingLine {
  std::string account;
  std::string division;
  std::string profit_centre;
};
// The full posting's wanted division and profit centre: those of the first line (in the order
// entered) whose account is the first account of a reserved pair; the A/R values when there is
// no such line or its value is blank.
std::pair<std::string, std::string> NumberingDivision(const std::vector<NumberingLine>& lines,
                                                      const std::vector<ReservedAccountPair>& pairs,
                                                      std::string_view ar_division,
                                                      std::string_view ar_profit_centre);

enum class DocumentNumberOutcome {
  kIssued,          // a new number was drawn and the row advanced
  kNormalised,      // the typed number was right-justified; the file is unchanged
  kNotInitialized,  // no row matches: the posting must not go on
  kRefused,         // the stored number cannot be issued without repeating one: not posted
};

struct DocumentNumber {
  DocumentNumberOutcome outcome = DocumentNumberOutcome::kNotInitialized;
  std::string number;   // six characters, right-justified (issued or normalised)
  std::string message;  // for PressSpaceMessage when the posting must stop
  bool ok() const {
    return outcome == DocumentNumberOutcome::kIssued ||
           outcome == DocumentNumberOutcome::kNormalised;
  }
};

// NextDocumentNumber's file part: entered is E (invoice) or R (credit adjustment) as the entry
// line holds it. Opens, locks, unlocks and closes ARINVNUM itself. The stored number made whole
// is issued (999999 too, as housekeeping allows it) and the next one stored, 1 once it reaches
// 999999. With the ledger, a number already on it is passed over for the next free one. A stored
// number outside 1..999999 (a damaged single) is refused, as is a ledger with every number taken.
DocumentNumber DrawDocumentNumber(std::string_view entered, std::string_view division,
                                  std::string_view profit_centre, lib::DataFile* ledger = nullptr,
                                  std::source_location where = std::source_location::current());

// The same on a file the caller opened.
DocumentNumber DrawDocumentNumber(lib::DataFile& numbers, std::string_view entered,
                                  std::string_view division, std::string_view profit_centre,
                                  lib::DataFile* ledger = nullptr,
                                  std::source_location where = std::source_location::current());

}  // namespace posting
