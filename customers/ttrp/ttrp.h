// TTRP: the set-up of the code tables every customer and posting refers to: customer terms
// (ARTERM), customer types with their pricing bases (ARTYPE) and salesreps with their commission
// lines (ARSALREP). Started from MENU, from TLBK (salesreps only) and by every program that finds
// a table empty.
//
//   TtrpMain: start-up --> menu --1--> EditTerms  --save--> report? --Y--> listing --> leave
//                            |--2--> EditTypes  --save--> base 7 on file --> DRIX
//                            |--3--> SalesrepSetup --rebuild--> report? --Y--> listing --> leave
//                            \--4 / leave key--> leave: SCRV (screen report), TLBK or MENU
//
// Shared files: ARTERM, ARTYPE and ARSALREP are kept open by other stations while they work, so
// every save rewrites them in place under their whole-file lock and truncates them; none is
// deleted and re-created. No lock is held while the user is asked anything.
#pragma once

#include <string>
#include <vector>

#include "customers/ttrp/table_editor.h"
#include "lib/data_file.h"

namespace ttrp {

// The program's entry; never returns (HandOver or SuiteRestart).
void TtrpMain();

// State kept by TtrpMain for the run.
struct ProgramState {
  int salesrep_count = 0;      // ARSALREP's record count, as the rebuild left it
  std::string print_answer;    // answer to the last "Do you wish to print a report"
  std::string selection;       // salesrep selection of the commission report
  std::string sort_work_file;  // "TTRP" + stamp
  lib::DataFile sort_work;
};
ProgramState& State();

// ---- the editor screens and rules -------------------------------------------------------
EditorScreen TermsScreen();
EditorScreen TypesScreen();
EditorScreen CommissionScreen();

class TermsRules final : public TableRules {
 public:
  int Before(int field, FieldValues& values) override;
  bool Check(int field, double number, const std::string& text, const FieldValues& values) override;
};
class TypesRules final : public TableRules {
 public:
  int Before(int field, FieldValues& values) override;
  bool Check(int field, double number, const std::string& text, const FieldValues& values) override;
  bool ShownBlank(int field, const FieldValues& values) override;
};
class CommissionRules final : public TableRules {
 public:
  explicit CommissionRules(std::string structure) : structure_(std::move(structure)) {}
  int Before(int field, FieldValues& values) override;
  bool Check(int field, double number, const std::string& text, const FieldValues& values) override;
  std::string Help(int field, const FieldValues& values, const std::string& help) override;

 private:
  std::string structure_;
};

// ---- terms and types ---------------------------------------------------------------------
void EditTerms();
void EditTypes();

// Drops the rows whose description (the first 12 bytes) is blank, with their origins.
void DropBlankRows(EditedTable& table);
// Whether saving table would give a row that existed another number than it had.
bool RowNumbersChange(const EditedTable& table);
// Writes a code table in place, under the caller's lock and update: rows to records 2.., the
// header (count and blanks) after them, the file truncated behind the last row.
void WriteCodeTable(lib::DataFile& file, const std::vector<std::string>& rows, int max_rows);
void SaveTerms(EditedTable& table);

// A loaded type of pricing base "7": its number and description as loaded.
struct SpecialPriceType {
  int number = 0;
  std::string description;
};
// Where the type prices keyed by an old type number go: a new number, or 0 deleted.
struct PriceMove {
  int from = 0;
  int to = 0;
};
// Settles the type prices of every type that was of base "7" (asking where the user must
// decide), then saves the types and re-keys IVSPCUST in one update; hands over to DRIX when a
// type of base "7" is on file.
void SaveTypes(EditedTable& table, const std::vector<SpecialPriceType>& loaded);
// The one pass over IVSPCUST, under the caller's lock and update: every type price keyed by a
// move's old number takes its new key.
void RekeySpecialPrices(lib::DataFile& prices, const std::vector<PriceMove>& moves);

// ---- salesreps ---------------------------------------------------------------------------
void SalesrepSetup();
// The current salesrep and its lines as SaveCommissionLines writes them; false when refused
// (a 65th salesrep).
bool SaveCommissionLines(const std::string& code, const std::string& name,
                         const std::string& structure, std::vector<std::string> lines);
// Rebuilds ARSALREP in order of code and, within a code, of the lines' file order (or product
// line under "Q.V.Z."), dropping deleted records; gives the number of records kept.
int SortSalesreps();

// ---- listings ----------------------------------------------------------------------------
void PrintTermsReport(const std::vector<std::string>& rows);
void PrintTypesReport(const std::vector<std::string>& rows);
void PrintSalesrepReport();

// The texts of the constant tables.
extern const std::vector<std::string> kStructureOptions;      // 8 option texts
extern const std::vector<std::string> kStructureReportTexts;  // index 0 blank, 1..7
extern const std::vector<std::string> kPricingBaseTexts;      // 7 texts

}  // namespace ttrp
