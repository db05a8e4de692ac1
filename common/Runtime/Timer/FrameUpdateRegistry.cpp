#include "common/Runtime/Timer/FrameUpdateRegistry.h"

#include <memory>

namespace Qor {

namespace {
struct State {
    DeltaTimeUpdateController m_UpdateController;
    DeltaTimeUpdateController m_LateUpdateController;
    IntervalUpdateController m_PerSecondUpdateController{1.0f};
    LabelUpdateController m_LabelUpdateController;
    int m_CurrentLabel = 0;
    float m_TimerLabelUpdate = 0.0f;
};

std::unique_ptr<State>& Slot() {
    static std::unique_ptr<State> state = std::make_unique<State>();
    return state;
}
State& S() {
    return *Slot();
}
}  // namespace

void FrameUpdateRegistry::RegisterUpdate(const LoopListener& listener, DeltaTimeAction handler) {
    S().m_UpdateController.AddAction(listener, std::move(handler));
}
void FrameUpdateRegistry::UnregisterUpdate(const LoopListener& listener) {
    S().m_UpdateController.RemoveAction(listener);
}

void FrameUpdateRegistry::RegisterLateUpdate(const LoopListener& listener, DeltaTimeAction handler) {
    S().m_LateUpdateController.AddAction(listener, std::move(handler));
}
void FrameUpdateRegistry::UnregisterLateUpdate(const LoopListener& listener) {
    S().m_LateUpdateController.RemoveAction(listener);
}

void FrameUpdateRegistry::RegisterPerSecondUpdate(const LoopListener& listener, IntervalAction handler) {
    S().m_PerSecondUpdateController.AddAction(listener, std::move(handler));
}
void FrameUpdateRegistry::UnregisterPerSecondUpdate(const LoopListener& listener) {
    S().m_PerSecondUpdateController.RemoveAction(listener);
}

void FrameUpdateRegistry::RegisterLabelUpdate(const LoopListener& listener, LabelAction handler) {
    S().m_LabelUpdateController.AddAction(listener, std::move(handler));
}
void FrameUpdateRegistry::UnregisterLabelUpdate(const LoopListener& listener) {
    S().m_LabelUpdateController.RemoveAction(listener);
}

void FrameUpdateRegistry::Update(float deltaTime) {
    State& s = S();
    s.m_UpdateController.DeltaTime = deltaTime;
    s.m_UpdateController.Perform();
    s.m_PerSecondUpdateController.DeltaTime = deltaTime;
    s.m_PerSecondUpdateController.Perform();
    UpdateLabel(deltaTime);
}

void FrameUpdateRegistry::LateUpdate(float deltaTime) {
    State& s = S();
    s.m_LateUpdateController.DeltaTime = deltaTime;
    s.m_LateUpdateController.Perform();
}

void FrameUpdateRegistry::UpdateLabel(float deltaTime) {
    State& s = S();
    s.m_TimerLabelUpdate += deltaTime;
    if (s.m_TimerLabelUpdate >= IntervalLabelUpdate) {
        s.m_CurrentLabel = (s.m_CurrentLabel + 1) % NumLabel;
        s.m_TimerLabelUpdate = 0.0f;
    }
    const float t = s.m_TimerLabelUpdate;
    float fade = 1.0f;
    if (t < 2.0f)
        fade = t * 0.5f;
    else if (t > 4.0f)
        fade = (IntervalLabelUpdate - t) * 0.5f;
    s.m_LabelUpdateController.DeltaTime = fade;
    s.m_LabelUpdateController.CurrentLabel = s.m_CurrentLabel;
    s.m_LabelUpdateController.Perform();
}

void FrameUpdateRegistry::Reset() {
    Slot() = std::make_unique<State>();
}

DeltaTimeUpdateController& FrameUpdateRegistry::UpdateController() {
    return S().m_UpdateController;
}
DeltaTimeUpdateController& FrameUpdateRegistry::LateUpdateController() {
    return S().m_LateUpdateController;
}
IntervalUpdateController& FrameUpdateRegistry::PerSecondUpdateController() {
    return S().m_PerSecondUpdateController;
}
LabelUpdateController& FrameUpdateRegistry::LabelController() {
    return S().m_LabelUpdateController;
}

}  // namespace Qor
