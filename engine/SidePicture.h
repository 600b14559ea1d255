// The side picture of the wizard's pages as the forms' design carries it: the start form's
// imgBackground, which SetPageImage lends the pages, and each page's own img. A sheet of labels
// on a blue ground, 2415 x 5685 twips: SetPageImage puts a picture's bottom 300 twips above
// the page's outer bottom edge, which lies 390 twips (caption and border) below the bottom of
// the 5595 twips of the page's client area; so the picture reaches from the top of the page's
// left column, lent or the page's own, and its last 90 twips lie under the window's edge.
#pragma once
#include "platform/forms/picture.h"

namespace kelto {

forms::Picture SidePicture();

}  // namespace kelto
