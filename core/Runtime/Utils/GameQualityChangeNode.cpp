/*
 * Maps levels to the non-empty lists when enabled, then on each change hides every mapped list and
 * shows the one for the level. Registration lasts from OnEnable to OnDisable, and Apply runs once
 * on enabling because a new registration brings no call of its own. With the redirect flag set,
 * the node registers with both handler sets and takes its level from QualityRedirect.
 */
#include "core/Runtime/Utils/GameQualityChangeNode.h"

#include "core/Runtime/Utils/GameObjectExtensions.h"
#include "core/Runtime/Utils/QualityRedirect.h"

namespace Qor::LOD {

using RenderQuality = GameQuality::RenderQuality;

const Host::TypeRegistration GameQualityChangeNode::reflection_ =
    Host::RegisterType<GameQualityChangeNode>("Qor.LOD.GameQualityChangeNode")
        .Base<Host::Behaviour>()
        .Implements<IGameQualityChangeHandler>()
        .Field("m_LayerLow", &GameQualityChangeNode::m_LayerLow)
        .Field("m_LayerMedium", &GameQualityChangeNode::m_LayerMedium)
        .Field("m_LayerHigh", &GameQualityChangeNode::m_LayerHigh)
        .Field("m_CloseScritp", &GameQualityChangeNode::m_CloseScritp)
        .Field("m_EnableQualityRedirect", &GameQualityChangeNode::m_EnableQualityRedirect);

void GameQualityChangeNode::RegisterBeforeApplyGameQuality(Host::GameObject* obj, BeforeApply callback) {
    if (!Host::IsAlive(obj)) return;
    m_BeforeApplyGameQuality.emplace(obj->GetInstanceID(), std::move(callback));
}

void GameQualityChangeNode::UnregisterBeforeApplyGameQuality(Host::GameObject* obj) {
    if (obj) m_BeforeApplyGameQuality.erase(obj->GetInstanceID());
}

void GameQualityChangeNode::OnQualityChanged(RenderQuality /*from*/, RenderQuality to) {
    // With redirection on, a call may come from either set, so the level passed in may be the real
    // one and is ignored.
    Apply(m_EnableQualityRedirect ? QualityRedirect::RenderQuality() : to);
}

void GameQualityChangeNode::OnEnable() {
    // The map holds pointers to the member lists, not copies. A list that is empty at this moment
    // stays out of it until the next enable.
    m_NodeDict.clear();
    if (!m_LayerLow.empty()) m_NodeDict[RenderQuality::LowQuality] = &m_LayerLow;
    if (!m_LayerMedium.empty()) m_NodeDict[RenderQuality::MediumQuality] = &m_LayerMedium;
    if (!m_LayerHigh.empty()) m_NodeDict[RenderQuality::HighQuality] = &m_LayerHigh;
    Apply(m_EnableQualityRedirect ? QualityRedirect::RenderQuality() : GameQuality::Quality());
    GameQuality::RegisterQualityChangeHandler(this);
    if (m_EnableQualityRedirect) QualityRedirect::RegisterQualityChangeHandler(this);
}

void GameQualityChangeNode::OnDisable() {
    GameQuality::UnregisterQualityChangeHandler(this);
    // Also when the flag changed while enabled: no set may keep a node that is going away.
    QualityRedirect::UnregisterQualityChangeHandler(this);
}

void GameQualityChangeNode::Apply(RenderQuality quality) {
    // Hiding comes first so that an object in both the low and high lists ends visible at either
    // level. A callback for a shown object therefore hears false and then true.
    for (RenderQuality level : {RenderQuality::LowQuality, RenderQuality::MediumQuality, RenderQuality::HighQuality})
        if (auto it = m_NodeDict.find(level); it != m_NodeDict.end()) SetListVisible(*it->second, false);
    if (quality == RenderQuality::VeryHighQuality) quality = RenderQuality::HighQuality;
    // A level whose list was empty, or Undefined, has no entry: all mapped lists then stay hidden.
    if (auto it = m_NodeDict.find(quality); it != m_NodeDict.end()) SetListVisible(*it->second, true);
}

void GameQualityChangeNode::SetListVisible(const ObjectList& list, bool visible) {
    for (const auto& ref : list) {
        Host::GameObject* obj = ref.Get();
        if (!obj) continue;
        if (m_CloseScritp) {
            if (auto it = m_BeforeApplyGameQuality.find(obj->GetInstanceID()); it != m_BeforeApplyGameQuality.end()) {
                // A copy: the callback may unregister itself.
                const BeforeApply callback = it->second;
                if (callback) callback(visible);
            }
        }
        GameObjectExtensions::TrySetActive(obj, visible);
    }
}

}  // namespace Qor::LOD
