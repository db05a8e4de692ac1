// UI_InGame: the in-game HUD on the HUD root object. So far the one service other code asks of
// it: where a resource's icon sits, the target of item drops. The bar, the task panel and the
// rest come with the HUD itself. Main thread.
#pragma once

#include <vector>

#include "game/Script/Game/Enum/GameEnum.h"
#include "host/object/Component.h"
#include "host/object/Object.h"
#include "host/object/Transform.h"
#include "host/reflect/TypeRegistration.h"

class UI_InGame : public Host::Behaviour {
public:
    struct ResourceIcon {
        Brask::GameEnum::ResourceId resourceId = Brask::GameEnum::ResourceId::None;
        Host::Ref<Host::Transform> icon;
    };

    // The icon of `resourceId`, or the resource container when it has none (null without either).
    Host::Transform* GetResourceIconTransform(Brask::GameEnum::ResourceId resourceId) const;

    // Set per scene object.
    std::vector<ResourceIcon> resourceIcons;
    Host::Ref<Host::Transform> _resourceContainer;

private:
    static const Host::TypeRegistration reflection_;
};
