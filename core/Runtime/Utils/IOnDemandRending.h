// Qor::IOnDemandRending: a way of lowering and restoring the rendering rate, driven by
// Qor::OnDemandRendingMgr. Main thread.
#pragma once

#include "core/Runtime/Utils/EDemandRendingStyle.h"

namespace Qor {

class IOnDemandRending {
public:
    virtual ~IOnDemandRending() = default;
    // Full rate for None, the reduced rate for every other style; `fDurationTime` in seconds.
    virtual void Execute(EDemandRendingStyle eStyle, float fDurationTime) = 0;
    // Back to the full rate.
    virtual void SetRenderInterval() = 0;
    // The strategy's current rate parameter.
    virtual int NowFrameParam() = 0;
    virtual void SetFrameParam(int param) = 0;
    // The reduced rate parameter.
    virtual int CalculateOptimizedFrame() = 0;
};

}  // namespace Qor
