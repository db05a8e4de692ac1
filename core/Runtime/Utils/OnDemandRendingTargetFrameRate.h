// Qor::OnDemandRendingTargetFrameRate: lowers the rendering rate by lowering the engine's target
// frame rate to 30, and restores the render quality's default rate. Main thread.
#pragma once

#include "core/Runtime/Utils/IOnDemandRending.h"

namespace Qor {

class OnDemandRendingTargetFrameRate : public IOnDemandRending {
public:
    void Execute(EDemandRendingStyle eStyle, float fDurationTime) override;
    void SetRenderInterval() override;
    int NowFrameParam() override;
    void SetFrameParam(int param) override;
    int CalculateOptimizedFrame() override { return 30; }
};

}  // namespace Qor
