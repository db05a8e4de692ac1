// Qor::LOD::QualityRedirect: a level that the level-of-detail nodes can follow instead of the real
// render quality, for settings screens and previews; it changes neither the real level nor the
// stored one. Main thread, except that QualityChanged may be subscribed to from any thread.
#pragma once

#include <optional>

#include "core/Runtime/Utils/GameQuality.h"
#include "host/base/Event.h"

namespace Qor::LOD {

class QualityRedirect {
public:
    // Raised with (from, to) when the redirected level changes, before the registered handlers.
    static Host::Event<GameQuality::RenderQuality, GameQuality::RenderQuality>& QualityChanged() {
        return m_QualityChanged;
    }

    // The redirected level once one was set, else the real one.
    static GameQuality::RenderQuality RenderQuality();
    // Redirects to `value` and announces it; the level already in effect changes nothing.
    static void SetRenderQuality(GameQuality::RenderQuality value);

    static void RegisterQualityChangeHandler(IGameQualityChangeHandler* handler);
    static void UnregisterQualityChangeHandler(IGameQualityChangeHandler* handler);

    // Drops the redirection, the listeners and the handlers (runs with GameQuality::Reset).
    static void Reset();

private:
    static inline Host::Event<GameQuality::RenderQuality, GameQuality::RenderQuality> m_QualityChanged;
    static inline std::optional<GameQuality::RenderQuality> m_RedirectQuality;
    static inline GameQuality::HandlerSet m_QualityChangeHandlers;
};

}  // namespace Qor::LOD
