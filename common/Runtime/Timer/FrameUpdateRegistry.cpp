/*
 * Keeps four callback lists and a label clock for the running host and drives them from two frame
 * calls. Registering goes through Live, which makes the lists on first use; unregistering and the
 * frame calls go through Made and do nothing until the lists exist. A frame call first stores a
 * value in a controller and then performs it, because the callbacks are handed what the controller
 * holds at that moment. Reset replaces the whole set, clock included, with a new one.
 */
#include "common/Runtime/Timer/FrameUpdateRegistry.h"

#include <optional>

#include "host/base/Threads.h"
#include "host/loop/EngineLocal.h"

namespace Qor {

namespace {
// The label and its timer sit beside the lists so that the one emplace in Reset restarts
// everything together.
struct Lists {
    DeltaTimeUpdateController m_UpdateController;
    DeltaTimeUpdateController m_LateUpdateController;
    IntervalUpdateController m_PerSecondUpdateController{1.0f};
    LabelUpdateController m_LabelUpdateController;
    int m_CurrentLabel = 0;
    float m_TimerLabelUpdate = 0.0f;
};

// The running host's lists; Reset makes them anew in place (the controllers cannot be assigned).
struct State {
    explicit State(Host::EngineContext& /*engine*/) {}
    std::optional<Lists> lists{std::in_place};
};
Host::EngineLocal<State> g_state;

// Made on first use: for the calls that store something and for inspection.
Lists* Live() {
    State* s = g_state.Get();
    return s ? &*s->lists : nullptr;
}
// Only when made already: for the calls that have nothing to do on empty lists.
Lists* Made() {
    State* s = g_state.Peek();
    return s ? &*s->lists : nullptr;
}
// One of the running host's lists, or null.
template <typename Controller>
Controller* ListOf(Controller Lists::*list) {
    Lists* l = Live();
    return l ? &(l->*list) : nullptr;
}
}  // namespace

void FrameUpdateRegistry::RegisterUpdate(const LoopListener& listener, DeltaTimeAction handler) {
    HOST_MAIN_THREAD_ONLY("FrameUpdateRegistry::RegisterUpdate");
    // A null listener or an empty handler is refused by the controller with a warning; its -1
    // result is dropped here.
    if (Lists* l = Live()) l->m_UpdateController.AddAction(listener, std::move(handler));
}
void FrameUpdateRegistry::UnregisterUpdate(const LoopListener& listener) {
    HOST_MAIN_THREAD_ONLY("FrameUpdateRegistry::UnregisterUpdate");
    // The node is only marked here and leaves the array at a later compaction, so a callback may
    // unregister itself while its list runs.
    if (Lists* l = Made()) l->m_UpdateController.RemoveAction(listener);
}

void FrameUpdateRegistry::RegisterLateUpdate(const LoopListener& listener, DeltaTimeAction handler) {
    HOST_MAIN_THREAD_ONLY("FrameUpdateRegistry::RegisterLateUpdate");
    if (Lists* l = Live()) l->m_LateUpdateController.AddAction(listener, std::move(handler));
}
void FrameUpdateRegistry::UnregisterLateUpdate(const LoopListener& listener) {
    HOST_MAIN_THREAD_ONLY("FrameUpdateRegistry::UnregisterLateUpdate");
    if (Lists* l = Made()) l->m_LateUpdateController.RemoveAction(listener);
}

void FrameUpdateRegistry::RegisterPerSecondUpdate(const LoopListener& listener, IntervalAction handler) {
    HOST_MAIN_THREAD_ONLY("FrameUpdateRegistry::RegisterPerSecondUpdate");
    if (Lists* l = Live()) l->m_PerSecondUpdateController.AddAction(listener, std::move(handler));
}
void FrameUpdateRegistry::UnregisterPerSecondUpdate(const LoopListener& listener) {
    HOST_MAIN_THREAD_ONLY("FrameUpdateRegistry::UnregisterPerSecondUpdate");
    if (Lists* l = Made()) l->m_PerSecondUpdateController.RemoveAction(listener);
}

void FrameUpdateRegistry::RegisterLabelUpdate(const LoopListener& listener, LabelAction handler) {
    HOST_MAIN_THREAD_ONLY("FrameUpdateRegistry::RegisterLabelUpdate");
    if (Lists* l = Live()) l->m_LabelUpdateController.AddAction(listener, std::move(handler));
}
void FrameUpdateRegistry::UnregisterLabelUpdate(const LoopListener& listener) {
    HOST_MAIN_THREAD_ONLY("FrameUpdateRegistry::UnregisterLabelUpdate");
    if (Lists* l = Made()) l->m_LabelUpdateController.RemoveAction(listener);
}

void FrameUpdateRegistry::Update(float deltaTime) {
    HOST_MAIN_THREAD_ONLY("FrameUpdateRegistry::Update");
    Lists* l = Made();
    if (!l) return;
    l->m_UpdateController.DeltaTime = deltaTime;
    l->m_UpdateController.Perform();
    // This list banks the delta and calls only the share of nodes it pays for: with 8 nodes, an
    // empty bank and 0.25 s, 2 are called.
    l->m_PerSecondUpdateController.DeltaTime = deltaTime;
    l->m_PerSecondUpdateController.Perform();
    UpdateLabel(deltaTime);
}

void FrameUpdateRegistry::LateUpdate(float deltaTime) {
    HOST_MAIN_THREAD_ONLY("FrameUpdateRegistry::LateUpdate");
    Lists* l = Made();
    if (!l) return;
    l->m_LateUpdateController.DeltaTime = deltaTime;
    l->m_LateUpdateController.Perform();
}

void FrameUpdateRegistry::UpdateLabel(float deltaTime) {
    HOST_MAIN_THREAD_ONLY("FrameUpdateRegistry::UpdateLabel");
    Lists* l = Made();
    if (!l) return;
    l->m_TimerLabelUpdate += deltaTime;
    // At 6 s the label flips between 0 and 1 and the timer restarts from zero. The excess is
    // dropped, so even a 13 s frame moves the label by one step.
    if (l->m_TimerLabelUpdate >= IntervalLabelUpdate) {
        l->m_CurrentLabel = (l->m_CurrentLabel + 1) % NumLabel;
        l->m_TimerLabelUpdate = 0.0f;
    }
    const float t = l->m_TimerLabelUpdate;
    // The fade rises for 2 s, holds at 1, then falls for 2 s: t = 1 gives 0.5, t = 3 gives 1, and
    // t = 5 gives (6 - 5) * 0.5 = 0.5. It is 0 on the frame the label changes, which hides the
    // switch.
    float fade = 1.0f;
    if (t < 2.0f)
        fade = t * 0.5f;
    else if (t > 4.0f)
        fade = (IntervalLabelUpdate - t) * 0.5f;
    // On this controller DeltaTime carries the fade, not seconds.
    l->m_LabelUpdateController.DeltaTime = fade;
    l->m_LabelUpdateController.CurrentLabel = l->m_CurrentLabel;
    l->m_LabelUpdateController.Perform();
}

void FrameUpdateRegistry::Reset() {
    HOST_MAIN_THREAD_ONLY("FrameUpdateRegistry::Reset");
    // Emplace destroys the old lists before it builds the empty ones. Peek is enough, since a
    // state not yet made has nothing to drop.
    if (State* s = g_state.Peek()) s->lists.emplace();
}

void FrameUpdateRegistry::MakeState() {
    // Called for its side effect: Get makes the state if there is none.
    g_state.Get();
}

DeltaTimeUpdateController* FrameUpdateRegistry::UpdateController() {
    HOST_MAIN_THREAD_ONLY("FrameUpdateRegistry::UpdateController");
    return ListOf(&Lists::m_UpdateController);
}
DeltaTimeUpdateController* FrameUpdateRegistry::LateUpdateController() {
    HOST_MAIN_THREAD_ONLY("FrameUpdateRegistry::LateUpdateController");
    return ListOf(&Lists::m_LateUpdateController);
}
IntervalUpdateController* FrameUpdateRegistry::PerSecondUpdateController() {
    HOST_MAIN_THREAD_ONLY("FrameUpdateRegistry::PerSecondUpdateController");
    return ListOf(&Lists::m_PerSecondUpdateController);
}
LabelUpdateController* FrameUpdateRegistry::LabelController() {
    HOST_MAIN_THREAD_ONLY("FrameUpdateRegistry::LabelController");
    return ListOf(&Lists::m_LabelUpdateController);
}

}  // namespace Qor
