// CMNT's start-up, first run, main loop and leaving (see cmnt.h for the program's life).
#include "customers/cmnt/cmnt.h"
#include "customers/index_pair_check.h"

#include "customers/code_tables.h"
#include "customers/customer_code.h"
#include "customers/order_files.h"
#include "lib/arinvnum.h"
#include "lib/common.h"
#include "lib/counted_file.h"
#include "lib/spframe.h"
#include "lib/sphelp.h"
#include "lib/spinput.h"
#include "lib/splookup.h"
#include "lib/spmessage.h"
#include "lib/spoption.h"
#include "lib/spwindow.h"
#include "platform/console.h"

namespace cmnt {
namespace {

using customers::CustomerFileHeader;
using customers::CustomerIndexEntry;
using customers::CustomerRecord;

// The cash and in-house customers of the first run.
CustomerRecord SpecialCustomer(const Maintenance& m, std::string_view code, std::string_view name) {
  const lib::CommonBlock& b = lib::Common();
  // Starting from blanks leaves each text field not set below properly empty. Binary number fields
  // need an explicit value, because two blanks read as a 16-bit integer give 8224.
  CustomerRecord c(lib::RecordView(std::string(customers::kCustomerRecordLength, ' ')));
  c.SetCustomerCode(code);
  c.SetBillToCode(code);
  c.SetName(name);
  // The first three characters of a table row are the salesrep code. LoadCodeTables must have run
  // before this, or the code stays blank.
  c.SetSalesrepCode(m.salesrep_table.empty() ? "" : m.salesrep_table.front().substr(0, 3));
  c.SetTypeNumber(1);
  c.SetTermsNumber(1);
  c.SetCreditLimit(0);
  // A tax status is set to E only when its rate is above zero; a rate of 0 gives N/A.
  c.SetTaxStatus1(b.TaxRate1 > 0 ? "E" : "N/A");
  c.SetTaxStatus2(b.TaxRate2 > 0 ? "E" : "N/A");
  c.SetTaxRate2(b.TaxRate2);
  c.SetStatementOption("1");
  c.SetCurrency(b.CountryCode);
  c.SetDelivery("PPC");
  c.SetBalance(0);
  // Clears the run of two-byte integers that ends where the fax field starts. Left blank, each
  // would hold 8224 instead of 0.
  for (int pos = CustomerRecord::kReserved24Pos; pos < CustomerRecord::kFaxPos; pos += 2) {
    c.Record().SetInt16(pos, 0);
  }
  c.SetReserved34(0);
  // Zero means no history chain; a blank field would look like a link to record 8224.
  c.SetHistoryHead(0);
  c.SetReserved36(0);
  return c;
}

lib::RecordView IndexHeader(int count) {
  customers::CustomerIndexHeader header;
  // The count is stored in 16 bits, so it must not exceed 32767.
  header.SetEntryCount(static_cast<int16_t>(count));
  return header.Record();
}

// Reads the counts and the overflow list from the files again. AskCode does this before each
// prompt, so the look-up does not work from a list taken before an earlier change.
void RefreshIndexView(Maintenance& m) {
  lib::ReadIndexPairView(kKeyWidth, m.index, m.overflow, m.index_count, m.overflow_count,
                         m.overflow_list);
}

// The code prompt of the main loop: a code field over the index pair on row 24.
struct Prompted {
  std::string code;
  bool leave = false;
};
Prompted AskCode(Maintenance& m, const std::string& prompt, const std::string& title,
                 const std::string& start) {
  const lib::CommonBlock& b = lib::Common();
  RefreshIndexView(m);
  platform::TheConsole().Colour(b.ColourText);
  // The prompt starts in column 13 and its wording ends in column 31. The six characters of the
  // code fill columns 33 to 38, in the gap before the dash in column 40.
  lib::ShowLineAt(lib::kPromptLine, 13, prompt);
  lib::CodeField field = customers::CustomerLookUpField(m.index, m.overflow_list, m.index_count,
                                                        m.customers, kProgramCode);
  field.PlaceAt(lib::kPromptLine, 33, 42);
  field.window.prompt = title;
  lib::CodeChoice choice = lib::PickRecordFrom(field, start);
  lib::ClearLine(lib::kPromptLine);
  Prompted p;
  p.code = customers::PadCustomerCode(choice.code);
  // The code has been padded by now, so the comparisons use six characters. An empty entry leaves
  // as Escape does, and so does the word END, which therefore cannot be picked as a customer here.
  p.leave = choice.exit_key == b.KeyEscape || p.code == "      " || p.code == "END   ";
  return p;
}

void ShowCode(int16_t column, const std::string& code) {
  const lib::CommonBlock& b = lib::Common();
  auto& console = platform::TheConsole();
  console.Colour(b.ColourHighlight1, b.ColourHighlight2);
  console.Locate(1, column);
  // Padding wipes what is left of a longer code: AB shown over ACME01 would otherwise read ABME01.
  console.Print(lib::PadRight(code, kKeyWidth));
  console.Colour(b.ColourText, b.ColourBackground);
}

// The "add it" question, after the shared check of reserved codes.
void OfferAddition(Maintenance& m, const std::string& question) {
  // The ship-to code is tested in both uses, since OneCustomer sets it equal to the bill-to code
  // before a new bill-to is offered.
  const customers::CodeRefusal refusal = customers::CheckNewCustomerCode(m.current_ship_to);
  if (refusal != customers::CodeRefusal::kNone) {
    platform::TheConsole().Bell();
    lib::PressSpaceMessage(customers::CodeRefusalText(refusal), lib::kPromptLine,
                           lib::Common().ColourMessage);
    return;
  }
  int16_t column = 0;
  std::string answer;
  lib::AskYesNo(question, lib::kPromptLine, column, 1, answer, 0);
  // Only the answer is noted here. The customer is added at the end of OneCustomer, and any answer
  // other than Y leaves the field empty.
  if (answer == "Y") m.add_answer = "Y";
}

void AskRegistrationNumber(Maintenance& m) {
  const std::string& country = lib::Common().CountryCode;
  // Other countries have no number to enter, so their customer file is left untouched.
  if (country != "B" && country != "C") return;
  lib::ShowLineAt(lib::kPromptLine, 10,
                  country == "B" ? "Please enter your VAT registration number: "
                                 : "Please enter your GST registration number: ");
  // Both prompts are 43 characters long and start in column 10, so the input begins right behind
  // them in column 53.
  int16_t row = lib::kPromptLine, column = 53, max = 10, upper = 1, numeric = 0, yes_no = 0,
          masked = 0, exits = 1, width = 10;
  std::string key, number;
  lib::InputField(row, column, max, upper, numeric, yes_no, masked, exits, width, key, number);
  // The lock is taken after the number has been typed, so other stations do not wait while the
  // user is at the keyboard.
  lib::WholeFileLock(m.customers);
  customers::RewriteTaxRegistrationNumber(m.customers, lib::PadRight(number, 10));
  lib::ReopenAfterWrite(m.customers);
}

// One pass of the main loop; false when the user leaves.
bool OneCustomer(Maintenance& m) {
  const lib::CommonBlock& b = lib::Common();
  if (m.first_run) {
    // Reset first, so the welcome and the registration question appear in one pass only.
    m.first_run = false;
    lib::PressSpaceMessage("A customer 'CASH' has been set up.", lib::kPromptLine, 0);
    AskRegistrationNumber(m);
    lib::ClearLine(lib::kPromptLine);
  }
  // A Y left over from the previous pass would add a customer nobody asked for.
  m.add_answer.clear();
  const Prompted bill = AskCode(m, "Enter bill to code:        -", "Enter bill to", "");
  if (bill.leave) return false;
  m.current_bill_to = bill.code;
  // Until a ship-to is chosen the two codes are equal, which is how a new bill-to reaches
  // OfferAddition and AddCustomer.
  m.current_ship_to = bill.code;
  ShowCode(m.bill_to_column, m.current_bill_to);
  const CodeFound bill_found = FindBillToRecord(m);
  bool ship_step = false;
  if (!bill_found.found()) {
    OfferAddition(m, "Bill to code not on file, do you wish to add it");
    if (m.add_answer == "Y") ShowCode(m.ship_to_column, m.current_ship_to);
  } else if (!m.record.IsBillTo()) {
    lib::PressSpaceMessage("'" + bill.code + "' is not a bill to code.", lib::kPromptLine,
                           0);
    // A ship-to typed at the bill-to prompt leads to its own bill-to: ACME01 gives bill-to ACME
    // and keeps ACME01 as the ship-to. A deleted record is not asked for its bill-to, so the typed
    // code stays.
    m.current_bill_to = m.record.IsDeleted() ? bill.code : m.record.BillToCode();
    ShowCode(m.bill_to_column, m.current_bill_to);
    ship_step = true;
  } else {
    const Prompted ship =
        AskCode(m, "Enter ship to code:        -", "Enter ship to", m.current_bill_to);
    if (ship.leave) return false;
    m.current_ship_to = ship.code;
    ship_step = true;
  }
  if (ship_step) {
    ShowCode(m.ship_to_column, m.current_ship_to);
    const CodeFound ship_found = FindCustomerRecord(m);
    if (!ship_found.found()) {
      OfferAddition(m, "Ship to code not on file, do you wish to add it");
    } else if (m.record.BillToCode() != m.current_bill_to) {
      lib::PressSpaceMessage("Ship to code already on file for another Bill to code.",
                             lib::kPromptLine, 0);
    } else {
      SaveCustomerFields(m);
      ShowCustomerFields(m);
      int16_t top = 0, left = 0, count = 3, choice = 1;
      std::vector<std::string> options = {"Update this customer", "Delete this customer",
                                          "No change"};
      std::string mode;
      lib::OptionWindow(top, left, "Do you wish to", count, options, mode, choice);
      // The exit key is tested first because choice starts at 1: after Escape it could still say
      // update.
      if (mode != b.KeyEscape && choice == 1) {
        UpdateCustomer(m);
      } else if (mode != b.KeyEscape && choice == 2) {
        // FindCustomerRecord has put the ship-to into m.record, so the bill-to is read again
        // before the deletion starts.
        FindBillToRecord(m);
        DeleteCustomer(m);
      }
    }
  }
  if (m.add_answer == "Y") AddCustomer(m);
  ClearCustomerFields(m);
  return true;
}

}  // namespace

// Loads terms, types and sales representatives in that order, with one file object that is closed
// before it opens the next file. The first table found empty is the one named to the user.
void LoadCodeTables(Maintenance& m) {
  lib::DataFile file;
  customers::OpenTermsFile(file);
  const customers::TermsTable terms = customers::LoadTermsTable(file);
  file.Close();
  if (terms.empty()) lib::HandOverToTableSetUp("Customer terms are not set up.");
  m.terms_table = terms.PickTexts();
  customers::OpenCustomerTypeFile(file);
  const customers::TypeTable types = customers::LoadTypeTable(file);
  file.Close();
  if (types.empty()) lib::HandOverToTableSetUp("Customer types are not set up.");
  m.type_table = types.PickTexts();
  customers::OpenSalesrepFile(file);
  const customers::SalesrepTable reps = customers::LoadSalesrepTable(file);
  file.Close();
  if (reps.empty()) lib::HandOverToTableSetUp("Sales representatives are not set up.");
  m.salesrep_table.clear();
  for (const customers::SalesrepRecord& r : reps.Salesreps()) {
    // Only the first 28 bytes are kept for the pick list. Its leading three characters are the
    // code that SpecialCustomer uses.
    m.salesrep_table.push_back(r.Bytes().substr(0, 28));
  }
}

void OpenCustomerFiles(Maintenance& m) {
  customers::OpenCustomerIndex(m.index);
  customers::OpenCustomerOverflow(m.overflow);
  customers::OpenCustomerFile(m.customers);
  customers::OpenOrderFile(m.orders);
  // These counts are read without a lock and only suggest a first run; FirstRun reads them again
  // before it writes.
  m.index_count = lib::ReadIndexEntryCount(m.index);
  m.overflow_count = lib::ReadIndexEntryCount(m.overflow);
}

// Sets up the two special customers, or reports why it must not. It writes nothing unless both
// index counts are zero and the customer file shows no customers by any of three measures.
FirstRunResult FirstRun(Maintenance& m) {
  // Write-ordering rules of the first run: the customer records before the header counts that
  // cover them and before the overflow entries that reach them; the overflow entries before
  // AROVER's count.
  lib::WholeFileLock(m.index);
  lib::WholeFileLock(m.overflow);
  lib::WholeFileLock(m.customers);
  // Decided again inside the locks, on every count: a lost or emptied index, or another station
  // starting at the same moment, must never set up a live system afresh.
  const int index_count = lib::ReadIndexEntryCount(m.index);
  const int overflow_count = lib::ReadIndexEntryCount(m.overflow);
  const CustomerFileHeader header = customers::ReadCustomerFileHeader(m.customers);
  // One record may be just the header, so only more than one counts as customers. The header
  // counts are tested as well, in case they and the file length disagree.
  const bool customers_on_file =
      header.RecordCount() != 0 || header.CustomerCount() != 0 || m.customers.RecordCount() > 1;
  if (index_count != 0 || overflow_count != 0 || customers_on_file) {
    lib::ReopenAfterWrite(m.customers);
    lib::ReopenAfterWrite(m.overflow);
    lib::ReopenAfterWrite(m.index);
    // The counts read under the locks replace the earlier ones, as another station may have
    // completed its first run in between.
    m.index_count = index_count;
    m.overflow_count = overflow_count;
    return index_count == 0 && overflow_count == 0 ? FirstRunResult::kIndexLost
                                                   : FirstRunResult::kNotEmpty;
  }
  m.customers.Write(
      2, SpecialCustomer(m, customers::kCashCustomerCode, "This is a cash customer.").Record());
  m.customers.Write(
      3,
      SpecialCustomer(m, customers::kHouseCustomerCode, "This is a in-house customer.").Record());
  m.customers.Write(1, customers::FirstRunCustomerFileHeader().Record());
  // Both customers are entered through the overflow file, while ARINDEX starts with a count of 0.
  // The numbers 2 and 3 must match the records written above.
  m.overflow.Write(2, CustomerIndexEntry(customers::kCashCustomerCode, 2).Record());
  m.overflow.Write(3, CustomerIndexEntry(customers::kHouseCustomerCode, 3).Record());
  m.overflow.Write(1, IndexHeader(2));
  m.index.Write(1, IndexHeader(0));
  lib::ReopenAfterWrite(m.customers);
  lib::ReopenAfterWrite(m.overflow);
  lib::ReopenAfterWrite(m.index);
  m.index_count = 0;
  m.overflow_count = 2;
  // Seeded only when the file holds no rows (checked inside its lock).
  lib::DataFile numbers;
  lib::OpenInvoiceNumberFile(numbers);
  lib::SeedInvoiceNumbers(numbers);
  numbers.Close();
  // Tells OneCustomer to announce the new CASH customer and ask for the registration number on its
  // first pass.
  m.first_run = true;
  return FirstRunResult::kInitialised;
}

void DrawCustomerForm(Maintenance& m) {
  auto& console = platform::TheConsole();
  console.Colour(lib::Common().ColourText, lib::Common().ColourBackground);
  console.Cls();
  console.Locate(1, 1);
  const std::vector<std::string> heads = {"Bill to       ", "Ship to       ", "Update Customer"};
  std::vector<int16_t> columns;
  lib::DrawHalfGrid(kFormTopRow, kFormLabelWidth, 3, heads, kLastFormField - kFirstFormField + 1,
                    FormLabels(), columns);
  // The grid reports where its columns fell, and ShowCode prints the codes there. The form must
  // therefore be drawn before the loop starts.
  m.bill_to_column = columns[0];
  m.ship_to_column = columns[1];
}

void MaintenanceLoop(Maintenance& m) {
  while (OneCustomer(m)) {
  }
}

void LeaveMaintenance(Maintenance& m) {
  // Any merge of the overflow entries into the index is done before control passes to the menu
  // program.
  if (MergeWanted(m)) ShuffleIndices(m);
  lib::HandOver("MENU", "Returning to accounts receivable menu. Please wait ...");
}

void CmntMain() {
  Maintenance m;
  lib::StartUpScreen(lib::StartUpStyle::kScreenColour);
  // The tables come first because the first run takes the salesrep code for its special customers
  // from them.
  LoadCodeTables(m);
  OpenCustomerFiles(m);
  // FirstRun is called only when both counts are zero. If it finds that another station has filled
  // the files, it returns kNotEmpty and the program goes on with the counts it has just read.
  if (m.index_count == 0 && m.overflow_count == 0 && FirstRun(m) == FirstRunResult::kIndexLost) {
    lib::ShowFileDamage(customers::IndexLostDamage());
  }
  // Needed after FirstRun, which may have written overflow entries that the list in memory does
  // not have yet.
  RefreshIndexView(m);
  DrawCustomerForm(m);
  MaintenanceLoop(m);
  LeaveMaintenance(m);
}

}  // namespace cmnt
