// Qor::LOD::GameQualityChangeNode: shows one of three lists of scene objects by render-quality
// level (the highest list also at the highest level) and hides the others, following the real
// level or, when asked, the redirected one. One per scene object. Main thread.
#pragma once

#include <functional>
#include <unordered_map>
#include <vector>

#include "core/Runtime/Utils/GameQuality.h"
#include "core/Runtime/Utils/IGameQualityChangeHandler.h"
#include "host/object/Component.h"
#include "host/object/GameObject.h"
#include "host/object/Object.h"
#include "host/reflect/TypeRegistration.h"

namespace Qor::LOD {

class GameQualityChangeNode : public Host::Behaviour, public IGameQualityChangeHandler {
public:
    using ObjectList = std::vector<Host::Ref<Host::GameObject>>;
    // Told the new visibility of its object just before the node shows or hides it.
    using BeforeApply = std::function<void(bool)>;

    ObjectList m_LayerLow;
    ObjectList m_LayerMedium;
    ObjectList m_LayerHigh;
    // Call the registered callbacks before switching their objects.
    bool m_CloseScritp = false;
    // Follow QualityRedirect instead of the real level.
    bool m_EnableQualityRedirect = false;

    // The first callback registered for an object stays.
    void RegisterBeforeApplyGameQuality(Host::GameObject* obj, BeforeApply callback);
    void UnregisterBeforeApplyGameQuality(Host::GameObject* obj);

    void OnQualityChanged(GameQuality::RenderQuality from, GameQuality::RenderQuality to) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Apply(GameQuality::RenderQuality quality);
    void SetListVisible(const ObjectList& list, bool visible);

    std::unordered_map<GameQuality::RenderQuality, const ObjectList*, GameQuality::RenderQualityComparer,
                       GameQuality::RenderQualityComparer>
        m_NodeDict;
    // By the object's instance id, so that a destroyed object's entry can never match another.
    std::unordered_map<int, BeforeApply> m_BeforeApplyGameQuality;

    HOST_REFLECTED;
};

}  // namespace Qor::LOD
