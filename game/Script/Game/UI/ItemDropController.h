// ItemDropController: the widget of one gained resource: it pops out in the world at the place of
// the gain along curves while it flashes, turns into a HUD image at the same screen point, flies
// to the resource's HUD icon, then destroys itself and raises "UpdateResource" with the
// resource's amount and id. Made by the map's CreateItemDrop from the drop template, which may
// override the tuning below. Main thread; all timing is scaled game time.
#pragma once

#include <memory>

#include "game/Script/Game/Interface/IItemDrop.h"
#include "game/Script/Game/Resource/Resource.h"
#include "host/anim/AnimationCurve.h"
#include "host/base/Color.h"
#include "host/base/Vector2.h"
#include "host/base/Vector3.h"
#include "host/object/Component.h"
#include "host/object/Object.h"
#include "host/reflect/TypeRegistration.h"
#include "host/render/Material.h"
#include "host/render/Sprite.h"
#include "host/render/SpriteRenderer.h"
#include "host/routine/Routine.h"
#include "host/tween/Ease.h"
#include "host/ui/Canvas.h"
#include "host/ui/Image.h"

class ItemDropController : public Host::Behaviour, public IItemDrop {
public:
    // Takes its sprite renderer and image from its children, flies to `icon` when there is one and
    // starts the drop with the resource's sprite.
    void Launch(const Host::Vector3& from, const Resource& resource, Host::Canvas* canvas,
                Host::Transform* icon) override;

    // Starts the drop of `resource` at `position`, showing `sprite`.
    void InitializeDrop(const Host::Vector3& position, std::shared_ptr<Host::Sprite> sprite, const Resource& resource);

    // Setters store their values only; they take effect with the next InitializeDrop (or, for the
    // flight's target, when the flight starts).
    void SetComponentReferences(Host::SpriteRenderer* world, Host::Image* ui, Host::Canvas* canvas);
    // The screen position of the HUD icon the drop flies to.
    void SetTargetUIPosition(float x, float y) { targetUIPosition = {x, y}; }
    void SetDropPosition(const Host::Vector3& position) { dropPosition = position; }
    void SetXOffsetRange(float min, float max) { xOffsetRange = {min, max}; }
    void SetYOffsetRange(float min, float max) { yOffsetRange = {min, max}; }
    void SetZOffsetRange(float min, float max) { zOffsetRange = {min, max}; }
    void SetUseRandomDirectionX(bool use) { useRandomDirectionX = use; }
    void SetUseRandomDirectionY(bool use) { useRandomDirectionY = use; }
    void SetUseRandomDirectionZ(bool use) { useRandomDirectionZ = use; }
    void SetFixedMultiplier(float x, float y, float z) { fixedMultiplier = {x, y, z}; }
    void SetUseFixedMultiplierX(bool use) { useFixedMultiplierX = use; }
    void SetUseFixedMultiplierY(bool use) { useFixedMultiplierY = use; }
    void SetUseFixedMultiplierZ(bool use) { useFixedMultiplierZ = use; }
    void SetDropDuration(float seconds) { dropDuration = seconds; }
    void SetCurves(Host::AnimationCurve x, Host::AnimationCurve y, Host::AnimationCurve z);
    void SetFlashParameters(std::shared_ptr<Host::Material> material, float duration, Host::Color color);
    void SetFlashIntensityCurve(Host::AnimationCurve curve) { flashIntensityCurve = std::move(curve); }
    void SetScaleXCurve(Host::AnimationCurve curve) { scaleXCurve = std::move(curve); }
    void SetScaleYCurve(Host::AnimationCurve curve) { scaleYCurve = std::move(curve); }
    void SetScaleZCurve(Host::AnimationCurve curve) { scaleZCurve = std::move(curve); }
    void SetUseScaleCurve(bool use) { useScaleCurve = use; }
    void SetUIFlyParameters(float x, float y, float duration, Host::Ease ease);

    const Resource& DroppedResource() const { return _resource; }
    Host::Vector2 TargetUIPosition() const { return targetUIPosition; }
    bool IsInitialized() const { return isInitialized; }
    Host::Vector3 StartPosition() const { return startPosition; }
    Host::Vector3 EndPosition() const { return endPosition; }
    Host::Vector3 CurrentDirection() const { return currentDirection; }

    // Tuning, set per template. Ranges are (minimum, maximum); durations in seconds.
    Host::Vector3 dropPosition;
    float dropDuration = 1.5f;
    Host::Vector2 xOffsetRange{-1, 1};
    Host::Vector2 yOffsetRange{-1, 1};
    Host::Vector2 zOffsetRange{-1, 1};
    Host::Vector2 xDirectRange{-1, 1};
    Host::Vector2 yDirectRange{-1, 1};
    Host::Vector2 zDirectRange{-1, 1};
    Host::Vector3 fixedDirection{1, 1, 1};
    Host::Vector3 fixedMultiplier{1, 1, 1};
    bool useRandomDirectionX = true;
    bool useRandomDirectionY = true;
    bool useRandomDirectionZ = true;
    bool useFixedMultiplierX = true;
    bool useFixedMultiplierY = true;
    bool useFixedMultiplierZ = true;
    Host::AnimationCurve xCurve = Host::AnimationCurve::EaseInOut(0, 0, 1, 0);
    Host::AnimationCurve yCurve = Host::AnimationCurve::EaseInOut(0, 0, 1, 1);
    Host::AnimationCurve zCurve = Host::AnimationCurve::EaseInOut(0, 0, 1, 0);
    std::shared_ptr<Host::Material> flashMaterial;
    float flashDuration = 1.0f;
    Host::Color flashColor = Host::Color::white();
    Host::AnimationCurve flashIntensityCurve = Host::AnimationCurve::EaseInOut(0, 0, 1, 1);
    Host::AnimationCurve scaleXCurve = Host::AnimationCurve::EaseInOut(0, 0.5f, 1, 1);
    Host::AnimationCurve scaleYCurve = Host::AnimationCurve::EaseInOut(0, 0.5f, 1, 1);
    Host::AnimationCurve scaleZCurve = Host::AnimationCurve::EaseInOut(0, 0.5f, 1, 1);
    bool useScaleCurve = true;
    float flyToUIDuration = 0.8f;
    Host::Ease flyToUIEase = Host::Ease::OutBack;

private:
    static const Host::TypeRegistration reflection_;
    Host::Vector3 DropDirection() const;
    Host::Routine DropSequence();
    Host::Routine Pop();
    Host::Routine Flash();
    Host::Routine ConvertToUI();
    Host::Routine FlyToUI();

    Host::Vector2 targetUIPosition;
    Host::Ref<Host::SpriteRenderer> worldSprite;
    Host::Ref<Host::Image> uiSprite;
    Host::Ref<Host::Canvas> targetCanvas;
    std::shared_ptr<Host::Material> originalMaterial;
    Host::Vector3 startPosition;
    Host::Vector3 endPosition;
    Host::Vector3 currentDirection;
    bool isInitialized = false;
    Resource _resource;
};
