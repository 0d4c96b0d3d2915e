// The scripted keyboard and the program's keyboard slot.
#include "platform/keyboard.h"

#include <utility>

#include "platform/console.h"

namespace platform {

ScriptedKeyboard::ScriptedKeyboard(std::vector<std::string> keys) : keys_(std::move(keys)) {}

void ScriptedKeyboard::Add(std::vector<std::string> keys) {
  for (auto& key : keys) keys_.push_back(std::move(key));
}

// The hook runs before the flush, so anything it puts on the console is shown by this same flush.
// Both happen even when the script is used up and the call throws.
std::string ScriptedKeyboard::ReadKey() {
  RunKeyWaitHook();
  TheConsole().Flush();
  if (Exhausted()) throw KeyScriptExhausted();
  return keys_[next_++];
}

// Skips the wait hook, since polling never waits.
std::string ScriptedKeyboard::PollKey() {
  TheConsole().Flush();
  if (Exhausted()) return {};
  return keys_[next_++];
}

namespace {
std::function<void()>& WaitHook() {
  static std::function<void()> hook;
  return hook;
}

std::unique_ptr<Keyboard>& Slot() {
  static std::unique_ptr<Keyboard> keyboard = std::make_unique<ScriptedKeyboard>();
  return keyboard;
}
}  // namespace

void SetKeyWaitHook(std::function<void()> hook) { WaitHook() = std::move(hook); }

void RunKeyWaitHook() {
  if (WaitHook()) WaitHook()();
}

Keyboard& TheKeyboard() { return *Slot(); }

// Null is replaced by an empty script, so the slot never holds null and TheKeyboard can
// dereference it unchecked. Installing destroys the previous keyboard, so references to it must
// not be kept.
void InstallKeyboard(std::unique_ptr<Keyboard> keyboard) {
  Slot() = keyboard != nullptr ? std::move(keyboard) : std::make_unique<ScriptedKeyboard>();
}

}  // namespace platform
