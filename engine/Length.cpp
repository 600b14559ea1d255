#include "engine/Length.h"

#include <cmath>

#include "platform/runtime/conv.h"

namespace kelto {

namespace {

// x within the limit; a value that is not a number counts as too large.
double Clamp(double x) {
    if (!(x < static_cast<double>(kTwipsLimit))) return static_cast<double>(kTwipsLimit);
    if (x < -static_cast<double>(kTwipsLimit)) return -static_cast<double>(kTwipsLimit);
    return x;
}

}  // namespace

long FloorClamped(double x) { return static_cast<long>(std::floor(Clamp(x))); }

long Twips(float inches) { return FloorClamped(static_cast<double>(inches * kTwipsPerInch) + 0.5); }

long TwipsEven(float inches) {
    return static_cast<long>(rt::RoundEven(Clamp(static_cast<double>(inches * kTwipsPerInch))));
}

float Inches(long twips) { return static_cast<float>(twips) / kTwipsPerInch; }

}  // namespace kelto
