// The chart of accounts as LDGM keeps it: GLINDEX (sorted), GLACCTS and GLBUDGET in the layouts
// of posting/gl_files.h, which the posting programs read. LDGM is their only writer here; GLOVER
// is neither read nor written (the postings do not search it).
//
// An account is added with its slots, or changed (description, kinds) and given new slots; an
// account is never removed, so the entries and balances that name it always find it. A slot is
// a division and profit centre of the account with its own GLBUDGET record, which the slot's
// BudgetRecord names; the record starts with its key and all-zero balances and entry links.
//
// Every change is one update under the whole-file locks of GLBUDGET, GLINDEX and GLACCTS, taken
// in that order (GLBUDGET heads the global order; the index before its data file, as ARINDEX
// before ARCUSTS), and through the update journal (lib/update.h): it is written whole or not at
// all. Everything is checked inside the locks before the first write: the accounts are read
// again, and the files' room for 16-bit record numbers and the 34 slots of an account are
// tested. Write order, so that even without the journal a crash after any one write leaves
// every file readable and no entry of an index or slot names a record that is not written yet:
//   (1) the new GLBUDGET records, appended;
//   (2) the GLACCTS records: new accounts appended, changed ones rewritten in place (bytes that
//       are not the number, description, kinds or slots are kept);
//   (3) GLINDEX, the merged entries written from the last one back to the first that moves,
//       its header's entry count last.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "lib/data_file.h"
#include "posting/gl_files.h"

namespace suite {

inline constexpr int kMaxSlots = posting::AccountRecord::kSlots;
inline constexpr int kDescriptionWidth = posting::AccountRecord::kDescriptionWidth;

struct ChartSlot {
  std::string division;       // 2 characters
  std::string profit_centre;  // 2 characters
  int budget_record = 0;
  bool operator==(const ChartSlot&) const = default;
};

// An account as the screen and the loads see it: texts without their trailing blanks, the kinds
// as one character each (" " posting, "H" heading, "T" total; " " or "I").
struct ChartAccount {
  std::string number;
  std::string description;
  std::string kind = " ";
  std::string balance_kind = " ";
  std::vector<ChartSlot> slots;  // the slots in use, in slot order
  int record = 0;                // its GLACCTS record
};

// One change: the account number, what it is to be, and the slots it is to get. An account not
// in the chart is added; one in it takes the description and kinds and the slots it lacks.
struct ChartChange {
  std::string number;
  std::string description;
  std::string kind = " ";
  std::string balance_kind = " ";
  std::vector<ChartSlot> new_slots;  // division and profit centre; slots it has are skipped
};

// The three files of the chart, opened shared. A chart that does not exist yet is empty: files
// are created only by a writer (create = true).
struct ChartFiles {
  lib::DataFile index;
  lib::DataFile accounts;
  lib::DataFile budget;
  void Open(bool create);
  void Close();
};

// The account of a GLINDEX entry.
struct ChartEntry {
  std::string key;  // 6 characters as stored
  int record = 0;
};

// The entries of GLINDEX in its (number) order, bounded by the file.
std::vector<ChartEntry> ReadChartIndex(ChartFiles& files);
// The account of a GLACCTS record (record outside the file: an empty account).
ChartAccount ReadChartAccount(ChartFiles& files, int record);

// The GLACCTS record of an account through the postings' own look-up (GLINDEX, key width 6);
// 0 when it is not in the chart.
int FindChartAccount(ChartFiles& files, std::string_view number);

// Whether text is an account number of the installation: exactly digits digits, not all zero.
bool IsAccountNumber(std::string_view text, int digits);
// Whether text is a division or profit centre: two letters or digits, or two blanks.
bool IsSlotCode(std::string_view text);
// Whether text may stand in a description: printable characters only.
bool IsDescriptionText(std::string_view text);

// Writes the changes as one update; "" when written, else why nothing was written.
std::string WriteChartChanges(ChartFiles& files, const std::vector<ChartChange>& changes);

}  // namespace suite
