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

    void InvokeAction(int slot) override {
        const auto action = m_Queue[slot].Action;
        (*action)(DeltaTime);
    }
};

}  // namespace Qor
