// Qor::GameQualityActiveComp: switches chosen components, or its own scene object when none are
// chosen, on at and above a minimum render-quality level and off below it, following every level
// change. Main thread.
#pragma once

#include <vector>

#include "core/Runtime/Utils/GameQuality.h"
#include "host/object/Component.h"
#include "host/object/Object.h"
#include "host/reflect/TypeRegistration.h"

namespace Host {
class Camera;
}

namespace Qor {

class GameQualityActiveComp : public Host::Behaviour {
public:
    // The lowest level at which the target is on.
    GameQuality::RenderQuality m_RenderQuality = GameQuality::RenderQuality::LowQuality;
    // The components to switch; empty: the scene object itself.
    std::vector<Host::Ref<Host::Behaviour>> m_Components;

    // The last decision (false before the first).
    bool IsActive() const { return m_Active; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnQualityChanged();

    Host::Ref<Host::Camera> m_Camera;
    bool mInitFlag = false;
    bool m_Active = false;

    HOST_REFLECTED;
};

}  // namespace Qor
