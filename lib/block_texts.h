// The texts a new common block starts with: the code-page-437 characters the windows draw their
// frames with, and the texts the DOS keyboard delivered for the keys the input routines know.
#pragma once

#include "lib/common_block.h"

namespace lib {

// The corners and sides of the double frame (full screens) and the single frame (pop-ups).
void SetFrameSides(CommonBlock& b);
// The joints of both frames, where lines meet inside them.
void SetFrameJoints(CommonBlock& b);
// KeyUp to KeyEscape.
void SetKeyTexts(CommonBlock& b);

}  // namespace lib
