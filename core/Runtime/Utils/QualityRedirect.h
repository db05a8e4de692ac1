// Qor::LOD::QualityRedirect: a level that the level-of-detail nodes can follow instead of the real
// render quality, for settings screens and previews; it changes neither the real level nor the
// stored one. The redirection, the listeners and the handlers belong to the running host. Main
// thread.
#pragma once

#include "core/Runtime/Utils/GameQuality.h"
#include "host/base/Event.h"

namespace Qor::LOD {

class QualityRedirect {
public:
    // Raised with (from, to) when the redirected level changes, before the registered handlers.
    static Host::Event<GameQuality::RenderQuality, GameQuality::RenderQuality>& QualityChanged();

    // The redirected level once one was set, else the real one.
    static GameQuality::RenderQuality RenderQuality();
    // Redirects to `value` and announces it; the level already in effect changes nothing.
    static void SetRenderQuality(GameQuality::RenderQuality value);

    static void RegisterQualityChangeHandler(IGameQualityChangeHandler* handler);
    static void UnregisterQualityChangeHandler(IGameQualityChangeHandler* handler);
};

}  // namespace Qor::LOD
