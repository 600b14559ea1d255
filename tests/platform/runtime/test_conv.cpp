/*
 * Tests runtime numeric conversions. Val reads the number at the start of a string, skipping
 * blanks, tabs and LF inside it, and accepts &H and &O forms and a D exponent. Overflow raises
 * error 6. RoundEven sends halves to the even neighbour, and NumText and SingleText format to 15
 * and 7 significant digits, switching to E notation.
 */
#include <gtest/gtest.h>

#include "platform/runtime/conv.h"
#include "platform/runtime/error.h"
#include "tests/support/run_error.h"

namespace {

TEST(Val, ReadsTheNumberAtTheStart) {
    struct Case {
        const char* text;
        double value;
    };
    // Hex and octal of up to 16 bits read as signed 16-bit (&HFFFF is -1, &H8000 is -32768), wider
    // ones as 32-bit. CR stops reading, so "\r5" gives 0, and 1e-400 underflows to 0.
    const Case cases[] = {
        {"  12ab", 12},     {"&H1F", 31},       {"&h1f", 31}, {"&HFFFF", -1},    {"&H8000", -32768},
        {"&H10000", 65536}, {"&HFFFFFFFF", -1}, {"&O17", 15}, {"&O177777", -1},  {"&H", 0},
        {"&Z1", 0},         {"-3.5e2x", -350},  {"x1", 0},    {"1x", 1},         {"", 0},
        {" 1 2", 12},       {"\t\n 5", 5},      {"- 3", -3},  {"+7", 7},         {"-", 0},
        {".5", 0.5},        {"1.2.3", 1.2},     {"1e", 1},    {"1e+", 1},        {"2D3", 2000},
        {"1,5", 1},         {"1e-400", 0},      {"\r5", 0},   {"0012.50", 12.5}, {"1 e 2", 100},
        {"&H 1 F", 31},     {"e5", 0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(rt::Val(c.text), c.value) << '"' << c.text << '"';
    }
}

TEST(Val, OverflowRaises6) {
    // &H100000000 needs 33 bits, beyond the 32-bit form.
    for (const char* text : {"1e400", "-1e400", "&H100000000"}) {
        EXPECT_EQ(testsupport::ErrorOf([&] { rt::Val(text); }), 6) << text;
    }
}

TEST(RoundEven, HalvesGoToTheEvenNeighbour) {
    struct Case {
        double x;
        long long r;
    };
    const Case cases[] = {{2.5, 2},
                          {3.5, 4},
                          {-2.5, -2},
                          {-3.5, -4},
                          {0.5, 0},
                          {1.5, 2},
                          {2.4999, 2},
                          {2.5001, 3},
                          {-0.4, 0},
                          {7199.5, 7200},
                          {1e15, 1000000000000000}};
    for (const Case& c : cases) EXPECT_EQ(rt::RoundEven(c.x), c.r) << c.x;
    // A value too large for the integer result throws RtError.
    EXPECT_THROW(rt::RoundEven(1e300), rt::RtError);
}

TEST(NumText, WritesNumbersTheRuntimeWay) {
    EXPECT_EQ(rt::NumText(0), "0");
    EXPECT_EQ(rt::NumText(-0.0), "0");
    EXPECT_EQ(rt::NumText(1440), "1440");
    EXPECT_EQ(rt::NumText(-2.5), "-2.5");
    EXPECT_EQ(rt::NumText(0.1), "0.1");
    // Results keep 15 significant digits, so one third shows fifteen threes.
    EXPECT_EQ(rt::NumText(1.0 / 3), "0.333333333333333");
    EXPECT_EQ(rt::NumText(123456789012345.0), "123456789012345");
    // 1e15 needs 16 digits, so E notation is used; 1/81 is 0.012345679012345679..., whose mantissa
    // rounds to 15 digits.
    EXPECT_EQ(rt::NumText(1e15), "1E+15");
    EXPECT_EQ(rt::NumText(1.0 / 81), "1.23456790123457E-02");
    EXPECT_EQ(rt::NumText(0.0001), "0.0001");
    // SingleText keeps 7 digits, so the float nearest 0.1 still shows as "0.1".
    EXPECT_EQ(rt::SingleText(0.1f), "0.1");
    EXPECT_EQ(rt::SingleText(8.267f), "8.267");
    EXPECT_EQ(rt::SingleText(1.0f / 3), "0.3333333");
    EXPECT_EQ(rt::SingleText(-11.693f), "-11.693");
}

}  // namespace
