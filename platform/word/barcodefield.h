// The BARCODE field with the "\u" switch (a US postal address): its result is the address's
// ZIP code as POSTNET bars, drawn as a picture the document carries in the field's result.
//
// The ZIP is the last word of the address's last line that holds text: five or nine digits,
// or five digits, a hyphen and four. Anything else gives an empty result. The bars are a full
// frame bar, five bars a digit (exactly two full, the standard table), five for the check
// digit (the one that brings the digits' sum to a multiple of ten) and a full frame bar.
//
// The picture is a Windows metafile ({\pict\wmetafile8 ...}, hex): one filled rectangle a bar,
// left to right, all standing on one base line, full bars 0.125" and half bars 0.05" tall,
// 1/22" apart. BARCODE fields without "\u", and every other field, are left as they are.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/word/content.h"

namespace word {

// The bars of a field whose instruction is a "\u" BARCODE with a ZIP, as its result draws them,
// left to right: true a full bar, false a half bar. Empty for every other instruction. For the
// word processor's window, which draws them in the field's place.
std::vector<bool> PostnetBars(const std::string& instruction);
// The bars' measures, in thousandths of an inch.
inline constexpr int kPostnetPitch = 45;        // 1/22"
inline constexpr int kPostnetBarWidth = 20;     // 0.02"
inline constexpr int kPostnetFullHeight = 125;  // 0.125"
inline constexpr int kPostnetHalfHeight = 50;   // 0.05"

}  // namespace word

namespace word::detail {

// The ZIP's digits (5 or 9) found on the address's last line; "" when there is none.
std::string PostnetZip(std::string_view address);
// The digits followed by their check digit.
std::string PostnetWithCheckDigit(const std::string& digits);
// The picture group for the digits (check digit included by the caller); "" for no digits.
std::string PostnetPicture(const std::string& digitsWithCheck);
// The body with every "\u" BARCODE field's result made its bars (a result it had replaced).
std::string FillBarcodeResults(std::string_view body);
// The document with its BARCODE results filled (selection at its start).
Content WithBarcodeResults(const Content& content);

}  // namespace word::detail
