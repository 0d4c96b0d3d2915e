// The code look-up field (SPSCROLL's PickRecord, SPSWSCRO's SwitchPickRecord): a code field over
// an index pair (sorted main index + OverflowList) with the name of the coded record beside it.
// The user types a code, steps through the codes with KeyFunction3 (previous) and KeyFunction4
// (next), or browses them with KeyFunction5 (RecordWindow). A typed code that is not on file is
// replaced by the nearest existing code with a beep, so that only codes on file come back, except
// a blank where blanks are allowed, and, for PickRecord only, a code holding "?" and a new code
// typed in a maintenance program (CodeField.program "CMNT", "LDGM", ...). "CASH  " that is not
// on file is left in the field without a beep; "END" comes back as typed to a caller that asks
// for it (CodeField.end_as_typed). SwitchPickRecord is the posting screens' form,
// with the switch editor.
//
// On return choice.exit_key is the key that ended the entry ("" for Enter and after the browse
// window). When the code is not on file both found flags are false and the record number is 0:
// a code with a found flag always carries its record number.
//
// An index pair with no codes has nothing to look up: a code that would have to be replaced, a
// walk and the browse key give a beep and return with exit_key = CommonBlock.KeyEscape and a
// blank code, the caller's leave path.
#pragma once

#include <string>

#include "lib/spscroll.h"

namespace lib {

void PickRecord(const CodeField& field, CodeChoice& choice);
void SwitchPickRecord(const CodeField& field, CodeChoice& choice);

// The same, from a fresh choice that offers code: what the callers mostly want.
CodeChoice PickRecordFrom(const CodeField& field, std::string code);
CodeChoice SwitchPickRecordFrom(const CodeField& field, std::string code);

}  // namespace lib
