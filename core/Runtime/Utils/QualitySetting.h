// Qor::QualitySetting: a scene component that applies a render-quality level, for a settings
// control or the host to call; when created it takes the level in effect. Main thread.
#pragma once

#include <optional>

#include "core/Runtime/Utils/GameQuality.h"
#include "host/object/Component.h"
#include "host/reflect/TypeRegistration.h"

namespace Qor {

class QualitySetting : public Host::Behaviour {
public:
    GameQuality::RenderQuality m_RenderQuality = GameQuality::RenderQuality::HighQuality;

    // Applies and stores `quality` through GameQuality unless this component applied it last.
    void SetQuality(GameQuality::RenderQuality quality);
    // The level this component applied last (none before the first).
    std::optional<GameQuality::RenderQuality> AppliedQuality() const { return m_Quality; }

protected:
    void Awake() override;

private:
    std::optional<GameQuality::RenderQuality> m_Quality;

    HOST_REFLECTED;
};

}  // namespace Qor
