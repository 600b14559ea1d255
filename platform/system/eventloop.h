// The one event loop of the machine: timers and a queue of posted work (queued clicks of the
// person at the screen, the word processor's pending work, ...), run on the one thread by
// DoEvents. Time comes from platform/system/clock.h.
#pragma once
#include <functional>

namespace sys {

// Timers. A timer with a positive interval, while enabled, becomes due interval ms after it
// was enabled (or its interval was set) and again interval ms after each tick was queued.
// A due timer gets one tick in the queue (never more than one waiting); the tick runs the
// handler only when the timer still exists and is enabled at the moment the tick is run.
// Handlers may change, enable, disable or destroy any timer, their own included.
using TimerId = int;
TimerId TimerCreate(std::function<void()> handler, int intervalMs = 0, bool enabled = false);
void TimerDestroy(TimerId id);
bool TimerExists(TimerId id);
void TimerSetEnabled(TimerId id, bool enabled);  // enabling a disabled timer restarts its count
bool TimerEnabled(TimerId id);
void TimerSetInterval(TimerId id, int intervalMs);  // restarts the count; 0 never ticks
int TimerInterval(TimerId id);
// How many times the timer's handler has run.
int TimerTickCount(TimerId id);

// Queues work to run at a later DoEvents, after the work queued before it.
void PostWork(std::function<void()> work);
// Queued items (work and timer ticks) not yet run.
int PendingEventCount();

// Lets the event loop run once: the fake clock takes its step (clock.h), every due timer
// gets its tick queued behind the work already waiting, then the items that were in the
// queue at that point run in order. Items queued while they run wait for the next call.
// DoEvents may be called again from inside a handler (a wait loop); the inner call runs
// the items still waiting, so nothing in the queue is starved by a waiting handler.
//
// Exceptions: whatever a handler throws leaves DoEvents at once, rt::ProcessEnded above all
// (the harness or the program's main loop catches it). The item that threw is gone from the
// queue and the items behind it stay queued for the next call; nothing is swallowed, so a
// failure in a handler is seen where the loop was run.
void DoEvents();

// The time (clock.h) at which the next enabled timer falls due, or a huge value when none will.
double NextTimerDue();

// Waits until there is something to run: returns at once when work is queued, otherwise
// sleeps (clock.h Sleep, so the fake clock jumps) until the next timer is due, at most maxMs.
void WaitForEvents(int maxMs);

// A display beside the loop (the live window): its pump is called at the start of every
// DoEvents with 0, to take the person's input (which it posts as work) and show what changed,
// and by WaitForEvents with the longest wait in ms, to sleep in the display's own wait instead
// of the clock's until the person acts or the time is up (on a fake clock the clock jumps as
// without a display, and the pump is called with 0). It never runs the program's handlers
// itself. An empty function removes it.
//
// Called with kPumpBusy instead, the program is in a long wait inside a handler (a read that
// takes its time): the display shows what changed and that the program is busy, until the
// next call with 0 or more; it takes the person's input as ever.
using EventPump = std::function<void(int maxMs)>;
inline constexpr int kPumpBusy = -1;
void SetEventPump(EventPump pump);
bool HasEventPump();
// A long wait inside a handler lets the display paint: the pump (if any) is called with
// kPumpBusy. Nothing of the queue runs.
void PumpWhileBusy();

// The queued item being run, the innermost when one runs inside another's DoEvents: each item
// run (a person's click, a timer's tick, posted work) gets a number of its own, so that what
// one user action does can be told from what the next does. 0 while none runs (code called
// straight, not from the loop).
int CurrentAction();

// Forgets every timer and every queued item (the pump stays).
void ResetEventLoopState();

}  // namespace sys
