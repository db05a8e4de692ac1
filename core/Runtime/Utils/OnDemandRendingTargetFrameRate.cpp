#include "core/Runtime/Utils/OnDemandRendingTargetFrameRate.h"

#include "core/Runtime/Utils/GameQuality.h"
#include "host/loop/Time.h"

namespace Qor {

void OnDemandRendingTargetFrameRate::Execute(EDemandRendingStyle eStyle, float /*fDurationTime*/) {
    Host::Time::SetTargetFrameRate(eStyle == EDemandRendingStyle::None ? GameQuality::GetDefaultTargetRate()
                                                                       : CalculateOptimizedFrame());
}

void OnDemandRendingTargetFrameRate::SetRenderInterval() {
    Host::Time::SetTargetFrameRate(GameQuality::GetDefaultTargetRate());
}

int OnDemandRendingTargetFrameRate::NowFrameParam() {
    return Host::Time::TargetFrameRate();
}

void OnDemandRendingTargetFrameRate::SetFrameParam(int param) {
    Host::Time::SetTargetFrameRate(param);
}

}  // namespace Qor
