// The screens of the housekeeping utilities: remove deleted customers, remove paid invoices,
// change customer code, zero key amounts, zero one balance, the registration number. The file
// work itself is the housekeeping layer's; these screens ask, confirm and show the progress.
#include <functional>
#include <string>

#include "customers/customer_file.h"
#include "housekeeping/code_change.h"
#include "housekeeping/hskp/hskp.h"
#include "housekeeping/paid_invoices.h"
#include "housekeeping/remove_deleted.h"
#include "housekeeping/zero_amounts.h"
#include "lib/common.h"
#include "lib/file_damage.h"
#include "lib/spdate.h"
#include "lib/sphelp.h"
#include "lib/spinput.h"
#include "lib/splookup.h"
#include "lib/spmessage.h"
#include "lib/spwindow.h"
#include "platform/console.h"
#include "platform/recovery.h"

namespace hskp {

namespace {

void Screen(int16_t inner_rows) {
  const lib::CommonBlock& b = lib::Common();
  auto& c = platform::TheConsole();
  c.Colour(b.ColourText, b.ColourBackground);
  c.Cls();
  lib::DrawBorder(1, inner_rows);
}

// A field of the code look-up over the run's index pair, with the customer's name beside it.
lib::CodeField CustomerField(int row, int code_column, int name_column) {
  HskpState& s = State();
  lib::CodeField f;
  f.main_index = &s.files.index;
  f.list = &s.files.overflow_list;
  f.main_count = static_cast<int16_t>(s.files.index_count);
  f.list_count = static_cast<int16_t>(s.files.overflow_list.size());
  f.PlaceAt(static_cast<int16_t>(row), static_cast<int16_t>(code_column),
            static_cast<int16_t>(name_column));
  f.data_file = &s.files.customers;
  f.window.headings = {"Ship", "Name", "Bill", ""};
  f.window.prompt = "Enter customer code";
  f.end_as_typed = true;  // "END" cancels every utility that asks for a customer
  f.window.first_extra = lib::TextColumn(&s.files.customers, 6, 6);
  return f;
}

using lib::IsBlank;

// A utility that cannot go on (the user gave up on a file in use, or an error) has undone its
// update before the error reaches here; the screen says so before the program goes.
void RunOrSayUndone(const std::function<void()>& utility) {
  const auto say = [] {
    State().files.CloseAll();  // no lock while the user reads the message
    lib::PressSpaceMessage("Stopped: the files were left as they were before.", lib::kPromptLine,
                           lib::Common().ColourMessage);
  };
  platform::TheConsole().Flush();  // the run's heading shows before its first record
  try {
    utility();
  } catch (const platform::SuiteRestartRequested&) {
    say();
    throw;
  } catch (const platform::ProgramEnded&) {
    say();
    throw;
  }
}

}  // namespace

void RemoveDeletedCustomers() {
  HskpState& s = State();
  Screen(18);
  DrawTitle(3, 25, "Remove Deleted Customer Records", 31);
  Text(6, 8,
       std::string("This routine analyses the accounts receivables and") + " physically removes");
  Text(7, 8, "customer data that has been deleted. ");
  Text(9, 8, std::string("Insure you have printed the sales analysis report") + " so that you ");
  Text(10, 8, std::string("have a permanent record before removing deleted ") + "customer data.");
  Text(11, 8, std::string("Also, it is good practice to backup your data ") + "before proceeding.");
  Text(13, 8,
       std::string("Other users could be locked out for a ") + "considerable amount of time.");
  Text(14, 8,
       std::string("Please insure no one is using the system while ") + "the removal program");
  Text(15, 8, "is running.");
  if (!Confirm(lib::kPromptLine)) return;
  Text(18, 12, "Working on customer [      -                              ]");
  Text(20, 23, "Terminal will beep when finished.");
  housekeeping::RemoveDeletedProgress progress;
  progress.copying = [](const std::string& code, const std::string& name) {
    Text(18, 33, code);
    Progress(18, 40, lib::PadRight(name, 30));
  };
  bool connecting = false;
  progress.connecting = [&](const std::string& ship, const std::string& bill) {
    if (!connecting) {
      Text(18, 2, std::string(77, ' '));
      Text(18, 17, "Connecting ship to [      ] to bill to [      ]");
      connecting = true;
    }
    Text(18, 37, ship);
    Progress(18, 57, bill);
  };
  bool cleaning = false;
  progress.cleaning = [&](const std::string& code, const std::string& name) {
    if (!cleaning) {
      Text(18, 2, std::string(77, ' '));
      Text(18, 12, "Cleaning up customer [      -                              ]");
      cleaning = true;
    }
    Text(18, 34, code);
    Progress(18, 41, lib::PadRight(name, 30));
  };
  housekeeping::CustomerRebuildPlan plan;
  progress.plan = [&plan](const housekeeping::CustomerRebuildPlan& found) {
    plan = found;
    return AcceptRebuildPlan(found);
  };
  int kept = 0;
  RunOrSayUndone([&] { kept = housekeeping::RemoveDeletedCustomerRecords(s.files, progress); });
  if (kept < 0) return;
  Beep(2);
  if (plan.index_damage) {
    lib::PressSpaceMessage(housekeeping::RebuildFindings(plan, kept), lib::kPromptLine, 0);
  }
}

void RemovePaidInvoices() {
  HskpState& s = State();
  lib::CommonBlock& b = lib::Common();
  Screen(18);
  DrawTitle(3, 28, "Remove Paid Invoices", 20);
  Text(6, 8, std::string("This routine goes through the accounts receivable") + " ledger");
  Text(7, 8, "and physically removes invoices with zero balances.");
  Text(9, 8, std::string("Be sure that you have printed the ledger so ") + "that you have a");
  Text(10, 8, "permanent record before removing paid invoices.");
  Text(11, 8, std::string("Also it is good practice to backup your data ") + "before proceeding.");
  Text(13, 8,
       std::string("Other users could be locked out for a ") + "considerable amount of time.");
  Text(14, 8, std::string("It is recommended that no one use the system ") + "while the removal");
  Text(15, 8, "program is running.");
  std::string date = housekeeping::DefaultCutOff(b.AccountingDate);
  Text(17, 8, std::string("Enter date to remove paid invoices. Only invoices") + " paid after");
  Text(18, 8, lib::DottedDate(date) + " will be available for recall.");
  int16_t row = 18, column = 8, exit_keys = 1, check = lib::kCheckFiscal;
  std::string key;
  lib::InputDate(row, column, exit_keys, check, key, date);
  if (key == b.KeyEscape && !key.empty()) return;
  if (!Confirm(lib::kPromptLine)) return;
  Text(20, 11, "Working on customer [       -                               ]");
  Text(21, 11, "           invoice  [      ] date [        ]");
  housekeeping::PaidInvoiceProgress progress;
  progress.customer = [](const std::string& code, const std::string& name) {
    Text(20, 32, code);
    Progress(20, 41, lib::PadRight(name, 30));
  };
  progress.item = [](const std::string& invoice, const std::string& dotted) {
    Text(21, 32, invoice);
    Progress(21, 46, dotted);
  };
  progress.damage = lib::ShowFileDamage;
  int kept = 0;
  RunOrSayUndone([&] {
    kept = housekeeping::RemovePaidInvoiceRecords(s.files, s.hskp1, s.hskp2, date, b.CompanyName,
                                                  progress);
  });
  if (kept < 0) return;
  Beep(5);
}

void ChangeCustomerCode() {
  HskpState& s = State();
  lib::CommonBlock& b = lib::Common();
  Screen(13);
  DrawTitle(3, 31, "Change Customer Code", 20);
  Text(6, 7, std::string("This routine allows you to re-assign bill-to or ") + "ship-to codes");
  Text(7, 7, std::string("previously assigned. Insure you do a backup ") + "first and if you");
  Text(8, 7, std::string("are on a network you are the only user logged ") + "on the system.");
  Text(10, 7, "Enter customer current code?         -");
  Text(11, 7, "Enter the new customer code?");
  lib::CodeChoice old_choice;
  for (;;) {
    lib::PickRecord(CustomerField(10, 37, 46), old_choice);
    const std::string code = lib::PadRight(old_choice.code, 6);
    if ((old_choice.exit_key == b.KeyEscape && !b.KeyEscape.empty()) || code == "END   " ||
        IsBlank(code) || code == "*@*@*@") {
      return;
    }
    if (old_choice.record_number > 0) break;
  }
  const std::string old_code = lib::PadRight(old_choice.code, 6);
  std::string new_code;
  for (;;) {
    int16_t row = 11, column = 36, length = 6, upper = 1, numeric = 0, yes_no = 0, masked = 0,
            exit_keys = 1, width = 6;
    std::string key;
    lib::InputField(row, column, length, upper, numeric, yes_no, masked, exit_keys, width, key,
                    new_code);
    new_code = lib::PadRight(new_code, 6);
    if ((key == b.KeyEscape && !key.empty()) || IsBlank(new_code)) return;
    if (lib::TrimRight(new_code) == lib::TrimRight(old_code)) continue;
    if (housekeeping::CodeIsOnFile(s.files, new_code) || new_code == "*@*@*@") {
      lib::PressSpaceMessage("Code is already on file.", 20, b.ColourMessage);
      continue;
    }
    break;
  }
  if (!Confirm(20)) return;
  lib::ClearLine(20);
  Text(20, 20, "Working on file [        ] record [      ]");
  Text(22, 23, "Terminal will beep when finished.");
  RunOrSayUndone([&] {
    housekeeping::ChangeCustomerCodeEverywhere(
        s.files, old_code, new_code, s.years, [](const std::string& file, int record) {
          Text(20, 37, lib::PadRight(file, 8));
          Progress(20, 55,
               lib::PadLeft(std::to_string(record), file.rfind("IVBODY", 0) == 0 ? 6 : 5));
        });
  });
  Beep(1);
}

void ZeroKeyCustomerAmounts() {
  HskpState& s = State();
  lib::CommonBlock& b = lib::Common();
  Screen(18);
  DrawTitle(3, 25, "Zero Key Customer Amounts", 25);
  Text(6, 5, std::string("This routine resets customer sale amounts to ") + "zero and deletes all");
  Text(7, 5, std::string("customer orders, invoices and accounts ") + "receivable ledger detail.");
  Text(8, 5, std::string("Backup your data, and make sure no one else is ") + "using the system.");
  const std::string questions[7] = {"Reset " + s.year_labels[0] + " customer sale amounts?    N",
                                    "Reset " + s.year_labels[1] + " customer sale amounts?    N",
                                    "Reset " + s.year_labels[2] + " customer sale amounts?    N",
                                    "Remove customer orders and invoices? N",
                                    "Remove customer contracts?           N",
                                    "Delete all profit margin records?    N",
                                    "Delete all customer ledger details?  N"};
  for (int i = 0; i < 7; ++i) Text(12 + i, 10, questions[i]);
  housekeeping::ZeroOptions options;
  for (;;) {
    int q = 0;
    while (q < 7) {
      std::string answer = "N";
      std::string key;
      for (;;) {
        int16_t row = static_cast<int16_t>(12 + q), column = 47, length = 1, upper = 1, numeric = 0,
                yes_no = 1, masked = 0, exit_keys = 1, width = 1;
        answer = "N";
        lib::InputField(row, column, length, upper, numeric, yes_no, masked, exit_keys, width, key,
                        answer);
        if (answer == "Y" || answer == "N" || !key.empty()) break;
      }
      if (answer == "Y" || answer == "N") options.yes[static_cast<size_t>(q)] = answer == "Y";
      Text(12 + q, 47, options.yes[static_cast<size_t>(q)] ? "Y" : "N");
      if (key == b.KeyEscape && !key.empty()) break;
      if (key == b.KeyUp) {
        q = q > 0 ? q - 1 : 0;
      } else if (key == b.KeyHome) {
        q = 0;
      } else if (key == b.KeyEnd) {
        q = 6;
      } else if (key == b.KeyDown || key.empty()) {
        if (key == b.KeyDown && q == 6) continue;
        ++q;
      }
    }
    if (Confirm(20)) break;
  }
  lib::ClearLine(20);
  if (options.Any()) {
    Text(20, 23, "Working on customer [      ]");
    Text(21, 23, "Terminal will beep when finished.");
  }
  // Not undone as a whole: the files are deleted after the customers' update is committed.
  platform::TheConsole().Flush();
  housekeeping::ZeroKeyAmounts(s.files, options, s.years,
                               [](const std::string& code) { Progress(20, 44, code); });
  Beep(5);
}

void ZeroOneCustomerBalance() {
  HskpState& s = State();
  lib::CommonBlock& b = lib::Common();
  Screen(18);
  DrawTitle(3, 26, "Zero One Customer's Balance", 27);
  Text(6, 5,
       std::string("This routine resets one customer sale amounts to ") + "zero and deletes all");
  Text(7, 5, "its accounts receivable ledger detail.");
  Text(12, 12, "Enter bill to code:        -");
  lib::CodeChoice choice;
  for (;;) {
    lib::PickRecord(CustomerField(12, 32, 41), choice);
    const std::string code = lib::PadRight(choice.code, 6);
    if ((choice.exit_key == b.KeyEscape && !b.KeyEscape.empty()) || code == "END   " ||
        IsBlank(code)) {
      Beep(5);
      return;
    }
    if (choice.record_number <= 0 || !choice.exit_key.empty()) continue;
    const customers::CustomerRecord c =
        housekeeping::Must(customers::ReadCustomer(s.files.customers, choice.record_number));
    if (c.IsBillTo()) break;
    Beep(1);
    lib::PressSpaceMessage("'" + code + "' is not a bill to code.", lib::kPromptLine,
                           b.ColourMessage);
  }
  if (!Confirm(14)) {
    Beep(5);
    return;
  }
  Text(18, 23, "Working on customer [" + lib::PadRight(choice.code, 6) + "]");
  Text(19, 23, "Terminal will beep when finished.");
  RunOrSayUndone([&] { housekeeping::ZeroOneBalance(s.files, choice.record_number); });
  Beep(5);
}

void SetGstRegistrationNumber() {
  HskpState& s = State();
  Text(lib::kPromptLine, 10, "Please enter your GST registration number: ");
  std::string number = customers::ReadCustomerFileHeader(s.files.customers).TaxRegistrationNumber();
  int16_t row = lib::kPromptLine, column = 53, length = 10, upper = 1, numeric = 0, yes_no = 0,
          masked = 0, exit_keys = 1, width = 10;
  std::string key;
  lib::InputField(row, column, length, upper, numeric, yes_no, masked, exit_keys, width, key,
                  number);
  // The lock is taken after the input: nobody waits on this station's typing.
  s.files.customers.Lock();
  customers::RewriteTaxRegistrationNumber(s.files.customers, lib::PadRight(number, 10));
  s.files.customers.Unlock();
  s.files.customers.ReopenAfterWrite();
  lib::ClearLine(lib::kPromptLine);
}

}  // namespace hskp
