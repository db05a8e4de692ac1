/*
 * Takes a harvestable object from its table row to its death. Init sets level, health and kind,
 * and Start queues three drops by share of lost health. OnHit then pays the drops newly reached
 * and plays the hit reaction, while OnDie counts the destruction and starts DieRoutine, which
 * plays the end, makes the hero forget the object and switches it off. OnHit reads health but does
 * not lower it, so the damage must be applied before the call.
 */
#include "game/Script/Game/Unit/Behaviour/ResourceBehavicour.h"

#include "common/Runtime/Debug/D.h"
#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Data/GameData.h"
#include "game/Script/Game/Manager/PlayerManager.h"
#include "game/Script/Game/Manager/SoundManager.h"
#include "game/Script/Game/Map/MapManager.h"
#include "game/Script/Game/Pool/ObjectPoolManager.h"
#include "game/Script/Game/Trigger/TaskTrigger.h"
#include "game/Script/Game/Unit/Attribute.h"
#include "game/Script/Game/Unit/Behaviour/PlayerBehaviour.h"
#include "game/Script/Game/Unit/HitFeedback.h"
#include "game/Script/Game/Unit/Unit.h"
#include "game/Script/Game/Unit/UnitPatchNumbers.h"
#include "game/Script/Game/Util/GameUtil.h"
#include "host/anim/Animation.h"
#include "host/effects/ParticleSystem.h"
#include "host/loop/Time.h"
#include "host/object/Transform.h"

namespace PatchNo = Brask::HotFix::PatchNo;
using ResourceKind = Brask::GameEnum::ResourceId;

namespace {
const Host::EnumRegistration kResourceId = Host::RegisterEnum<Brask::GameEnum::ResourceId>("Brask.GameEnum.ResourceId");
// The shares of lost health that release the three drops.
constexpr float kDropShares[3] = {0.3f, 0.7f, 1.0f};
}  // namespace

const Host::TypeRegistration ResourceBehavicour::reflection_ =
    Host::RegisterType<ResourceBehavicour>("ResourceBehavicour")
        .Base<Behaviour>()
        .Field("level", &ResourceBehavicour::level, Host::Visibility::Private)
        .Field("resourceId", &ResourceBehavicour::resourceId, Host::Visibility::Private)
        .Field("hitsoundName", &ResourceBehavicour::hitsoundName)
        .Field("deathEffectPrefab", &ResourceBehavicour::deathEffectPrefab);

// Nothing is cached: each call goes through the table again, so the result follows the unit's
// present ID.
const Res_ActorExcelItem* ResourceBehavicour::Row() const {
    Brask::GameData* data = Brask::GameData::I();
    const ::Unit* u = Unit();
    if (!data || !data->ResActorExcelData() || !u) return nullptr;
    return data->ResActorExcelData()->GetRes_ActorExcelItem(u->ID());
}

void ResourceBehavicour::Init() {
    BRASK_PATCH_HOOK_VOID(PatchNo::ResourceBehavicour_Init);
    Behaviour::Init();
    // A table holder without the row reads as an empty row: level 0, health 0, no drops of value.
    const bool configured = Brask::GameData::I() && Unit();
    static const Res_ActorExcelItem kEmpty;
    // Both branches are const lvalues of the same type, so the reference binds to the table row
    // itself or to kEmpty without a copy.
    const Res_ActorExcelItem& row = Row() ? *Row() : kEmpty;
    if (configured) {
        level = row.Level;
        if (Attribute* stats = Unit()->attribute.Get()) {
            stats->SetHealth(static_cast<float>(row.Actor_HP));
            stats->SetHealthMax(static_cast<float>(row.Actor_HP));
        }
    }
    // Added before the early return, so the hit reaction also works for an object without table
    // data.
    hitFeedback = gameObject()->GetOrAddComponent<HitFeedback>();
    if (!configured) return;
    resourceId = static_cast<ResourceKind>(row.Res_Type);
    if (row.Task_Mark == 1) {
        auto* volume = gameObject()->AddComponent<TaskTrigger>();
        volume->taskType = static_cast<Brask::GameEnum::TaskType>(row.Task_Type);
        volume->SetActorId(Unit()->ID());
    }
    // An empty name keeps the effect that was set on the scene object.
    if (!row.Die_Prefab.empty()) deathEffectPrefab = GameUtil::GetPrefab(row.Die_Prefab);
}

void ResourceBehavicour::Start() {
    static const Res_ActorExcelItem kEmpty;
    const Res_ActorExcelItem& row = Row() ? *Row() : kEmpty;
    // The shares rise in list order, so GetResource also returns the drops in this order when
    // several fall due together: 30%, 70%, then all health lost.
    AddDropResource(row.Res1_ItemID, row.Res1_Num, kDropShares[0]);
    AddDropResource(row.Res2_ItemID, row.Res2_Num, kDropShares[1]);
    AddDropResource(row.Res3_ItemID, row.Res3_Num, kDropShares[2]);
}

void ResourceBehavicour::AddDropResource(int id, int amount, float dropHp) {
    dropResources.emplace_back(Resource(static_cast<ResourceKind>(id), amount), dropHp);
}

bool ResourceBehavicour::IsHittable(::Unit* /*caster*/) {
    BRASK_PATCH_HOOK(PatchNo::ResourceBehavicour_IsHittable, bool);
    return IsLife() && !IsDie();
}

// More than a query: the drops returned are marked as paid, so a second call at the same health
// returns nothing. Call it only where the result is credited.
std::vector<Resource> ResourceBehavicour::GetResource() {
    std::vector<Resource> reached;
    const ::Unit* u = Unit();
    const Attribute* stats = u ? u->attribute.Get() : nullptr;
    if (!stats) return reached;
    // With 25 of 100 health left, lost is 0.75: the drops at 0.3 and 0.7 are due and the one at
    // 1.0 waits for health 0. A single heavy hit can therefore release several drops.
    const float lost = 1 - stats->Health() / stats->HealthMax();
    for (DropResource& drop : dropResources)
        if (drop.dropHp <= lost && !drop.isFinished) {
            // The mark stays even if health rises again, so losing the same share twice does not
            // pay twice.
            drop.isFinished = true;
            reached.push_back(drop.resource);
        }
    return reached;
}

// The listed kinds ignore hitsoundName. In the default case the view points into that string, so
// it must be used before the string changes or the object is gone; the literals have no such
// limit.
std::string_view ResourceBehavicour::GetHitSoundByResourceType() const {
    switch (resourceId) {
        case ResourceKind::Meat:
        case ResourceKind::Wood: return "woodbox_hit";
        case ResourceKind::Stone: return "stone_hit";
        case ResourceKind::Iron: return "metal_hit";
        case ResourceKind::Copper: return "metal_hit1";
        default: return hitsoundName;
    }
}

void ResourceBehavicour::OnHit() {
    BRASK_PATCH_HOOK_VOID(PatchNo::ResourceBehavicour_OnHit);
    PlayerManager* player = PlayerManager::I();
    MapManager* map = MapManager::I();
    const Host::Vector3 at = transform()->position();
    // Paying comes before the life test below, so the killing hit still pays: the last drop is
    // only reached at health 0.
    for (const Resource& paid : GetResource()) {
        if (player) player->resourceManager.ChangeResource(paid.resourceId, paid.amount, true);
        // One icon per unit, each announcing its one unit when it lands.
        if (map) map->CreateItemDrops(at, paid, paid.amount);
    }
    // A dead object skips the hit reaction, because DieRoutine plays its own shake and sound.
    if (!IsLife()) return;
    if (HitFeedback* feedback = hitFeedback.Get()) feedback->Play();
    PlaySoundEffectWithDistance(GetHitSoundByResourceType());
    if (auto* animation = GetComponent<Host::Animation>()) animation->Play();
    ChangeState(UnitState::None);
    ChangeBaseState(UnitState::None);
}

void ResourceBehavicour::OnDie() {
    BRASK_PATCH_HOOK_VOID(PatchNo::ResourceBehavicour_OnDie);
    if (IsDie()) return;
    // Set before the counts and the routine, so a repeated call returns above and neither counts
    // the death twice nor starts a second DieRoutine. IsHittable also refuses the object from here
    // on.
    SetIsDie(true);
    if (PlayerManager* player = PlayerManager::I()) {
        if (::Unit* u = Unit()) player->taskDataManager.AddDeleteAmount(u->ID(), 1);
    }
    StartCoroutine(DieRoutine());
    if (PlayerManager* player = PlayerManager::I()) player->SetDestoryResource(player->DestoryResource() + 1);
}

Host::Routine ResourceBehavicour::DieRoutine() {
    float wait = 0;
    if (HitFeedback* feedback = hitFeedback.Get()) {
        // The death shake is half again as strong as a hit, so a magnitude of 0.2 becomes 0.3. Its
        // duration becomes the wait below, which keeps the object active until the shake has
        // ended; without feedback the wait is 0.
        feedback->shakeMagnitude *= 1.5f;
        feedback->Play();
        wait = feedback->shakeDuration;
    }
    const Res_ActorExcelItem* row = Row();
    if (row && !row->Sound_Name.empty() && SoundManager::I()) PlaySoundEffectWithDistance(row->Sound_Name);
    ObjectPoolManager* pool = ObjectPoolManager::I();
    if (deathEffectPrefab && pool) {
        if (Host::GameObject* effect =
                pool->SpawnObject(deathEffectPrefab.get(), transform()->position(), Host::Quaternion::identity())) {
            // The 3 seconds apply only to an effect without a particle system; otherwise the
            // system's own duration decides when the effect goes back to the pool.
            float life = 3;
            if (auto* particles = effect->GetComponent<Host::ParticleSystem>()) {
                particles->Play();
                life = particles->duration();
            }
            // Run on the pool's manager: the resource switches itself off before the effect ends.
            pool->ReleaseObjectAfter(effect, life);
        }
    }
    co_yield Host::WaitForSeconds(wait);
    co_yield nullptr;
    const std::string name = gameObject()->name();
    Qor::D::Log("[ResourceDebug] 资源 {0} 即将从列表中移除，时间: {1}", name, Host::Time::time());
    // Switching off does not destroy the object, so OnDestroy cannot be relied on to tell the hero
    // at this point; without this call the hero could go on treating a dead resource as within
    // reach.
    LeaveHero();
    Qor::D::Log("[ResourceDebug] 资源 {0} 已从列表中移除，时间: {1}", name, Host::Time::time());
    gameObject()->SetActive(false);
}

// Runs at the end of DieRoutine and again from OnDestroy, and the hero's trigger can report the
// same exit. OnResourceOutRange therefore has to accept a resource that has already left.
void ResourceBehavicour::LeaveHero() {
    MapManager* map = MapManager::I();
    if (PlayerBehaviour* hero = map ? map->player.Get() : nullptr) hero->OnResourceOutRange(this);
}

void ResourceBehavicour::OnDestroy() {
    Behaviour::OnDestroy();
    // Covers an object destroyed before DieRoutine reached its end, or without dying at all.
    LeaveHero();
}
