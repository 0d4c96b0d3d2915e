// Keys as the DOS keyboard delivered them: printable characters as themselves, Enter "\r",
// Backspace "\b", Tab "\t", Esc "\x1b", and the extended keys as "\0" + scan code (F1 ";" to
// F10 "D", Home "G", Up "H", PgUp "I", Left "K", Right "M", End "O", Down "P", PgDn "Q",
// Ins "R", Del "S"). The terminal keyboard decodes terminal bytes into these texts; the scripted
// one plays a list of them for tests.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {

namespace keys {
inline const std::string kEnter = "\r";
inline const std::string kBackspace = "\b";
inline const std::string kTab = "\t";
inline const std::string kEsc = "\x1b";
inline std::string Extended(char scan) { return std::string(1, '\0') + scan; }
inline const std::string kF1 = Extended(';'), kF2 = Extended('<'), kF3 = Extended('='),
                         kF4 = Extended('>'), kF5 = Extended('?'), kF6 = Extended('@'),
                         kF7 = Extended('A'), kF8 = Extended('B'), kF9 = Extended('C'),
                         kF10 = Extended('D');
inline const std::string kHome = Extended('G'), kUp = Extended('H'), kPageUp = Extended('I'),
                         kLeft = Extended('K'), kRight = Extended('M'), kEnd = Extended('O'),
                         kDown = Extended('P'), kPageDown = Extended('Q'), kInsert = Extended('R'),
                         kDelete = Extended('S');
// What an escape sequence or a byte that no key of the PC keyboard sends becomes: one key, so
// that its bytes never reach a program as typed characters, and one that no program knows.
inline const std::string kUnknown = Extended('\xff');
}  // namespace keys

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // Waits for one key (the console is flushed first).
  virtual std::string ReadKey() = 0;
  // One key if one is waiting, else the empty text; never waits.
  virtual std::string PollKey() = 0;
};

// Thrown by a scripted keyboard asked for a key after its script ran out, so a test that
// expects more keys than it gave fails instead of hanging.
struct KeyScriptExhausted : std::runtime_error {
  KeyScriptExhausted() : std::runtime_error("key script exhausted") {}
};

class ScriptedKeyboard final : public Keyboard {
 public:
  explicit ScriptedKeyboard(std::vector<std::string> keys = {});
  void Add(std::vector<std::string> keys);
  std::string ReadKey() override;
  std::string PollKey() override;  // empty when the script is used up
  bool Exhausted() const { return next_ >= keys_.size(); }
  std::size_t Remaining() const { return keys_.size() - next_; }

 private:
  std::vector<std::string> keys_;
  std::size_t next_ = 0;
};

// What runs before every wait for a key (ReadKey of the terminal and the scripted keyboard): the
// report channel writes what it has gathered, so the user never waits on half a report. One
// hook; an empty function removes it.
void SetKeyWaitHook(std::function<void()> hook);
void RunKeyWaitHook();

// The keyboard of the program (a scripted one with an empty script until one is installed).
Keyboard& TheKeyboard();
void InstallKeyboard(std::unique_ptr<Keyboard> keyboard);

}  // namespace platform
