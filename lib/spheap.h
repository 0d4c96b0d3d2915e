// Heap sorts (SPIHEAPS, SPIHEAPN, SPEHEAPS): a list of text elements by a text key cut out of
// each element, the same list by an 8-byte double inside each element, and the records of a work
// file by a text key inside each record. All three run one heap-sort scheme in place, so that
// elements with equal keys come out in the one order that scheme gives (A1 A2 A3 A4 sorted on
// their first character come out A3 A2 A1 A4): callers and stored results rely on that order.
//
// Keys: bytes key_start .. key_start + key_length - 1 (counted from 1). A key that runs past the
// end of its element is cut short there; text keys compare byte by byte in code page order, and a
// shorter key equal to the start of a longer one sorts below it. A number key is the IEEE double
// stored little-endian; the bytes an element lacks count as zero.
//
// Lists: element i (1-based) is list[i - 1]; elements 1 .. count are sorted and the rest are left
// alone. A count above the list's size sorts the whole list; count 0 or 1 changes nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lib {

class DataFile;

void HeapSortStrings(int16_t key_start, int16_t key_length, int16_t count,
                     std::vector<std::string>& list);
void HeapSortNumbers(int16_t key_start, int16_t key_length, int16_t count,
                     std::vector<std::string>& list);

// Records 1 .. count of a work file that only the caller uses (no lock is taken), moved whole
// with a read and a write per record; every comparison reads its two records. The key is cut at
// record_length as well as at the record's end. A count above the file's record count sorts the
// records the file holds, so the sort never grows the file with empty records.
void HeapSortFile(int16_t key_start, int16_t key_length, int16_t count, DataFile& file,
                  int16_t record_length);

}  // namespace lib
