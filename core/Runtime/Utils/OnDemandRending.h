// Qor::OnDemandRending: lowers the rendering rate by drawing only every N-th frame (the engine's
// render-frame interval); the game logic still runs every frame. Main thread.
#pragma once

#include "core/Runtime/Utils/IOnDemandRending.h"

namespace Qor {

class OnDemandRending : public IOnDemandRending {
public:
    void Execute(EDemandRendingStyle eStyle, float fDurationTime) override;
    void SetRenderInterval() override;
    int NowFrameParam() override;
    void SetFrameParam(int param) override;
    // The target frame rate over 30, rounded half to even; below 2 gives 1 (every frame).
    int CalculateOptimizedFrame() override;
};

}  // namespace Qor
