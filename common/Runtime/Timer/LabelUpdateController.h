// Qor::LabelUpdateController: a loop list whose callbacks receive a fade value and the current
// label, for effects that cross-fade between two states. Main thread.
#pragma once

#include <functional>

#include "common/Runtime/Timer/LoopActionController.h"

namespace Qor {

using LabelAction = std::function<void(float fade, int label)>;

class LabelUpdateController final : public LoopActionController<LabelAction> {
public:
    // The fade value (0 to 1) handed to the callbacks.
    float DeltaTime = 0.0f;
    int CurrentLabel = 0;

    // The walk calls this list's own call, not through the virtual one.
    void Perform() override {
        PerformEach([this](int slot) { Call(slot); });
    }
    void InvokeAction(int slot) override { Call(slot); }

private:
    // The list keeps the callable alive while it runs (see LoopActionController).
    void Call(int slot) { (*m_Queue[slot].Action)(DeltaTime, CurrentLabel); }
};

}  // namespace Qor
