/*
 * Runs DosShell, ReportShellFailure and the shell key of two input fields against real scripts in
 * a temporary directory, and compares the console before and after. The scripts leave their trace
 * in shell.txt or batch.txt, so a test tells from those files which of the two ran. Console output
 * goes to a Recorder that fills pictures_, which lets a test look at a screen that has since been
 * replaced, such as the one shown while the shell had the terminal. The working directory, SHELL
 * and the console's backend belong to the whole process, so SetUp changes them and TearDown puts
 * them back.
 */
#include "lib/spshell.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lib/spinput.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/temp_dir.h"

namespace lib {
namespace {

namespace k = platform::keys;

using Recorder = testing_support::ScreenRecorder;

using testing_support::PictureRow;

// The shell runs in a temporary working directory; SHELL names a script that notes that it ran
// and exits at once, so no test waits for a user.
class ShellKey : public testing_support::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    saved_dir_ = std::filesystem::current_path();
    // Both scripts write to bare file names, which land in the current directory. Unless that is
    // dir_, ShellRan and BatchRan would find nothing.
    std::filesystem::current_path(dir_.path());
    // A SHELL that was not set leaves saved_shell_ without a value, which TearDown tells apart
    // from one set to an empty string.
    if (const char* shell = std::getenv("SHELL")) saved_shell_ = shell;
    // Appending with >> leaves one line for each run, so a test can count the runs. Exit status 3
    // makes sure that a shell which ran and ended badly is not taken for one that never started.
    dir_.Write("fakeshell", "#!/bin/sh\necho interactive >> shell.txt\nexit 3\n");
    std::filesystem::permissions(dir_.path() / "fakeshell", std::filesystem::perms::owner_all);
    setenv("SHELL", dir_.File("fakeshell").c_str(), 1);
    platform::TheConsole().AttachBackend(std::make_unique<Recorder>(&pictures_));
  }
  void TearDown() override {
    // The Recorder writes into pictures_, a member of this fixture, so it has to be detached
    // before the fixture goes away.
    platform::TheConsole().DetachBackend();
    std::filesystem::current_path(saved_dir_);
    if (saved_shell_) {
      setenv("SHELL", saved_shell_->c_str(), 1);
    } else {
      unsetenv("SHELL");
    }
    ScreenTest::TearDown();
  }

  // A program's screen: text, frame and highlight cells, one odd colour, the cursor hidden.
  static void PaintScreen() {
    auto& console = platform::TheConsole();
    const CommonBlock& common = Common();
    console.Colour(common.ColourText, common.ColourBackground);
    console.Cls();
    console.Locate(3, 5);
    console.Print("Customer code ? ABC123");
    console.Colour(common.ColourFrame);
    console.Locate(1, 1);
    console.Print(std::string(79, '\xcd'));
    console.Colour(common.ColourHighlight1, common.ColourHighlight2);
    console.Locate(2, 60);
    console.Print(" Heading ");
    console.Colour(14, 4);
    console.Locate(24, 1);
    console.Print("Clear any entry, press <enter> for the menu");
    // DosShell does not bring back this colour pair, this border or the hidden cursor: it ends
    // with the colours and border of Common() and a shown cursor. From here on only the cursor's
    // place, row 3 and column 21, is to return.
    console.Colour(9, 2);
    console.Border(5);
    console.Locate(3, 21);
    console.ShowCursor(false);
  }

  // Both readers give "" when the script never ran, and the tests rely on that.
  std::string ShellRan() const { return dir_.Read("shell.txt"); }
  std::string BatchRan() const { return dir_.Read("batch.txt"); }

  testing_support::TempDir dir_;
  std::vector<platform::ScreenState> pictures_;

 private:
  std::filesystem::path saved_dir_;
  std::optional<std::string> saved_shell_;
};

TEST_F(ShellKey, DosShellRunsKosshellBatAndPutsScreenColoursAndCursorBack) {
  // Exit status 1 must not raise a notice: no key is queued here that could dismiss one.
  dir_.Write("KOSSHELL.BAT", "echo batch > batch.txt\nexit 1\n");
  PaintScreen();
  const platform::ScreenState before = platform::TheConsole().State();

  DosShell();

  EXPECT_EQ(BatchRan(), "batch\n");
  EXPECT_EQ(ShellRan(), "") << "a set-up KOSSHELL.BAT replaces the interactive shell";
  // What the terminal showed when it was lent out.
  ASSERT_EQ(pictures_.size(), 1u);
  const platform::ScreenState& shown = pictures_[0];
  const std::vector<std::string> lines = {
      "This function automatically executes a batch file 'KOSSHELL.BAT' if you have",
      "one set up.  Here is an example to call up LOTUS:",
      "    CD \\123",
      "    LOTUS",
      "    CD \\KESTOVAN",
      "",
      "Enter 'EXIT' when you are ready to return to the KESTOVAN accounting system.",
  };
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(PictureRow(shown, static_cast<int>(i + 1)), lines[i]);
  }
  EXPECT_EQ(PictureRow(shown, 24), "");
  // The low four bits of an attribute are the foreground and the bits above them the background,
  // so this is 7 on 0.
  EXPECT_EQ(shown.cells[0].attribute, 0x07);
  EXPECT_EQ(shown.border, 0);
  EXPECT_TRUE(shown.cursor_visible);
  // Seven lines, each ended by NewLine, take the cursor from row 1 to row 8.
  EXPECT_EQ(shown.cursor_row, 8);

  const platform::ScreenState& after = platform::TheConsole().State();
  EXPECT_TRUE(after.cells == before.cells);
  EXPECT_EQ(after.cursor_row, 3);
  EXPECT_EQ(after.cursor_column, 21);
  EXPECT_TRUE(after.cursor_visible);
  EXPECT_EQ(after.foreground, Common().ColourText);
  EXPECT_EQ(after.background, Common().ColourBackground);
  EXPECT_EQ(after.border, Common().ColourBorder);
}

TEST_F(ShellKey, EmptyOrMissingKosshellBatStartsTheInteractiveShell) {
  PaintScreen();
  const platform::ScreenState before = platform::TheConsole().State();
  DosShell();  // no KOSSHELL.BAT at all
  EXPECT_EQ(ShellRan(), "interactive\n");
  EXPECT_TRUE(platform::TheConsole().State().cells == before.cells);

  // A batch file that exists but is empty counts as not set up, so the second run adds a second
  // line to shell.txt.
  dir_.Write("KOSSHELL.BAT", "");
  DosShell();
  EXPECT_EQ(ShellRan(), "interactive\ninteractive\n");
  EXPECT_EQ(BatchRan(), "");
  EXPECT_TRUE(platform::TheConsole().State().cells == before.cells);
}

TEST_F(ShellKey, AKosshellBatOthersMayChangeIsNamedAndTheInteractiveShellRunsInstead) {
  dir_.Write("KOSSHELL.BAT", "echo batch > batch.txt\n");
  std::filesystem::permissions(dir_.path() / "KOSSHELL.BAT", std::filesystem::perms(0666));
  PaintScreen();
  // The single space dismisses the notice about the batch file. It must be the only key needed,
  // since the shell itself starts normally afterwards.
  Keys({" "});
  DosShell();
  EXPECT_TRUE(KeysUsedUp());
  EXPECT_EQ(BatchRan(), "");
  EXPECT_EQ(ShellRan(), "interactive\n");
  bool named = false;
  // The notice comes before the shell's own screen, so its picture is not the last one and the
  // search goes through them all.
  for (const platform::ScreenState& picture : pictures_) {
    named = named || PictureRow(picture, 24).find("KOSSHELL.BAT not used: it is writable by "
                                                  "others.") != std::string::npos;
  }
  EXPECT_TRUE(named);
}

TEST_F(ShellKey, FailureNoticeStandsOnThePromptLineAndLeavesItAsItWas) {
  PaintScreen();
  const platform::ScreenState before = platform::TheConsole().State();
  // The x has to be read and passed over, as only the space ends the notice.
  Keys({"x", " "});
  ReportShellFailure("The DOS shell could not be started.");
  EXPECT_TRUE(KeysUsedUp());
  // Before the space bar the notice stood on row 24.
  ASSERT_FALSE(pictures_.empty());
  EXPECT_NE(PictureRow(pictures_.back(), 24).find("The DOS shell could not be started."),
            std::string::npos);
  EXPECT_NE(PictureRow(pictures_.back(), 24).find("Press <space> to continue."), std::string::npos);
  EXPECT_TRUE(platform::TheConsole().State().cells == before.cells);
}

TEST_F(ShellKey, InputFieldShellKeyContinuesInPlace) {
  dir_.Write("KOSSHELL.BAT", "echo batch > batch.txt\n");
  PaintScreen();
  platform::TheConsole().Colour(Common().ColourText, Common().ColourBackground);
  // F6 arrives in the middle of an entry: the field starts with ABC, takes D, runs the shell and
  // then takes E. ABCDE therefore shows that neither the text nor the place in it was lost.
  Keys({"D", k::kF6, "E", "\r"});
  int16_t row = 5, column = 10, max_length = 6, upper = 0, numeric = 0, yes_no = 0, masked = 0,
          exit_keys = 1, width = 6;
  std::string exit_key, value = "ABC";
  InputField(row, column, max_length, upper, numeric, yes_no, masked, exit_keys, width, exit_key,
             value);
  EXPECT_EQ(BatchRan(), "batch\n");
  EXPECT_EQ(value, "ABCDE");
  EXPECT_EQ(exit_key, "");
  EXPECT_EQ(Row(3), "    Customer code ? ABC123");  // the rest of the screen came back
  // The field as it stood before Enter: the shell left it as it was, and the typing went on
  // after the D, in the text colour the shell put back.
  const platform::ScreenState& last = pictures_.back();
  EXPECT_EQ(PictureRow(last, 5), "         ABCDE*");
  const CommonBlock& common = Common();
  // Row 5 starts at index 4 * 80 and the field at column 10, so + 12 is column 13, the D typed
  // before the shell, and + 13 is the E typed after it.
  EXPECT_EQ(last.cells[4 * 80 + 12].attribute, (common.ColourBackground << 4) | common.ColourInput);
  EXPECT_EQ(last.cells[4 * 80 + 13].attribute, (common.ColourBackground << 4) | common.ColourText);
}

TEST_F(ShellKey, SwitchInputFieldShellRestoresTheScreenInTheBlocksColourPairs) {
  PaintScreen();
  const CommonBlock& common = Common();
  auto& console = platform::TheConsole();
  // For example, foreground 11 on background 6 gives 6 * 16 + 11 = 107.
  const auto attribute = [](int fore, int back) {
    return static_cast<uint8_t>((back << 4) | fore);
  };
  console.PutCell(10, 1, platform::Cell{'b', attribute(0, 1)});   // attribute 16 stays 16
  console.PutCell(10, 2, platform::Cell{'c', attribute(11, 6)});  // the frame colour, any ground
  const platform::ScreenState before = console.State();

  Keys({"1", k::kF6, "2", "\r"});
  int16_t row = 5, column = 10, max_length = 6, upper = 0, numeric = 1, yes_no = 0, masked = 0,
          exit_keys = 0, width = 6;
  std::string switch_chars = "C", exit_key, value;
  SwitchInputField(row, column, max_length, upper, numeric, yes_no, masked, exit_keys, width,
                   switch_chars, exit_key, value);
  EXPECT_EQ(ShellRan(), "interactive\n");
  EXPECT_EQ(value, "12");

  // What the terminal showed when it was lent out.
  ASSERT_GE(pictures_.size(), 3u);
  // Counted from the end: the last two pictures show the field waiting for the 2 and for Enter,
  // and the one before them is the screen at the loan.
  const platform::ScreenState& shown = pictures_[pictures_.size() - 3];
  EXPECT_EQ(PictureRow(shown, 1),
            "Enter 'EXIT' when you are ready to return to the KESTOVAN accounting system.");
  EXPECT_EQ(PictureRow(shown, 3), "");

  const platform::ScreenState& after = console.State();
  const auto at = [&](int r, int c) {
    return after.cells[static_cast<std::size_t>((r - 1) * 80 + c - 1)];
  };
  const auto was = [&](int r, int c) {
    return before.cells[static_cast<std::size_t>((r - 1) * 80 + c - 1)];
  };
  for (int r = 1; r <= 25; ++r) {
    if (r == 5) continue;  // the field itself
    for (int c = 1; c <= 80; ++c)
      ASSERT_EQ(at(r, c).character, was(r, c).character) << r << "," << c;
  }
  const int text = attribute(common.ColourText, common.ColourBackground);
  EXPECT_EQ(at(3, 5).attribute, text);
  EXPECT_EQ(at(1, 1).attribute, attribute(common.ColourFrame, common.ColourBackground));
  EXPECT_EQ(at(2, 61).attribute, attribute(common.ColourHighlight1, common.ColourHighlight2));
  // Painted as 14 on 4. This field's shell keeps the foreground and puts it on the text
  // background, while DosShell brings each cell back exactly.
  EXPECT_EQ(at(24, 1).attribute, attribute(14, common.ColourBackground));  // ground lost
  EXPECT_EQ(at(10, 1).attribute, attribute(0, 1));
  EXPECT_EQ(at(10, 2).attribute, attribute(common.ColourFrame, common.ColourBackground));
  // The field went on at its place in its own colours.
  EXPECT_EQ(Row(5).substr(9), "12");
  EXPECT_EQ(pictures_.back().cells[4 * 80 + 10].attribute,
            attribute(common.ColourInput, common.ColourBackground));
}

}  // namespace
}  // namespace lib
