/*
 * Turns the tool's trigger contacts into hits on resources: a hittable one gets a hit effect at
 * the tool and, through the hero, damage. The effect is borrowed from the object pool, wiped of
 * its last use, played, and handed to an EffectManager on an object of its own, which waits and
 * gives it back. Damage is looked up separately, by hammer level.
 */
#include "game/Script/Game/Unit/Tool.h"

#include <algorithm>

#include "common/Runtime/Debug/D.h"
#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Data/GameData.h"
#include "game/Script/Game/Manager/PlayerManager.h"
#include "game/Script/Game/Pool/ObjectPoolManager.h"
#include "game/Script/Game/Unit/Behaviour/PlayerBehaviour.h"
#include "game/Script/Game/Unit/Behaviour/ResourceBehavicour.h"
#include "game/Script/Game/Unit/UnitPatchNumbers.h"
#include "host/assets/Resources.h"
#include "host/effects/ParticleSystem.h"
#include "host/effects/SelfDestroyTimer.h"
#include "host/object/Transform.h"
#include "host/object/World.h"
#include "host/physics/Collider.h"
#include "host/render/LineRenderer.h"
#include "host/render/TrailRenderer.h"

namespace PatchNo = Brask::HotFix::PatchNo;

const Host::TypeRegistration Tool::reflection_ = Host::RegisterType<Tool>("Tool")
                                                     .Base<Host::Behaviour>()
                                                     .Field("_playerBehaviour", &Tool::_playerBehaviour)
                                                     .Field("_hitEffectPrefab", &Tool::_hitEffectPrefab);

int Tool::HummerLv() const {
    PlayerManager* player = PlayerManager::I();
    return player ? player->HummerLv() : 0;
}

// Gives 0 while the game data or its table is missing. Without a player manager the table is asked
// for level 0.
float Tool::Damage() const {
    Brask::GameData* data = Brask::GameData::I();
    const auto& table = data ? data->MCToolExcelData() : nullptr;
    return table ? static_cast<float>(table->GetAttack(HummerLv())) : 0.0f;
}

void Tool::OnTriggerEnter(Host::Collider* other) {
    if (!other || !other->gameObject()->CompareTag("Resource")) return;
    auto* resource = other->GetComponent<ResourceBehavicour>();
    PlayerBehaviour* hero = _playerBehaviour.Get();
    if (!resource || !resource->IsHittable(hero ? hero->Unit() : nullptr)) return;
    // The effect appears at the tool's own position, not at a computed contact point, and does not
    // need a hero; the damage does.
    PlayHitEffect(transform()->position());
    if (hero) hero->ApplyDamage(resource);
}

void Tool::PlayHitEffect(Host::Vector3 position) {
    BRASK_PATCH_HOOK_VOID(PatchNo::Tool_PlayHitEffect);
    // Loaded on the first hit and kept. A failed load leaves it empty, so the next hit tries
    // again.
    if (!_hitEffectPrefab) _hitEffectPrefab = Host::Resources::Load<Host::Template>(kHitEffectPath);
    if (!_hitEffectPrefab) {
        Qor::D::Warning("未找到击中特效预制体: Fx_BattleTest_Spear_Hit");
        return;
    }
    ObjectPoolManager* pool = ObjectPoolManager::I();
    Host::GameObject* effect =
        pool ? pool->SpawnObject(_hitEffectPrefab.get(), position, Host::Quaternion::identity()) : nullptr;
    if (!effect) return;
    // A pooled effect may still carry particles and trails from its last use, so it is reset
    // before it plays.
    ResetEffectState(*effect);
    // The fallback when the effect's root has no particle system of its own, even if its children
    // have some.
    float duration = 3;
    if (Host::ParticleSystem* own = effect->GetComponent<Host::ParticleSystem>()) {
        own->Play();
        duration = GetParticleSystemDuration(*effect);
    }
    EffectManager::CreateEffectManager(effect, duration);
}

void Tool::ResetEffectState(Host::GameObject& effect) {
    if (auto* timer = effect.GetComponent<Host::SelfDestroyTimer>()) timer->SetEnabled(false);
    // The loop visits every system itself, hence the false for children. Stopping comes before
    // clearing so no new particles follow, and simulating 0 s with a restart rewinds the system.
    for (Host::ParticleSystem* ps : effect.GetComponentsInChildren<Host::ParticleSystem>(true)) {
        ps->Stop(false);
        ps->Clear(false);
        ps->Simulate(0, false, true);
    }
    // An old trail would otherwise draw a streak from the last place of use to the new one.
    for (Host::TrailRenderer* trail : effect.GetComponentsInChildren<Host::TrailRenderer>(true)) trail->Clear();
    for (Host::LineRenderer* line : effect.GetComponentsInChildren<Host::LineRenderer>(true)) line->SetPositionCount(0);
}

// The longest one decides, so no system is cut short by a shorter one: 0.5, 1.2 and 0.8 give 1.2.
float Tool::GetParticleSystemDuration(Host::GameObject& effect) {
    float longest = 0;
    for (Host::ParticleSystem* ps : effect.GetComponentsInChildren<Host::ParticleSystem>(true))
        longest = std::max(longest, ps->duration());
    return longest;
}

// --- The effect's return ----------------------------------------------------------------------------

Tool::EffectManager* Tool::EffectManager::CreateEffectManager(Host::GameObject* effect, float duration) {
    if (!effect) return nullptr;
    Host::GameObject* holder = effect->world().CreateGameObject("EffectManager");
    auto* manager = holder->AddComponent<EffectManager>();
    // Both fields are set before the coroutine starts, because it reads them.
    manager->effectInstance = effect;
    manager->duration = duration;
    manager->StartCoroutine(manager->ReleaseAfterDuration());
    return manager;
}

Host::Routine Tool::EffectManager::ReleaseAfterDuration() {
    co_yield Host::WaitForSeconds(duration);
    // The effect may have been destroyed during the wait; the handle is then empty and nothing is
    // released.
    if (Host::GameObject* e = effectInstance.Get())
        if (ObjectPoolManager* pool = ObjectPoolManager::I()) pool->ReleaseObject(e);
    // Each effect gets its own holder, so it is destroyed whether or not the release took place;
    // otherwise one would pile up per hit.
    gameObject()->world().Destroy(gameObject());
}
