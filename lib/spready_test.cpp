/*
 * Drives PrinterReady through its prompt, printer list, settings window and port list with
 * scripted keys, then checks what it left in the common block, on the screen, on the captured
 * printer ports and in the working directory. The fixture gives each test fresh print state, and a
 * test sets the common block fields it cares about, queues its keys and calls Ready. Keys are
 * played in one of two ways: the fixture's Keys script when the end result matters, or a
 * WatchingKeyboard when the test must see the screen as it stood at a given key. Key scripts
 * follow the order of the questions, so a question added or moved in the dialog shifts the index
 * of later keys and screens.
 */
#include "lib/spready.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "lib/common.h"
#include "lib/data_file.h"
#include "lib/spprint.h"
#include "platform/host_path.h"
#include "platform/printer_port.h"
#include "tests/support/data_dir_fixture.h"
#include "tests/support/printer_capture.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/temp_dir.h"

namespace lib {
namespace {

using platform::PrinterCapture;
using platform::PrinterDestination;
using platform::PrinterPortName;
namespace k = platform::keys;

class PrinterReadyTest : public testing_support::ScreenDataDirTest {
 protected:
  // The base class has to run first because dir_ is used right after it. The working directory is
  // moved there since the code under test works with plain file names such as SCREEN.REP and
  // LOCAL2.BAT, which the tests then look for under dir_.
  void SetUp() override {
    ScreenDataDirTest::SetUp();
    saved_dir_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_.path());
    printers_.CaptureAll();
    ResetPrintStateForTests();
    ResetPrinterReadyForTests();
    Common().CompanyName = "Kestovan Test Company";
    Common().AccountingDate = "930105";
    Common().PrinterType = -1;  // screen-capable, Okidata
    // The control strings are those of entry 1, matching PrinterType -1, so that a test which
    // restores or compares strings starts from a consistent printer.
    SetControlStrings(PrinterTableEntry(1, PrinterTableVariant::kStandard).strings);
  }
  // Undoes SetUp ahead of the base class's own teardown. The working directory goes back first, so
  // the process no longer stands in the data directory when the base class finishes with it.
  void TearDown() override {
    ResetPrinterReadyForTests();
    ResetPrintStateForTests();
    platform::ResetPrinterDestinations();
    std::filesystem::current_path(saved_dir_);
    ScreenDataDirTest::TearDown();
  }
  // Calls PrinterReady with the prompt on row 24 and change -1, which lets F9 open the printer
  // list; a test that needs change refused calls PrinterReady itself with change 0.
  void Ready(PrinterTableVariant variant = PrinterTableVariant::kStandard) {
    int16_t mode = 1, change = -1, spare = -1, row = 24;
    PrinterReady(mode, change, spare, row, variant);
  }
  PrinterCapture& Port(PrinterPortName port) { return printers_.Port(port); }

 private:
  std::filesystem::path saved_dir_;
  testing_support::CapturedPrinters printers_;
};

TEST_F(PrinterReadyTest, SpaceConfirmsThePrinterShownInTheReadyPrompt) {
  // The "x" must be read and passed over: were it taken as a confirmation, the space would be left
  // in the script and KeysUsedUp would fail.
  Keys({"x", " "});
  Ready();
  EXPECT_TRUE(KeysUsedUp());
  EXPECT_EQ(Common().PrinterType, -1);
  EXPECT_EQ(Common().ScreenReport, 0);
  EXPECT_EQ(TheReportChannel().target(), ReportChannel::Target::kPort);
  EXPECT_EQ(Row(24), "");  // cleared after the confirmation

  // A positive type is confirmed the same way, here with Enter instead of space, and keeps its
  // sign.
  Common().PrinterType = 2;
  Keys({k::kEnter});
  Ready();
  EXPECT_EQ(Common().PrinterType, 2);
}

// Plays keys and keeps what a screen row, and the whole screen, showed when each key was read.
class WatchingKeyboard final : public platform::Keyboard {
 public:
  WatchingKeyboard(int row, std::vector<std::string> keys) : row_(row), keys_(std::move(keys)) {}
  // The screen is recorded before the key is handed out, so entry n of shown and screens is the
  // picture that key n answers, with the effects of key n - 1 already on it. Reading past the
  // script throws, which ends a dialog that asks for one key too many instead of letting it wait.
  std::string ReadKey() override {
    shown.push_back(platform::TheConsole().RowText(row_));
    screens.push_back(platform::TheConsole().State());
    if (next_ >= keys_.size()) throw platform::KeyScriptExhausted();
    return keys_[next_++];
  }
  // Polling gives no key and does not advance next_, so a poll between questions cannot use up a
  // scripted answer.
  std::string PollKey() override { return {}; }
  std::vector<std::string> shown;
  std::vector<platform::ScreenState> screens;

  // Text of row from column, length characters, on the screen before key number `key`.
  std::string Text(size_t key, int row, int column, size_t length) const {
    std::string text;
    for (size_t i = 0; i < length; ++i)
      text += static_cast<char>(CellOf(key, row, column + static_cast<int>(i)).character);
    return text;
  }
  // Row and column count from 1 while the cells lie row by row in one vector of 80 per row: row 2,
  // column 32 is cell 80 + 31 = 111. A key that was never read makes at() throw.
  platform::Cell CellOf(size_t key, int row, int column) const {
    return screens.at(key).cells[static_cast<size_t>((row - 1) * 80 + column - 1)];
  }

 private:
  int row_;
  std::vector<std::string> keys_;
  size_t next_ = 0;
};

std::string Ch(int code) { return std::string(1, static_cast<char>(code)); }
std::string Times(int code, int n) {
  return std::string(static_cast<size_t>(n), static_cast<char>(code));
}

// Installs the keyboard and returns a reference to it for later checks. The reference is taken
// before the pointer is moved, since ownership then passes to the platform; use it no longer once
// another keyboard has been installed.
WatchingKeyboard& Watch(int row, std::vector<std::string> keys) {
  auto keyboard = std::make_unique<WatchingKeyboard>(row, std::move(keys));
  WatchingKeyboard& watching = *keyboard;
  platform::InstallKeyboard(std::move(keyboard));
  return watching;
}

// One Enter for each question of the settings window: condensed print, form length, switch port,
// test page and save. Enter takes the offered answer, and at the last question that means the
// settings are saved.
const std::string kFiveAnswers[] = {k::kEnter, k::kEnter, k::kEnter, k::kEnter, k::kEnter};

// The printer list in the option window's lower-right place: the widest entry ("Hewlett Packard
// Laser Jet II Printer", 36) + 8 = 44 columns from column 76 - 44 = 32, 17 + 4 rows from row
// 23 - 21 = 2, lettered A to Q, the current printer highlighted first.
TEST_F(PrinterReadyTest, PrinterListIsTheOptionWindowOfTheSeventeenEntries) {
  Common().PrinterType = -3;
  // By index, key 0 (F9) answers the ready prompt, key 1 (Down) and key 2 (Enter) answer the list,
  // keys 3 to 7 the settings window, and the final space the ready prompt again.
  std::vector<std::string> keys = {k::kF9, k::kDown, k::kEnter};
  keys.insert(keys.end(), std::begin(kFiveAnswers), std::end(kFiveAnswers));
  keys.push_back(" ");
  WatchingKeyboard& watching = Watch(24, keys);
  Ready();
  EXPECT_EQ(Common().PrinterType, -4);  // Toshiba, one down: Epson

  const size_t open = 1;  // the screen when the Down key was read
  EXPECT_EQ(watching.Text(open, 2, 32, 44), Ch(201) + Times(205, 42) + Ch(187));
  // The spaced title is 15 characters, leaving 27 of the 42 inner columns: 14 go before it and 13
  // after.
  EXPECT_EQ(watching.Text(open, 3, 32, 44),
            Ch(186) + std::string(14, ' ') + "P R I N T E R S" + std::string(13, ' ') + Ch(186));
  EXPECT_EQ(watching.Text(open, 4, 32, 44), Ch(199) + Times(196, 42) + Ch(182));
  const std::string entries[] = {"Okidata Printer",
                                 "Hewlett Packard Laser Jet 4 Printer",
                                 "Toshiba Printer",
                                 "Epson compatible Printer",
                                 "Hewlett Packard Laser Jet II Printer",
                                 "Word Processing Printer",
                                 "IBM Pro Printer",
                                 "C. Itoh Printer",
                                 "Citizen IDP-35XX Printer",
                                 "DH Technologies Printer",
                                 "Star SP300 Printer",
                                 "Star SP600 Printer",
                                 "Star DP8340RC Printer",
                                 "Canon LBP-8III Laser Beam Printer",
                                 "Print to Screen",
                                 "User Defined Printer",
                                 "No change"};
  // Entries start on row 5, below the top border, title and separator, so entry 16 (Q) is on row
  // 21 and the bottom border on row 22. Each text is padded to the 42 inner columns so that the
  // comparison also covers the blanks up to the right border.
  for (int i = 0; i < 17; ++i) {
    std::string text = "  " + std::string(1, static_cast<char>('A' + i)) + ". " + entries[i];
    text.resize(42, ' ');
    EXPECT_EQ(watching.Text(open, 5 + i, 32, 44), Ch(186) + text + Ch(186)) << i;
  }
  EXPECT_EQ(watching.Text(open, 22, 32, 44), Ch(200) + Times(205, 42) + Ch(188));
  EXPECT_EQ(watching.CellOf(open, 23, 33).character, 176);  // the shadow
  // Toshiba highlighted (ColourHighlight1 0 on ColourHighlight2 7), the others ColourText 15
  // on the window's background 8.
  EXPECT_EQ(watching.CellOf(open, 7, 35).attribute, 0x70);
  EXPECT_EQ(watching.CellOf(open, 8, 35).attribute, 0x8f);
  // One key later Down has taken effect: the highlight has left row 7 and stands on row 8, with no
  // second highlighted row left behind.
  EXPECT_EQ(watching.CellOf(open + 1, 7, 35).attribute, 0x8f);
  EXPECT_EQ(watching.CellOf(open + 1, 8, 35).attribute, 0x70);
  // Closed: the area under it is back before the settings window's first question.
  EXPECT_EQ(watching.Text(open + 2, 5, 32, 44), std::string(44, ' '));
  // The list's background 8 must not stay in the common block, or what is drawn afterwards would
  // take the window's colour.
  EXPECT_EQ(Common().ColourBackground, 1);
}

// Hot keys in either case choose their entry; "No change" and every way of leaving the list
// keep the printer and open its settings window.
TEST_F(PrinterReadyTest, PrinterListHotKeysAndLeaving) {
  struct Case {
    std::string key;
    int16_t printer;
    std::string title;  // row 15 of the settings window, from its column
    int column;
  };
  const std::string hp4 = "Hewlett Packard Laser Jet 4 Printer";  // 35: (80 - 35) / 2 = 22
  const std::string oki = "O k i d a t a   P r i n t e r ";       // 30: column 25
  const Case cases[] = {{"b", -2, hp4, 22},     {"B", -2, hp4, 22},     {"q", -1, oki, 25},
                        {k::kEsc, -1, oki, 25}, {k::kF10, -1, oki, 25}, {k::kF1, -1, oki, 25},
                        {k::kHome, -1, oki, 25}};
  for (const Case& c : cases) {
    // The passes share one fixture, so the printer chosen by the pass before has to be put back.
    Common().PrinterType = -1;
    std::vector<std::string> keys = {k::kF9, c.key};
    keys.insert(keys.end(), std::begin(kFiveAnswers), std::end(kFiveAnswers));
    keys.push_back(" ");
    WatchingKeyboard& watching = Watch(24, keys);
    Ready();
    EXPECT_EQ(Common().PrinterType, c.printer) << c.key;
    // Screen 2 is the first one after F9 and the list key, when the settings window waits at its
    // first question. Its title shows which printer the window was opened for, even where
    // PrinterType did not change.
    EXPECT_EQ(watching.Text(2, 15, c.column, c.title.size()), c.title) << c.key;
  }
}

TEST_F(PrinterReadyTest, SettingsWindowBoxQuestionsAndHelp) {
  Common().Frame2Joint2 = "";  // a block without a frame character keeps the box's width
  std::vector<std::string> keys = {k::kF9, "a"};
  keys.insert(keys.end(), std::begin(kFiveAnswers), std::end(kFiveAnswers));
  keys.push_back(" ");
  WatchingKeyboard& watching = Watch(24, keys);
  Ready();
  const size_t first = 2;  // the screen when the first question reads its key
  EXPECT_EQ(watching.Text(first, 14, 5, 72), Ch(218) + Times(196, 70) + Ch(191));
  // The separator ends in a space because Frame2Joint2 was emptied above: 1 + 70 + 1 columns are
  // still written, so a missing character does not shift or shorten the line.
  EXPECT_EQ(watching.Text(first, 16, 5, 72), Ch(195) + Times(196, 70) + " ");
  EXPECT_EQ(watching.Text(first, 21, 5, 72), Ch(195) + Times(196, 70) + " ");
  EXPECT_EQ(watching.Text(first, 23, 5, 72), Ch(192) + Times(196, 70) + Ch(217));
  // The shadow lies to the left of and below this window: column 4 beside the frame in column 5,
  // and row 24 under the bottom border on row 23.
  EXPECT_EQ(watching.Text(first, 20, 4, 2), Ch(176) + Ch(179));
  EXPECT_EQ(watching.Text(first, 24, 4, 70), Times(176, 70));
  EXPECT_EQ(watching.CellOf(first, 14, 5).attribute, 0x07);  // white on black
  EXPECT_EQ(watching.Text(first, 17, 19, 49), "Should wide reports be printed in condensed?  No ");
  EXPECT_EQ(watching.Text(first, 18, 19, 48), "What is the length (lines) of the forms?      66");
  EXPECT_EQ(watching.Text(first, 19, 19, 48), "Do you wish to switch printer port?           No");
  EXPECT_EQ(watching.Text(first, 20, 19, 48), "Would you like to test your printer (y/n)?    No");
  EXPECT_EQ(watching.Text(first, 22, 13, 47), "Condensed print allows 132 characters per line.");
  // The help text changes with the question. This one has 36 characters and the one before it 47,
  // so the 19 blanks up to 55 prove that the tail of the longer text was wiped.
  EXPECT_EQ(watching.Text(first + 1, 22, 13, 55),
            "Default length is 66 lines per page." + std::string(19, ' '));
  EXPECT_EQ(watching.Text(first + 4, 22, 13, 26), "Save above settings (y/n)?");
  // Closed: the area is back.
  EXPECT_EQ(watching.Text(first + 5, 17, 5, 72), std::string(72, ' '));
}

// The port list: "Printer Ports" over eight entries, 16 + 8 = 24 columns from column 52, 8 + 4
// rows from row 11, the port in use highlighted first; a letter or leaving sets the port.
TEST_F(PrinterReadyTest, PortListIsAnOptionWindowStartingOnThePortInUse) {
  struct Case {
    std::string key;
    std::string port;
  };
  // Escape does not keep the port in use: starting from COM1 it sets LPT1. Enter takes the
  // highlighted entry, which is the port in use, so COM1 stays.
  const Case cases[] = {{"b", "LPT2"}, {"D", "COM2"}, {k::kEsc, "LPT1"}, {k::kEnter, "COM1"}};
  for (const Case& c : cases) {
    Common().PrinterType = -1;
    Common().PrinterPort = "COM1";
    // The "y" at index 4 answers the port question without an Enter and opens the list, so c.key
    // is key 5 and the list is seen on screen 5. The two Enters after it answer the test page and
    // save questions.
    WatchingKeyboard& watching =
        Watch(24, {k::kF9, "a", k::kEnter, k::kEnter, "y", c.key, k::kEnter, k::kEnter, " "});
    Ready();
    EXPECT_EQ(Common().PrinterPort, c.port) << c.key;
    const size_t open = 5;
    EXPECT_EQ(watching.Text(open, 11, 52, 24), Ch(201) + Times(205, 22) + Ch(187));
    EXPECT_EQ(watching.Text(open, 12, 52, 24), Ch(186) + "     Printer Ports    " + Ch(186));
    EXPECT_EQ(watching.Text(open, 14, 52, 24), Ch(186) + "  A. LPT1:            " + Ch(186));
    EXPECT_EQ(watching.Text(open, 21, 52, 24), Ch(186) + "  H. Server Printer 2 " + Ch(186));
    EXPECT_EQ(watching.Text(open, 22, 52, 24), Ch(200) + Times(205, 22) + Ch(188));
    // COM1 is the third entry, on row 14 + 2 = 16, and is highlighted before any key was read in
    // the list.
    EXPECT_EQ(watching.CellOf(open, 16, 55).attribute, 0x70);  // C. COM1:
    EXPECT_EQ(watching.Text(open + 1, 19, 65, 3), "Yes");
  }
}

TEST_F(PrinterReadyTest, ReadyPromptNamesTheReadyNameCentredOnTheRow) {
  Common().PrinterType = -5;
  auto keyboard = std::make_unique<WatchingKeyboard>(22, std::vector<std::string>{k::kF9, " "});
  WatchingKeyboard* watching = keyboard.get();
  platform::InstallKeyboard(std::move(keyboard));
  // F9 is refused when change is not allowed.
  int16_t mode = 1, change = 0, spare = -1, row = 22;
  PrinterReady(mode, change, spare, row);
  EXPECT_EQ(Common().PrinterType, -5);
  const std::string prompt = "Ready HP Laser II Printer. Press <space> to continue. ";
  // Two recorded reads show that F9 was taken by the prompt and that the prompt then waited again;
  // had the list opened, the space would not have been enough to finish.
  ASSERT_EQ(watching->shown.size(), 2u);
  // The row text counts from 0, so substr(12) starts at screen column 13.
  EXPECT_EQ(watching->shown[1].substr(12, prompt.size()), prompt);  // 40 - 54/2 = column 13
  EXPECT_EQ(Row(22), "");
}

TEST_F(PrinterReadyTest, PrintToScreenOpensScreenReportAndKeepsThePrinter) {
  Common().PrinterType = -3;
  Common().LinesPerPage = 66;
  // The script ends here because this choice opens no settings window and needs no second
  // confirmation; a further question would run out of keys.
  Keys({k::kF9, "o"});  // entry 15
  Ready();
  EXPECT_EQ(Common().PrinterType, -3);
  EXPECT_EQ(Common().ScreenReport, -1);
  EXPECT_EQ(Common().LinesPerPage, kScreenReportLines);
  EXPECT_EQ(Common().PrinterInit, "");
  EXPECT_EQ(TheReportChannel().target(), ReportChannel::Target::kScreenReport);
  EXPECT_TRUE(std::filesystem::exists(dir_.path() / "SCREEN.REP"));

  // The next report: the screen choice is gone, paper pages again and the channel is back on
  // the port.
  Common().PrinterSlots[1].FormLength = 0;
  Keys({" "});
  Ready();
  EXPECT_EQ(Common().ScreenReport, 0);
  EXPECT_EQ(Common().LinesPerPage, 66);
  EXPECT_EQ(Common().PrinterInit, "\x1b[");
  EXPECT_EQ(TheReportChannel().target(), ReportChannel::Target::kPort);
}

TEST_F(PrinterReadyTest, ProgramWithoutScreenReportRefusesPrintToScreen) {
  // The sign carries the program's ability: -1 in the fixture stands for a program that can report
  // to the screen, while the positive 1 here makes the same list entry be refused.
  Common().PrinterType = 1;
  Keys({k::kF9, "o", " ", k::kEsc});  // refused, list again, left: no change
  // Leaving the list keeps printer 1 and opens its settings window; then its five questions.
  Keys({k::kEnter, k::kEnter, k::kEnter, k::kEnter, k::kEnter, " "});
  Ready();
  EXPECT_EQ(Common().ScreenReport, 0);
  EXPECT_EQ(Common().PrinterType, 1);
  // The refusal has to come before the report file is opened, so no file may be left.
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "SCREEN.REP"));
}

TEST_F(PrinterReadyTest, OfferedFormLengthIsThePrintersDefaultOrTheCommonBlocks) {
  struct Case {
    std::string letter;
    int16_t lines_per_page;
    int16_t saved;
  };
  // With LinesPerPage 0 the printer's own length is offered, 60 for entry E and 66 for entry A.
  // Any length already there wins over it, so 72 is offered for both.
  const Case cases[] = {{"e", 0, 60}, {"a", 0, 66}, {"e", 72, 72}, {"a", 72, 72}};
  for (const Case& c : cases) {
    Common().PrinterType = -1;
    Common().LinesPerPage = c.lines_per_page;
    Keys({k::kF9, c.letter, k::kEnter, k::kEnter, k::kEnter, k::kEnter, k::kEnter, " "});
    Ready();
    EXPECT_EQ(Common().LinesPerPage, c.saved) << c.letter << " " << c.lines_per_page;
    // The length goes to slot 1 for printer 1 as well as for printer 5, so slots are not indexed
    // by printer number.
    EXPECT_EQ(Common().PrinterSlots[1].FormLength, c.saved);
    EXPECT_EQ(Common().PrinterSlots[3].Condensed, "N");
    EXPECT_TRUE(KeysUsedUp());
  }
}

TEST_F(PrinterReadyTest, FormLengthOutsideThreeTo99IsAskedAgain) {
  // The first length entered is 2, below the lower limit of 3, so the question comes again and the
  // second, 72, is taken. The three Enters after it answer the port, test page and save questions.
  Keys({k::kF9, "a", k::kEnter, k::kTab, "2", k::kEnter, k::kTab, "7", "2", k::kEnter, k::kEnter,
        k::kEnter, k::kEnter, " "});
  Ready();
  EXPECT_EQ(Common().LinesPerPage, 72);
}

TEST_F(PrinterReadyTest, PrinterTwoSetsItsControlStringsAndSavesCondensed) {
  // Zero makes the dialog offer printer 2's own length, which is why 60 is expected at the end.
  Common().LinesPerPage = 0;
  Keys({k::kF9, "b", "y", k::kEnter, k::kEnter, k::kEnter, k::kEnter, " "});
  Ready();
  EXPECT_EQ(Common().PrinterType, -2);
  EXPECT_EQ(Common().PrinterReset, "\x1b&k0S");
  EXPECT_EQ(Common().PrinterControl1, std::string("\x1b(s") + '\x14' + "H");
  EXPECT_EQ(Common().PrinterPitchOn, "\x1b&k4S");
  EXPECT_EQ(Common().CondensedPrint, -1);
  EXPECT_EQ(Common().PrinterSlots[1].Condensed, "Y");
  EXPECT_EQ(Common().PrinterSlots[2].Condensed, "N");
  EXPECT_EQ(Common().LinesPerPage, 60);
}

TEST_F(PrinterReadyTest, NoToSaveRestoresPrinterPortAndStrings) {
  Common().PrinterPort = "LPT1";
  // Choosing printer 2 and COM1 takes hold while the dialog is still open, so answering "n" has to
  // put back the type, the port and the strings together; this copy is what the strings are held
  // against.
  const ControlStrings before = CurrentControlStrings();
  // Printer 2, port list: COM1, then "N" to the save question.
  Keys({k::kF9, "b", k::kEnter, k::kEnter, "y", "c", k::kEnter, "n", " "});
  Ready();
  EXPECT_EQ(Common().PrinterType, -1);
  EXPECT_EQ(Common().PrinterPort, "LPT1");
  EXPECT_EQ(CurrentControlStrings(), before);
  // The channel followed the port back.
  TheReportChannel().PrintLine("line");
  TheReportChannel().Flush();
  EXPECT_EQ(Port(PrinterPortName::kLpt1).bytes, "line\r\n");
  EXPECT_EQ(Port(PrinterPortName::kCom1).bytes, "");
}

TEST_F(PrinterReadyTest, PortChangeMovesTheChannelAndTheTestPage) {
  Common().LinesPerPage = 30;
  // Printer 4, condensed N, port COM1, test page, save.
  Keys({k::kF9, "d", "n", k::kEnter, "y", "c", "y", k::kEnter, " "});
  Ready();
  EXPECT_EQ(Common().PrinterPort, "COM1");
  EXPECT_EQ(Common().PrinterType, -4);
  // A copy of the bytes is kept because more is printed to the same port below, and the last check
  // needs the page as it was.
  const std::string page = Port(PrinterPortName::kCom1).bytes;
  EXPECT_EQ(Port(PrinterPortName::kLpt1).bytes, "");
  // 24 lines filled to the page length in force.
  size_t lines = 0;
  // Counts line ends, stepping 2 past each find so that the same pair is not met twice. The 24
  // written lines plus 6 empty ones give the 30 of LinesPerPage, which leaves the next report at
  // the top of a page.
  for (size_t at = page.find("\r\n"); at != std::string::npos; at = page.find("\r\n", at + 2)) {
    ++lines;
  }
  EXPECT_EQ(lines, 30u);
  EXPECT_EQ(page.find("\x0fKestovan Test Company"), 0u);
  // The company name has 21 characters, so the padding brings the line to 124 places, and "Page
  // 1" with its 8 ends it at 132. The accounting date 930105 is printed as 93.01.05.
  EXPECT_NE(page.find(std::string(124 - 21, ' ') + "Page   1\r\n93.01.05"), std::string::npos);
  EXPECT_NE(page.find("\x0ePrinter Settings\x14\r\n"), std::string::npos);
  EXPECT_NE(page.find(std::string(29, ' ') + "\x0f" + "Condensed." + "\x12"), std::string::npos);
  EXPECT_NE(page.find("You have chosen 'Epson compatible Printer' printer."), std::string::npos);
  EXPECT_NE(page.find("Wide reports will not be printed in condensed mode."), std::string::npos);
  EXPECT_NE(page.find("Length of page is 30 lines."), std::string::npos);
  EXPECT_NE(page.find("All reports will be sent to local port."), std::string::npos);
  TheReportChannel().PrintLine("report");
  TheReportChannel().Flush();
  // The report line follows the test page directly, with no extra bytes between them.
  EXPECT_EQ(Port(PrinterPortName::kCom1).bytes, page + "report\r\n");
}

TEST_F(PrinterReadyTest, TestPageNamesThePrinterChosenInTheDialog) {
  Common().PrinterType = -1;
  Keys({k::kF9, "n", "y", k::kEnter, k::kEnter, "y", k::kEnter, " "});  // 14: Canon
  Ready();
  const std::string page = Port(PrinterPortName::kLpt1).bytes;
  // The list calls this entry "Canon LBP-8III Laser Beam Printer", so this check also shows that
  // the page does not use the list name.
  EXPECT_NE(page.find("You have chosen 'Canon Laser Printer' printer."), std::string::npos);
  EXPECT_NE(page.find("Wide reports will be printed in condensed mode."), std::string::npos);

  // The aged report's own entry 13.
  Port(PrinterPortName::kLpt1).bytes.clear();
  Keys({k::kF9, "m", k::kEnter, k::kEnter, k::kEnter, "y", k::kEnter, " "});
  Ready(PrinterTableVariant::kAgedReport);
  EXPECT_NE(Port(PrinterPortName::kLpt1).bytes.find("You have chosen 'Epson ESC/POS Printer'"),
            std::string::npos);
}

TEST_F(PrinterReadyTest, SpoolBatchRunsAndIsNamedOnTheTestPage) {
  // The batch file is really run by the command shell, and its output lands in the working
  // directory set by the fixture, so ran.txt proves both that it ran and where.
  dir_.Write("LOCAL2.BAT", "echo ran > ran.txt\n");
  dir_.Write("NETWORK1.BAT", "");
  // After "f" a spool port takes one more key, the space, before the dialog goes on to the test
  // page question.
  Keys({k::kF9, "a", k::kEnter, k::kEnter, "y", "f", " ", k::kEnter, k::kEnter, " "});
  Ready();
  EXPECT_TRUE(std::filesystem::exists(dir_.path() / "ran.txt"));
  Keys({k::kF9, "a", k::kEnter, k::kEnter, "y", "g", " ", "y", k::kEnter, " "});
  Ready();
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "NETWORK1.BAT"));  // an empty one goes
  EXPECT_NE(Port(PrinterPortName::kLpt1).bytes.find("All reports will be sent to port 'NETWORK1'."),
            std::string::npos);
}

TEST_F(PrinterReadyTest, ASpoolBatchOthersMayChangeIsNamedAndNotRun) {
  dir_.Write("LOCAL2.BAT", "echo ran > ran.txt\n");
  // Mode 0666 adds write permission for group and others, the condition under which the batch file
  // is left alone and a notice shown instead.
  std::filesystem::permissions(dir_.path() / "LOCAL2.BAT", std::filesystem::perms(0666));
  std::vector<platform::ScreenState> pictures;
  platform::TheConsole().AttachBackend(
      std::make_unique<testing_support::ScreenRecorder>(&pictures));
  // One more space: for the notice that names the batch file.
  Keys({k::kF9, "a", k::kEnter, k::kEnter, "y", "f", " ", " ", k::kEnter, k::kEnter, " "});
  Ready();
  // The recorder has to be detached before the loop: it writes into pictures, and the loop changes
  // the screen with SetState while walking that same vector. It also holds the address of a local.
  platform::TheConsole().DetachBackend();
  EXPECT_TRUE(KeysUsedUp());
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "ran.txt"));
  bool named = false;
  // The notice is gone by the time Ready returns, so it is searched for in the recorded screens.
  // Each is put back on the console because Row reads from there.
  for (const platform::ScreenState& picture : pictures) {
    platform::TheConsole().SetState(picture);
    named = named || Row(25).find("LOCAL2.BAT not used: it is writable by others.") !=
                         std::string::npos;
  }
  EXPECT_TRUE(named);
}

TEST_F(PrinterReadyTest, UserDefinedPrinterIsStoredAs99OnceTheDialogWasUsed) {
  // Entry 16 and the number 99 stand for the same printer. Confirming the prompt leaves 16 as it
  // is, and saving the settings window turns it into 99, which later calls keep.
  Common().PrinterType = 16;
  Keys({" "});
  Ready();
  EXPECT_EQ(Common().PrinterType, 16);
  Keys({k::kF9, "q", k::kEnter, k::kEnter, k::kEnter, k::kEnter, k::kEnter, " "});
  Ready();
  EXPECT_EQ(Common().PrinterType, 99);
  Keys({" "});
  Ready();
  EXPECT_EQ(Common().PrinterType, 99);
}

TEST_F(PrinterReadyTest, UserDefinedStringsSurviveAScreenReport) {
  Common().PrinterType = -99;
  // This text is set nowhere but here, so its return after the screen report shows that the user's
  // own strings were kept aside and not rebuilt from the printer table.
  Common().PrinterInit = "USER-INIT";
  Keys({k::kF9, "o"});
  Ready();
  EXPECT_EQ(Common().PrinterInit, "");
  EXPECT_EQ(Common().PrinterType, -99);
  Keys({" "});
  Ready();
  EXPECT_EQ(Common().PrinterInit, "USER-INIT");
  EXPECT_EQ(Common().PrinterType, -99);
}

TEST_F(PrinterReadyTest, CancelHandsOverToMenuLeavingNothingBehind) {
  DataFile work;
  ASSERT_TRUE(work.CreateWork("LDRP1234", 10));
  // Registering the file hands it to the cancel path, which is expected to close it and to delete
  // LDRP1234.NEW although this test still holds the DataFile object.
  AddReportWorkFile("LDRP1234");
  int starts = 0, ends = 0;
  SetPrintJobServices({[&] { ++starts; }, [&] { ++ends; }});
  Common().SpoolMode = 1;
  Common().NameSuffix = "X";
  std::string handed_to;
  SetPrinterReadyHandOver([&](const std::string& program) { handed_to = program; });
  // Opens a spool job before the cancel, so that starts is 1 and the cancel has a job to end; the
  // matching ends count shows it was closed once and not twice.
  SpoolPrintJob(1, 1, -1);
  Keys({k::kEsc});
  // Escape at the ready prompt does not return to the caller. The hand-over is called first, with
  // MENU plus the name suffix, and the exception then unwinds the report.
  EXPECT_THROW(Ready(), PrintingCancelled);
  EXPECT_EQ(handed_to, "MENUX");
  EXPECT_EQ(Row(24), std::string(21, ' ') + "Printing cancelled. Please wait ...");
  EXPECT_EQ(Common().PrinterType, 1);  // positive for the hand-over
  EXPECT_FALSE(work.IsOpen());
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "LDRP1234.NEW"));
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(Port(PrinterPortName::kLpt1).bytes, "");
}

TEST_F(PrinterReadyTest, AgedReportVariantHasItsOwnEntry13) {
  const PrinterTableRow& standard = PrinterTableEntry(13, PrinterTableVariant::kStandard);
  const PrinterTableRow& aged = PrinterTableEntry(13, PrinterTableVariant::kAgedReport);
  EXPECT_EQ(standard.list_name, "Star DP8340RC Printer");
  EXPECT_EQ(aged.list_name, "Epson ESC/POS Printer");
  EXPECT_EQ(aged.ready_name, "Epson ESC/POS Printer");
  // The zero byte is added as a character because a string built from a literal alone would stop
  // in front of it.
  EXPECT_EQ(aged.strings[0], std::string("\x1bM\x1b ") + '\0');
  EXPECT_EQ(aged.strings[4], "\x1b!!");
  // The variants differ at entry 13, and this checks that its neighbour has the same strings in
  // both.
  EXPECT_EQ(PrinterTableEntry(12, PrinterTableVariant::kAgedReport).strings,
            PrinterTableEntry(12, PrinterTableVariant::kStandard).strings);
  EXPECT_EQ(PrinterTableEntry(5, PrinterTableVariant::kStandard).ready_name, "HP Laser II Printer");
  // The number 99 lies beyond the seventeen list entries, so the lookup has to lead it to the user
  // defined one.
  EXPECT_EQ(PrinterTableEntry(99, PrinterTableVariant::kStandard).list_name,
            "User Defined Printer");
}

}  // namespace
}  // namespace lib
