// Test fixture: a SYSPARAM file built in code, byte-exact. Records not set are left out when
// they lie beyond the last record set and are all-zero records otherwise, as the file's gaps
// read. Write the result with the test's temporary directory: dir.Write("SYSPARAM.RND", bytes).
//
//   const std::string bytes = lib::fixtures::SysparamBuilder()
//                                 .CalendarYears(94, 1)      // fiscal years 94, 95, 96 from
//                                 January .Division("01", "Head Office", 0.07f, 0.08f, "01",
//                                 "Sales") .ClosedBefore("950131") .Bytes();
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "lib/sysparam.h"

namespace lib::fixtures {

// A fiscal year's record as the common block holds a copy: the twelve month ends from January
// of year yy.
inline std::string CalendarYearBytes(int yy) {
  FiscalYearRecord year;
  year.SetUp(MonthEndPeriods(yy, 1));
  return year.Bytes();
}
inline void SetDivision(DivisionRecord& division, std::string_view code, std::string_view name,
                        float rate1, float rate2, std::string_view centre,
                        std::string_view centre_name) {
  division.SetDivision(code);
  division.SetDivisionName(name);
  division.SetTaxRate1(rate1);
  division.SetTaxRate2(rate2);
  division.SetProfitCentre(centre);
  division.SetProfitCentreName(centre_name);
}
// A division record as the block's division list holds it.
inline std::string DivisionBytes(std::string_view code, std::string_view name, float rate1,
                                 float rate2, std::string_view centre,
                                 std::string_view centre_name) {
  DivisionRecord division;
  SetDivision(division, code, name, rate1, rate2, centre, centre_name);
  return division.Bytes();
}

class SysparamBuilder {
 public:
  // A fiscal year y (1..3) set up with the twelve month ends from first_month of year yy.
  SysparamBuilder& FiscalYear(int y, int yy, int first_month) {
    FiscalYearRecord year(RecordAt(kFiscalYearRecordFirst + y - 1));
    year.SetUp(MonthEndPeriods(yy, first_month));
    Put(kFiscalYearRecordFirst + y - 1, year.Record());
    return *this;
  }
  // Years 1, 2 and 3 as three consecutive month-end calendars, the first starting in yy.
  SysparamBuilder& CalendarYears(int yy, int first_month) {
    for (int y = 1; y <= 3; ++y) FiscalYear(y, yy + y - 1, first_month);
    return *this;
  }
  // A fiscal-year record with any mark and ends (also damaged ones).
  SysparamBuilder& FiscalYearRaw(int y, std::string_view mark,
                                 const std::array<std::string, 12>& ends) {
    FiscalYearRecord year(RecordAt(kFiscalYearRecordFirst + y - 1));
    year.SetUp(ends);
    year.SetSetUpMark(mark);
    Put(kFiscalYearRecordFirst + y - 1, year.Record());
    return *this;
  }
  SysparamBuilder& ClosedBefore(std::string_view yymmdd, std::string_view flag = "Y") {
    PeriodCloseRecord close(RecordAt(kPeriodCloseRecord));
    close.SetPeriodsClosed(flag);
    close.SetClosedBefore(yymmdd);
    Put(kPeriodCloseRecord, close.Record());
    return *this;
  }
  SysparamBuilder& Currency(float rate, std::string_view mark = "@") {
    PeriodCloseRecord close(RecordAt(kPeriodCloseRecord));
    close.SetCurrencyMark(mark);
    close.SetExchangeRate(rate);
    Put(kPeriodCloseRecord, close.Record());
    return *this;
  }
  // The next division record (7, 8, ...); the header's count follows unless DivisionCount set it.
  SysparamBuilder& Division(std::string_view code, std::string_view name, float rate1, float rate2,
                            std::string_view centre, std::string_view centre_name) {
    const int record = kDivisionRecordFirst + divisions_;
    DivisionRecord division(RecordAt(record));
    SetDivision(division, code, name, rate1, rate2, centre, centre_name);
    Put(record, division.Record());
    ++divisions_;
    return *this;
  }
  // The header's count as given, whatever records follow (for damaged headers).
  SysparamBuilder& DivisionCount(int16_t n) {
    count_ = n;
    return *this;
  }
  SysparamBuilder& LabelLength(std::string_view inches) {
    LabelDefaultRecord label(RecordAt(kLabelDefaultRecord));
    label.SetLabelLength(inches);
    Put(kLabelDefaultRecord, label.Record());
    return *this;
  }
  // Any record as raw bytes (cut or padded with NUL to 73), e.g. the set-up programs' record 2
  // or the statement form's records 39-46.
  SysparamBuilder& Raw(int record, std::string_view bytes) {
    std::string whole(bytes.substr(0, kParameterRecordLength));
    whole.resize(kParameterRecordLength, '\0');
    Put(record, RecordView(std::move(whole)));
    return *this;
  }
  // The header bytes 3-73 (kept by every writer).
  SysparamBuilder& HeaderTail(std::string_view bytes) {
    tail_ = std::string(bytes);
    return *this;
  }

  std::string Bytes() const {
    std::map<int, RecordView> records = records_;
    ParameterHeader header(records.count(1) ? records.at(1) : RecordView(kParameterRecordLength));
    if (!tail_.empty()) {
      header.Record().SetBytes(3, std::string_view(tail_).substr(0, kParameterRecordLength - 2));
    }
    header.SetDivisionCount(count_ ? *count_ : static_cast<int16_t>(divisions_));
    records.insert_or_assign(1, header.Record());
    const int last = records.rbegin()->first;
    std::string bytes;
    for (int r = 1; r <= last; ++r) {
      const auto it = records.find(r);
      bytes += it != records.end() ? it->second.bytes() : std::string(kParameterRecordLength, '\0');
    }
    return bytes;
  }

 private:
  RecordView RecordAt(int record) const {
    const auto it = records_.find(record);
    return it != records_.end() ? it->second : RecordView(kParameterRecordLength);
  }
  void Put(int record, RecordView bytes) { records_.insert_or_assign(record, std::move(bytes)); }

  std::map<int, RecordView> records_;
  int divisions_ = 0;
  std::optional<int16_t> count_;
  std::string tail_;
};

}  // namespace lib::fixtures
