#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/Length.h"

using namespace kelto;

namespace {

const float kInf = std::numeric_limits<float>::infinity();
const float kNan = std::numeric_limits<float>::quiet_NaN();

TEST(Length, InchesToTwips) {
    struct Case {
        float inches;
        long twips, even;
    } cases[] = {
        {0, 0, 0},
        {1, 1440, 1440},
        {0.5f, 720, 720},
        {8.267f, 11904, 11904},
        {2.425f, 3492, 3492},
        // Half a twip: the document rounds up, the even rounding to the even neighbour.
        {0.5f / 1440, 1, 0},
        {1.5f / 1440, 2, 2},
        {2.5f / 1440, 3, 2},
        // Below zero the document's Int still rounds a half up (towards zero here).
        {-0.5f / 1440, 0, 0},
        {-3.0f / 1440, -3, -3},
        {-0.25f, -360, -360},
        // Clamped: huge, infinite and not-a-number values stay within the limit.
        {1e9f, kTwipsLimit, kTwipsLimit},
        {-1e9f, -kTwipsLimit, -kTwipsLimit},
        {kInf, kTwipsLimit, kTwipsLimit},
        {-kInf, -kTwipsLimit, -kTwipsLimit},
        {kNan, kTwipsLimit, kTwipsLimit},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Twips(c.inches), c.twips) << c.inches;
        EXPECT_EQ(TwipsEven(c.inches), c.even) << c.inches;
    }
}

TEST(Length, FloorAndBack) {
    EXPECT_EQ(FloorClamped(210.0), 210);
    EXPECT_EQ(FloorClamped(10.5f * 2), 21);
    EXPECT_EQ(FloorClamped(-0.5), -1);
    EXPECT_EQ(FloorClamped(1e300), kTwipsLimit);
    EXPECT_EQ(FloorClamped(std::nan("")), kTwipsLimit);
    EXPECT_EQ(Inches(720), 0.5f);
    EXPECT_EQ(Inches(Twips(3.5f)), 3.5f);
    // The limit fits the 32-bit numbers of RTF.
    EXPECT_LE(kTwipsLimit, std::numeric_limits<std::int32_t>::max());
}

}  // namespace
