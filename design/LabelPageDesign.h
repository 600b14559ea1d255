// What the label pages' designs share: the formatting toolbar's bands and tools (the Standard
// band with the font, size, colour, style, alignment and zoom tools, and the colour pop-up), the
// editors' hidden edit menu with its two separators, and the drop of the Tab character that
// the pages' Tab handling has already acted on.
#pragma once
#include "platform/forms/controls.h"
#include "platform/toolbar/toolbar.h"

namespace kelto {

// The toolbar as the pages design it, before SetUpToolbar fills it.
void DesignLabelToolbar(bar::ActiveBar& toolbar);
// The edit menu hidden, items 1 and 6 separators.
void DesignEditMenu(forms::Menu& menu, forms::ControlArray<forms::Menu>& items);
// An editor's KeyPress on the label pages: Tab moves between editors and labels (the pages'
// key-down handling), so its character is not typed into the editor it leaves.
void DropTabCharacter(int& KeyAscii);

}  // namespace kelto
