// CMNT, customer maintenance: the only program that adds, changes and deletes bill-to and ship-to
// customers. It sets up an empty system on its first run (the cash and in-house customers, the
// first invoice-number row), asks for a bill-to and a ship-to code in a loop, edits the customer
// on a half-screen form and keeps the index pair in order, merging the overflow index into the
// sorted index when it grows or holds deleted entries.
//
// The program's life (CmntMain):
//
//   start --LoadCodeTables--> a table empty --> its message --> HandOver TTRP
//         --OpenCustomerFiles--> both index counts 0 --FirstRun--> (only when ARCUSTS is empty too)
//         --DrawCustomerForm--> MaintenanceLoop:
//              bill-to prompt --blank/END/leave--> LeaveMaintenance --MergeWanted?
//              ShuffleIndices-->
//                                                   HandOver MENU
//              bill-to prompt --code--> not on file: add? --Y--> AddCustomer
//                                       a ship-to:   its bill-to, then the ship-to itself
//                                       a bill-to:   ship-to prompt --> add / update / delete
//              ClearCustomerFields --> bill-to prompt
//
// No lock is held while the program waits for the user: every update checks under its locks,
// lets go, asks, and takes the locks again with the checks repeated before it writes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "customers/customer_file.h"
#include "lib/data_file.h"
#include "lib/spindex.h"

namespace cmnt {

inline constexpr std::string_view kProgramCode = "CMNT";
inline constexpr int kFirstFormField = 3;
inline constexpr int kLastFormField = 22;
inline constexpr int kRecordFields = 36;
// The key width of the customer index pair.
inline constexpr int kKeyWidth = customers::kCustomerCodeWidth;
// The overflow index is merged once it holds this many entries (deleted ones included).
inline constexpr int kMergeThreshold = 200;
// The value column of the form and the description column of the coded fields.
inline constexpr int16_t kValueColumn = 42;
inline constexpr int16_t kDescriptionColumn = 47;
inline constexpr int16_t kFaxColumn = 61;
inline constexpr int16_t kFaxRow = 8;
// The form's frame: its top edge on row 2, a row per form field, the bottom edge on row 23, where
// a split hint also stands.
inline constexpr int16_t kFormTopRow = 2;
inline constexpr int16_t kFormLabelWidth = kValueColumn - 3;
inline constexpr int16_t kFormBottomRow = kFormTopRow + 1 + (kLastFormField - kFirstFormField + 1);

// The work copy: one text per field 1..36 of CustomerRecord (element 0 unused), each in its
// stored form: the bytes of a numeric field, the text of a text field (telephone and fax without
// their leading blanks). An empty or all-blank value counts as not yet given.
using WorkCopy = std::array<std::string, kRecordFields + 1>;

// Everything CMNT keeps for the whole run.
struct Maintenance {
  lib::DataFile index, overflow, customers, orders;
  // TermsTable, TypeTable: "n " + description per row; SalesrepTable: code + name, by code.
  std::vector<std::string> terms_table, type_table, salesrep_table;
  // The counts as last read and the memory copy of the overflow index (kept sorted).
  int index_count = 0;
  int overflow_count = 0;
  lib::OverflowList overflow_list;
  // The customer being worked on.
  std::string current_bill_to, current_ship_to;
  int bill_to_record = 0;
  int ship_to_record = 0;
  WorkCopy bill_to_defaults;  // fields 9..22 of the bill-to last looked up
  std::string add_answer;     // "Y" after an "add it" question answered yes
  bool first_run = false;
  WorkCopy work;
  customers::CustomerRecord record;  // the record read last
  int16_t bill_to_column = 0, ship_to_column = 0;
};

// ---- start-up, first run, main loop (cmnt.cpp) ----
void CmntMain();
// Reads ARTERM, ARTYPE and ARSALREP into the tables; an empty one ends the program with its
// message and a hand-over to TTRP.
void LoadCodeTables(Maintenance& m);
// Opens ARINDEX, AROVER, ARCUSTS and IVTOP and reads the index counts.
void OpenCustomerFiles(Maintenance& m);
enum class FirstRunResult { kInitialised, kNotEmpty, kIndexLost };
// The first-run initialisation, decided inside the locks: only a system with no customer records
// and no index entries is set up; ARINVNUM is seeded only when it holds no rows.
FirstRunResult FirstRun(Maintenance& m);
void DrawCustomerForm(Maintenance& m);
void MaintenanceLoop(Maintenance& m);
[[noreturn]] void LeaveMaintenance(Maintenance& m);

// ---- adding, changing, deleting (cmnt_update.cpp) ----
struct CodeFound {
  bool in_index = false;
  bool in_overflow = false;
  int record_number = 0;
  bool found() const { return in_index || in_overflow; }
};
// Looks up CurrentBillTo (each index locked for its search); when found reads the record into
// m.record and copies fields 9..22 into BillToDefaults.
CodeFound FindBillToRecord(Maintenance& m);
// Looks up CurrentShipTo; when found reads the record into m.record.
CodeFound FindCustomerRecord(Maintenance& m);
void AddCustomer(Maintenance& m);
void UpdateCustomer(Maintenance& m);
void DeleteCustomer(Maintenance& m);

// The steps of AddCustomer, for the tests and the benchmark.
enum class Allocation { kAllocated, kAlreadyOnFile, kFileFull, kDamaged };
// Prepares the work copy's system fields and allocates the record and its overflow entry, the
// code searched again and the counts checked inside the locks. A damaged index pair or customer
// file is shown (after the locks) and nothing is written: kDamaged.
Allocation AllocateCustomer(Maintenance& m);
// The edited customer becomes live: written, linked into its bill-to's chain, counted.
void ConfirmNewCustomer(Maintenance& m);
// An abandoned addition: the record stays allocated, its index entry is marked deleted.
void AbandonNewCustomer(Maintenance& m);
inline constexpr std::string_view kAlreadyOnFileText = "Customer code already on file.";
inline constexpr std::string_view kFileFullText =
    "The customer file is full. No customer can be added.";

// ---- the form (cmnt_form.cpp) ----
struct CustomerFormField {
  int16_t row = 0, column = 0, max_length = 0;
  int16_t upper_case = 0, numeric = 0, yes_no = 0, masked = 0, exit_keys = 0;
  int16_t width = 0;
  std::string kind;  // "I" 16-bit integer, "S" single, "D" double, "" text
  std::string format, default_text, hint;
  std::string label, us_label;
};
// The field definitions 1..22 (1 and 2 all zero), with the moment-dependent defaults.
const std::vector<CustomerFormField>& FormFields();
void RefreshFormDefaults(const Maintenance& m);
// The form's labels for the country code (US wording for "U").
std::vector<std::string> FormLabels();

void SaveCustomerFields(Maintenance& m);
void RestoreCustomerFields(const Maintenance& m, customers::CustomerRecord& record);
// True when the editing was abandoned.
bool EditCustomerFields(Maintenance& m);
void ShowCustomerFields(Maintenance& m);
void ClearCustomerFields(Maintenance& m);
void ShowCustomerField(Maintenance& m, int field);
void ShowFieldDescription(Maintenance& m, int field);
bool ValidateCustomerField(const Maintenance& m, int field, std::string& entry);
// The stored form of field's default (by its kind).
std::string DefaultValue(int field);

// Work-copy helpers for the stored forms.
std::string Int16Bytes(int16_t v);
std::string SingleBytes(float v);
std::string DoubleBytes(double v);
std::string Int32Bytes(int32_t v);

// ---- the index merge (cmnt_shuffle.cpp) ----
// AROVER at 200 entries or more (its count as last read), or a deleted entry in ARINDEX.
bool MergeWanted(Maintenance& m);
void ShuffleIndices(Maintenance& m);

}  // namespace cmnt
