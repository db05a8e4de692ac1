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

    void InvokeAction(int slot) override {
        const auto action = m_Queue[slot].Action;
        (*action)(DeltaTime, CurrentLabel);
    }
};

}  // namespace Qor
