// ItemDropController: the widget of one gained resource: it pops up in the world at the place of
// the gain, turns into a HUD image and flies to the resource's HUD icon, then destroys itself and
// raises "UpdateResource" with the resource's amount and id. Made by the map's CreateItemDrop from
// the drop template. This form places the widget and keeps the timing of the sequence; the curves,
// the flash and the eased flight come with the drop flight itself. Main thread.
#pragma once

#include <memory>

#include "game/Script/Game/Resource/Resource.h"
#include "host/base/Vector2.h"
#include "host/base/Vector3.h"
#include "host/object/Component.h"
#include "host/object/Object.h"
#include "host/reflect/TypeRegistration.h"
#include "host/render/Sprite.h"
#include "host/render/SpriteRenderer.h"
#include "host/routine/Routine.h"
#include "host/ui/Canvas.h"
#include "host/ui/Image.h"

class ItemDropController : public Host::Behaviour {
public:
    // Stores the world sprite, the HUD image and the canvas (any may be null).
    void SetComponentReferences(Host::SpriteRenderer* world, Host::Image* ui, Host::Canvas* canvas);
    // The screen position of the HUD icon the drop flies to.
    void SetTargetUIPosition(float x, float y) { targetUIPosition = {x, y}; }
    // Starts the drop of `resource` at `position`, showing `sprite`.
    void InitializeDrop(const Host::Vector3& position, std::shared_ptr<Host::Sprite> sprite, const Resource& resource);

    const Resource& DroppedResource() const { return _resource; }
    Host::Vector2 TargetUIPosition() const { return targetUIPosition; }
    bool IsInitialized() const { return isInitialized; }

    // Set per template, seconds.
    float dropDuration = 1.5f;
    float flyToUIDuration = 0.8f;

private:
    static const Host::TypeRegistration reflection_;
    Host::Routine DropSequence();

    Host::Vector3 dropPosition;
    Host::Vector2 targetUIPosition;
    Host::Ref<Host::SpriteRenderer> worldSprite;
    Host::Ref<Host::Image> uiSprite;
    Host::Ref<Host::Canvas> targetCanvas;
    bool isInitialized = false;
    Resource _resource;
};
