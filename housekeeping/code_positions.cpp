// The customer-code positions of the suite's files.
#include "housekeeping/code_positions.h"

#include <numeric>

namespace housekeeping {

namespace {

// Runs at compile time, so a width that no longer adds up stops the build rather than shifting
// fields at run time. Positions count from 1, hence the + 1 in the checks of field starts.
constexpr int Sum(std::initializer_list<int> widths) {
  int n = 0;
  for (int w : widths) n += w;
  return n;
}
// The record lengths agree with the field widths the other modules declare.
static_assert(Sum({2, 12, 12, 6, 6, 2, 4, 2}) == 46);
static_assert(Sum({6, 6, 6, 6, 6, 35, 35, 7, 6, 2, 2, 12, 12, 4, 8, 8, 8}) == 169);
static_assert(Sum({2,  7,  6,  35, 35, 35, 35, 14, 6, 35, 35, 35, 35, 14, 2, 2, 3,
                   1,  1,  3,  2,  1,  6,  6,  6,  6, 8,  4,  8,  4,  3,  4, 8, 8,
                   30, 56, 56, 56, 8,  8,  8,  8,  4, 8,  8,  8,  8,  8,  8, 2, 2}) +
                  3 ==
              704);  // the last 3 bytes belong to no field
static_assert(Sum({7, 6, 12, 2, 35, 4, 8, 4, 8, 1, 4, 2, 8, 8, 4, 4, 4, 4, 4, 6, 2}) == 137);
static_assert(Sum({6, 30, 6, 30, 30, 14, 1, 1, 7, 4, 4, 2, 4, 6, 25, 2, 2, 30, 6, 2, 2, 36}) ==
              250);
static_assert(Sum({6, 6, 6, 6, 4, 4, 4, 4, 6, 1, 30, 35, 7, 6, 12, 2, 2, 4, 4, 1}) == 150);
// The code fields start where the widths before them end.
static_assert(Sum({2, 12, 12}) + 1 == 27);                                 // INSECOMM
static_assert(Sum({6, 6, 6}) + 1 == 19 && Sum({6, 6, 6, 6}) + 1 == 25);    // IVDUTY
static_assert(Sum({2, 7}) + 1 == 10);                                      // RBTOP
// 2 + 7 + 6 + 4 x 35 + 14 = 169, so the next field begins at byte 170.
static_assert(Sum({2, 7, 6, 35, 35, 35, 35, 14}) + 1 == 170);              // RBTOP
static_assert(Sum({7}) + 1 == 8);                                          // RBBODY
static_assert(Sum({6, 30}) + 1 == 37);                                     // JCMASTER
static_assert(Sum({6, 6, 6, 6, 4, 4, 4, 4, 6, 1, 30, 35, 7}) + 1 == 120);  // JCINVOIC

}  // namespace

// Fixed layouts are built once and shared by reference; those whose name varies by period or year
// are returned by value.
const CodeFileLayout& CommissionHistoryLayout() {
  static const CodeFileLayout l{"INSECOMM", 46, RecordCountKind::kHeader16, {{27}}};
  return l;
}
CodeFileLayout DutyLayout(std::string_view suffix) {
  return {"IVDUTY" + std::string(suffix), 169, RecordCountKind::kHeader16, {{19}, {25}}};
}
const CodeFileLayout& ContractHeaderLayout() {
  // Only the second field carries keep_same, so "SAME  " at 170 survives while the same text at 10
  // would be replaced.
  static const CodeFileLayout l{"RBTOP", 704, RecordCountKind::kHeader16, {{10}, {170, true}}};
  return l;
}
const CodeFileLayout& ContractLineLayout() {
  static const CodeFileLayout l{"RBBODY", 137, RecordCountKind::kHeader16, {{8}}};
  return l;
}
const CodeFileLayout& JobLayout() {
  static const CodeFileLayout l{"JCMASTER", 250, RecordCountKind::kHeader16, {{37}}};
  return l;
}
const CodeFileLayout& JobInvoiceLayout() {
  // Record 1 is already data here, and PassOverFile takes the last record from the file's record
  // count.
  static const CodeFileLayout l{"JCINVOIC", 150, RecordCountKind::kNoHeader, {{120}}};
  return l;
}
const CodeFileLayout& PointOfSaleLayout() {
  static const CodeFileLayout l{"PSBDY", 80, RecordCountKind::kHeader16, {{74}}};
  return l;
}
const CodeFileLayout& SpecialPriceLayout() {
  static const CodeFileLayout l{"IVSPCUST", 70, RecordCountKind::kHeader16, {{1}, {7}}};
  return l;
}
CodeFileLayout SalesHistoryLayout(std::string_view name) {
  return {std::string(name), 220, RecordCountKind::kHeader16, {{1}, {7}}};
}
CodeFileLayout ProfitLayout(std::string_view name) {
  return {std::string(name), 106, RecordCountKind::kHeader16, {{1}, {7}}};
}

// Works field by field, so one record can have none, one or both of its codes replaced. Both codes
// must arrive padded to six characters: an old code of "ACME" would never equal the field "ACME
// ".
bool ReplaceCodeInRecord(const CodeFileLayout& layout, lib::RecordView& record,
                         std::string_view old_code, std::string_view new_code) {
  bool changed = false;
  for (const CodeField& f : layout.fields) {
    const std::string_view field = record.TextView(f.pos, kCodeWidth);
    // The size test passes over a field for which the record yields fewer than six bytes.
    if (field.size() != static_cast<size_t>(kCodeWidth) || field != old_code) continue;
    // Matters only when the old code is itself "SAME  "; for other codes the line above has
    // already skipped such a field.
    if (f.keep_same && field == "SAME  ") continue;
    record.SetText(f.pos, kCodeWidth, new_code);
    changed = true;
  }
  return changed;
}

}  // namespace housekeeping
