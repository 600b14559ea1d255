/*
 * Gives local wall-clock seconds from the host, or from a fake clock that a test moves. The fake
 * clock keeps a wall time and a separate monotonic count. Sleep and AdvanceClock move both, while
 * SetClock moves only the wall time. The DoEvents step is only stored here and returned by
 * ClockStepPerDoEvents.
 */
#include "platform/system/clock.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <thread>

namespace sys {
namespace {

constexpr double kSecondsPerDay = 86400.0;

bool g_fake = false;
double g_fakeNow = kFakeClockStart;
double g_step = 0.0;
double g_fakeMonotonic = 0.0;

double HostLocalNow() {
    using namespace std::chrono;
    const auto since = system_clock::now().time_since_epoch();
    const double utc = duration_cast<microseconds>(since).count() / 1e6;
    const std::time_t whole = static_cast<std::time_t>(utc);
    std::tm local{};
    localtime_r(&whole, &local);
    // The local UTC offset at that moment turns UTC seconds into local seconds; e.g. UTC+1 adds
    // 3600.
    return utc + static_cast<double>(local.tm_gmtoff);
}

}  // namespace

double Now() { return g_fake ? g_fakeNow : HostLocalNow(); }

double MonotonicSeconds() {
    if (g_fake) return g_fakeMonotonic;
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count() / 1e6;
}

double Timer() {
    // fmod keeps the sign, so a time before 1970 gives a negative value that is shifted into [0,
    // 86400); e.g. -3600 gives 82800.
    const double t = std::fmod(Now(), kSecondsPerDay);
    return t < 0 ? t + kSecondsPerDay : t;
}

void Sleep(int ms) {
    if (ms <= 0) return;
    if (g_fake) {
        g_fakeNow += ms / 1000.0;
        g_fakeMonotonic += ms / 1000.0;
    } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
}

void UseFakeClock(double start, double stepPerDoEvents) {
    g_fake = true;
    g_fakeNow = start;
    // A negative step is taken as 0.
    g_step = stepPerDoEvents < 0 ? 0.0 : stepPerDoEvents;
}

void UseHostClock() {
    g_fake = false;
    // The fake times stay as they were; a later UseFakeClock sets the wall time again but not the
    // monotonic count.
    g_step = 0.0;
}

bool ClockIsFake() { return g_fake; }

void AdvanceClock(double seconds) {
    // A zero or negative amount is ignored, so the fake clock never runs back.
    if (g_fake && seconds > 0) {
        g_fakeNow += seconds;
        g_fakeMonotonic += seconds;
    }
}

void SetClock(double seconds) {
    // The monotonic count stays, so durations being measured are not disturbed.
    if (g_fake) g_fakeNow = seconds;
}

void SetClockStepPerDoEvents(double seconds) { g_step = seconds < 0 ? 0.0 : seconds; }

// Under the host clock this gives 0 even when a step was stored.
double ClockStepPerDoEvents() { return g_fake ? g_step : 0.0; }

void ResetClockState() {
    g_fake = false;
    g_fakeNow = kFakeClockStart;
    g_step = 0.0;
    g_fakeMonotonic = 0.0;
}

}  // namespace sys
