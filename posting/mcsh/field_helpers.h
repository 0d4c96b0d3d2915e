// MCSH's names for the receipt programs' screen helpers: a text at a place, the switch editor on
// one field, trimming and the key test.
#pragma once

#include <cstdint>
#include <string>

#include "lib/common.h"
#include "posting/field_helpers.h"

namespace mcsh {

using posting::AskField;
using posting::FieldAnswer;
using posting::Is;
using posting::PrintAt;
using posting::Trim;

}  // namespace mcsh
