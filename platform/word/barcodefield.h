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

#include "platform/word/content.h"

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
