// IItemDrop: a resource drop the map makes from its drop template: the copy flies from the world
// point to the HUD's icon of the resource (or its own target without one) and credits the amount on
// arrival. Main thread.
#pragma once

#include "game/Script/Game/Resource/Resource.h"
#include "host/base/Vector3.h"

namespace Host {
class Canvas;
class Transform;
}  // namespace Host

class IItemDrop {
public:
    virtual ~IItemDrop() = default;
    // `canvas` and `icon` may be null (no screens, no HUD).
    virtual void Launch(const Host::Vector3& from, const Resource& resource, Host::Canvas* canvas,
                        Host::Transform* icon) = 0;
};
