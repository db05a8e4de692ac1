/*
 * Compares the current level with a minimum and switches its targets to match, once at Start and
 * again on each QualityChanged event.
 */
#include "core/Runtime/Utils/GameQualityActiveComp.h"

#include "host/object/GameObject.h"
#include "host/render/Camera.h"

namespace Qor {

const Host::TypeRegistration GameQualityActiveComp::reflection_ =
    Host::RegisterType<GameQualityActiveComp>("Qor.GameQualityActiveComp")
        .Base<Host::Behaviour>()
        .Field("m_RenderQuality", &GameQualityActiveComp::m_RenderQuality)
        .Field("m_Components", &GameQualityActiveComp::m_Components);

void GameQualityActiveComp::Start() {
    m_Camera = GetComponent<Host::Camera>();
    // An object without a camera has nothing to turn off and still follows the level.
    if (Host::Camera* camera = m_Camera.Get()) camera->SetForceIntoRenderTexture(false);
    m_Active = false;
    GameQuality::QualityChanged().Add(
        this, [this](GameQuality::RenderQuality, GameQuality::RenderQuality) { OnQualityChanged(); });
    OnQualityChanged();
}

void GameQualityActiveComp::OnDestroy() {
    // Unsubscribed here and not on disable: switching off its own scene object must leave the
    // listener in place, or nothing would switch it on again.
    GameQuality::QualityChanged().RemoveAll(this);
}

void GameQualityActiveComp::OnQualityChanged() {
    const bool on = GameQuality::Quality() >= m_RenderQuality;
    // m_Active starts false, so without mInitFlag a first decision of off would return here and
    // leave the targets on.
    if (mInitFlag && on == m_Active) return;
    mInitFlag = true;
    m_Active = on;
    if (!m_Components.empty()) {
        for (const auto& component : m_Components)
            if (Host::Behaviour* behaviour = component.Get()) behaviour->SetEnabled(on);
    } else {
        gameObject()->SetActive(on);
    }
}

}  // namespace Qor
