// The code look-up field. Each pass takes one entry, looks the code up in both halves of the
// index pair and acts on the key that ended the entry; the only state carried from pass to pass
// is the code in the field and the direction of the last walk.
#include "lib/splookup.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "lib/common.h"
#include "lib/sphelp.h"
#include "lib/spinput.h"
#include "lib/sppick.h"
#include "lib/spwindow.h"
#include "platform/console.h"

namespace lib {
namespace {

// The suite's maintenance programs, which add the codes typed into them.
constexpr std::array<std::string_view, 7> kAddingPrograms = {"LDGM", "VNDM", "CMNT", "PRTM",
                                                             "STKM", "CTRM", "ESTM"};
// Six characters, blanks included, because the code is compared after padding to the key width;
// the value can match only in a field whose key is six wide.
constexpr std::string_view kCashCustomer = "CASH  ";
constexpr std::string_view kEndCode = "END   ";

// The way the last walk went. A walk that meets a blank field in the same direction has already
// run off that end; kNone lets the first walk from a blank field start.
enum class Direction { kNone, kPrevious, kNext };

// Holds one look-up from the first entry to the return. Run is the loop; the other methods work on
// choice_, the caller's own object, so its fields already hold results while the loop still goes
// on.
class LookUpField {
 public:
  LookUpField(const CodeField& field, CodeChoice& choice, bool switch_form)
      : field_(field),
        choice_(choice),
        switch_form_(switch_form),
        width_(std::max<int>(field.key_width, 0)) {}

  void Run() {
    const CommonBlock& c = Common();
    Direction direction = Direction::kNone;
    for (;;) {
      std::string key = TakeEntry();
      // Later tests compare the whole string with padded codes, so a short entry such as "ABX"
      // must become "ABX   " first.
      choice_.code = PadRight(choice_.code, width_);
      choice_.exit_key = key;
      if (IsKey(key, c.KeyFunction5)) {
        if (Empty()) {
          Leave();
          return;
        }
        RecordWindow(field_, choice_);
        choice_.code = PadRight(choice_.code, width_);
        ShowCode();
        choice_.exit_key.clear();
        // A code chosen in the window ends the field at once, without a further Enter. LookUp runs
        // again so that positions and record number belong to the chosen code before ShowName
        // reads the record.
        if (choice_.found_in_main || choice_.found_in_list) {
          LookUp();
          ShowName();
          return;
        }
        // Nothing was chosen, so the pass goes on as if the next key had been pressed: ABD200 left
        // in the field moves to ABE300, and a field blanked in the window moves to the first code.
        key = c.KeyFunction4;
      }
      LookUp();
      const bool previous = IsKey(key, c.KeyFunction3);
      if (previous || IsKey(key, c.KeyFunction4)) {
        choice_.exit_key.clear();
        const Direction wanted = previous ? Direction::kPrevious : Direction::kNext;
        if (Empty()) {
          Leave();
          return;
        }
        // With ABC100 as the first code, the previous key blanks the field, the same key again
        // beeps here, and the next key then brings ABC100 back, because the direction differs.
        if (IsBlank(choice_.code) && direction == wanted) {
          platform::TheConsole().Bell();  // the walk ran off the end
          continue;
        }
        WalkPositions at =
            IsBlank(choice_.code)
                ? (previous ? StartAtLast(field_) : StartAtFirst(field_))
                : StartAround(field_, choice_.code, previous ? WalkFrom::kBelow : WalkFrom::kAbove);
        // Take gets the positions by reference, so it stores them as they stand after WalkStep has
        // run.
        Take(WalkStep(field_, !previous, at), at);
        direction = wanted;
        ShowCode();
        ShowName();
        if (IsBlank(choice_.code)) ClearName();  // the walk ran off: no name beside a blank
        continue;
      }
      // Any other key ends the field whether or not the code is on file; the flags set by LookUp
      // tell the caller which.
      if (!key.empty()) return;
      // Enter.
      if (choice_.found_in_main || choice_.found_in_list) {
        ShowCode();
        ShowName();
        return;
      }
      if (IsBlank(choice_.code) && field_.blank_allowed) return;
      if (!switch_form_ && (choice_.code.find('?') != std::string::npos ||
                            std::find(kAddingPrograms.begin(), kAddingPrograms.end(),
                                      field_.program) != kAddingPrograms.end())) {
        return;
      }
      // Codes on file have returned above, so this exit and the CASH one below concern codes that
      // were not found.
      if (field_.end_as_typed && choice_.code == kEndCode) return;
      if (choice_.code == kCashCustomer) continue;
      if (!Nearest()) {
        Leave();
        return;
      }
      // Nearest has put another code in the field but left it unaccepted. The loop asks again, and
      // a second Enter finds that code and returns it.
      platform::TheConsole().Bell();
    }
  }

 private:
  // Counts entries, deleted ones included, so a pair can pass this test and still offer no code.
  // The list count is held to the list's real size, and negative counts add nothing.
  bool Empty() const {
    const int list = field_.list != nullptr
                         ? std::min<int>(field_.list_count, static_cast<int>(field_.list->size()))
                         : 0;
    const int main = field_.main_index != nullptr ? field_.main_count : 0;
    return std::max(main, 0) + std::max(list, 0) == 0;
  }

  // The settings go into local copies, so nothing the editors do to their arguments reaches
  // field_. The typed text arrives in choice_.code and the ending key is returned.
  std::string TakeEntry() {
    int16_t row = field_.field_row, column = field_.field_column;
    int16_t length = field_.key_width, upper = field_.upper_case ? 1 : 0;
    int16_t digits = field_.digits_only ? 1 : 0, yes_no = 0, masked = 0, exit_keys = -1;
    int16_t width = field_.field_width;
    std::string key;
    if (switch_form_) {
      std::string switch_chars;
      SwitchInputField(row, column, length, upper, digits, yes_no, masked, exit_keys, width,
                       switch_chars, key, choice_.code);
    } else {
      InputField(row, column, length, upper, digits, yes_no, masked, exit_keys, width, key,
                 choice_.code);
    }
    return key;
  }

  // The code's flags, positions and record number in the main index and the list.
  void LookUp() {
    choice_.found_in_main = choice_.found_in_list = false;
    choice_.record_number = 0;
    const WalkPositions at = StartAround(field_, choice_.code, WalkFrom::kAbove);
    choice_.main_position = at.main_position;
    choice_.list_position = at.list_position;
    if (field_.main_index != nullptr && field_.main_index->IsOpen()) {
      // Under the index's lock with the count read there: another station may have merged its
      // overflow into the main index since the caller read the count.
      const IndexSearch search = LockedBinarySearchIndex(width_, field_.filler_width,
                                                         *field_.main_index, choice_.code)
                                     .search;
      choice_.found_in_main = search.found;
      if (search.found) choice_.record_number = static_cast<int16_t>(search.record_number);
    }
    // The list is tried only when the main index has no such code. Positions count from 1, so one
    // below 1 names no element and must not be used as a subscript.
    if (!choice_.found_in_main && field_.list != nullptr && choice_.list_position >= 1.0f) {
      const std::string& element =
          (*field_.list)[static_cast<std::size_t>(choice_.list_position) - 1];
      // The position tells where to look, not that the code is there. PadRight cuts the element to
      // its key, dropping the record number stored behind it, and a deleted element does not count
      // as found.
      if (PadRight(element, width_) == choice_.code && !IsDeletedKey(element, width_)) {
        choice_.found_in_list = true;
        choice_.record_number = static_cast<int16_t>(OverflowElementRecordNumber(element, width_));
      }
    }
  }

  // An empty key means the walk ran off the end. It becomes a blank of full width, which Run
  // recognises on this pass and the next.
  void Take(const NextKey& next, const WalkPositions& at) {
    choice_.code = next.key.empty() ? std::string(static_cast<std::size_t>(width_), ' ')
                                    : PadRight(next.key, width_);
    choice_.found_in_main = next.from_main;
    choice_.found_in_list = next.from_list;
    choice_.record_number = static_cast<int16_t>(next.record_number);
    choice_.main_position = at.main_position;
    choice_.list_position = at.list_position;
  }

  // Replaces the typed code by the nearest code on file; false when there is none.
  bool Nearest() {
    const std::string typed = choice_.code;
    WalkPositions up_at = StartAround(field_, typed, WalkFrom::kAbove);
    WalkPositions down_at = StartAround(field_, typed, WalkFrom::kBelow);
    const NextKey above = WalkStep(field_, true, up_at);
    const NextKey below = WalkStep(field_, false, down_at);
    const bool has_above = above.from_main || above.from_list;
    const bool has_below = below.from_main || below.from_list;
    if (!has_above && !has_below) return false;
    // More agreeing leading characters win, and the strict comparison gives a tie to the code
    // below: AB typed between AA0000 and AC0000 agrees in one with each, so AA0000 is taken.
    const bool take_above =
        !has_below || (has_above && AgreeingCharacters(PadRight(above.key, width_), typed) >
                                        AgreeingCharacters(PadRight(below.key, width_), typed));
    Take(take_above ? above : below, take_above ? up_at : down_at);
    ShowCode();
    ShowName();
    // Cleared after ShowName, which needs the record number. A replacement counts as found only
    // once the next pass has looked it up.
    choice_.found_in_main = choice_.found_in_list = false;
    choice_.record_number = 0;
    return true;
  }

  void Leave() {
    platform::TheConsole().Bell();
    choice_.exit_key = Common().KeyEscape;
    choice_.code = std::string(static_cast<std::size_t>(width_), ' ');
    choice_.found_in_main = choice_.found_in_list = false;
    choice_.record_number = 0;
    choice_.main_position = choice_.list_position = 0.0f;
    ShowCode();
  }

  static void Show(int row, int column, const std::string& text) {
    PutInColours(row, column, text, Common().ColourText);
  }
  // Pads to the wider of field and key, so a shorter code leaves no characters of the previous one
  // behind.
  void ShowCode() const {
    Show(field_.field_row, field_.field_column,
         PadRight(choice_.code, std::max<int>(field_.field_width, width_)));
  }
  // Without a record number nothing is drawn and an earlier name stays on the screen, which is why
  // Run calls ClearName when a walk ends in a blank.
  void ShowName() const {
    if (field_.data_file == nullptr || choice_.record_number < 1) return;
    Show(field_.name_row, field_.name_column,
         PadRight(RecordText(field_.data_file, choice_.record_number, field_.name_offset,
                             field_.name_width),
                  field_.name_width));
  }

  void ClearName() const {
    if (field_.data_file == nullptr) return;
    Show(field_.name_row, field_.name_column,
         std::string(static_cast<std::size_t>(std::max<int>(field_.name_width, 0)), ' '));
  }

  const CodeField& field_;
  CodeChoice& choice_;
  bool switch_form_;
  // Key width, never below 0, so that the casts to size_t cannot turn a negative width into a huge
  // length.
  int width_;
};

}  // namespace

void PickRecord(const CodeField& field, CodeChoice& choice) {
  LookUpField(field, choice, false).Run();
}

void SwitchPickRecord(const CodeField& field, CodeChoice& choice) {
  LookUpField(field, choice, true).Run();
}

CodeChoice PickRecordFrom(const CodeField& field, std::string code) {
  CodeChoice choice;
  choice.code = std::move(code);
  PickRecord(field, choice);
  return choice;
}

CodeChoice SwitchPickRecordFrom(const CodeField& field, std::string code) {
  CodeChoice choice;
  choice.code = std::move(code);
  SwitchPickRecord(field, choice);
  return choice;
}

}  // namespace lib
