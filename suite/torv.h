// TORV, the general ledger's special accounts as this system needs them: the accounts of the
// GLSPACCT records that the posting programs read, each set up with its "@" mark, and the
// reserved account pairs. Levels 8 and 9 may change them; other levels see them. Then MENU.
//
// Keys: Enter, Down and Up move between the fields, <f10> or Esc leaves (asking whether to save
// when something changed). A blank account takes the record's mark away; a pair needs both of
// its accounts. Every account must be a posting account of the chart (LDGM's GLINDEX and
// GLACCTS); once the chart holds accounts, each field is its look-up field (<f5> browses it).
#pragma once

#include "suite/torv_accounts.h"

namespace suite {

inline constexpr int kPairsShown = 12;  // 3 columns of 4 rows; further pairs are kept as read

// Whether an entered account is one: up to six letters and digits, or blank.
bool IsAccountText(std::string_view text);

void TorvMain();

}  // namespace suite
