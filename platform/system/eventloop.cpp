#include "platform/system/eventloop.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <map>
#include <memory>
#include <utility>

#include "platform/system/clock.h"

namespace sys {
namespace {

struct TimerState {
    std::shared_ptr<std::function<void()>> handler;
    int intervalMs = 0;
    bool enabled = false;
    bool tickQueued = false;
    double due = 0.0;
    int ticks = 0;
};

// One queued item: either work, or the tick of a timer (looked up again when it runs).
struct Event {
    std::function<void()> work;
    TimerId timer = 0;
};

std::map<TimerId, TimerState> g_timers;
std::deque<Event> g_queue;
TimerId g_nextTimer = 1;
EventPump g_pump;
int g_lastAction = 0;  // numbers given to the items run so far
int g_action = 0;      // the item running now, innermost (0: none)

TimerState* Find(TimerId id) {
    auto it = g_timers.find(id);
    return it == g_timers.end() ? nullptr : &it->second;
}

void Restart(TimerState& t) { t.due = Now() + t.intervalMs / 1000.0; }

bool Ticking(const TimerState& t) { return t.enabled && t.intervalMs > 0; }

void QueueDueTicks() {
    const double now = Now();
    for (auto& [id, t] : g_timers) {
        if (!Ticking(t) || t.tickQueued || now < t.due) continue;
        t.tickQueued = true;
        t.due = now + t.intervalMs / 1000.0;
        g_queue.push_back(Event{nullptr, id});
    }
}

void RunTick(TimerId id) {
    TimerState* t = Find(id);
    if (!t) return;  // destroyed while its tick waited
    t->tickQueued = false;
    if (!Ticking(*t)) return;
    ++t->ticks;
    // The handler may destroy its own timer: keep the callable alive while it runs.
    auto handler = t->handler;
    if (handler && *handler) (*handler)();
}

// Runs one queued item as an action of its own; the item it ran inside is the current one
// again afterwards.
void RunItem(Event& e) {
    struct Restore {
        int outer;
        ~Restore() { g_action = outer; }
    } restore{g_action};
    g_action = ++g_lastAction;
    if (e.timer != 0) {
        RunTick(e.timer);
    } else {
        e.work();
    }
}

}  // namespace

TimerId TimerCreate(std::function<void()> handler, int intervalMs, bool enabled) {
    const TimerId id = g_nextTimer++;
    TimerState t;
    t.handler = std::make_shared<std::function<void()>>(std::move(handler));
    t.intervalMs = std::max(0, intervalMs);
    t.enabled = enabled;
    Restart(t);
    g_timers.emplace(id, std::move(t));
    return id;
}

void TimerDestroy(TimerId id) { g_timers.erase(id); }

bool TimerExists(TimerId id) { return Find(id) != nullptr; }

void TimerSetEnabled(TimerId id, bool enabled) {
    TimerState* t = Find(id);
    if (!t) return;
    if (enabled && !t->enabled) Restart(*t);
    t->enabled = enabled;
}

bool TimerEnabled(TimerId id) {
    const TimerState* t = Find(id);
    return t && t->enabled;
}

void TimerSetInterval(TimerId id, int intervalMs) {
    TimerState* t = Find(id);
    if (!t) return;
    t->intervalMs = std::max(0, intervalMs);
    Restart(*t);
}

int TimerInterval(TimerId id) {
    const TimerState* t = Find(id);
    return t ? t->intervalMs : 0;
}

int TimerTickCount(TimerId id) {
    const TimerState* t = Find(id);
    return t ? t->ticks : 0;
}

void PostWork(std::function<void()> work) {
    if (work) g_queue.push_back(Event{std::move(work), 0});
}

int PendingEventCount() { return static_cast<int>(g_queue.size()); }

void SetEventPump(EventPump pump) { g_pump = std::move(pump); }

bool HasEventPump() { return static_cast<bool>(g_pump); }

void PumpWhileBusy() {
    if (g_pump) g_pump(kPumpBusy);
}

int CurrentAction() { return g_action; }

void DoEvents() {
    if (g_pump) g_pump(0);
    AdvanceClock(ClockStepPerDoEvents());
    QueueDueTicks();
    // Only what is queued now runs; an inner DoEvents may take some of it first.
    for (std::size_t n = g_queue.size(); n > 0 && !g_queue.empty(); --n) {
        Event e = std::move(g_queue.front());
        g_queue.pop_front();
        RunItem(e);
    }
}

double NextTimerDue() {
    double next = std::numeric_limits<double>::max();
    for (const auto& [id, t] : g_timers) {
        if (Ticking(t) && !t.tickQueued) next = std::min(next, t.due);
    }
    return next;
}

void WaitForEvents(int maxMs) {
    if (!g_queue.empty() || maxMs <= 0) return;
    const double now = Now();
    const double limit = now + maxMs / 1000.0;
    const double until = std::min(NextTimerDue(), limit);
    if (until <= now) return;
    // On the host's clock the display's wait is the sleep; a fake clock jumps as ever (the
    // display only takes what has arrived).
    if (g_pump && !ClockIsFake()) {
        g_pump(static_cast<int>(std::ceil((until - now) * 1000.0)));
        return;
    }
    if (g_pump) g_pump(0);
    Sleep(static_cast<int>(std::ceil((until - now) * 1000.0)));
}

void ResetEventLoopState() {
    g_timers.clear();
    g_queue.clear();
    // Ids keep counting up, so that an id kept from before the reset names no new timer.
}

}  // namespace sys
