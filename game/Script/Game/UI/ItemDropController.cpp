#include "game/Script/Game/UI/ItemDropController.h"

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Manager/EventManager.h"
#include "host/effects/Random.h"
#include "host/object/GameObject.h"
#include "host/object/Transform.h"
#include "host/object/World.h"

namespace PatchNo = Brask::HotFix::PatchNo;

const Host::TypeRegistration ItemDropController::reflection_ =
    Host::RegisterType<ItemDropController>("ItemDropController")
        .Base<Host::Behaviour>()
        .Field("dropDuration", &ItemDropController::dropDuration)
        .Field("flyToUIDuration", &ItemDropController::flyToUIDuration)
        .Field("worldSprite", &ItemDropController::worldSprite)
        .Field("uiSprite", &ItemDropController::uiSprite)
        .Field("targetCanvas", &ItemDropController::targetCanvas);

void ItemDropController::SetComponentReferences(Host::SpriteRenderer* world, Host::Image* ui, Host::Canvas* canvas) {
    BRASK_PATCH_HOOK_VOID(PatchNo::ItemDropController_SetComponentReferences);
    worldSprite = world;
    uiSprite = ui;
    targetCanvas = canvas;
}

void ItemDropController::InitializeDrop(const Host::Vector3& position, std::shared_ptr<Host::Sprite> sprite,
                                        const Resource& resource) {
    BRASK_PATCH_HOOK_VOID(PatchNo::ItemDropController_InitializeDrop, position);
    _resource = resource;
    dropPosition = position;
    const Host::Vector3 start = position + Host::Vector3(Host::Random::Range(-1.0f, 1.0f), Host::Random::Range(-1.0f, 1.0f),
                                                         Host::Random::Range(-1.0f, 1.0f));
    if (Host::SpriteRenderer* world = worldSprite.Get()) {
        world->SetSprite(sprite);
        world->gameObject()->SetActive(true);
    }
    if (Host::Image* ui = uiSprite.Get()) {
        ui->SetSprite(sprite);
        ui->gameObject()->SetActive(false);
    }
    transform()->SetPosition(start);
    isInitialized = true;
    StartCoroutine(DropSequence());
}

Host::Routine ItemDropController::DropSequence() {
    co_yield Host::WaitForSeconds(dropDuration);
    if (worldSprite && uiSprite && targetCanvas) {
        worldSprite->gameObject()->SetActive(false);
        uiSprite->gameObject()->SetActive(true);
        co_yield nullptr;
    }
    if (Host::Image* ui = uiSprite.Get()) {
        ui->transform()->SetPosition({targetUIPosition.x, targetUIPosition.y, 0});
        co_yield Host::WaitForSeconds(flyToUIDuration);
    }
    gameObject()->world().Destroy(gameObject());
    if (EventManager* events = EventManager::I()) {
        EventData data;
        data.AddParameter("amount", static_cast<int>(_resource.amount));
        data.AddParameter("resourceId", _resource.resourceId);
        events->TriggerEvent("UpdateResource", &data);
    }
}
