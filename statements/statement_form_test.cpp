/*
 * Checks the statement form both as bytes in memory and through a SYSPARAM file on disk. The
 * record tests encode a sample form and compare the result with byte strings put together by hand,
 * or decode records to see the bounds and blank texts applied. The file tests save and load in a
 * data directory and look at the file's bytes and its lock afterwards. Both groups share one
 * sample form, so a change to its values also needs a change to the expected bytes.
 */
#include "statements/statement_form.h"

#include <gtest/gtest.h>

#include <string>

#include "lib/sysparam_fixture.h"
#include "statements/statement_form_fixture.h"
#include "tests/support/data_dir_fixture.h"

namespace statements {
namespace {

using lib::kParameterRecordLength;

// The two stored bytes of a number, low byte first, for building expected records by hand: I2(19)
// is 0x13, then 0x00.
std::string I2(int16_t v) {
  std::string s(2, '\0');
  lib::StoreInt16(s.data(), v);
  return s;
}

StatementFormSetup SampleForm() {
  fixtures::FormBuilder b;
  for (int k = 1; k <= kCustomerFieldCount; ++k) {
    b.CustomerField(k, static_cast<int16_t>(k + 1), static_cast<int16_t>(100 + k));
  }
  for (int k = 1; k <= kDetailFieldCount; ++k) b.DetailColumn(k, static_cast<int16_t>(200 + k));
  b.Detail(19, 15, 3)
      .Messages("Thank you", 30, "Account past due.", 60, "No credit on past due accounts.")
      .SummaryLines(36, 38)
      .Aging(30, 60, 90)
      .PhysicalLines(51)
      .Paper("Y", 12)
      .Header(1, "ACME LTD")
      .Header(2, "1 Main Street")
      .Header(3, "Springfield")
      .Header(4, "USA")
      .HeaderAt(3, 40);
  const char* captions[] = {"Current", "30 days", "60 days", "90 days", "Total Due", "Due"};
  for (int k = 1; k <= kSummaryFieldCount; ++k) {
    b.Summary(k, captions[k - 1], static_cast<int16_t>(300 + k));
  }
  return b.Form();
}

TEST(StatementFormRecord, EncodesEveryFieldAtItsPosition) {
  const StatementFormRecords r = EncodeStatementForm(SampleForm());
  for (const lib::RecordView& record : r) ASSERT_EQ(record.size(), 73u);

  EXPECT_EQ(r[0].bytes(), "@" + std::string(72, ' '));

  std::string r40;
  for (int k = 1; k <= 9; ++k) r40 += I2(static_cast<int16_t>(k + 1));
  for (int k = 1; k <= 9; ++k) r40 += I2(static_cast<int16_t>(100 + k));
  for (int k = 1; k <= 10; ++k) r40 += I2(static_cast<int16_t>(200 + k));
  r40 += I2(19) + I2(15) + I2(3) + std::string(11, ' ');
  EXPECT_EQ(r[1].bytes(), r40);

  EXPECT_EQ(r[2].bytes(), lib::PadRight("Thank you", 60) + std::string(13, ' '));
  EXPECT_EQ(r[3].bytes(), I2(30) + lib::PadRight("Account past due.", 34) + I2(60) +
                              lib::PadRight("No credit on past due accounts.", 34) + " ");
  // Every caption blank-padded to 10 and followed by two blanks: caption 2 starts at byte 13.
  EXPECT_EQ(r[4].bytes(), "Current     30 days     60 days     90 days     Total Due   Due" +
                              std::string(10, ' '));
  EXPECT_EQ(r[4].Text(13, 7), "30 days");

  // 4 bytes of lines, 12 of columns, 6 of aging limits, 2 + 1 + 2 for length, paper and pitch, and
  // 46 blanks make 73. Columns above 255 also check the high byte: 301 is 0x2D, 0x01.
  std::string r44 = I2(36) + I2(38);
  for (int k = 1; k <= 6; ++k) r44 += I2(static_cast<int16_t>(300 + k));
  r44 += I2(30) + I2(60) + I2(90) + I2(51) + "Y" + I2(12) + std::string(46, ' ');
  EXPECT_EQ(r[5].bytes(), r44);

  EXPECT_EQ(r[6].bytes(), lib::PadRight("ACME LTD", 30) + lib::PadRight("1 Main Street", 30) +
                              std::string(13, ' '));
  EXPECT_EQ(r[7].bytes(), lib::PadRight("Springfield", 30) + lib::PadRight("USA", 30) + I2(3) +
                              I2(40) + std::string(9, ' '));
}

TEST(StatementFormRecord, TextsAreCutOrPaddedToTheirWidths) {
  // The fields are set directly, because the builder would pad short texts itself and hide what
  // encoding does.
  StatementFormSetup form = SampleForm();
  form.SummaryCaption[0] = "Current balance";  // 15 characters: cut to 10
  form.SummaryCaption[1] = "30";
  form.GeneralMessage = "short";
  form.HeaderLine[1] = std::string(40, 'x');
  const StatementFormRecords r = EncodeStatementForm(form);
  EXPECT_EQ(r[4].Text(1, 24), "Current ba  30          ");
  EXPECT_EQ(r[2].Text(1, 73), lib::PadRight("short", 73));
  EXPECT_EQ(r[6].Text(31, 43), std::string(30, 'x') + std::string(13, ' '));
}

TEST(StatementFormRecord, ReadsBackWhatItWrites) {
  const StatementFormSetup form = SampleForm();
  // Compares all fields at once through the defaulted equality, so a new field that is not encoded
  // and decoded fails here once the sample gives it a value other than its default.
  EXPECT_EQ(DecodeStatementForm(EncodeStatementForm(form)), form);
}

TEST(StatementFormRecord, ReadingAppliesTheBounds) {
  struct Case {
    const char* name;
    std::string blank_forms;
    int16_t pitch, row, column;
    std::string want_blank_forms;
    int16_t want_pitch, want_row, want_column;
  };
  // The rows test both sides of the bounds: 230 is kept, while 231 falls back to 1 for a row and
  // to 0 for a column.
  const Case cases[] = {
      {"kept", "Y", 12, 230, 230, "Y", 12, 230, 230},
      {"pitch 0 and blank flag", " ", 0, 1, 0, "N", 10, 1, 0},
      {"pitch 11, lower-case y", "y", 11, 5, 7, "N", 10, 5, 7},
      {"header row 0, column 231", "N", 10, 0, 231, "N", 10, 1, 0},
      {"header row 231, column -1", "N", 10, 231, -1, "N", 10, 1, 0},
  };
  for (const Case& c : cases) {
    StatementFormSetup form = SampleForm();
    form.BlankForms = c.blank_forms;
    form.CharactersPerInch = c.pitch;
    form.HeaderRow = c.row;
    form.HeaderColumn = c.column;
    // Encoding stores the bad values unchanged, so the corrections seen here come from decoding
    // alone.
    const StatementFormSetup read = DecodeStatementForm(EncodeStatementForm(form));
    EXPECT_EQ(read.BlankForms, c.want_blank_forms) << c.name;
    EXPECT_EQ(read.CharactersPerInch, c.want_pitch) << c.name;
    EXPECT_EQ(read.HeaderRow, c.want_row) << c.name;
    EXPECT_EQ(read.HeaderColumn, c.want_column) << c.name;
  }
}

TEST(StatementFormRecord, NeverWrittenRecordsReadAsBlankTextsAndNotSetUp) {
  StatementFormRecords zeros = {lib::RecordView(73), lib::RecordView(73), lib::RecordView(73),
                                lib::RecordView(73), lib::RecordView(73), lib::RecordView(73),
                                lib::RecordView(73), lib::RecordView(73)};
  const StatementFormSetup form = DecodeStatementForm(zeros);
  // PhysicalLines has no read bound, so its zero comes through and marks the form as not set up,
  // while a zero header row or pitch is replaced.
  EXPECT_FALSE(form.IsSetUp());
  EXPECT_EQ(form.GeneralMessage, std::string(60, ' '));
  EXPECT_EQ(form.Message1, std::string(34, ' '));
  EXPECT_EQ(form.SummaryCaption[5], std::string(10, ' '));
  EXPECT_EQ(form.HeaderLine[3], std::string(30, ' '));
  EXPECT_EQ(form.HeaderRow, 1);
  EXPECT_EQ(form.CharactersPerInch, 10);
  EXPECT_EQ(form.BlankForms, "N");
}

TEST(StatementFormRecord, SetUpMeansPhysicalLinesOneToFiveHundred) {
  StatementFormSetup form;
  for (int16_t lines : {int16_t{0}, int16_t{-1}, int16_t{501}, int16_t{1000}}) {
    form.PhysicalLines = lines;
    EXPECT_FALSE(form.IsSetUp()) << lines;
  }
  for (int16_t lines : {int16_t{1}, int16_t{66}, int16_t{500}}) {
    form.PhysicalLines = lines;
    EXPECT_TRUE(form.IsSetUp()) << lines;
  }
}

TEST(StatementFormRecord, ZipCodeCaptionForTheUnitedStatesOnly) {
  EXPECT_EQ(CustomerFieldCaption(6, "U"), "Zip Code");
  EXPECT_EQ(CustomerFieldCaption(6, "C"), "Postal Code");
  EXPECT_EQ(CustomerFieldCaption(6, "B"), "Postal Code");
  EXPECT_EQ(CustomerFieldCaption(1, "U"), "Customer Code");
  EXPECT_EQ(CustomerFieldCaption(10, "U"), "");
}

class StatementFormFile : public testing_support::DataDirTest {};

TEST_F(StatementFormFile, SaveWritesRecords39To46AndKeepsEveryOtherByte) {
  lib::fixtures::SysparamBuilder params;
  // Records 39 and 44 start full of 0x7f and 0x01 bytes, so a byte that the save failed to
  // overwrite would show. Record 47 lies right behind the form and would reveal a write that went
  // too far.
  params.CalendarYears(94, 1)
      .ClosedBefore("950131")
      .Division("01", "Head Office", 0.07f, 0.08f, "01", "Sales")
      .Raw(2, "@set-up programs' own record")
      .HeaderTail("header tail bytes")
      .Raw(39, std::string(73, '\x7f'))
      .Raw(44, std::string(73, '\x01'))
      .Raw(47, "record 47 of the set-up programs")
      .LabelLength("1.5");
  const std::string before = params.Bytes();
  ASSERT_EQ(before.size(), 75u * 73u);
  WriteFile("SYSPARAM", before);

  const StatementFormSetup form = SampleForm();
  SaveStatementForm(form);

  const std::string after = ReadFile("SYSPARAM");
  ASSERT_EQ(after.size(), before.size());
  // Record 39 starts at byte 38 * 73 = 2774 and record 46 ends just before byte 46 * 73 = 3358;
  // the 584 bytes between are the eight records.
  const size_t first = 38 * 73, last = 46 * 73;
  EXPECT_EQ(after.substr(0, first), before.substr(0, first));
  EXPECT_EQ(after.substr(last), before.substr(last));
  std::string written;
  for (const lib::RecordView& r : EncodeStatementForm(form)) written += r.bytes();
  EXPECT_EQ(after.substr(first, last - first), written);

  EXPECT_EQ(LoadStatementForm(), form);
}

TEST_F(StatementFormFile, SaveIntoAMissingFileGrowsItWithZeroRecordsBefore) {
  const StatementFormSetup form = SampleForm();
  SaveStatementForm(form);
  const std::string after = ReadFile("SYSPARAM");
  // The file ends right after record 46, with no padding behind the form.
  ASSERT_EQ(after.size(), 46u * 73u);
  EXPECT_EQ(after.substr(0, 38 * 73), std::string(38 * 73, '\0'));
  // Nothing else reads as set up: no divisions, no fiscal year.
  const lib::ParameterFile params = lib::LoadParameterFile();
  EXPECT_EQ(params.header.DivisionCount(), 0);
  EXPECT_FALSE(params.Year(2).IsSetUp());
  EXPECT_EQ(LoadStatementForm(), form);
}

TEST_F(StatementFormFile, FormOfAnEmptyFileIsNotSetUp) {
  WriteFile("SYSPARAM", "");
  // Reads past the end of the file give zero records, so PhysicalLines is 0.
  EXPECT_FALSE(LoadStatementForm().IsSetUp());
  EXPECT_EQ(ReadFile("SYSPARAM"), "");  // reading writes nothing
}

TEST_F(StatementFormFile, SaveReleasesTheLock) {
  // The save uses and closes its own file object, so a second one shows whether a lock was left
  // behind.
  SaveStatementForm(SampleForm());
  lib::DataFile other;
  lib::OpenParameterFile(other);
  testing_support::EndAtOnce policy;
  platform::InstallErrorPolicy(&policy);
  other.Lock();  // another station gets the lock at once
  EXPECT_TRUE(other.IsLocked());
  other.Unlock();
}

}  // namespace
}  // namespace statements
