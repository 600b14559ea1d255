/*
 * Checks rt::ErrorText's messages, including its fallback text for an unknown number. Also checks
 * the exit hooks that rt::EndProcess runs before it throws ProcessEnded. The fixture clears the
 * hooks before and after each test, since they are shared by the whole process.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/runtime/error.h"

namespace {

TEST(ErrorText, RuntimeTextsByNumber) {
    EXPECT_EQ(rt::ErrorText(52), "Bad file name or number");
    EXPECT_EQ(rt::ErrorText(53), "File not found");
    EXPECT_EQ(rt::ErrorText(62), "Input past end of file");
    EXPECT_EQ(rt::ErrorText(76), "Path not found");
    EXPECT_EQ(rt::ErrorText(9999), "Application-defined or object-defined error");
    rt::RtError e(75);
    EXPECT_EQ(e.number, 75);
    EXPECT_STREQ(e.what(), "Path/File access error");
}

class EndProcessTest : public ::testing::Test {
protected:
    void SetUp() override { rt::ClearExitHooks(); }
    void TearDown() override { rt::ClearExitHooks(); }
};

TEST_F(EndProcessTest, RunsHooksOnceNewestFirstAndThrows) {
    std::vector<int> ran;
    rt::AddExitHook([&] { ran.push_back(1); });
    int removed = rt::AddExitHook([&] { ran.push_back(2); });
    rt::AddExitHook([&] {
        ran.push_back(3);
        throw rt::RtError(5);  // a failing hook does not stop the others
    });
    rt::RemoveExitHook(removed);
    try {
        rt::EndProcess(4);
        FAIL() << "EndProcess returned";
    } catch (const rt::ProcessEnded& e) {
        EXPECT_EQ(e.code, 4);
    }
    // Hook 2 was removed and hook 3 ran first. Its throw did not keep hook 1 from running.
    EXPECT_EQ(ran, (std::vector<int>{3, 1}));
    EXPECT_THROW(rt::EndProcess(), rt::ProcessEnded);
    // ran still holds two entries: hooks that already ran are not run again.
    EXPECT_EQ(ran.size(), 2u);
}

TEST_F(EndProcessTest, HookThatEndsTheProcessDoesNotRunHooksAgain) {
    int count = 0;
    rt::AddExitHook([&] { ++count; });
    rt::AddExitHook([&] {
        ++count;
        rt::EndProcess(1);
    });
    // The newer hook runs first and calls EndProcess. That inner call does not restart the hooks,
    // and the older hook still runs once, so count ends at 2.
    EXPECT_THROW(rt::EndProcess(0), rt::ProcessEnded);
    EXPECT_EQ(count, 2);
}

}  // namespace
