// The field editor. The key loop handles each key by the first rule that fits (see Edit); there
// is no insert mode, typing always overwrites, and the free places of the field show "*" while
// it is edited.
#include "lib/spinput.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

#include "lib/basic_number.h"
#include "lib/common.h"
#include "lib/spshell.h"
#include "platform/console.h"
#include "platform/keyboard.h"

namespace lib {
namespace {

constexpr std::string_view kNumberCharacters = ".-1234567890";
constexpr std::string_view kYesCharacters = "Yy1";
constexpr std::string_view kNoCharacters = "Nn0";

bool Contains(std::string_view set, char character) {
  return set.find(character) != std::string_view::npos;
}

class Editor {
 public:
  Editor(int16_t row, int16_t column, int16_t max_length, bool upper_case, bool numeric,
         bool yes_no, bool masked, int16_t& exit_keys, int16_t width,
         const std::string* switch_chars, std::string& exit_key, std::string& value)
      : row_(row),
        column_(column),
        max_length_(std::max<int16_t>(max_length, 0)),
        upper_case_(upper_case),
        numeric_(numeric),
        yes_no_(yes_no),
        masked_(masked),
        exit_keys_(exit_keys),
        width_(std::max<int16_t>(width, 0)),
        switch_chars_(switch_chars),
        exit_key_(exit_key),
        value_(value) {}

  void Run() {
    Start();
    Edit();
    End();
  }

 private:
  bool IsSwitchEditor() const { return switch_chars_ != nullptr; }

  // Place 1 is the field's first character; a field near the right edge goes on at column 1 of
  // the next row, as printing it does.
  void CursorTo(std::size_t place) const {
    const long offset = column_ - 1 + static_cast<long>(place) - 1;
    platform::TheConsole().Locate(static_cast<int>(row_ + offset / platform::kScreenColumns),
                                  static_cast<int>(offset % platform::kScreenColumns + 1));
  }
  void ShowAt(std::size_t place, std::string_view text) const {
    CursorTo(place);
    platform::TheConsole().Print(text);
  }
  std::string Shown(std::string_view text) const {
    return masked_ ? std::string(text.size(), '.') : std::string(text);
  }
  std::size_t Length() const { return value_.size(); }
  std::size_t MaxLength() const { return static_cast<std::size_t>(max_length_); }
  std::string Stars(std::size_t count) const { return std::string(count, '*'); }

  void Start() {
    auto& console = platform::TheConsole();
    const CommonBlock& common = Common();
    value_.resize(std::min(value_.size(), MaxLength()));
    value_.erase(value_.find_last_not_of(' ') + 1);
    exit_key_.clear();
    if (numeric_ && ReadNumber(value_) == 0.0) value_.clear();
    if (!IsSwitchEditor() && exit_keys_ == -2) {
      arrow_mode_ = true;
      exit_keys_ = -1;
    }
    console.Colour(common.ColourInput, IsSwitchEditor() ? common.ColourBackground : -1);
    CursorTo(1);
    console.ShowCursor(true);
    const auto width = static_cast<std::size_t>(width_);
    if (width_ == 0) {
      place_ = 1;
    } else if (max_length_ == 1 && Length() == 1) {
      ShowAt(1, Shown(value_) + std::string(width - 1, ' '));
      place_ = 1;
    } else {
      ShowAt(1, Shown(value_) + Stars(MaxLength() - Length()) +
                    std::string(width > MaxLength() ? width - MaxLength() : 0, ' '));
      place_ = Length() + 1;
    }
    CursorTo(place_);
  }

  bool IsMovementKey(const std::string& key) const {
    const CommonBlock& c = Common();
    for (const std::string* text :
         {&c.KeyUp, &c.KeyDown, &c.KeyPageUp, &c.KeyPageDown, &c.KeyHome, &c.KeyEnd,
          &c.KeyFunction1, &c.KeyFunction2, &c.KeyFunction3, &c.KeyFunction4, &c.KeyFunction5,
          &c.KeyFunction7, &c.KeyFunction8, &c.KeyEscape}) {
      if (IsKey(key, *text)) return true;
    }
    return arrow_mode_ && (IsKey(key, c.KeyRight) || IsKey(key, c.KeyLeft));
  }

  void Edit() {
    const CommonBlock& common = Common();
    for (;;) {
      std::string key = platform::TheKeyboard().ReadKey();
      if (key == platform::keys::kEsc && !common.KeyEscape.empty()) key = common.KeyEscape;
      if (key == platform::keys::kEnter) return;
      if (IsKey(key, common.KeyShell)) {
        if (IsSwitchEditor()) {
          SwitchShell();
        } else {
          DosShell();
        }
      } else if (IsMovementKey(key)) {
        if (exit_keys_ != 0) {
          exit_key_ = key;
          return;
        }
      } else if (IsKey(key, common.KeyFunction9)) {
        // Kept for the programs' own use; the editor ignores it.
      } else if (IsKey(key, common.KeyRight)) {
        if (place_ <= Length()) CursorTo(++place_);
      } else if (IsKey(key, common.KeyLeft)) {
        if (place_ > 1) CursorTo(--place_);
      } else if (key == platform::keys::kTab) {
        value_.clear();
        place_ = 1;
        ShowAt(1, Stars(MaxLength()));
        CursorTo(1);
      } else if (key == platform::keys::kBackspace) {
        // The value keeps its length: the character becomes a blank that Enter returns.
        if (place_ > 1) {
          --place_;
          value_[place_ - 1] = ' ';
          ShowAt(place_, "*");
          CursorTo(place_);
        }
      } else if (IsKey(key, common.KeyInsert)) {
        if (Length() < MaxLength() && Length() > place_) {
          value_.insert(place_ - 1, 1, ' ');
          ShowAt(place_, Shown(std::string_view(value_).substr(place_ - 1)));
          CursorTo(place_);
        }
      } else if (IsKey(key, common.KeyDelete)) {
        if (Length() >= place_) {
          value_.erase(place_ - 1, 1);
          ShowAt(place_, Shown(std::string_view(value_).substr(place_ - 1)) + "*");
          CursorTo(place_);
        }
      } else {
        if (place_ <= MaxLength()) Type(key);
        // Taken, refused or ignored by a full field: a filled one-character field, or a switch
        // character in the value, ends the input as Enter does.
        if (max_length_ == 1 && Length() == 1) return;
        if (IsSwitchEditor() && value_.find_first_of(*switch_chars_) != std::string::npos) return;
      }
    }
  }

  // The character the key stands for in this field, or none when the field refuses it.
  bool Accept(const std::string& key, char& character) const {
    if (key.size() != 1) return false;
    const char typed = key[0];
    if (numeric_) {
      character = typed;
      return Contains(kNumberCharacters, typed) ||
             (IsSwitchEditor() && Contains(*switch_chars_, typed));
    }
    if (yes_no_) {
      if (Contains(kYesCharacters, typed))
        character = 'Y';
      else if (Contains(kNoCharacters, typed))
        character = 'N';
      else
        return false;
      return true;
    }
    if (typed < ' ' || typed > '~') return false;
    character =
        upper_case_ ? static_cast<char>(std::toupper(static_cast<unsigned char>(typed))) : typed;
    return true;
  }

  void Type(const std::string& key) {
    char character = 0;
    if (!Accept(key, character)) return;
    if (place_ <= Length()) {
      value_[place_ - 1] = character;
    } else {
      value_.push_back(character);
    }
    ShowAt(place_, masked_ ? "." : std::string(1, character));
    ++place_;
    CursorTo(place_);
  }

  // The posting screens' own shell. The screen is kept as characters and foreground colours
  // and comes back in the common block's colour pairs; the cursor and the field's colours come
  // back as they were.
  void SwitchShell() {
    auto& console = platform::TheConsole();
    const CommonBlock& common = Common();
    const int row = console.CursorRow();
    const int column = console.CursorColumn();
    const int foreground = console.Foreground();
    const int background = console.Background();
    std::array<platform::Cell, platform::kScreenRows * platform::kScreenColumns> saved;
    for (int r = 1; r <= platform::kScreenRows; ++r) {
      for (int c = 1; c <= platform::kScreenColumns; ++c) {
        platform::Cell cell = console.CellAt(r, c);
        if (cell.attribute > 16) cell.attribute %= 16;
        saved[static_cast<std::size_t>((r - 1) * platform::kScreenColumns + c - 1)] = cell;
      }
    }

    console.Colour(7, 0);
    console.Cls();
    console.ShowCursor(true);
    console.Print("Enter 'EXIT' when you are ready to return to the KESTOVAN accounting system.");
    console.NewLine();
    const platform::Result<int> run = platform::RunInteractiveShell(LendTerminal());

    for (int r = 1; r <= platform::kScreenRows; ++r) {
      for (int c = 1; c <= platform::kScreenColumns; ++c) {
        platform::Cell cell =
            saved[static_cast<std::size_t>((r - 1) * platform::kScreenColumns + c - 1)];
        const int colour = cell.attribute;
        int fore = colour;
        int back = common.ColourBackground;
        if (colour == common.ColourText) {
          fore = common.ColourText;
        } else if (colour == common.ColourHighlight1) {
          fore = common.ColourHighlight1;
          back = common.ColourHighlight2;
        } else if (colour == common.ColourFrame) {
          fore = common.ColourFrame;
        }
        cell.attribute = static_cast<uint8_t>(((back & 15) << 4) | (fore & 15));
        console.PutCell(r, c, cell);
      }
    }
    console.Colour(foreground, background);
    if (!run.ok()) ReportShellFailure("The DOS shell could not be started.");
    console.Colour(foreground, background);
    console.Locate(row, column);
    console.ShowCursor(true);
  }

  void End() {
    auto& console = platform::TheConsole();
    const CommonBlock& common = Common();
    console.Colour(common.ColourText, IsSwitchEditor() ? common.ColourBackground : -1);
    CursorTo(1);
    console.ShowCursor(false);
    console.Print(Shown(value_) + std::string(MaxLength() - Length(), ' '));
  }

  const int16_t row_;
  const int16_t column_;
  const int16_t max_length_;
  const bool upper_case_;
  const bool numeric_;
  const bool yes_no_;
  const bool masked_;
  int16_t& exit_keys_;
  const int16_t width_;
  const std::string* const switch_chars_;  // null for InputField
  std::string& exit_key_;
  std::string& value_;
  bool arrow_mode_ = false;
  std::size_t place_ = 1;
};

}  // namespace

void InputField(int16_t& row, int16_t& column, int16_t& max_length, int16_t& upper_case,
                int16_t& numeric, int16_t& yes_no, int16_t& masked, int16_t& exit_keys,
                int16_t& width, std::string& exit_key, std::string& value) {
  Editor(row, column, max_length, upper_case != 0, numeric != 0, yes_no != 0, masked != 0,
         exit_keys, width, nullptr, exit_key, value)
      .Run();
}

void SwitchInputField(int16_t& row, int16_t& column, int16_t& max_length, int16_t& upper_case,
                      int16_t& numeric, int16_t& yes_no, int16_t& masked, int16_t& exit_keys,
                      int16_t& width, std::string& switch_chars, std::string& exit_key,
                      std::string& value) {
  Editor(row, column, max_length, upper_case != 0, numeric != 0, yes_no != 0, masked != 0,
         exit_keys, width, &switch_chars, exit_key, value)
      .Run();
}

}  // namespace lib
