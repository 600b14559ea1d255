// The machine's clock. Times are local wall-clock seconds since 1970-01-01 00:00 (local
// time, no time zone arithmetic left to the caller), so the time of day is the value modulo
// one day. Tests replace the host clock with a fake one that moves only when told to: by
// AdvanceClock, by Sleep, or by a fixed step at every DoEvents.
#pragma once

namespace sys {

// 2001-03-05 09:00:00, the fake clock's starting time unless a test gives another.
constexpr double kFakeClockStart = 983782800.0;

// Local time now, in seconds (with fractions).
double Now();

// Seconds since local midnight, as the run-time's Timer gives them.
double Timer();

// Seconds on a clock that only moves forward, from an unspecified start: for measuring how long
// something took, across midnight and changes of the wall clock. Under the fake clock it moves
// with every move forward (AdvanceClock, Sleep, the step of DoEvents) and not with SetClock.
double MonotonicSeconds();

// Waits ms milliseconds: the host thread sleeps, the fake clock moves on at once.
// Nothing else runs meanwhile (no timers, no queued work).
void Sleep(int ms);

// Switches to the fake clock, standing at start. stepPerDoEvents seconds are added to it at
// the start of every DoEvents (0: it moves only when told to), so that loops that wait
// "for 3 seconds" while letting the event loop run end after a bounded number of rounds.
void UseFakeClock(double start = kFakeClockStart, double stepPerDoEvents = 0.0);
void UseHostClock();
bool ClockIsFake();

// Fake clock only (no effect on the host clock): move it on, or set it.
void AdvanceClock(double seconds);
void SetClock(double seconds);
void SetClockStepPerDoEvents(double seconds);
double ClockStepPerDoEvents();

// Back to the host clock with no step.
void ResetClockState();

}  // namespace sys
