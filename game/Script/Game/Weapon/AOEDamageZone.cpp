/*
 * Runs one burst of area damage per use. Initialize clears what the last use left, then starts up
 * to two coroutines: one ends the zone after its lifetime, the other queries the sphere a frame
 * later. The query and OnTriggerEnter both feed DamageResource, and the damagedTargets list they
 * share keeps a resource reached by both routes from being hurt twice in a use. Pooled zones keep
 * their fields between uses, so Initialize has to run before each one.
 */
#include "game/Script/Game/Weapon/AOEDamageZone.h"

#include <algorithm>
#include <cmath>

#include "common/Runtime/Debug/D.h"
#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Pool/ObjectPoolManager.h"
#include "game/Script/Game/Unit/Attribute.h"
#include "game/Script/Game/Unit/Behaviour/PlayerBehaviour.h"
#include "game/Script/Game/Unit/Behaviour/ResourceBehavicour.h"
#include "game/Script/Game/Unit/Tool.h"
#include "game/Script/Game/Unit/Unit.h"
#include "game/Script/Game/Weapon/WeaponPatchNumbers.h"
#include "host/object/Layers.h"
#include "host/object/Transform.h"
#include "host/object/World.h"
#include "host/physics/Physics.h"

namespace PatchNo = Brask::HotFix::PatchNo;

const Host::TypeRegistration AOEDamageZone::reflection_ = Host::RegisterType<AOEDamageZone>("AOEDamageZone")
                                                              .Base<Host::Behaviour>()
                                                              .Field("lifetime", &AOEDamageZone::lifetime)
                                                              .Field("autoDestroy", &AOEDamageZone::autoDestroy);

// Works on a fresh zone and on one still in use: lists, references and running coroutines of the
// earlier use are replaced here.
void AOEDamageZone::Initialize(PlayerBehaviour* player, float aoeDamage, ResourceBehavicour* mainTarget) {
    BRASK_PATCH_HOOK_VOID(PatchNo::AOEDamageZone_Initialize, aoeDamage);
    ++useCount;
    owner = player;
    excludeTarget = mainTarget;
    damage = aoeDamage;
    // Without this a resource hit in an earlier use would count as already damaged and be spared.
    damagedTargets.clear();
    if (mainTarget) Qor::D::Log("[AOE] 设置排除目标: " + mainTarget->gameObject()->name());
    sphere = GetComponent<Host::SphereCollider>();
    // The added collider stays on the object, so a later use of the same zone finds it through
    // GetComponent.
    if (!sphere) {
        Qor::D::Warning("[AOE] 预制体上没有SphereCollider，动态添加");
        Host::SphereCollider* added = gameObject()->AddComponent<Host::SphereCollider>();
        added->SetIsTrigger(true);
        added->SetRadius(kDefaultRadius);
        sphere = added;
    }
    Qor::D::Log("[AOE] 初始化 - 位置: {0}, 半径: {1}, 伤害: {2}, IsTrigger: {3}", transform()->position(),
                sphere->radius(), damage, sphere->isTrigger());
    const int layer = gameObject()->layer();
    Qor::D::Log("[AOE] Layer设置为: {0} ({1})", Host::Layers::LayerToName(layer), layer);
    // A timer left from the earlier use would cut this one short: with a lifetime of 0.5 s and a
    // new set-up at 0.3 s, the old timer would end the zone 0.2 s into the new use.
    if (endRoutine) StopCoroutine(endRoutine);
    endRoutine = {};
    if (autoDestroy) {
        endRoutine = StartCoroutine(EndAfterLifetime());
        Qor::D::Log("[AOE] 将在 {0} 秒后销毁", lifetime);
    }
    if (detectRoutine) StopCoroutine(detectRoutine);
    detectRoutine = StartCoroutine(DetectResourcesAfterFrame());
}

Host::Routine AOEDamageZone::EndAfterLifetime() {
    co_yield Host::WaitForSeconds(lifetime);
    // Cleared before the release, so a later Initialize does not try to stop a routine that has
    // already run out.
    endRoutine = {};
    // Destroying a pooled zone would leave the pool a dead instance it counts as handed out, one
    // per third swing, and the hero's later release would find it gone.
    ObjectPoolManager* pool = ObjectPoolManager::I();
    if (pool && pool->IsSpawned(gameObject())) {
        pool->ReleaseObject(gameObject());
        co_return;
    }
    gameObject()->world().Destroy(gameObject());
}

Host::Routine AOEDamageZone::DetectResourcesAfterFrame() {
    co_yield nullptr;
    detectRoutine = {};
    // The collider is held by handle and may have gone during the frame's wait.
    Host::SphereCollider* ball = sphere.Get();
    if (!ball) co_return;
    const std::vector<Host::Collider*> found = Host::Physics::OverlapSphere(transform()->position(), ball->radius());
    Qor::D::Log("[AOE] 主动检测到 {0} 个碰撞体在范围内", static_cast<int>(found.size()));
    // Colliders are taken by handle: a hit can switch a resource off or destroy one on the way.
    std::vector<Host::Ref<Host::Collider>> colliders(found.begin(), found.end());
    for (const Host::Ref<Host::Collider>& ref : colliders) {
        Host::Collider* c = ref.Get();
        if (!c) continue;
        Host::GameObject* g = c->gameObject();
        Qor::D::Log("[AOE] 检测到对象: " + g->name() + ", Tag: " + g->tag() +
                    ", Layer: " + Host::Layers::LayerToName(g->layer()));
        // The tag is tested before the component lookup, so an object needs both the tag and the
        // component to be damaged.
        if (!g->CompareTag("Resource")) continue;
        if (auto* resource = g->GetComponent<ResourceBehavicour>()) DamageResource(resource, false);
    }
}

// Contact can come before or after the query; whichever reaches a resource first records it and
// the other then skips it.
void AOEDamageZone::OnTriggerEnter(Host::Collider* other) {
    if (!other) return;
    Host::GameObject* g = other->gameObject();
    Qor::D::Log("[AOE] OnTriggerEnter触发 - 对象: " + g->name() + ", Tag: " + g->tag());
    if (!g->CompareTag("Resource")) return;
    if (auto* resource = g->GetComponent<ResourceBehavicour>()) DamageResource(resource, true);
}

// Checks run in a fixed order: spared target, hammer level, then hittable and not yet damaged. A
// resource turned away by any of them is not recorded, so a later contact in the same use can
// still hit it.
void AOEDamageZone::DamageResource(ResourceBehavicour* resource, bool contact) {
    const std::string name = resource->gameObject()->name();
    if (resource == excludeTarget.Get()) {
        Qor::D::Log((contact ? "[AOE] OnTriggerEnter跳过主目标: " : "[AOE] 跳过主目标: ") + name);
        return;
    }
    // Both answers are taken before the level check so that the log line shows them even for a
    // resource that is then skipped.
    const bool hittable = resource->IsHittable(resource->Unit());
    const bool damaged = std::any_of(damagedTargets.begin(), damagedTargets.end(),
                                     [&](const Host::Ref<ResourceBehavicour>& r) { return r.Get() == resource; });
    Qor::D::Log(contact ? "[AOE] OnTriggerEnter检测到Resource: {0}, IsHittable: {1}, 已伤害: {2}"
                        : "[AOE] 找到Resource: {0}, IsHittable: {1}, 已伤害: {2}",
                name, hittable, damaged);
    PlayerBehaviour* hero = owner.Get();
    // The hammer must at least match the resource: level 2 against level 3 is skipped, 3 against 3
    // passes. With no hero or no hammer the level is not checked at all.
    if (const Tool* tool = hero ? hero->HummerTool() : nullptr; tool && tool->HummerLv() < resource->Level()) {
        Qor::D::Log(contact ? "[AOE] OnTriggerEnter工具等级不足，跳过资源: {0} (需要等级{1}，当前等级{2})"
                            : "[AOE] 工具等级不足，跳过资源: {0} (需要等级{1}，当前等级{2})",
                    name, resource->Level(), tool->HummerLv());
        return;
    }
    if (!hittable || damaged) return;
    // Recorded before the damage is dealt, so a contact raised while the hit is being handled
    // already finds the resource in the list.
    damagedTargets.emplace_back(resource);
    // Under the default rounding mode 2.5 deals 2 and 3.5 deals 4.
    const float dealt = std::nearbyint(damage);  // halves to the even neighbour
    ::Unit* unit = resource->Unit();
    if (!unit) return;
    if (Attribute* stats = unit->attribute.Get()) stats->TakeDamage(dealt, nullptr);
    unit->ShowDamage(dealt, Unit::DamageType::Normal, false);
    Qor::D::Log(contact ? "[AOE] OnTriggerEnter对 {0} 造成伤害: {1}" : "[AOE] 对 {0} 造成伤害: {1}", name, dealt);
    // Fetched again after the hit, and only a resource with health left goes to Hit; one brought
    // to 0 keeps the state it has.
    Attribute* stats = unit->attribute.Get();
    if (stats && stats->Health() > 0) static_cast<::Behaviour*>(resource)->ChangeState(Brask::GameEnum::UnitState::Hit);
}
