// The customer form: the table of field definitions, the work copy's stored forms, and the one
// generic loop that edits fields 3..22 (and the fax number beside the telephone number).
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "customers/cmnt/cmnt.h"
#include "lib/basic_number.h"
#include "lib/common.h"
#include "lib/print_mask.h"
#include "lib/sphelp.h"
#include "lib/spinput.h"
#include "lib/spmessage.h"
#include "lib/sppick.h"
#include "lib/spwindow.h"
#include "platform/console.h"

namespace cmnt {
namespace {

using customers::CustomerRecord;

// Where each of the 36 fields lies in the record and how it is stored.
enum class Stored { kText, kRightText, kInt16, kSingle, kDouble, kInt32 };
// The position counts from 1, as RecordView does: the customer name at 13 with width 30 ends at
// byte 42.
struct FieldPlace {
  int pos = 0;
  int width = 0;
  Stored stored = Stored::kText;
};
// The element number is the field number, which is why element 0 is empty. The fields lie without
// gaps, each position being the one before plus its width (147 + 14 = 161), so a changed width
// moves every later entry.
constexpr std::array<FieldPlace, kRecordFields + 1> kPlaces = {{
    {},
    {1, 6, Stored::kText},
    {7, 6, Stored::kText},
    {13, 30, Stored::kText},
    {43, 30, Stored::kText},
    {73, 30, Stored::kText},
    {103, 30, Stored::kText},
    {133, 14, Stored::kText},
    {147, 14, Stored::kRightText},
    {161, 3, Stored::kText},
    {164, 30, Stored::kText},
    {194, 3, Stored::kText},
    {197, 2, Stored::kInt16},
    {199, 2, Stored::kInt16},
    {201, 8, Stored::kDouble},
    {209, 8, Stored::kText},
    {217, 8, Stored::kText},
    {225, 4, Stored::kSingle},
    {229, 1, Stored::kText},
    {230, 1, Stored::kText},
    {231, 3, Stored::kText},
    {234, 30, Stored::kText},
    {264, 30, Stored::kText},
    {294, 8, Stored::kDouble},
    {302, 2, Stored::kInt16},
    {304, 2, Stored::kInt16},
    {306, 2, Stored::kInt16},
    {308, 2, Stored::kInt16},
    {310, 2, Stored::kInt16},
    {312, 2, Stored::kInt16},
    {314, 2, Stored::kInt16},
    {316, 2, Stored::kInt16},
    {318, 2, Stored::kInt16},
    {320, 14, Stored::kRightText},
    {334, 2, Stored::kInt16},
    {336, 4, Stored::kInt32},
    {340, 4, Stored::kInt32},
}};
// The literals repeat the positions of fields 33 and 36 in kPlaces. When the record class moves
// either one, the build stops until the table has been brought into line.
static_assert(CustomerRecord::kFaxPos == 320 && CustomerRecord::kReserved36Pos == 340);

std::vector<CustomerFormField> BuildFields() {
  std::vector<CustomerFormField> f(kLastFormField + 1);
  auto def = [&](int n, std::string label, std::string us_label, int16_t max, bool upper,
                 bool numeric, int16_t width, std::string kind, std::string format,
                 std::string default_text, std::string hint) {
    CustomerFormField& d = f[static_cast<size_t>(n)];
    // The field number doubles as the screen row, so renumbering a field also moves it on the
    // form.
    d.row = static_cast<int16_t>(n);
    d.column = kValueColumn;
    d.max_length = max;
    d.upper_case = upper ? 1 : 0;
    d.numeric = numeric ? 1 : 0;
    d.exit_keys = 1;
    d.width = width;
    d.kind = std::move(kind);
    d.format = std::move(format);
    d.default_text = std::move(default_text);
    d.hint = std::move(hint);
    // The fallback copies label, so this must come before label is moved away on the next line.
    d.us_label = us_label.empty() ? label : std::move(us_label);
    d.label = std::move(label);
  };
  const std::string scroll = "Use <f3> and <f4> to scroll";
  def(3, "Customer Name", "", 30, false, false, 30, "", "", "", "");
  def(4, "Address Line 1", "", 30, false, false, 30, "", "", "", "");
  def(5, "Address Line 2", "", 30, false, false, 30, "", "", "", "");
  def(6, "Address Line 3", "", 30, false, false, 30, "", "", "", "");
  def(7, "Postal Code", "Zip Code", 14, true, false, 14, "", "", "", "");
  def(8, "Telephone Number   FAX Number", "", 14, true, false, 14, "", "", "", "");
  def(9, "Territory Code", "", 3, true, false, 3, "", "", "", "");
  def(10, "Person to Contact", "", 30, false, false, 30, "", "", "", "");
  def(11, "Sales Representative", "", 3, true, false, 3, "", "", "", scroll);
  def(12, "Type", "", 2, false, true, 2, "I", "##", "1 ", scroll);
  def(13, "Term", "", 2, false, true, 2, "I", "##", "1 ", scroll);
  // Seven digits can be typed, but the mask with its dollar sign and commas takes ten columns. The
  // largest entry, 9999999, is also the upper limit in ValidateCustomerField.
  def(14, "Credit Limit", "", 7, false, true, 10, "D", "$#,###,###", "0",
      "Enter '0' if no limit set for this customer.");
  def(15, "PST Status", "State Tax Status", 8, true, false, 8, "", "", "",
      "Enter exemption number, 'C' if based on cost, or 'E' for extra.");
  def(16, "GST Status", "City Tax Status ", 8, true, false, 8, "", "", "",
      "Enter 'E'xtra, 'I'ncluded, any other notation for exempt.");
  def(17, "GST Rate", "City Tax Rate ", 5, false, true, 6, "S", "##.##%", "", "");
  // The width is that of the words painted over the code, not of the one-character entry:
  // "Statement with no finance charge" needs 32 columns. The same holds for Currency and Delivery,
  // where "Prepaid & charged" fills all 17.
  def(18, "Statement Option", "", 1, false, false, 33, "", "", "2",
      "1) No statement    2) With finance charge.    3) With no finance charge.");
  def(19, "Currency", "", 1, true, false, 15, "", "", "",
      "Enter either 'U'S funds or 'C'anadian funds.");
  def(20, "Delivery", "", 3, true, false, 17, "", "", "PPC",
      "PPD-Prepaid    COL-Collect    PPC-Prepaid & Charged    N/A-Not Applicable");
  def(21, "Ship Via", "", 30, false, false, 30, "", "", "", "");
  def(22, "Comment", "", 30, false, false, 30, "", "", "", "");
  return f;
}

// One table for the whole process, built at the first call. RefreshFormDefaults writes into it, so
// references obtained through FormFields see the new defaults.
std::vector<CustomerFormField>& MutableFields() {
  static std::vector<CustomerFormField> fields = BuildFields();
  return fields;
}

using lib::IsBlank;

std::string TrimLeft(std::string v) {
  // For an all-blank text the search gives npos, which min cuts down to the size, so everything is
  // erased.
  v.erase(0, std::min(v.size(), v.find_first_not_of(' ')));
  return v;
}

template <class T>
T FromBytes(const std::string& bytes) {
  T value{};
  // A value of any other length, above all the empty one of a field not yet given, reads as 0.
  if (bytes.size() == sizeof(T)) std::memcpy(&value, bytes.data(), sizeof(T));
  return value;
}

// The numeric value of a work field (0 when it was not given).
double WorkNumber(const Maintenance& m, int field) {
  const std::string& v = m.work[static_cast<size_t>(field)];
  switch (kPlaces[static_cast<size_t>(field)].stored) {
    case Stored::kInt16:
      return FromBytes<int16_t>(v);
    case Stored::kSingle:
      // Widening a float brings out its binary error: 7.1 comes back as about 7.0999999. Rounding
      // to five places restores 7.1 for display and editing.
      return lib::RoundToPlaces(static_cast<double>(FromBytes<float>(v)), 5);
    case Stored::kDouble:
      return lib::RoundToPlaces(FromBytes<double>(v), 5);
    case Stored::kInt32:
      return FromBytes<int32_t>(v);
    default:
      return lib::ReadNumber(v);
  }
}

// An entry turned into the stored form of its field.
std::string StoredEntry(int field, const std::string& entry) {
  // The kind here must agree with the storage in kPlaces: an "I" field has to be two bytes wide
  // there, "S" four, "D" eight. RestoreCustomerFields writes zeros for a numeric value whose
  // length does not match.
  const CustomerFormField& d = FormFields()[static_cast<size_t>(field)];
  const double value = lib::ReadNumber(entry);
  // The conversion relies on ValidateCustomerField having limited the number first; the edit loop
  // stores only after that check.
  if (d.kind == "I") return Int16Bytes(static_cast<int16_t>(std::lround(value)));
  if (d.kind == "S") return SingleBytes(static_cast<float>(value));
  if (d.kind == "D") return DoubleBytes(value);
  return lib::PadRight(entry, d.max_length);
}

bool IsExtraOrIncluded(const std::string& v) {
  // The whole trimmed value must match: "E" padded to eight counts, "EXEMPT" does not. Every
  // status other than these two carries a zero rate.
  const std::string t = lib::TrimRight(v);
  return t == "E" || t == "I";
}

void PrintAt(int row, int column, const std::string& text) {
  auto& console = platform::TheConsole();
  console.Locate(row, column);
  console.Print(text);
}

// Prints the rate directly because ShowCustomerField would show a zero value as blanks.
void PrintZeroRate() {
  platform::TheConsole().Colour(lib::Common().ColourText);
  PrintAt(17, kValueColumn, " 0.00");
}

// The hint centred on row 24, or split at "|" over rows 23 and 24.
void ShowHint(const std::string& hint) {
  auto centred = [](int row, const std::string& text) {
    // Centres on 79 columns. The 27 characters of the scroll hint start at (79 - 27) / 2 + 1 = 27;
    // an even length ends in a half, as 44 characters give 18.5, which is rounded to 18.
    const double column = (79.0 - static_cast<double>(text.size())) / 2.0 + 1.0;
    platform::TheConsole().Colour(lib::Common().ColourScreen);
    PrintAt(row, static_cast<int>(lib::RoundHalfEven(column)), text);
  };
  const size_t bar = hint.find('|');
  if (bar == std::string::npos) {
    centred(24, hint);
  } else {
    centred(23, hint.substr(0, bar));
    centred(24, hint.substr(bar + 1));
  }
  platform::TheConsole().Colour(lib::Common().ColourText);
}

}  // namespace

// The bytes keep the machine's own order, and FromBytes reads them back the same way. The three
// functions below follow the same pattern.
std::string Int16Bytes(int16_t v) {
  std::string b(2, '\0');
  std::memcpy(b.data(), &v, 2);
  return b;
}
std::string SingleBytes(float v) {
  std::string b(4, '\0');
  std::memcpy(b.data(), &v, 4);
  return b;
}
std::string DoubleBytes(double v) {
  std::string b(8, '\0');
  std::memcpy(b.data(), &v, 8);
  return b;
}
std::string Int32Bytes(int32_t v) {
  std::string b(4, '\0');
  std::memcpy(b.data(), &v, 4);
  return b;
}

const std::vector<CustomerFormField>& FormFields() { return MutableFields(); }

// Has to run before DefaultValue is used for fields 11, 15, 16, 17 or 19, since their defaults
// depend on the common block or the loaded tables. Both the display and the edit routine call it
// first.
void RefreshFormDefaults(const Maintenance& m) {
  auto& f = MutableFields();
  const lib::CommonBlock& b = lib::Common();
  // Each row begins with the three-character code, so this takes the first representative's code
  // without the name.
  f[11].default_text = m.salesrep_table.empty() ? "" : m.salesrep_table.front().substr(0, 3);
  f[15].default_text = b.TaxRate1 > 0 ? "E" : "N/A";
  f[16].default_text = b.TaxRate2 > 0 ? "E" : "N/A";
  f[17].default_text = lib::SingleToText(b.TaxRate2, 5);
  f[19].default_text = b.CountryCode;
}

// Element 0 belongs to field 3, so the label of field n is at n - 3.
std::vector<std::string> FormLabels() {
  const bool us = lib::Common().CountryCode == "U";
  std::vector<std::string> labels;
  for (int n = kFirstFormField; n <= kLastFormField; ++n) {
    const CustomerFormField& d = FormFields()[static_cast<size_t>(n)];
    labels.push_back(us ? d.us_label : d.label);
  }
  return labels;
}

std::string DefaultValue(int field) {
  const CustomerFormField& d = FormFields()[static_cast<size_t>(field)];
  // A text default is returned unpadded and gets its width when shown or written to the record. A
  // numeric one is converted: "1 " becomes the two bytes of the integer 1.
  if (d.kind.empty()) return d.default_text;
  return StoredEntry(field, d.default_text);
}

// Takes over all 36 fields, also those the form never shows, so that RestoreCustomerFields can
// write back a complete record without losing them.
void SaveCustomerFields(Maintenance& m) {
  const lib::RecordView& r = m.record.Record();
  for (int n = 1; n <= kRecordFields; ++n) {
    const FieldPlace& p = kPlaces[static_cast<size_t>(n)];
    std::string bytes = r.Text(p.pos, p.width);
    if (p.stored == Stored::kRightText) bytes = TrimLeft(bytes);
    m.work[static_cast<size_t>(n)] = std::move(bytes);
  }
}

void RestoreCustomerFields(const Maintenance& m, CustomerRecord& record) {
  lib::RecordView& r = record.Record();
  for (int n = 1; n <= kRecordFields; ++n) {
    const FieldPlace& p = kPlaces[static_cast<size_t>(n)];
    const std::string& v = m.work[static_cast<size_t>(n)];
    switch (p.stored) {
      case Stored::kText:
        r.SetText(p.pos, p.width, v);
        break;
      case Stored::kRightText:
        // Reverses the trimming done on saving: "555-1234" has eight characters and gets six
        // leading blanks to fill the 14. Trailing blanks go first, otherwise they would count as
        // part of the number and spoil the alignment.
        r.SetText(p.pos, p.width, lib::PadLeft(lib::TrimRight(v).substr(0, 14), p.width));
        break;
      default:
        // A numeric field not given is stored as 0.
        r.SetBytes(p.pos, v.size() == static_cast<size_t>(p.width)
                              ? v
                              : std::string(static_cast<size_t>(p.width), '\0'));
        break;
    }
  }
}

// Some fields have their code covered by words on the screen, others show the words beside it.
// Only the screen changes; the work copy keeps the code. ShowCustomerField must print the value
// first, or it would wipe these words out.
void ShowFieldDescription(Maintenance& m, int field) {
  const CustomerFormField& d = FormFields()[static_cast<size_t>(field)];
  // For the numeric fields this is raw bytes, not digits, so cases 12 to 14 go through WorkNumber
  // instead.
  const std::string value = lib::TrimRight(m.work[static_cast<size_t>(field)]);
  auto over = [&](const std::string& text) {
    PrintAt(d.row, d.column, lib::PadRight(text, d.width));
  };
  auto beside = [&](const std::string& text) {
    PrintAt(d.row, kDescriptionColumn, lib::PadRight(text, 30));
  };
  switch (field) {
    case 11: {
      // Stays empty when no code matches, and printing it padded then blanks the name left from
      // the previous code.
      std::string name;
      for (const std::string& s : m.salesrep_table) {
        if (!value.empty() && s.substr(0, 3) == lib::PadRight(value, 3)) {
          name = s.size() > 3 ? s.substr(3, 25) : "";
          break;
        }
      }
      beside(name);
      break;
    }
    case 12:
    case 13: {
      const auto& table = field == 12 ? m.type_table : m.terms_table;
      const double n = WorkNumber(m, field);
      std::string text;
      // The range test protects the table access and turns a value not given (0) into a blank
      // description. With the rows "1 Retail" and "2 Wholesale", type 2 reads element 1 and shows
      // "Wholesale" from its third character on.
      if (n >= 1 && n <= static_cast<double>(table.size())) {
        const std::string& row = table[static_cast<size_t>(n) - 1];
        text = row.size() > 2 ? row.substr(2, 12) : "";
      }
      beside(text);
      break;
    }
    case 14:
      if (WorkNumber(m, 14) == 0) over("None");
      break;
    case 15:
      if (value == "E") over("Extra");
      if (value == "C") over("Cost");
      break;
    case 16:
      if (value == "E") over("Extra");
      if (value == "I") over("Included");
      break;
    case 18:
      if (value == "1") over("No statement");
      if (value == "2") over("Statement with finance charge");
      if (value == "3") over("Statement with no finance charge");
      break;
    case 19:
      if (value == "B") over("British funds");
      if (value == "C") over("Canadian funds");
      if (value == "U") over("US funds");
      break;
    case 20:
      if (value == "PPD") over("Prepaid");
      if (value == "COL") over("Collect");
      if (value == "PPC") over("Prepaid & charged");
      if (value == "N/A") over("Not applicable");
      break;
    default:
      break;
  }
}

// Prints the field from the work copy: blanks when empty or a numeric zero, otherwise masked or
// padded to the field's width, so that a longer earlier value leaves no remains.
void ShowCustomerField(Maintenance& m, int field) {
  const CustomerFormField& d = FormFields()[static_cast<size_t>(field)];
  const std::string& v = m.work[static_cast<size_t>(field)];
  platform::TheConsole().Colour(lib::Common().ColourText);
  std::string shown;
  if (v.empty()) {
    shown.assign(static_cast<size_t>(d.width), ' ');
  } else if (!d.kind.empty()) {
    const double value = WorkNumber(m, field);
    shown = value == 0 ? std::string(static_cast<size_t>(d.width), ' ')
                       : lib::FormatMask(d.format, value);
  } else {
    shown = lib::PadRight(v, d.width);
  }
  PrintAt(d.row, d.column, shown);
  ShowFieldDescription(m, field);
}

void ShowCustomerFields(Maintenance& m) {
  const lib::CommonBlock& b = lib::Common();
  auto& console = platform::TheConsole();
  console.Colour(b.ColourHighlight1, b.ColourHighlight2);
  PrintAt(1, m.bill_to_column, lib::PadRight(m.current_bill_to, 6));
  PrintAt(1, m.ship_to_column, lib::PadRight(m.current_ship_to, 6));
  console.Colour(b.ColourText, b.ColourBackground);
  RefreshFormDefaults(m);
  for (int n = kFirstFormField; n <= kLastFormField; ++n) {
    std::string& v = m.work[static_cast<size_t>(n)];
    // The default goes into the work copy, not just onto the screen, so a record restored from it
    // afterwards contains the default too.
    if (IsBlank(v)) v = DefaultValue(n);
    ShowCustomerField(m, n);
    // The fax number is field 33 and has no form definition of its own, so it is drawn along with
    // the telephone number on row 8.
    if (n == 8) PrintAt(kFaxRow, kFaxColumn, lib::PadRight(m.work[33], 14));
  }
}

void ClearCustomerFields(Maintenance& m) {
  const lib::CommonBlock& b = lib::Common();
  platform::TheConsole().Colour(b.ColourText, b.ColourBackground);
  PrintAt(1, m.bill_to_column, std::string(6, ' '));
  PrintAt(1, m.ship_to_column, std::string(6, ' '));
  for (int n = kFirstFormField; n <= kLastFormField; ++n) {
    const CustomerFormField& d = FormFields()[static_cast<size_t>(n)];
    int width = d.width;
    // Blanks 34 columns, 42 to 75, and so takes in the fax number at 61 to 74.
    if (n == 8) width += 20;
    // The descriptions of these three fields start at column 47, outside the field's own width,
    // and have to be wiped with it.
    if (n >= 11 && n <= 13) width += 32;
    PrintAt(d.row, d.column, std::string(static_cast<size_t>(width), ' '));
    m.work[static_cast<size_t>(n)].clear();
  }
}

// The entry may be rewritten as well as judged, so the caller must store the text as it stands
// after the call.
bool ValidateCustomerField(const Maintenance& m, int field, std::string& entry) {
  const double value = lib::ReadNumber(entry);
  switch (field) {
    case 11: {
      const std::string code = lib::PadRight(entry, 3).substr(0, 3);
      return std::any_of(m.salesrep_table.begin(), m.salesrep_table.end(),
                         [&](const std::string& s) { return s.substr(0, 3) == code; });
    }
    case 12:
      return value >= 1 && value <= static_cast<double>(m.type_table.size());
    case 13:
      return value >= 1 && value <= static_cast<double>(m.terms_table.size());
    case 14:
      // Whole amounts only: 2500 passes, 2500.5 is refused. Zero is valid and is displayed as
      // "None".
      return value >= 0 && value <= 9999999 && value == std::floor(value);
    case 15:
    case 16: {
      if (IsBlank(entry)) return false;
      const std::string word = lib::UpperCase(lib::TrimRight(entry));
      // The words that the form paints over the codes are accepted as input and turned back into
      // codes: "Included" becomes "I" padded to eight.
      if (word == "EXTRA") entry = lib::PadRight("E", 8);
      if (word == "COST") entry = lib::PadRight("C", 8);
      if (word == "INCLUDED") entry = lib::PadRight("I", 8);
      return true;
    }
    case 17:
      return value >= 0 && value <= 99;
    case 18:
      return std::string_view("123").find(entry) != std::string_view::npos;
    case 19:
      return std::string_view("UBC").find(entry) != std::string_view::npos;
    case 20: {
      const std::string t = lib::TrimRight(entry);
      return t == "PPD" || t == "COL" || t == "PPC" || t == "N/A";
    }
    default:
      return true;
  }
}

// The inner loop edits one field after another until the field number leaves 3 to 22: 23 after the
// last field, 0 after Escape. Either way the confirmation question follows, and answering it
// decides between return, another round and abandoning. Edits stay in m.work even when true is
// returned; nothing is written to a file here.
bool EditCustomerFields(Maintenance& m) {
  const lib::CommonBlock& b = lib::Common();
  bool abandoned = false;
  RefreshFormDefaults(m);
  // The codes differ only for a ship-to, as a bill-to carries its own code in both places. The
  // copy replaces fields 9 to 22 whatever they held, so it must precede the filling of blanks
  // below.
  if (m.add_answer == "Y" && m.current_ship_to != m.current_bill_to) {
    // A new ship-to starts with its bill-to's territory .. comment.
    for (int n = 9; n <= kLastFormField; ++n) {
      m.work[static_cast<size_t>(n)] = m.bill_to_defaults[static_cast<size_t>(n)];
    }
  }
  for (int n = kFirstFormField; n <= kLastFormField; ++n) {
    std::string& v = m.work[static_cast<size_t>(n)];
    if (IsBlank(v)) v = DefaultValue(n);
    ShowCustomerField(m, n);
  }
  int field = kFirstFormField;
  for (;;) {
    while (field >= kFirstFormField && field <= kLastFormField) {
      const int old = field;
      // A copy, so the input routine works on variables of this pass and the shared field table is
      // left alone.
      CustomerFormField d = FormFields()[static_cast<size_t>(old)];
      const std::string& stored = m.work[static_cast<size_t>(old)];
      std::string entry;
      // Numeric fields are stored as bytes and must be turned into text before they can be edited;
      // text fields are edited as stored.
      if (IsBlank(stored)) {
        entry = d.default_text;
      } else if (d.kind == "I") {
        entry = lib::IntegerToText(static_cast<int16_t>(WorkNumber(m, old)), d.max_length);
      } else if (d.kind == "S") {
        entry = lib::SingleToText(static_cast<float>(WorkNumber(m, old)), d.max_length);
      } else if (d.kind == "D") {
        entry = lib::DoubleToText(WorkNumber(m, old), d.max_length);
      } else {
        entry = stored;
      }
      if (!d.hint.empty()) ShowHint(d.hint);
      std::string exit_key;
      // Representative, type and term are chosen from the loaded tables. Representatives have
      // three-character codes in capitals, the other two a number two characters wide, matching
      // the "n " at the start of their rows.
      if (old >= 11 && old <= 13) {
        std::vector<std::string>& table =
            old == 11 ? m.salesrep_table : (old == 12 ? m.type_table : m.terms_table);
        int16_t count = static_cast<int16_t>(table.size());
        int16_t description_row = d.row, description_column = kDescriptionColumn;
        int16_t key_width = old == 11 ? 3 : 2;
        int16_t padded = key_width;
        bool upper = old == 11, digits = old != 11, blank_allowed = false, found = false;
        float position = 0;
        // Goes in holding the program's code and is read after the call as the key that ended the
        // selection, just as with InputField.
        exit_key = std::string(kProgramCode);
        entry = lib::PadRight(entry, key_width);
        lib::PickListItem(table, count, description_row, description_column, d.row, d.column,
                          padded, key_width, upper, digits, blank_allowed, found, position,
                          exit_key, entry);
      } else {
        lib::InputField(d.row, d.column, d.max_length, d.upper_case, d.numeric, d.yes_no, d.masked,
                        d.exit_keys, d.width, exit_key, entry);
      }
      if (!d.hint.empty()) {
        lib::ClearLine(23);
        lib::ClearLine(24);
        // Row 23 is also the form's bottom edge (2 + 1 + 20 fields), so clearing the hint lines
        // erases it and it has to be drawn again.
        lib::DrawHalfGridBottom(kFormBottomRow, kFormLabelWidth);
      }
      if (!exit_key.empty()) {
        if (exit_key == b.KeyUp) {
          field = std::max(kFirstFormField, field - 1);
          // Going up from 18 passes over the rate, field 17, when the status in 16 is neither E
          // nor I, and lands on 16. Without this the user could enter a rate for an exempt
          // customer.
          if (old == 18 && !IsExtraOrIncluded(m.work[16])) {
            m.work[17] = SingleBytes(0);
            PrintZeroRate();
            field = 16;
          }
        } else if (exit_key == b.KeyDown) {
          // One past the last field is allowed: Down on field 22 gives 23, which ends the inner
          // loop.
          field = std::min(kLastFormField + 1, field + 1);
          // Tests the entry, not the work copy, because the new status has not been stored yet at
          // this point.
          if (old == 16 && !IsExtraOrIncluded(entry)) {
            m.work[17] = SingleBytes(0);
            PrintZeroRate();
            field = 18;
          }
        } else if (exit_key == b.KeyHome) {
          field = kFirstFormField;
        } else if (exit_key == b.KeyEnd) {
          field = kLastFormField;
        } else if (exit_key == b.KeyEscape) {
          field = 0;
        }
      }
      // An invalid entry overrides the move chosen above, Escape included: the field is shown
      // again with its stored value and must be entered anew.
      if (!ValidateCustomerField(m, old, entry)) {
        field = old;
        platform::TheConsole().Bell();
        ShowCustomerField(m, old);
        continue;
      }
      m.work[static_cast<size_t>(old)] = StoredEntry(old, entry);
      // No exit key means the entry was finished normally. After field 22 this gives 23 and leads
      // to the question.
      if (exit_key.empty()) field = old + 1;
      // Repeats the skip for an entry finished without an arrow key, with the status now
      // validated. Up keeps its own target, field 15.
      if (old == 16 && !IsExtraOrIncluded(entry)) {
        m.work[17] = SingleBytes(0);
        PrintZeroRate();
        if (exit_key != b.KeyUp) field = 18;
      }
      // The fax number sits between fields 8 and 9 in both directions: going down it follows the
      // telephone number, going up from 9 it comes before it.
      if ((field == 9 && exit_key != b.KeyUp) || (field == 8 && exit_key == b.KeyUp)) {
        int16_t row = kFaxRow, column = kFaxColumn, max = 14, upper = 1, numeric = 0, yes_no = 0,
                masked = 0, exits = 1, width = 14;
        std::string fax_key;
        std::string fax = m.work[33];
        lib::InputField(row, column, max, upper, numeric, yes_no, masked, exits, width, fax_key,
                        fax);
        m.work[33] = lib::TrimRight(fax);
        // Only Escape matters here; after any other key the editing goes on at the field already
        // chosen.
        if (fax_key == b.KeyEscape) field = 0;
      }
      // Shown last, so the entry appears in its stored form, with mask, padding and description.
      ShowCustomerField(m, old);
    }
    int16_t column = 0;
    std::string answer;
    lib::AskYesNo("Are the entries correct", 24, column, 1, answer, 0);
    // Anything but "N" accepts the entries. After "N", a "Y" to the second question restarts at
    // the first field with all entries kept, and any other answer abandons the customer.
    if (answer == "N") {
      column = 0;
      lib::AskYesNo("Do you want work on the same ship to code", 24, column, 1, answer, 0);
      if (answer == "Y") {
        field = kFirstFormField;
        continue;
      }
      abandoned = true;
    }
    break;
  }
  return abandoned;
}

}  // namespace cmnt
