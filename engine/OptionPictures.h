// The pictures beside the options of the product questions page and the printer feed page, as
// the forms' design carries them: each 1440 x 1440 twips, a small drawing of what its option
// makes on a pale ground.
// - Question pictures, by the index of imgOpt: 0 tab titles across a landscape page, 1 tab
//   titles down a portrait page; 2 a flat card, 3 a tent card standing; 4 a label with a
//   return-address band at its top, 5 the label without it; 6 a card folded down its middle
//   (opening at the side), 7 a card folded along its top (opening from the bottom).
// - Printer feed pictures, by the index of imgPrint: 0 the sheet against one side of the
//   paper tray, 1 the sheet in the middle of the tray between its guides.
#pragma once
#include "platform/forms/picture.h"

namespace kelto {

// Empty for an index outside 0 to 7.
forms::Picture QuestionOptionPicture(int index);
// Empty for an index other than 0 and 1.
forms::Picture PrinterFeedPicture(int index);

}  // namespace kelto
