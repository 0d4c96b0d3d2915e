// Test fixture: statement forms built in code, and their records 39-46 put into a SYSPARAM built
// by lib::fixtures::SysparamBuilder, byte-exact.
//
//   const StatementFormSetup form = statements::fixtures::FormBuilder()
//                                       .CustomerField(1, 2, 60)
//                                       .Detail(19, 15, 3)
//                                       .PhysicalLines(51)
//                                       .Form();
//   lib::fixtures::SysparamBuilder params;
//   statements::fixtures::PutStatementForm(params, form);
//   dir.Write("SYSPARAM.RND", params.Bytes());
#pragma once

#include <cstdint>
#include <string_view>

#include "lib/sphelp.h"
#include "lib/sysparam_fixture.h"
#include "statements/statement_form.h"

namespace statements::fixtures {

class FormBuilder {
 public:
  // Every text blank at its width, blank paper "N", pitch 10, header at row 1: a form as a save
  // of a blank layout leaves it, before the positions are set.
  FormBuilder() {
    form_.GeneralMessage = std::string(kGeneralMessageWidth, ' ');
    form_.Message1 = form_.Message2 = std::string(kOverdueMessageWidth, ' ');
    for (auto& caption : form_.SummaryCaption) caption = std::string(kSummaryCaptionWidth, ' ');
    for (auto& line : form_.HeaderLine) line = std::string(kHeaderLineWidth, ' ');
    form_.BlankForms = "N";
    form_.CharactersPerInch = 10;
    form_.HeaderRow = 1;
  }
  FormBuilder& CustomerField(int k, int16_t line, int16_t column) {
    form_.CustomerFieldLine.at(static_cast<size_t>(k - 1)) = line;
    form_.CustomerFieldColumn.at(static_cast<size_t>(k - 1)) = column;
    return *this;
  }
  FormBuilder& DetailColumn(int k, int16_t column) {
    form_.DetailFieldColumn.at(static_cast<size_t>(k - 1)) = column;
    return *this;
  }
  FormBuilder& Detail(int16_t first_line, int16_t lines, int16_t separator) {
    form_.FirstDetailLine = first_line;
    form_.MaxDetailLines = lines;
    form_.DetailSeparator = separator;
    return *this;
  }
  FormBuilder& Messages(std::string_view general, int16_t days1, std::string_view message1,
                        int16_t days2, std::string_view message2) {
    form_.GeneralMessage = lib::PadRight(general, kGeneralMessageWidth);
    form_.Message1Days = days1;
    form_.Message1 = lib::PadRight(message1, kOverdueMessageWidth);
    form_.Message2Days = days2;
    form_.Message2 = lib::PadRight(message2, kOverdueMessageWidth);
    return *this;
  }
  FormBuilder& Summary(int k, std::string_view caption, int16_t column) {
    form_.SummaryCaption.at(static_cast<size_t>(k - 1)) =
        lib::PadRight(caption, kSummaryCaptionWidth);
    form_.SummaryColumn.at(static_cast<size_t>(k - 1)) = column;
    return *this;
  }
  FormBuilder& SummaryLines(int16_t caption_line, int16_t amount_line) {
    form_.SummaryCaptionLine = caption_line;
    form_.SummaryAmountLine = amount_line;
    return *this;
  }
  FormBuilder& Aging(int16_t days1, int16_t days2, int16_t days3) {
    form_.AgingDays = {days1, days2, days3};
    return *this;
  }
  FormBuilder& PhysicalLines(int16_t lines) {
    form_.PhysicalLines = lines;
    return *this;
  }
  FormBuilder& Paper(std::string_view blank_forms, int16_t characters_per_inch) {
    form_.BlankForms = std::string(blank_forms);
    form_.CharactersPerInch = characters_per_inch;
    return *this;
  }
  FormBuilder& Header(int n, std::string_view line) {
    form_.HeaderLine.at(static_cast<size_t>(n - 1)) = lib::PadRight(line, kHeaderLineWidth);
    return *this;
  }
  FormBuilder& HeaderAt(int16_t row, int16_t column) {
    form_.HeaderRow = row;
    form_.HeaderColumn = column;
    return *this;
  }
  const StatementFormSetup& Form() const { return form_; }

 private:
  StatementFormSetup form_;
};

// Records 39-46 of params become the form's records as a save writes them.
inline void PutStatementForm(lib::fixtures::SysparamBuilder& params,
                             const StatementFormSetup& form) {
  const StatementFormRecords records = EncodeStatementForm(form);
  for (int i = 0; i < kFormRecordCount; ++i) {
    params.Raw(lib::kStatementFormFirst + i, records[static_cast<size_t>(i)].bytes());
  }
}

}  // namespace statements::fixtures
