// Qor::IntervalUpdateController: a loop list whose callbacks are each called about once per
// interval, spread over the frames in proportion to the time, each with the time since its own
// previous call. Main thread.
#pragma once

#include <functional>

#include "common/Runtime/Timer/LoopActionController.h"

namespace Qor {

using IntervalAction = std::function<void(float elapsed)>;

// A node that remembers the engine frame time (scaled seconds since start) of its last call.
struct LoopNodeInterval : LoopNode<IntervalAction> {
    float LastUpdateTime = 0.0f;

    void SetValue(LoopListener newListener, SharedCallback<IntervalAction> newAction, bool isUsing = true);
};

class IntervalUpdateController final : public LoopActionController<IntervalAction, LoopNodeInterval> {
public:
    explicit IntervalUpdateController(float intervalTime) : IntervalTime(intervalTime) {}

    const float IntervalTime;
    // Seconds of this frame, banked toward the next calls by Perform.
    float DeltaTime = 0.0f;

    void InvokeAction(int slot) override;
    // Calls the nodes that are due this frame, in ascending slot order; compacts only when the
    // walk wraps, so slot numbers stay stable within one cycle.
    void Perform() override;

private:
    float m_PerformDeltaTime = 0.0f;
    int m_SplitPerformIndex = 0;
};

}  // namespace Qor
