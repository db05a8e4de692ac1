/*
 * Plays the life of one dropped resource, from the world to its place in the UI. Launch fills in
 * the references and the target and calls InitializeDrop, which picks the random start and
 * direction and starts DropSequence. That routine runs Pop, ConvertToUI and FlyToUI one after
 * another, with Flash beside them, then destroys the object and raises "UpdateResource". The
 * stages hand over through the object's position and the two sprite references. A stage that lacks
 * its parts ends early, and the sequence still goes on to the event.
 */
#include "game/Script/Game/UI/ItemDropController.h"

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Manager/EventManager.h"
#include "game/Script/Game/UI/UIPatchNumbers.h"
#include "game/Script/Game/Util/GameUtil.h"
#include "host/base/Quaternion.h"
#include "host/effects/Random.h"
#include "host/loop/Time.h"
#include "host/object/GameObject.h"
#include "host/object/Transform.h"
#include "host/object/World.h"
#include "host/render/Camera.h"
#include "host/routine/Waits.h"
#include "host/tween/Tweens.h"

namespace PatchNo = Brask::HotFix::PatchNo;

const Host::TypeRegistration ItemDropController::reflection_ =
    Host::RegisterType<ItemDropController>("ItemDropController")
        .Base<Host::Behaviour>()
        .Field("dropPosition", &ItemDropController::dropPosition)
        .Field("dropDuration", &ItemDropController::dropDuration)
        .Field("xOffsetRange", &ItemDropController::xOffsetRange)
        .Field("yOffsetRange", &ItemDropController::yOffsetRange)
        .Field("zOffsetRange", &ItemDropController::zOffsetRange)
        .Field("xDirectRange", &ItemDropController::xDirectRange)
        .Field("yDirectRange", &ItemDropController::yDirectRange)
        .Field("zDirectRange", &ItemDropController::zDirectRange)
        .Field("fixedDirection", &ItemDropController::fixedDirection)
        .Field("fixedMultiplier", &ItemDropController::fixedMultiplier)
        .Field("useRandomDirectionX", &ItemDropController::useRandomDirectionX)
        .Field("useRandomDirectionY", &ItemDropController::useRandomDirectionY)
        .Field("useRandomDirectionZ", &ItemDropController::useRandomDirectionZ)
        .Field("useFixedMultiplierX", &ItemDropController::useFixedMultiplierX)
        .Field("useFixedMultiplierY", &ItemDropController::useFixedMultiplierY)
        .Field("useFixedMultiplierZ", &ItemDropController::useFixedMultiplierZ)
        .Field("xCurve", &ItemDropController::xCurve)
        .Field("yCurve", &ItemDropController::yCurve)
        .Field("zCurve", &ItemDropController::zCurve)
        .Field("flashMaterial", &ItemDropController::flashMaterial)
        .Field("flashDuration", &ItemDropController::flashDuration)
        .Field("flashColor", &ItemDropController::flashColor)
        .Field("flashIntensityCurve", &ItemDropController::flashIntensityCurve)
        .Field("scaleXCurve", &ItemDropController::scaleXCurve)
        .Field("scaleYCurve", &ItemDropController::scaleYCurve)
        .Field("scaleZCurve", &ItemDropController::scaleZCurve)
        .Field("useScaleCurve", &ItemDropController::useScaleCurve)
        .Field("flyToUIDuration", &ItemDropController::flyToUIDuration)
        .Field("flyToUIEase", &ItemDropController::flyToUIEase)
        .Field("worldSprite", &ItemDropController::worldSprite)
        .Field("uiSprite", &ItemDropController::uiSprite)
        .Field("targetCanvas", &ItemDropController::targetCanvas);

namespace {

// `range` holds the two bounds as x and y, not a point.
float RandomIn(Host::Vector2 range) {
    return Host::Random::Range(range.x, range.y);
}

}  // namespace

void ItemDropController::SetComponentReferences(Host::SpriteRenderer* world, Host::Image* ui, Host::Canvas* canvas) {
    BRASK_PATCH_HOOK_VOID(PatchNo::ItemDropController_SetComponentReferences);
    worldSprite = world;
    uiSprite = ui;
    targetCanvas = canvas;
}

void ItemDropController::SetCurves(Host::AnimationCurve x, Host::AnimationCurve y, Host::AnimationCurve z) {
    xCurve = std::move(x);
    yCurve = std::move(y);
    zCurve = std::move(z);
}

// Takes effect when called before Flash starts: the material and the colour are read once there.
// The duration is read again on each frame.
void ItemDropController::SetFlashParameters(std::shared_ptr<Host::Material> material, float duration,
                                            Host::Color color) {
    flashMaterial = std::move(material);
    flashDuration = duration;
    flashColor = color;
}

// The target is read when FlyToUI starts, so it can still be changed while the item pops.
void ItemDropController::SetUIFlyParameters(float x, float y, float duration, Host::Ease ease) {
    targetUIPosition = {x, y};
    flyToUIDuration = duration;
    flyToUIEase = ease;
}

// The references have to be set before InitializeDrop, which puts the sprite on them. Without an
// icon the target position set earlier stays in force.
void ItemDropController::Launch(const Host::Vector3& from, const Resource& resource, Host::Canvas* canvas,
                                Host::Transform* icon) {
    SetComponentReferences(gameObject()->GetComponentInChildren<Host::SpriteRenderer>(true),
                           gameObject()->GetComponentInChildren<Host::Image>(true), canvas);
    if (icon) {
        // The icon's position is read once, so the item flies to where the icon was at launch even
        // if it moves later.
        const Host::Vector3 at = icon->position();
        SetTargetUIPosition(at.x, at.y);
    }
    InitializeDrop(from, GameUtil::LoadResourceSprite(static_cast<int>(resource.resourceId)), resource);
}

void ItemDropController::InitializeDrop(const Host::Vector3& position, std::shared_ptr<Host::Sprite> sprite,
                                        const Resource& resource) {
    BRASK_PATCH_HOOK_VOID(PatchNo::ItemDropController_InitializeDrop, position);
    _resource = resource;
    dropPosition = position;
    // Each axis gets its own random offset: with xOffsetRange (-0.5, 0.5) and a drop at x = 10,
    // the item starts between 9.5 and 10.5.
    startPosition = position + Host::Vector3(RandomIn(xOffsetRange), RandomIn(yOffsetRange), RandomIn(zOffsetRange));
    endPosition = position;
    currentDirection = DropDirection();
    if (Host::SpriteRenderer* world = worldSprite.Get()) {
        world->SetSprite(sprite);
        world->gameObject()->SetActive(true);
    }
    // The image gets its sprite now but stays off until ConvertToUI swaps it with the world
    // sprite.
    if (Host::Image* ui = uiSprite.Get()) {
        ui->SetSprite(sprite);
        ui->gameObject()->SetActive(false);
    }
    transform()->SetPosition(startPosition);
    // Has to be read before DropSequence starts, because Flash replaces the renderer's material
    // and puts this one back at the end.
    if (Host::SpriteRenderer* world = worldSprite.Get()) originalMaterial = world->sharedMaterial();
    isInitialized = true;
    StartCoroutine(DropSequence());
}

// A random factor scales the fixed component instead of replacing it, so a fixedDirection
// component of 0 stays 0 even with its random flag on. The vector is brought to length 1 before
// the multipliers, so they can make it longer again: (3, 4, 0) without random factors becomes
// (0.6, 0.8, 0), and an x multiplier of 2 makes x 1.2.
Host::Vector3 ItemDropController::DropDirection() const {
    Host::Vector3 d(useRandomDirectionX ? RandomIn(xDirectRange) * fixedDirection.x : fixedDirection.x,
                    useRandomDirectionY ? RandomIn(yDirectRange) * fixedDirection.y : fixedDirection.y,
                    useRandomDirectionZ ? RandomIn(zDirectRange) * fixedDirection.z : fixedDirection.z);
    const float length = d.Magnitude();
    // A vector of almost no length becomes zero instead of being divided by its length; the item
    // then pops in place.
    d = length > 1e-5f ? d / length : Host::Vector3();
    if (useFixedMultiplierX) d.x *= fixedMultiplier.x;
    if (useFixedMultiplierY) d.y *= fixedMultiplier.y;
    if (useFixedMultiplierZ) d.z *= fixedMultiplier.z;
    return d;
}

Host::Routine ItemDropController::DropSequence() {
    // Started without waiting, so the flash plays during the pop and adds no time to the sequence.
    StartCoroutine(Flash());
    co_yield Pop();
    co_yield ConvertToUI();
    co_yield FlyToUI();
    // There is no yield between Destroy and the event, so both happen in the same step of the
    // routine.
    gameObject()->world().Destroy(gameObject());
    // `data` lives only inside this block, so a listener must not keep the pointer. Without an
    // event manager the item disappears and no event is raised.
    if (EventManager* events = EventManager::I()) {
        EventData data;
        data.AddParameter("amount", static_cast<int>(_resource.amount));
        data.AddParameter("resourceId", _resource.resourceId);
        events->TriggerEvent("UpdateResource", &data);
    }
}

// The curves are evaluated at elapsed seconds, not at a fraction of dropDuration, so a curve keyed
// from 0 to 1 is only half used when the duration is 0.5. An x multiplier of 2 moves the item 4
// times as far along x as a multiplier of 1.
Host::Routine ItemDropController::Pop() {
    // A set multiplier acts twice: once in the direction and once here.
    const Host::Vector3 m(useFixedMultiplierX ? fixedMultiplier.x : 1, useFixedMultiplierY ? fixedMultiplier.y : 1,
                          useFixedMultiplierZ ? fixedMultiplier.z : 1);
    for (float t = 0; t < dropDuration;) {
        // Each frame sets start plus offset instead of adding to the last position, so the path
        // does not depend on the frame rate.
        transform()->SetPosition(startPosition + Host::Vector3(xCurve.Evaluate(t) * m.x * currentDirection.x,
                                                               yCurve.Evaluate(t) * m.y * currentDirection.y,
                                                               zCurve.Evaluate(t) * m.z * currentDirection.z));
        Host::Camera* camera = Host::Camera::main();
        if (Host::SpriteRenderer* world = worldSprite.Get(); world && camera) {
            // Turns the sprite to look along the camera's view, so it stays flat to the screen
            // while the camera moves.
            Host::Transform* eye = camera->transform();
            world->transform()->SetRotation(Host::Quaternion::LookRotation(eye->forward(), eye->up()));
        }
        if (useScaleCurve)
            transform()->SetLocalScale({scaleXCurve.Evaluate(t), scaleYCurve.Evaluate(t), scaleZCurve.Evaluate(t)});
        t += Host::Time::DeltaTime();
        co_yield nullptr;
    }
    // Replaces the value from InitializeDrop with the place the pop really ended. With a
    // dropDuration of 0 the loop is skipped and this is startPosition.
    endPosition = transform()->position();
}

Host::Routine ItemDropController::Flash() {
    Host::SpriteRenderer* world = worldSprite.Get();
    if (!world || !flashMaterial) co_return;
    // The local copy keeps the material alive and the same across the yields, even if
    // SetFlashParameters changes the member meanwhile.
    const std::shared_ptr<Host::Material> material = flashMaterial;
    world->SetSharedMaterial(material);
    // A shader without these properties gets no values; the sprite is then simply drawn with the
    // other material for flashDuration.
    if (material->HasProperty("_FlashColor")) material->SetColor("_FlashColor", flashColor);
    for (float t = 0; t < flashDuration; t += Host::Time::DeltaTime()) {
        if (material->HasProperty("_FlashIntensity"))
            material->SetFloat("_FlashIntensity", flashIntensityCurve.Evaluate(t));
        co_yield nullptr;
    }
    // The renderer is looked up again because it may have gone during the yields.
    if (Host::SpriteRenderer* still = worldSprite.Get()) still->SetSharedMaterial(originalMaterial);
}

Host::Routine ItemDropController::ConvertToUI() {
    Host::SpriteRenderer* world = worldSprite.Get();
    Host::Image* ui = uiSprite.Get();
    // Nothing is swapped unless all three are there; the canvas is only tested for presence. The
    // sequence then goes on with FlyToUI, which needs just the image.
    if (!world || !ui || !targetCanvas) co_return;
    world->gameObject()->SetActive(false);
    ui->gameObject()->SetActive(true);
    // The item's world position becomes a screen point, so the image takes over where the sprite
    // was seen. Without a main camera the image is switched on where it already is.
    if (Host::Camera* camera = Host::Camera::main())
        ui->transform()->SetPosition(camera->WorldToScreenPoint(transform()->position()));
    // Gives the image one frame at its starting place before the flight begins.
    co_yield nullptr;
}

Host::Routine ItemDropController::FlyToUI() {
    Host::Image* ui = uiSprite.Get();
    if (!ui) co_return;
    Host::Tweens::PositionTo(*ui->transform(), {targetUIPosition.x, targetUIPosition.y, 0}, flyToUIDuration)
        ->SetEase(flyToUIEase);
    // The tween runs by itself, so this wait of the same length holds DropSequence back; without
    // it the object would be destroyed as the flight begins.
    co_yield Host::WaitForSeconds(flyToUIDuration);
}
