// The bar-code library KtWiz32: two drawing routines for the label pages, kept without state.
//
// TerInsertBarCode draws a POSTNET bar code (a preview placeholder; the label document gets the
// word processor's own bar-code field) into an enhanced metafile and pastes it into an editor
// window at the caret. DrawMappedBitmap draws a bitmap resource of a resource library into a
// device context with one colour of its table replaced, for the formatting toolbar's icons.
//
// The routines are the library kelto_barcode, which tests call directly; the same sources with
// KtWiz32Exports.cpp make the code library KtWiz32.DLL, which exports exactly the two routines
// (signatures in KtWiz32Exports.cpp) and takes the kit's and the drawing layer's calls from the
// program that loads it.
#pragma once
#include <cstdint>

#include "platform/gdi/gdi.h"
#include "platform/system/langlib.h"
#include "platform/system/windows.h"

namespace kelto {

// The text drawn for a null or empty text: 11 digits with a hyphen, digit sum a multiple of 10.
constexpr const char* kBarCodeSample = "12345-678905";

// The POSTNET patterns of the digits 0 to 9: five bars, the first in bit 4, 1 = full bar.
constexpr std::uint8_t kPostnetPatterns[10] = {0x18, 0x03, 0x05, 0x06, 0x09, 0x0A, 0x0C, 0x11, 0x12, 0x14};

// The bar code of digits (may be null) pasted at the caret of the editor window: a frame bar,
// eleven data digits (the text's digits in order, other characters skipped, zeros after its
// end, digits beyond the eleventh ignored), the check digit, a frame bar; 62 bars 4 units apart
// from x = 4, full bars visible over rows 4 to 14 and half bars over rows 9 to 14 of a picture
// of 250 x 18 units. The kit's picture id, 0 when the metafile cannot be made or the kit
// refuses the picture (the caret in protected text).
std::int32_t TerInsertBarCode(sys::HWND window, const char* digits);

// Draws bitmap id (low 16 bits) of module at (0, 0) of dc with the first colour-table entry
// equal to key (a palette entry: blue in the low byte) shown as colour (RGB: red in the low
// byte). Works on a copy of the header and table: the resource's bytes never change. Draws
// nothing when dc is 0, or when the bitmap cannot be read safely: a header other than the
// 40-byte one, other than 1, 4 or 8 bits per pixel, compressed, more colours than its bits
// allow, or header, table and pixels not all inside the resource. Returns the result of
// releasing the resource: 0 when it is not found or not loaded.
std::int32_t DrawMappedBitmap(sys::HMODULE module, gdi::HDC dc, std::int32_t id, std::uint32_t key,
                              std::uint32_t colour);

}  // namespace kelto
