#include "core/Runtime/Utils/QualitySetting.h"

namespace Qor {

const Host::TypeRegistration QualitySetting::reflection_ =
    Host::RegisterType<QualitySetting>("Qor.QualitySetting")
        .Base<Host::Behaviour>()
        .Field("m_RenderQuality", &QualitySetting::m_RenderQuality)
        .Method("SetQuality", &QualitySetting::SetQuality);

void QualitySetting::Awake() {
    SetQuality(GameQuality::Quality());
}

void QualitySetting::SetQuality(GameQuality::RenderQuality quality) {
    if (m_Quality == quality) return;
    m_RenderQuality = quality;
    m_Quality = quality;
    GameQuality::SetQuality(quality, true);
}

}  // namespace Qor
