// The frame characters and key texts a new common block starts with.
#include "lib/block_texts.h"

#include <string>

#include "platform/keyboard.h"

namespace lib {
namespace {

// Makes a text of one byte. Codes above 127 stay single code-page bytes and are not turned into
// UTF-8.
std::string Ch(int code) { return std::string(1, static_cast<char>(code)); }

}  // namespace

void SetFrameSides(CommonBlock& b) {
  b.Frame1TopLeft = Ch(201);
  b.Frame1TopRight = Ch(187);
  b.Frame1BottomLeft = Ch(200);
  b.Frame1BottomRight = Ch(188);
  b.Frame1Vertical = Ch(186);
  b.Frame1Horizontal = Ch(205);
  b.Frame2TopLeft = Ch(218);
  b.Frame2TopRight = Ch(191);
  b.Frame2BottomLeft = Ch(192);
  b.Frame2BottomRight = Ch(217);
  b.Frame2Vertical = Ch(179);
  b.Frame2Horizontal = Ch(196);
}

// Joints 1 to 4 of either frame sit on the top, right, bottom and left edge in that order.
// Frame2Joint5 is the single cross, 6 to 9 join a single line to a double edge in the same order,
// and 10 is a cross with a double horizontal line.
void SetFrameJoints(CommonBlock& b) {
  b.Frame1Joint1 = Ch(203);
  b.Frame1Joint2 = Ch(185);
  b.Frame1Joint3 = Ch(202);
  b.Frame1Joint4 = Ch(204);
  b.Frame2Joint1 = Ch(194);
  b.Frame2Joint2 = Ch(180);
  b.Frame2Joint3 = Ch(193);
  b.Frame2Joint4 = Ch(195);
  b.Frame2Joint5 = Ch(197);
  b.Frame2Joint6 = Ch(209);
  b.Frame2Joint7 = Ch(182);
  b.Frame2Joint8 = Ch(207);
  b.Frame2Joint9 = Ch(199);
  b.Frame2Joint10 = Ch(216);
}

void SetKeyTexts(CommonBlock& b) {
  namespace k = platform::keys;
  b.KeyUp = k::kUp;
  b.KeyDown = k::kDown;
  b.KeyRight = k::kRight;
  b.KeyLeft = k::kLeft;
  b.KeyPageUp = k::kPageUp;
  b.KeyPageDown = k::kPageDown;
  b.KeyHome = k::kHome;
  b.KeyEnd = k::kEnd;
  b.KeyInsert = k::kInsert;
  b.KeyDelete = k::kDelete;
  b.KeyFunction1 = k::kF1;
  b.KeyFunction2 = k::kF2;
  b.KeyFunction3 = k::kF3;
  b.KeyFunction4 = k::kF4;
  b.KeyFunction5 = k::kF5;
  // F6 and F10 go to KeyShell and KeyEscape, so there is no KeyFunction6 or KeyFunction10 to
  // compare with.
  b.KeyShell = k::kF6;
  b.KeyFunction7 = k::kF7;
  b.KeyFunction8 = k::kF8;
  b.KeyFunction9 = k::kF9;
  b.KeyEscape = k::kF10;
}

}  // namespace lib
