// The draw of the next document number from ARINVNUM.
//
// Write-ordering: the rows are read and the stored number checked inside the whole-file lock, and
// the one write (the chosen row's advanced number) is made before the lock is released; the
// number is issued only once that write is done.
#include "posting/document_number.h"

#include <cmath>

#include "lib/counted_file.h"
#include "lib/sphelp.h"
#include "posting/ledger_file.h"

namespace posting {

std::optional<size_t> ChooseNumberRow(const std::vector<lib::InvoiceNumberRecord>& rows,
                                      std::string_view division, std::string_view profit_centre) {
  const std::string wanted = lib::PadRight(division, 2) + lib::PadRight(profit_centre, 2);
  int best = 999;
  std::optional<size_t> chosen;
  for (size_t i = rows.size(); i-- > 0;) {
    const std::string pattern = rows[i].DivisionPattern() + rows[i].ProfitCentrePattern();
    int wild = 0;
    bool match = true;
    for (size_t c = 0; c < 4; ++c) {
      if (pattern[c] == '?') {
        ++wild;
      } else if (pattern[c] != wanted[c]) {
        match = false;
      }
    }
    if (!match) continue;
    if (wild <= best) chosen = i;
    if (wild == 0) break;
    if (wild < best) best = wild;
  }
  return chosen;
}

std::pair<std::string, std::string> NumberingDivision(const std::vector<NumberingLine>& lines,
                                                      const std::vector<ReservedAccountPair>& pairs,
                                                      std::string_view ar_division,
                                                      std::string_view ar_profit_centre) {
  std::string division(ar_division);
  std::string centre(ar_profit_centre);
  for (const NumberingLine& line : lines) {
    bool paired = false;
    for (const ReservedAccountPair& pair : pairs) {
      if (pair.first_account == line.account) {
        paired = true;
        break;
      }
    }
    if (!paired) continue;
    if (line.division.find_first_not_of(' ') != std::string::npos) division = line.division;
    if (line.profit_centre.find_first_not_of(' ') != std::string::npos) {
      centre = line.profit_centre;
    }
    break;
  }
  return {division, centre};
}

DocumentNumber DrawDocumentNumber(lib::DataFile& numbers, std::string_view entered,
                                  std::string_view division, std::string_view profit_centre,
                                  std::source_location where) {
  DocumentNumber result;
  numbers.Lock(where);
  const std::vector<lib::InvoiceNumberRecord> rows = lib::ReadInvoiceNumberRows(numbers, where);
  const std::optional<size_t> chosen = ChooseNumberRow(rows, division, profit_centre);
  if (!chosen) {
    result.message = std::string(kNotInitializedMessage);
  } else if (entered != kNextNumberMark) {
    result.outcome = DocumentNumberOutcome::kNormalised;
    result.number = RightJustifiedNumber(entered);
  } else {
    lib::InvoiceNumberRecord row = rows[*chosen];
    const double stored = static_cast<double>(row.NextNumber());
    const double k = std::isfinite(stored) ? std::floor(stored + 0.5) : 0;
    if (k < 1 || k > static_cast<double>(lib::kLargestInvoiceNumber) - 1) {
      result.outcome = DocumentNumberOutcome::kRefused;
      result.message = std::string(kNumberExhaustedMessage);
    } else {
      const int issued = static_cast<int>(k);
      const int next = issued + 1 >= 999999 ? 1 : issued + 1;
      row.SetNextNumber(static_cast<float>(next));
      numbers.Write(lib::DataRecordNumber(static_cast<int>(*chosen) + 1), row.Record(), where);
      result.outcome = DocumentNumberOutcome::kIssued;
      result.number = lib::PadLeft(std::to_string(issued), 6);
    }
  }
  numbers.Unlock(where);
  return result;
}

DocumentNumber DrawDocumentNumber(std::string_view entered, std::string_view division,
                                  std::string_view profit_centre, std::source_location where) {
  lib::DataFile numbers;
  lib::OpenInvoiceNumberFile(numbers, where);
  DocumentNumber result = DrawDocumentNumber(numbers, entered, division, profit_centre, where);
  numbers.Close();
  return result;
}

}  // namespace posting
