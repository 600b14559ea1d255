/*
 * Checks the machine's clipboard as the program sees it: text kept apart by format, rich text
 * reached by its fixed number and its registered name, and error 521 from every call while another
 * program holds it. Each test runs on the MachineTest fixture's machine. ResetClipboardState
 * empties the clipboard and clears the refusal count. A hold can be switched on and off, set for a
 * number of calls, or set until a time on the fake clock.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/runtime/error.h"
#include "platform/system/clipboard.h"
#include "platform/system/clock.h"
#include "tests/support/run_error.h"
#include "tests/support/test_machine.h"

namespace {

using ClipboardTest = testsupport::MachineTest;

// The error number a call raises, or 0.
using testsupport::ErrorOf;

TEST_F(ClipboardTest, RtfByEveryNumberItGoesBy) {
    // Both names give one registered number, at 0xC000 or above.
    const int registered = sys::RegisterClipboardFormat("rich text format");
    EXPECT_GE(registered, 0xC000);
    EXPECT_EQ(sys::RegisterClipboardFormat(sys::kRtfFormatName), registered);

    sys::ClipboardClear();
    sys::ClipboardSetText("{\\rtf1 x}", sys::CF_RTF);
    EXPECT_EQ(sys::ClipboardGetText(registered), "{\\rtf1 x}");
    EXPECT_EQ(sys::ClipboardGetText(static_cast<int>(0xFFFFBF01u)), "{\\rtf1 x}");
    EXPECT_TRUE(sys::ClipboardGetFormat(sys::CF_RTF));
    // RTF is not plain text.
    EXPECT_FALSE(sys::ClipboardGetFormat(sys::CF_TEXT));
    // With no format asked, the read is plain text, and only RTF was set.
    EXPECT_EQ(sys::ClipboardGetText(), "");
}

TEST_F(ClipboardTest, FormatsAreKeptApartUntilCleared) {
    sys::ClipboardSetText("plain");
    sys::ClipboardSetText("{\\rtf1 rich}", sys::CF_RTF);
    // Setting a format again replaces only that format's text.
    sys::ClipboardSetText("plainer");
    EXPECT_EQ(sys::ClipboardGetText(sys::CF_TEXT), "plainer");
    EXPECT_EQ(sys::ClipboardGetText(sys::CF_RTF), "{\\rtf1 rich}");
    sys::ClipboardClear();
    EXPECT_FALSE(sys::ClipboardGetFormat(sys::CF_TEXT));
    EXPECT_FALSE(sys::ClipboardGetFormat(sys::CF_RTF));
}

TEST_F(ClipboardTest, TextEndsAtItsFirstNul) {
    // The length is given so the NUL and "cd" reach the call.
    sys::ClipboardSetText(std::string("ab\0cd", 5));
    EXPECT_EQ(sys::ClipboardGetText(), "ab");
}

TEST_F(ClipboardTest, HeldByAnotherProgramEveryCallRaises521UntilReleased) {
    sys::ClipboardSetText("before");
    sys::ClipboardHoldByOther(true);
    const std::vector<std::function<void()>> calls = {
        [] { sys::ClipboardClear(); },
        [] { sys::ClipboardSetText("x"); },
        [] { sys::ClipboardGetText(); },
        [] { sys::ClipboardGetFormat(sys::CF_TEXT); },
    };
    for (const auto& call : calls) EXPECT_EQ(ErrorOf(call), 521);
    // Each refused call counts once: four calls, four refusals.
    EXPECT_EQ(sys::ClipboardRefusedCount(), 4);

    sys::ClipboardHoldByOther(false);
    EXPECT_EQ(sys::ClipboardGetText(), "before");  // nothing changed while it was held
}

TEST_F(ClipboardTest, HeldForSomeCalls) {
    // The first two calls are refused and the third goes through.
    sys::ClipboardHoldForCalls(2);
    EXPECT_EQ(ErrorOf([] { sys::ClipboardClear(); }), 521);
    EXPECT_EQ(ErrorOf([] { sys::ClipboardClear(); }), 521);
    EXPECT_EQ(ErrorOf([] { sys::ClipboardClear(); }), 0);
}

TEST_F(ClipboardTest, HeldUntilATimeOnTheClock) {
    sys::UseFakeClock();
    sys::ClipboardHoldUntil(sys::Now() + 2.0);
    EXPECT_EQ(ErrorOf([] { sys::ClipboardSetText("x"); }), 521);
    sys::AdvanceClock(1.5);
    EXPECT_EQ(ErrorOf([] { sys::ClipboardSetText("x"); }), 521);
    // At exactly the hold's end time (+2.0) the call is allowed.
    sys::AdvanceClock(0.5);
    EXPECT_EQ(ErrorOf([] { sys::ClipboardSetText("x"); }), 0);
    EXPECT_EQ(sys::ClipboardGetText(), "x");
}

TEST_F(ClipboardTest, ResetEmptiesAndReleases) {
    sys::ClipboardSetText("x");
    sys::ClipboardHoldByOther(true);
    sys::ResetClipboardState();
    EXPECT_EQ(sys::ClipboardGetText(), "");
    EXPECT_EQ(sys::ClipboardRefusedCount(), 0);
}

}  // namespace
