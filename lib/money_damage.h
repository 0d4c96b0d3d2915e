// Money fields that are not finite numbers (NaN or an infinity, written by a damaged program or
// a damaged disk). A reader rounds them to 0 (FieldToRoundedDouble), which would show damage as
// a zero balance and let an update add to it and write over it. Where money is shown or added
// to, the field's bytes are looked at first: damage is shown with a marker and named in a
// message, and no update writes over it.
#pragma once

#include <string>
#include <string_view>

namespace lib {

// An IEEE double (8 bytes) or single (4 bytes) field as stored; other widths count as finite.
bool IsFiniteField(std::string_view bytes);

// What stands in a money column of the given width in place of the number.
std::string MoneyDamageMarker(int width);

}  // namespace lib
