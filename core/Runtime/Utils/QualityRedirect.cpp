#include "core/Runtime/Utils/QualityRedirect.h"

#include "core/Runtime/Utils/IGameQualityChangeHandler.h"

namespace Qor::LOD {

GameQuality::RenderQuality QualityRedirect::RenderQuality() {
    return m_RedirectQuality ? *m_RedirectQuality : GameQuality::Quality();
}

void QualityRedirect::SetRenderQuality(GameQuality::RenderQuality value) {
    const GameQuality::RenderQuality from = RenderQuality();
    if (value == from) return;
    m_RedirectQuality = value;
    m_QualityChanged.Raise(from, value);
    GameQuality::NotifyHandlers(m_QualityChangeHandlers, from, value);
}

void QualityRedirect::RegisterQualityChangeHandler(IGameQualityChangeHandler* handler) {
    if (handler) m_QualityChangeHandlers.AddUnique(handler);
}

void QualityRedirect::UnregisterQualityChangeHandler(IGameQualityChangeHandler* handler) {
    m_QualityChangeHandlers.Remove(handler);
}

void QualityRedirect::Reset() {
    m_QualityChanged.Clear();
    m_RedirectQuality.reset();
    m_QualityChangeHandlers.Clear();
}

}  // namespace Qor::LOD
