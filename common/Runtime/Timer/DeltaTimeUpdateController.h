// Qor::DeltaTimeUpdateController: a loop list whose callbacks receive the frame's delta time.
// Main thread.
#pragma once

#include <functional>

#include "common/Runtime/Timer/LoopActionController.h"

namespace Qor {

using DeltaTimeAction = std::function<void(float deltaTime)>;

class DeltaTimeUpdateController final : public LoopActionController<DeltaTimeAction> {
public:
    // Seconds handed to every callback of the next run.
    float DeltaTime = 0.0f;

    // The walk calls this list's own call, not through the virtual one.
    void Perform() override {
        PerformEach([this](int slot) { Call(slot); });
    }
    void InvokeAction(int slot) override { Call(slot); }

private:
    // The list keeps the callable alive while it runs (see LoopActionController).
    void Call(int slot) { (*m_Queue[slot].Action)(DeltaTime); }
};

}  // namespace Qor
