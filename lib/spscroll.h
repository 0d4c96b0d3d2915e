// The record browse window (SPWINDOW's RecordWindow): the framed list that the code look-up field
// opens with KeyFunction5. It shows the codes of an index pair in key order, each row with the
// code, the name and up to two further fields of the data record, a selector (character 16) that
// the user moves with Up, Down, PgUp, PgDn, Home and End, and an entry line where a typed code
// fills the list again around it. The screen under the window comes back byte for byte.
//
// The settings are grouped as the look-up field hands them on (see splookup.h): the index pair,
// the name column and the window's own columns, headings and prompt. Record numbers and
// positions come back in a CodeChoice.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "lib/data_file.h"
#include "lib/spindex.h"

namespace lib {

// A further column of the window: a field of a data record.
struct BrowseColumn {
  DataFile* file = nullptr;  // nullptr: no column
  int16_t offset = 0;        // bytes of the record before the field
  int16_t width = 0;         // bytes of the field
  // "" the field as text; "V" the numeric value of its text; "I" an int16, "S" a single, "D" a
  // double held in the field. Numbers are shown with number_format (a print mask) when one is
  // given.
  std::string kind;
  int16_t column_width = 0;  // 0: the field's width
  std::string number_format;
};

// A column of a record field's text: offset bytes into the record, width bytes long.
inline BrowseColumn TextColumn(DataFile* file, int16_t offset, int16_t width) {
  BrowseColumn column;
  column.file = file;
  column.offset = offset;
  column.width = width;
  return column;
}

// The window's own settings (the look-up field's arguments 27 to 29 and 31 to 55).
struct BrowseSettings {
  int16_t top_row = 0;  // 0, or a place off the screen: the lower right corner
  int16_t left_column = 0;
  int16_t rows = 0;               // list rows; below 1: 8
  int16_t code_column_width = 0;  // 0: the key width
  BrowseColumn first_extra;       // the customer window's bill-to code
  BrowseColumn second_extra;
  std::array<std::string, 4> headings;  // "Ship", "Name", "Bill", ""
  std::string prompt;                   // "Enter customer code"
};

// A code field over an index pair: the look-up field's arguments 1 to 19 and 30.
struct CodeField {
  // The index pair.
  int16_t key_width = kCodeKeyWidth;
  int16_t filler_width = 0;
  DataFile* main_index = nullptr;  // nullptr: only the list
  const OverflowList* list = nullptr;
  int16_t first_main = 1;
  int16_t first_list = 1;
  int16_t main_count = 0;  // IndexHeader.EntryCount of the main index, read by the caller
  int16_t list_count = 0;  // elements of the list
  // The field and the name shown beside it.
  int16_t field_row = 0, field_column = 0;
  int16_t name_row = 0, name_column = 0;
  DataFile* data_file = nullptr;  // nullptr: no name shown
  int16_t name_width = 30;
  int16_t name_offset = 12;
  int16_t field_width = kCodeKeyWidth;
  bool upper_case = true;
  bool digits_only = false;
  bool blank_allowed = true;
  std::string program;  // "CMNT" and the suite's other maintenance programs add codes
  bool end_as_typed = false;  // "END" comes back as typed, for a caller that ends on it
  BrowseSettings window;

  // The field at row and column, its name beside it on the same row.
  void PlaceAt(int16_t row, int16_t column, int16_t name_at) {
    field_row = row;
    field_column = column;
    name_row = row;
    name_column = name_at;
  }
};

// What a look-up gives back (the look-up field's arguments 20 to 26).
struct CodeChoice {
  bool found_in_main = false;
  bool found_in_list = false;
  float main_position = 0.0f;
  float list_position = 0.0f;
  int16_t record_number = 0;
  std::string exit_key;
  std::string code;
};

// Opens the window over field's index pair, starting at choice.code (the first code when it is
// blank), and returns the row the user chose: its code, its source flags, its walk positions and
// its record number. A blank entry where blanks are allowed returns both flags false and both
// positions 0. With fewer than 4 codes there is no window: both flags false, the code kept.
void RecordWindow(const CodeField& field, CodeChoice& choice);

// Walks over the codes of a field's index pair, shared with the look-up field. A walk starts
// around a key: kAbove walks up over the codes after it, kFrom up from the key itself, kBelow down
// over the codes before it, kUpTo down from the key itself.
enum class WalkFrom { kAbove, kFrom, kBelow, kUpTo };
struct WalkPositions {
  float main_position = 0.0f;
  float list_position = 0.0f;
};
WalkPositions StartAround(const CodeField& field, const std::string& key, WalkFrom from);
// The first codes: both positions 0; the last codes: both counts + 1.
WalkPositions StartAtFirst(const CodeField& field);
WalkPositions StartAtLast(const CodeField& field);
// One step up or down from at (moved on); both flags false and key "" when the codes ran out.
NextKey WalkStep(const CodeField& field, bool up, WalkPositions& at);
// The text of bytes offset + 1 .. offset + width of a data record, "" when the record number or
// the field is not in the file.
std::string RecordText(DataFile* file, int record_number, int offset, int width);

}  // namespace lib
