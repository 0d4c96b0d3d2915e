// The draw of the next document number from ARINVNUM.
//
// Write-ordering: the rows are read and the stored number checked inside the whole-file lock, and
// the one write (the chosen row's advanced number) is made before the lock is released; the
// number is issued only once that write is done.
#include "posting/document_number.h"

#include <cmath>
#include <set>

#include "lib/counted_file.h"
#include "lib/sphelp.h"
#include "posting/ledger_file.h"

namespace posting {
namespace {

constexpr int kLargestNumber = 999999;

// The number stored after issuing n: n + 1, or 1 once that reaches 999999.
int NextAfter(int n) { return n + 1 >= kLargestNumber ? 1 : n + 1; }

// Every invoice number on the ledger, as stored (right-justified).
std::set<std::string> LedgerNumbers(lib::DataFile& ledger, std::source_location where) {
  std::set<std::string> numbers;
  const int n = lib::CountedRecords(ledger, where);
  for (int r = 2; r <= n + 1; ++r) numbers.insert(LedgerRecord(ledger.Read(r, where)).InvoiceNumber());
  return numbers;
}

}  // namespace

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
                                  lib::DataFile* ledger, std::source_location where) {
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
    const std::set<std::string> taken = ledger != nullptr ? LedgerNumbers(*ledger, where)
                                                          : std::set<std::string>{};
    int issued = 0;
    if (k >= 1 && k <= static_cast<double>(lib::kLargestInvoiceNumber)) {
      // After a wrap or a reset the running number may meet numbers already on the ledger: they
      // are passed over, so a number is never issued twice.
      int candidate = static_cast<int>(k);
      for (int tries = 0; tries < kLargestNumber && issued == 0; ++tries) {
        if (!taken.contains(lib::PadLeft(std::to_string(candidate), 6))) issued = candidate;
        else candidate = NextAfter(candidate);
      }
    }
    if (issued == 0) {
      result.outcome = DocumentNumberOutcome::kRefused;
      result.message = std::string(kNumberExhaustedMessage);
    } else {
      row.SetNextNumber(static_cast<float>(NextAfter(issued)));
      numbers.Write(lib::DataRecordNumber(static_cast<int>(*chosen) + 1), row.Record(), where);
      result.outcome = DocumentNumberOutcome::kIssued;
      result.number = lib::PadLeft(std::to_string(issued), 6);
    }
  }
  numbers.Unlock(where);
  return result;
}

DocumentNumber DrawDocumentNumber(std::string_view entered, std::string_view division,
                                  std::string_view profit_centre, lib::DataFile* ledger,
                                  std::source_location where) {
  lib::DataFile numbers;
  lib::OpenInvoiceNumberFile(numbers, where);
  DocumentNumber result =
      DrawDocumentNumber(numbers, entered, division, profit_centre, ledger, where);
  numbers.Close();
  return result;
}

}  // namespace posting
