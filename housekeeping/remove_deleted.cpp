// Removing deleted customers; the write order is in remove_deleted.h.
#include "housekeeping/remove_deleted.h"

#include <map>
#include <string>
#include <vector>

#include "customers/customer_file.h"
#include "housekeeping/rebuild_plan.h"
#include "lib/update.h"
#include "platform/dos_error.h"
#include "posting/write_hook.h"

namespace housekeeping {

namespace {

struct Kept {
  std::string code;
  customers::CustomerRecord record;
};

void Show(const Progress& p, const std::string& a, const std::string& b) {
  if (p) p(a, b);
}

}  // namespace

int RemoveDeletedCustomerRecords(MasterFiles& files, const RemoveDeletedProgress& progress) {
  using customers::CustomerRecord;
  files.index.Lock();
  files.overflow.Lock();
  files.customers.Lock();
  const int records_on_file = customers::CustomerRecordsOnFile(files.customers);
  const lib::RecordView old_index_header = files.index.Read(1);
  const lib::RecordView old_customer_header = files.customers.Read(1);
  // The rebuild reads the old files whole, in one pass.
  const lib::FilePass pass({&files.index, &files.overflow, &files.customers});

  // The walk over the index pair as it stands under the locks, or the customer records
  // themselves when the pair is damaged.
  const CustomerRebuildPlan plan = PlanCustomerRebuild(files);
  const bool go_on = progress.plan ? progress.plan(plan) : !plan.refusal;
  if (plan.refusal || !go_on) {
    files.customers.Unlock();
    files.overflow.Unlock();
    files.index.Unlock();
    return -1;
  }
  std::vector<Kept> kept;
  for (const int source : plan.records) {
    CustomerRecord record =
        Must(customers::ReadCustomer(files.customers, source, records_on_file));
    if (record.IsDeleted()) continue;
    Show(progress.copying, record.CustomerCode(), record.Name());
    kept.push_back({record.CustomerCode(), std::move(record)});
  }
  // Checked before the first write: the counts are 16-bit as stored.
  if (kept.size() > 32766) {
    Must(platform::Status(platform::MakeError(platform::DosCode::kBadRecordNumber,
                                              "ARCUSTS: too many customers to rebuild")));
  }
  const int n = static_cast<int>(kept.size());

  // Ship-to chains for the new places: each bill-to's ship-tos in ascending code order.
  std::map<std::string, int> place;  // code -> new record number
  for (int k = 0; k < n; ++k) place.emplace(kept[static_cast<size_t>(k)].code, k + 2);
  std::map<int, int> tail;  // bill-to's new record -> last ship-to linked
  for (Kept& k : kept) {
    k.record.SetNextShipTo(0);
    k.record.SetShipToTail(0);
  }
  for (int k = 0; k < n; ++k) {
    CustomerRecord& r = kept[static_cast<size_t>(k)].record;
    if (r.IsBillTo()) continue;
    auto bill = place.find(r.BillToCode());
    if (bill == place.end()) continue;
    CustomerRecord& bill_to = kept[static_cast<size_t>(bill->second - 2)].record;
    if (!bill_to.IsBillTo()) continue;  // a ship-to of a ship-to is in no chain
    Show(progress.connecting, r.CustomerCode(), r.BillToCode());
    auto t = tail.find(bill->second);
    const auto here = static_cast<int16_t>(k + 2);
    if (t == tail.end()) {
      bill_to.SetNextShipTo(here);
    } else {
      kept[static_cast<size_t>(t->second - 2)].record.SetNextShipTo(here);
    }
    tail[bill->second] = k + 2;
  }

  // See (0), (1).
  lib::Update update({&files.overflow});
  update.AddWorkFile(customers::kCustomerIndexFileName);
  update.AddWorkFile(customers::kCustomerFileName);
  lib::DataFile new_customers;
  lib::DataFile new_index;
  CreateRebuildFile(new_index, customers::kCustomerIndexFileName,
                    customers::kCustomerIndexRecordLength);
  CreateRebuildFile(new_customers, customers::kCustomerFileName, customers::kCustomerRecordLength);
  for (int k = 0; k < n; ++k) {
    const Kept& c = kept[static_cast<size_t>(k)];
    Show(progress.cleaning, c.code, c.record.Name());
    posting::WriteUpdateRecord(
        new_index, k + 2,
        customers::CustomerIndexEntry(c.code, static_cast<int16_t>(k + 2)).Record());
    posting::WriteUpdateRecord(new_customers, k + 2, c.record.Record());
  }
  lib::RecordView index_header = old_index_header;
  if (index_header.size() != static_cast<size_t>(customers::kCustomerIndexRecordLength)) {
    index_header = lib::RecordView(static_cast<size_t>(customers::kCustomerIndexRecordLength));
  }
  index_header.SetInt16(1, static_cast<int16_t>(n));
  posting::WriteUpdateRecord(new_index, 1, index_header);
  customers::CustomerFileHeader header(old_customer_header);
  header.SetRecordCount(static_cast<int16_t>(n));
  header.SetCustomerCount(static_cast<int16_t>(n));
  posting::WriteUpdateRecord(new_customers, 1, header.Record());
  new_customers.Close();
  new_index.Close();

  files.overflow.Truncate(0);  // see (2)
  // Both or neither: a new ARCUSTS beside the old ARINDEX would point codes at other customers.
  update.ReplaceFiles({{customers::kCustomerFileName, &files.customers},
                       {customers::kCustomerIndexFileName, &files.index}});  // (3)
  update.Commit();                                                            // (4)
  files.CloseAll();
  files.OpenAll();
  files.IndexRebuilt();
  return n;
}

}  // namespace housekeeping
