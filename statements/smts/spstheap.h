// SPSTHEAP and SPSTHEA2: the statement's print-position sorts. The statement printer only moves
// down the form and left to right along a line, so the form's fields are printed in the order of
// their positions: the customer fields by line, then column (HeapSortByTwoKeys), the detail and
// summary fields by column (HeapSortByFirstKey).
//
// An entry is a short byte text of 16-bit little-endian integers: line, column, field number
// (customer fields) or column, field number (detail and summary fields). Entry i (1-based) is
// entries[i - 1]; elements 1 .. n are sorted in place. The heap-sort scheme below is the one the
// statements were always printed with, so that entries with equal keys (fields at one position,
// which overprint) come out in its order: the sort is not stable.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "statements/statement_form.h"

namespace smts {

// SPSTHEAP: ascending by the integer at bytes 1-2, then by the one at bytes 3-4.
void HeapSortByTwoKeys(int16_t n, std::vector<std::string>& entries);
// SPSTHEA2: ascending by the integer at bytes 1-2.
void HeapSortByFirstKey(int16_t n, std::vector<std::string>& entries);

// An entry of integers, and integer i (1-based) of an entry.
std::string SortEntry(std::initializer_list<int16_t> values);
int16_t EntryValue(const std::string& entry, int i);

// The sorted positions of a form.
struct PrintPositions {
  struct Customer {
    int16_t line = 0, column = 0;
    int field = 0;  // 1..9
  };
  struct Column {
    int16_t column = 0;
    int field = 0;
  };
  std::vector<Customer> customer;  // 9, by line then column
  std::vector<Column> detail;      // 10, by column
  std::vector<Column> summary;     // 6, by column
};
PrintPositions SortPrintPositions(const statements::StatementFormSetup& form);

}  // namespace smts
