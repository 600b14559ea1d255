#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/error.h"
#include "platform/system/clock.h"
#include "platform/system/eventloop.h"
#include "tests/support/test_machine.h"

namespace {

class EventLoopTest : public testsupport::MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        sys::UseFakeClock();
    }
    // Moves the fake clock on by ms and lets the loop run once.
    static void Step(int ms) {
        sys::AdvanceClock(ms / 1000.0);
        sys::DoEvents();
    }
};

TEST_F(EventLoopTest, TimerTicksOncePerIntervalAndNotBefore) {
    int ticks = 0;
    const sys::TimerId t = sys::TimerCreate([&] { ++ticks; }, 500, true);
    Step(499);
    EXPECT_EQ(ticks, 0);
    Step(1);
    EXPECT_EQ(ticks, 1);
    sys::DoEvents();  // the same moment: no second tick
    EXPECT_EQ(ticks, 1);
    Step(2000);  // a long pause gives one tick, not four
    EXPECT_EQ(ticks, 2);
    Step(500);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(sys::TimerTickCount(t), 3);
}

TEST_F(EventLoopTest, DisabledOrZeroIntervalTimerNeverTicks) {
    int ticks = 0;
    const sys::TimerId off = sys::TimerCreate([&] { ++ticks; }, 100, false);
    sys::TimerCreate([&] { ++ticks; }, 0, true);
    Step(1000);
    EXPECT_EQ(ticks, 0);
    // Enabling starts the count from now, not from creation.
    sys::TimerSetEnabled(off, true);
    Step(99);
    EXPECT_EQ(ticks, 0);
    Step(1);
    EXPECT_EQ(ticks, 1);
}

TEST_F(EventLoopTest, QueuedTickOfATimerDisabledMeanwhileDoesNotRun) {
    // Two timers fall due together; the first one's handler switches the second off while
    // the second one's tick already waits in the queue.
    std::vector<std::string> ran;
    sys::TimerId second = 0;
    sys::TimerCreate(
        [&] {
            ran.push_back("first");
            if (ran.size() == 1) sys::TimerSetEnabled(second, false);
        },
        500, true);
    second = sys::TimerCreate([&] { ran.push_back("second"); }, 500, true);
    Step(500);
    EXPECT_EQ(ran, std::vector<std::string>{"first"});
    EXPECT_EQ(sys::PendingEventCount(), 0);
    // Enabled again, it ticks at its own interval from then on.
    sys::TimerSetEnabled(second, true);
    Step(500);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "first", "second"}));
}

TEST_F(EventLoopTest, HandlerMayDisableOrDestroyItsOwnTimer) {
    int onceTicks = 0;
    sys::TimerId once = 0;
    once = sys::TimerCreate(
        [&] {
            ++onceTicks;
            sys::TimerSetEnabled(once, false);
        },
        100, true);
    int goneTicks = 0;
    std::string captured = "kept alive while the handler runs";
    sys::TimerId gone = 0;
    gone = sys::TimerCreate(
        [&, captured] {
            sys::TimerDestroy(gone);
            ++goneTicks;
            EXPECT_EQ(captured, "kept alive while the handler runs");
        },
        100, true);
    for (int i = 0; i < 5; ++i) Step(100);
    EXPECT_EQ(onceTicks, 1);
    EXPECT_FALSE(sys::TimerEnabled(once));
    EXPECT_EQ(goneTicks, 1);
    EXPECT_FALSE(sys::TimerExists(gone));
}

TEST_F(EventLoopTest, WorkRunsInOrderAndWorkPostedMeanwhileWaitsForTheNextRound) {
    std::vector<int> ran;
    sys::PostWork([&] {
        ran.push_back(1);
        sys::PostWork([&] { ran.push_back(3); });
    });
    sys::PostWork([&] { ran.push_back(2); });
    sys::DoEvents();
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    sys::DoEvents();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

TEST_F(EventLoopTest, WaitLoopInsideAHandlerLetsTheWorkBehindItRun) {
    // A handler that waits, letting the loop run, for something that work queued behind it
    // does (as the program waits for the word processor's window).
    bool done = false;
    int rounds = 0;
    sys::PostWork([&] {
        while (!done && rounds < 10) {
            ++rounds;
            sys::DoEvents();
        }
    });
    sys::PostWork([&] { done = true; });
    sys::DoEvents();
    EXPECT_TRUE(done);
    EXPECT_EQ(rounds, 1);
}

TEST_F(EventLoopTest, ProcessEndedLeavesDoEventsAndTheRestStaysQueued) {
    bool after = false;
    sys::PostWork([] { rt::EndProcess(4); });
    sys::PostWork([&] { after = true; });
    try {
        sys::DoEvents();
        FAIL() << "ProcessEnded did not come out of DoEvents";
    } catch (const rt::ProcessEnded& e) {
        EXPECT_EQ(e.code, 4);
    }
    EXPECT_FALSE(after);
    EXPECT_EQ(sys::PendingEventCount(), 1);
    sys::DoEvents();
    EXPECT_TRUE(after);
}

TEST_F(EventLoopTest, ProcessEndedFromATimerHandlerLeavesTheTimerUsable) {
    int ticks = 0;
    sys::TimerCreate(
        [&] {
            if (++ticks == 1) rt::EndProcess(3);
        },
        500, true);
    sys::AdvanceClock(0.5);
    EXPECT_THROW(sys::DoEvents(), rt::ProcessEnded);
    Step(500);
    EXPECT_EQ(ticks, 2);
}

TEST_F(EventLoopTest, OtherExceptionsAreNotSwallowed) {
    sys::PostWork([] { throw rt::RtError(5); });
    EXPECT_THROW(sys::DoEvents(), rt::RtError);
    EXPECT_EQ(sys::PendingEventCount(), 0);
}

TEST_F(EventLoopTest, StepPerDoEventsEndsATimedRetryLoop) {
    sys::SetClockStepPerDoEvents(0.25);
    const double start = sys::Now();
    int rounds = 0;
    while (sys::Now() - start <= 3.0) {
        sys::DoEvents();
        ++rounds;
    }
    EXPECT_EQ(rounds, 13);
}

TEST_F(EventLoopTest, WaitForEventsJumpsTheFakeClockToTheNextTimer) {
    int ticks = 0;
    sys::TimerCreate([&] { ++ticks; }, 60000, true);
    const double start = sys::Now();
    sys::WaitForEvents(1000);  // capped
    EXPECT_DOUBLE_EQ(sys::Now() - start, 1.0);
    sys::WaitForEvents(120000);
    EXPECT_DOUBLE_EQ(sys::Now() - start, 60.0);
    sys::DoEvents();
    EXPECT_EQ(ticks, 1);
}

TEST_F(EventLoopTest, SleepMovesTheFakeClockButRunsNothing) {
    int ticks = 0;
    sys::TimerCreate([&] { ++ticks; }, 100, true);
    const double start = sys::Now();
    sys::Sleep(250);
    EXPECT_DOUBLE_EQ(sys::Now() - start, 0.25);
    EXPECT_EQ(ticks, 0);
}

TEST_F(EventLoopTest, TimerCountsSecondsSinceLocalMidnight) {
    sys::SetClock(sys::kFakeClockStart);  // 09:00
    EXPECT_DOUBLE_EQ(sys::Timer(), 9 * 3600.0);
    sys::AdvanceClock(15 * 3600.0 - 0.5);  // 23:59:59.5
    EXPECT_DOUBLE_EQ(sys::Timer(), 86399.5);
    sys::AdvanceClock(1.0);  // past midnight the count starts again
    EXPECT_DOUBLE_EQ(sys::Timer(), 0.5);
}

TEST_F(EventLoopTest, ResetForgetsTimersAndQueue) {
    const sys::TimerId t = sys::TimerCreate([] {}, 100, true);
    sys::PostWork([] {});
    sys::ResetEventLoopState();
    EXPECT_FALSE(sys::TimerExists(t));
    EXPECT_EQ(sys::PendingEventCount(), 0);
    // A new timer never takes an old id.
    EXPECT_NE(sys::TimerCreate([] {}, 100, true), t);
}

}  // namespace

TEST_F(EventLoopTest, MonotonicClockMovesOnlyForward) {
    const double start = sys::MonotonicSeconds();
    sys::AdvanceClock(2.0);
    sys::Sleep(500);
    sys::SetClockStepPerDoEvents(0.25);
    sys::DoEvents();
    EXPECT_DOUBLE_EQ(sys::MonotonicSeconds() - start, 2.75);
    // The wall clock set back (midnight, a changed time) does not take it back.
    sys::SetClock(sys::kFakeClockStart - 3600);
    EXPECT_DOUBLE_EQ(sys::MonotonicSeconds() - start, 2.75);
}
