// The pick list over a table (SPISCROL, SPSWISCR): a code field over a short table held in
// memory (customer types, terms, salesreps, divisions, profit centres). The user types a code or
// steps through the table with the view keys (KeyFunction3 previous, KeyFunction4 next); the
// rest of the row, its description, is shown beside the field. PickListItem replaces a code that
// is not in the table by the nearest one, with a beep; SwitchPickListItem, the posting screens'
// form, refuses it with a beep.
//
// Every parameter is by reference, as the programs pass their own variables:
//   table               rows of code (key_width characters) + description, in ascending code
//                       order; row i (1-based) is table[i - 1]
//   count               rows 1 .. count are used (never more than the table holds)
//   description_row/column  where the description is shown after every pass; row 0: not shown
//   field_row/column    where the code field stands
//   padded_width        the code is blank-padded (or cut) to this width after entry
//   key_width           width of the codes; also the field's length and width
//   upper_case, digits_only  flags of the field editor
//   blank_allowed       an empty entry is accepted
//   found               out: the code is in the table
//   position            in/out: the row last found or shown, or a row + 0.5 standing between
//                       that row and the next (0: below every row)
//   exit_key            in (PickListItem only): the calling program's code ("TTRP" adds new
//                       codes, so a code not in the table comes back as typed); out: the key
//                       that ended the entry when it is not Enter or a view key, else ""
//   code                in/out: the code shown at the start, the chosen one on return
//
// An empty table has nothing to pick: a view key or a code that would have to be replaced gives
// a beep and returns with exit_key = CommonBlock.KeyEscape and a blank code, the caller's leave
// path.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lib {

void PickListItem(std::vector<std::string>& table, int16_t& count, int16_t& description_row,
                  int16_t& description_column, int16_t& field_row, int16_t& field_column,
                  int16_t& padded_width, int16_t& key_width, bool& upper_case, bool& digits_only,
                  bool& blank_allowed, bool& found, float& position, std::string& exit_key,
                  std::string& code);

void SwitchPickListItem(std::vector<std::string>& table, int16_t& count, int16_t& description_row,
                        int16_t& description_column, int16_t& field_row, int16_t& field_column,
                        int16_t& padded_width, int16_t& key_width, bool& upper_case,
                        bool& digits_only, bool& blank_allowed, bool& found, float& position,
                        std::string& exit_key, std::string& code);

// The number of characters two codes agree in from the first one on, up to the first
// difference: how the nearest code is chosen.
int AgreeingCharacters(const std::string& a, const std::string& b);

}  // namespace lib
