// Test fixture for the screen tests of the postings: an action run once, when a text first
// stands on a row of the screen (at the flush before the next key is read), to play another
// station that changes a file while the user answers a question.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/console.h"

namespace posting::fixtures {

class ActionAtPrompt final : public platform::ConsoleBackend {
 public:
  // next, when given, renders every screen too (a recorder of the test).
  ActionAtPrompt(int row, std::string prompt, std::function<void()> action,
                 std::unique_ptr<platform::ConsoleBackend> next = nullptr)
      : row_(row), prompt_(std::move(prompt)), action_(std::move(action)), next_(std::move(next)) {}
  void Render(const platform::ScreenState& screen) override {
    if (next_) next_->Render(screen);
    if (done_) return;
    std::string text;
    for (int c = 1; c <= platform::kScreenColumns; ++c) {
      text += static_cast<char>(platform::TheConsole().CellAt(row_, c).character);
    }
    if (text.find(prompt_) == std::string::npos) return;
    done_ = true;
    action_();
  }
  void Bell() override {
    if (next_) next_->Bell();
  }

 private:
  int row_;
  std::string prompt_;
  std::function<void()> action_;
  std::unique_ptr<platform::ConsoleBackend> next_;
  bool done_ = false;
};

}  // namespace posting::fixtures
