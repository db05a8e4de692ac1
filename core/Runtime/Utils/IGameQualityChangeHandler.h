// Qor::IGameQualityChangeHandler: code told when a render-quality level changes (the facade's own
// level, or the redirected one of Qor::LOD::QualityRedirect). Main thread.
#pragma once

#include "core/Runtime/Utils/GameQuality.h"

namespace Qor {

class IGameQualityChangeHandler {
public:
    virtual ~IGameQualityChangeHandler() = default;
    virtual void OnQualityChanged(GameQuality::RenderQuality from, GameQuality::RenderQuality to) = 0;
};

}  // namespace Qor
