// Enhanced metafiles: drawing recorded as records and played back onto a context.
//
// A metafile context (CreateEnhMetaFileA) takes the calls of gdi.h that draw lines and fills
// (MoveToEx, LineTo, FillRect, Rectangle) and selections of stock pens and brushes, in logical
// units of the screen (pixels), and records them in the enhanced-metafile record layout: a
// header, then one record per call (select object, move to, line to, rectangle), then an end
// record. FillRect is recorded as the brush and the null pen selected, a rectangle and the old
// pen and brush selected back. The header's bounds are the pixels the drawing covers (both
// corners included). A metafile context has no pixels: GetPixel on it gives CLR_INVALID, and it
// takes no bitmap and no other pen or brush than the stock ones.
//
// The bytes of a metafile (GetEnhMetaFileBits) are what other programs store; the reading side
// (SetEnhMetaFileBits) takes such bytes back as a metafile, so a copy kept elsewhere stays
// readable: played back it draws what was recorded.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/gdi/gdi.h"

namespace gdi {

using HENHMETAFILE = std::intptr_t;

// A context recording a metafile in memory. The reference context, the file name, the frame and
// the description are not used (0 / nullptr: the screen, in memory, measured from the drawing,
// none), as this machine keeps every metafile in memory.
HDC CreateEnhMetaFileA(HDC reference, const char* file, const RECT* frame, const char* description);
// Ends the recording: the metafile, 0 for a context that is not recording one. The context is gone.
HENHMETAFILE CloseEnhMetaFile(HDC dc);
bool DeleteEnhMetaFile(HENHMETAFILE metafile);
// The metafile's bytes; "" for an unknown handle.
std::string GetEnhMetaFileBits(HENHMETAFILE metafile);
// A metafile from bytes; 0 when they are not a sound metafile (header, record sizes inside the
// bytes, an end record last).
HENHMETAFILE SetEnhMetaFileBits(std::string_view bytes);
// The pixels the drawing covers, both corners included; false for an unknown handle or a
// metafile that draws nothing.
bool GetEnhMetaFileBounds(HENHMETAFILE metafile, RECT& bounds);
// Plays the records onto dc, logical unit for pixel, with the metafile's (0, 0) at the corner
// (rect.left, rect.top); the context's pen, brush and position are as before afterwards. Places
// beyond the int range stop at it.
bool PlayEnhMetaFile(HDC dc, HENHMETAFILE metafile, const RECT& rect);
// The same, but where rect is narrower or lower than the picture (its bounds' right + 1 by
// bottom + 1) the drawing shrinks that way to fit it.
bool PlayEnhMetaFileFitted(HDC dc, HENHMETAFILE metafile, const RECT& rect);

// A rectangle in the context's pen and brush: with a pen, an outline over the pixels from left
// to right - 1 and top to bottom - 1 and the inside filled; with the null pen the brush fills
// all of those pixels, as FillRect does.
bool Rectangle(HDC dc, int left, int top, int right, int bottom);

}  // namespace gdi
