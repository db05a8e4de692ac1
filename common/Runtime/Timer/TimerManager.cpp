/*
 * Runs countdown and repeating timers from the frame lists of FrameUpdateRegistry, where Init
 * hooks up Update and LateUpdate. A new timer waits in m_TimersToAdd and a destroyed one leaves
 * its id in m_TimersToRemove; LateUpdate applies both, so that Update can walk m_Timers while
 * callbacks create and destroy timers. A timer is therefore first stepped by an Update after the
 * LateUpdate that merged it. Clear follows the same idea and is put off to the end of a running
 * step.
 */
#include "common/Runtime/Timer/TimerManager.h"

#include <algorithm>
#include <exception>
#include <map>
#include <vector>

#include "common/Runtime/Debug/D.h"
#include "common/Runtime/Timer/FrameUpdateRegistry.h"
#include "host/base/CaughtException.h"
#include "host/base/Log.h"
#include "host/base/Threads.h"
#include "host/loop/EngineLocal.h"

namespace Qor {

namespace {
// One key serves both registrations, as the update and late-update lists are separate.
constexpr const char* kListener = "TimerManager";

struct State {
    explicit State(Host::EngineContext& /*engine*/) {}

    // Whether `t` is the timer this host keeps under its id: a timer of an earlier host may carry
    // the id of one of this host's.
    bool Holds(const TimerManager::Timer& t) const {
        // Both tables are searched, since a timer may be destroyed before LateUpdate has merged
        // it. Comparing the pointer, not just the id, keeps an old handle from removing a newer
        // timer.
        for (const auto* table : {&m_Timers, &m_TimersToAdd})
            if (auto it = table->find(t.ID); it != table->end() && it->second.get() == &t) return true;
        return false;
    }

    std::int64_t m_Counter = 0;
    bool m_Initialized = false;
    // By id, which is creation order.
    std::map<std::int64_t, std::shared_ptr<TimerManager::Timer>> m_Timers;
    std::map<std::int64_t, std::shared_ptr<TimerManager::Timer>> m_TimersToAdd;
    std::vector<std::int64_t> m_TimersToRemove;
    // A Clear asked for by a callback waits for the step to end: the step walks m_Timers.
    bool m_Stepping = false;
    bool m_ClearRequested = false;
};
Host::EngineLocal<State> g_state;

std::string ErrorText(std::exception_ptr error) {
    const auto caught = Host::CaughtException::Of(error, Host::WithStackTrace{.skipFrames = 3});
    if (!caught.isStandard) return "unknown exception";
    std::string text = caught.typeName + ": " + caught.message;
    if (!caught.stackTrace.empty()) text += "\n" + caught.stackTrace;
    return text;
}

void ClearTables(State& s) {
    s.m_TimersToRemove.clear();
    s.m_TimersToAdd.clear();
    s.m_Timers.clear();
}

// True when the timer must leave the step (its callback threw, or its target has gone).
bool Fire(TimerManager::Timer& t) {
    // A timer without a callback is no error: it runs on and ends as usual.
    if (!t.Callback) return false;
    if (t.Callback.Expired()) {
        t.Destroy();
        return true;
    }
    // Errors are caught for each timer, so that one failure costs only that timer. Let through, it
    // would end Update midway with m_Stepping still set.
    try {
        t.Callback.fn();
        return false;
    } catch (...) {
        // Stands in for a missing binding, so that the log shows null.null.
        static const TimerManager::CallBack::Binding kUnbound;
        const auto& bound = t.Callback.binding ? *t.Callback.binding : kUnbound;
        const std::string owner = (bound.owner.empty() ? std::string("null") : bound.owner) + "." +
                                  (bound.method.empty() ? std::string("null") : bound.method);
        D::Error("Exception in timer callback: \nowner: {0}\nexception: {1}", owner,
                 ErrorText(std::current_exception()));
        t.Destroy();
        return true;
    }
}
}  // namespace

// Stop is not a pause: both clocks go back to zero, so a later Start begins afresh. The end time,
// interval and callback are kept.
void TimerManager::Timer::Stop() {
    HOST_MAIN_THREAD_ONLY("TimerManager::Timer::Stop");
    Active = false;
    Time = 0.0f;
    IntervalTime = 0.0f;
}

void TimerManager::Timer::Restart() {
    HOST_MAIN_THREAD_ONLY("TimerManager::Timer::Restart");
    Stop();
    Active = true;
}

// Unlike Restart, this leaves the clocks alone, so calling it on a running timer changes nothing.
void TimerManager::Timer::Start() {
    HOST_MAIN_THREAD_ONLY("TimerManager::Timer::Start");
    Active = true;
}

void TimerManager::Timer::Destroy() {
    HOST_MAIN_THREAD_ONLY("TimerManager::Timer::Destroy");
    Stop();
    // The timer stays in its table until LateUpdate. Queuing an id twice does no harm, because
    // erasing a missing key does nothing.
    if (State* s = g_state.Peek(); s && s->Holds(*this)) s->m_TimersToRemove.push_back(ID);
}

void TimerManager::Timer::StartCountdown(double second, CallBack callback) {
    HOST_MAIN_THREAD_ONLY("TimerManager::Timer::StartCountdown");
    EndTime = second;
    IsRepeat = false;
    Callback = std::move(callback);
    Restart();
}

void TimerManager::Timer::StartTick(double second, float interval, CallBack callback) {
    HOST_MAIN_THREAD_ONLY("TimerManager::Timer::StartTick");
    EndTime = second;
    Interval = interval;
    IsRepeat = true;
    Callback = std::move(callback);
    Restart();
}

void TimerManager::Init() {
    HOST_MAIN_THREAD_ONLY("TimerManager::Init");
    State* s = g_state.Get();
    if (!s || s->m_Initialized) return;
    FrameUpdateRegistry::RegisterUpdate(kListener, [](float dt) { Update(dt); });
    FrameUpdateRegistry::RegisterLateUpdate(kListener, [](float dt) { LateUpdate(dt); });
    s->m_Initialized = true;
}

void TimerManager::DeInit() {
    HOST_MAIN_THREAD_ONLY("TimerManager::DeInit");
    State* s = g_state.Peek();
    if (!s) return;
    FrameUpdateRegistry::UnregisterUpdate(kListener);
    FrameUpdateRegistry::UnregisterLateUpdate(kListener);
    // Must come before m_Initialized is lowered, since Clear does nothing once it is false.
    Clear();
    s->m_Initialized = false;
}

bool TimerManager::IsInitialized() {
    HOST_MAIN_THREAD_ONLY("TimerManager::IsInitialized");
    const State* s = g_state.Peek();
    return s && s->m_Initialized;
}

void TimerManager::Clear() {
    HOST_MAIN_THREAD_ONLY("TimerManager::Clear");
    State* s = g_state.Peek();
    if (!s || !s->m_Initialized) return;
    if (s->m_Stepping) {
        s->m_ClearRequested = true;
        return;
    }
    ClearTables(*s);
}

void TimerManager::Reset() {
    HOST_MAIN_THREAD_ONLY("TimerManager::Reset");
    State* s = g_state.Peek();
    if (!s) return;
    DeInit();
    // Needed as well as DeInit: timers can be created without Init, and Clear skips the tables in
    // that case.
    ClearTables(*s);
    // Ids start again from 0, which needs empty tables, or a new timer could take the key of an
    // old one.
    s->m_Counter = 0;
}

void TimerManager::MakeState() {
    g_state.Get();
}

std::shared_ptr<TimerManager::TimerHandler> TimerManager::CountDown(double second, CallBack callback) {
    HOST_MAIN_THREAD_ONLY("TimerManager::CountDown");
    auto t = CreateTimer();
    t->StartCountdown(std::min(second, Inf), std::move(callback));
    return t;
}

std::shared_ptr<TimerManager::TimerHandler> TimerManager::Tick(double second, float interval, CallBack callback) {
    HOST_MAIN_THREAD_ONLY("TimerManager::Tick");
    auto t = CreateTimer();
    t->StartTick(std::min(second, Inf), interval, std::move(callback));
    return t;
}

std::shared_ptr<TimerManager::Timer> TimerManager::CreateTimer() {
    HOST_MAIN_THREAD_ONLY("TimerManager::CreateTimer");
    State* s = g_state.Get();
    // With no state the caller still gets a timer object to hold, but it is in no table and Update
    // does not step it.
    if (!s) return std::make_shared<Timer>(-1);
    auto t = std::make_shared<Timer>(s->m_Counter++);
    s->m_TimersToAdd[t->ID] = t;
    return t;
}

void TimerManager::Update(float deltaTime) {
    HOST_MAIN_THREAD_ONLY("TimerManager::Update");
    State* state = g_state.Peek();
    if (!state) return;
    State& s = *state;
    s.m_Stepping = true;
    for (auto& [id, timer] : s.m_Timers) {
        // After a callback asks for a Clear, the remaining timers of this step do not fire.
        if (s.m_ClearRequested) break;
        Timer& t = *timer;
        if (!t.Active) continue;
        // The end is tested before time is added, so a timer ends on the step after its clock
        // reaches EndTime. A countdown fires here once; a repeating timer fires a last time only
        // if a full interval is due. Either way it is then destroyed.
        if (t.EndTime <= t.Time) {
            if (!(t.IsRepeat && t.IntervalTime < t.Interval) && Fire(t)) continue;
            t.Destroy();
            continue;
        }
        if (t.IsRepeat) {
            // With end 1, interval 0.5 and steps of 0.25, the third step fires here and restarts
            // the interval; the fifth finds Time at 1 with 0.5 banked, fires the last call above
            // and ends. Time beyond the interval is dropped, and at most one call is made per
            // step.
            if (t.IntervalTime >= t.Interval) {
                if (Fire(t)) continue;
                t.IntervalTime = 0.0f;
            }
            t.IntervalTime += deltaTime;
        }
        t.Time += deltaTime;
    }
    s.m_Stepping = false;
    if (s.m_ClearRequested) {
        s.m_ClearRequested = false;
        ClearTables(s);
    }
}

void TimerManager::LateUpdate(float /*deltaTime*/) {
    HOST_MAIN_THREAD_ONLY("TimerManager::LateUpdate");
    State* state = g_state.Peek();
    if (!state) return;
    State& s = *state;
    // Additions go before removals: a timer created and destroyed in the same frame must be in
    // m_Timers for its erase to find it.
    for (auto& [id, timer] : s.m_TimersToAdd) s.m_Timers[id] = std::move(timer);
    s.m_TimersToAdd.clear();
    for (std::int64_t id : s.m_TimersToRemove) s.m_Timers.erase(id);
    s.m_TimersToRemove.clear();
}

// Counts merged timers only: new ones are missing until LateUpdate, and destroyed ones still count
// until then.
int TimerManager::Count() {
    HOST_MAIN_THREAD_ONLY("TimerManager::Count");
    const State* s = g_state.Peek();
    return s ? static_cast<int>(s->m_Timers.size()) : 0;
}

}  // namespace Qor
