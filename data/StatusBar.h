// The percentage progress bar that the address-data pages draw into a picture box (their
// picStatus) while a list is read or written. Every call redraws the whole picture; the
// caller shows and hides the box itself.
#pragma once

namespace forms {
class PictureBox;
}

namespace kelto {

// fraction 0 to 1. Only a final drawing shows 0 % or 100 %: otherwise 0 becomes 1 and 100
// becomes 99. The bar is drawn over the text with the not-xor pen, so the text under it
// shows inverted.
void ShowProgress(forms::PictureBox& picture, float fraction, bool final);

}  // namespace kelto
