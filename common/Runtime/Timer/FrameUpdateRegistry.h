// Qor::FrameUpdateRegistry: per-frame, after-frame, per-second (spread over the second) and
// 6-second label callbacks for plain objects, keyed by a listener. The host loop drives it (see
// FrameworkHooks). Main thread; no lock.
#pragma once

#include "common/Runtime/Timer/DeltaTimeUpdateController.h"
#include "common/Runtime/Timer/IntervalUpdateController.h"
#include "common/Runtime/Timer/LabelUpdateController.h"
#include "common/Runtime/Timer/LoopListener.h"

namespace Qor {

class FrameUpdateRegistry {
public:
    static constexpr float IntervalLabelUpdate = 6.0f;
    static constexpr int NumLabel = 2;

    // Registering a listener that is already live is refused silently; the first callback stays.
    static void RegisterUpdate(const LoopListener& listener, DeltaTimeAction handler);
    static void UnregisterUpdate(const LoopListener& listener);
    static void RegisterLateUpdate(const LoopListener& listener, DeltaTimeAction handler);
    static void UnregisterLateUpdate(const LoopListener& listener);
    static void RegisterPerSecondUpdate(const LoopListener& listener, IntervalAction handler);
    static void UnregisterPerSecondUpdate(const LoopListener& listener);
    static void RegisterLabelUpdate(const LoopListener& listener, LabelAction handler);
    static void UnregisterLabelUpdate(const LoopListener& listener);

    // Once per frame with the frame's delta time in seconds: the update list, the per-second list,
    // then the label clock.
    static void Update(float deltaTime);
    // Once per frame after the frame's updates.
    static void LateUpdate(float deltaTime);
    // Advances the label clock and runs the label list.
    static void UpdateLabel(float deltaTime);

    // Drops every callback and restarts the label clock; the host does this when an engine ends.
    static void Reset();

    // The lists, for inspection.
    static DeltaTimeUpdateController& UpdateController();
    static DeltaTimeUpdateController& LateUpdateController();
    static IntervalUpdateController& PerSecondUpdateController();
    static LabelUpdateController& LabelController();
};

}  // namespace Qor
