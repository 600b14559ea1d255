// Lengths: products and pages measure in inches (single precision); documents in twips, whole
// numbers of 1/1440 inch. Every conversion between the two lives here.
//
// Rounding: Twips is the document's rounding, Int(inches * 1440 + 0.5) with Int rounding
// towards minus infinity and the product taken in single precision (0.5 inch is 720; a value
// exactly halfway rounds up, also below zero). TwipsEven rounds to the nearest whole twip
// with halves to the even number (text boxes of tab pages, the preview zoom). FloorClamped is
// Int(x) itself, for the point sizes written as twips or half-points.
//
// Clamp: every result lies within -kTwipsLimit..kTwipsLimit (about 694,000 inches), so a
// damaged product's size can neither overflow a conversion nor a 32-bit RTF number, and sums
// of a few thousand such values fit a long. Infinity clamps to its own side; a value that is
// not a number counts as too large (kTwipsLimit).
#pragma once

namespace kelto {

inline constexpr long kTwipsLimit = 1000000000L;
inline constexpr float kTwipsPerInch = 1440.0f;

// Inches to twips for the document: Int(inches * 1440 + 0.5), clamped.
long Twips(float inches);
// Inches to twips, to the nearest whole twip with halves to even, clamped.
long TwipsEven(float inches);
// Int(x): the largest whole number not above x, clamped as twips are.
long FloorClamped(double x);
// Twips back to inches.
float Inches(long twips);

}  // namespace kelto
