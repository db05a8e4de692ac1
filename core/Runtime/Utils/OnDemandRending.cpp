#include "core/Runtime/Utils/OnDemandRending.h"

#include "host/base/Mathf.h"
#include "host/loop/Time.h"
#include "host/render/RenderSettings.h"

namespace Qor {

void OnDemandRending::Execute(EDemandRendingStyle eStyle, float /*fDurationTime*/) {
    Host::RenderSettings::SetRenderFrameInterval(eStyle == EDemandRendingStyle::None ? 1 : CalculateOptimizedFrame());
}

void OnDemandRending::SetRenderInterval() {
    Host::RenderSettings::SetRenderFrameInterval(1);
}

int OnDemandRending::NowFrameParam() {
    return Host::RenderSettings::RenderFrameInterval();
}

void OnDemandRending::SetFrameParam(int param) {
    Host::RenderSettings::SetRenderFrameInterval(param);
}

int OnDemandRending::CalculateOptimizedFrame() {
    const int interval = Host::Mathf::RoundToInt(static_cast<float>(Host::Time::TargetFrameRate()) / 30.0f);
    return interval < 2 ? 1 : interval;
}

}  // namespace Qor
