/*
 * Gives a bullet a timed life of its own on a single coroutine, which OnEnable or Start begins and
 * OnDisable or DestroyObject stops. Contact is handled by Bullet, which calls the DestroyObject
 * and Trigger overrides here.
 */
#include "game/Script/Game/Weapon/Bullet/Arrow.h"

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Unit/Attribute.h"
#include "game/Script/Game/Unit/Unit.h"
#include "game/Script/Game/Weapon/WeaponPatchNumbers.h"
#include "host/object/GameObject.h"
#include "host/object/Transform.h"
#include "host/physics/Rigidbody.h"

namespace PatchNo = Brask::HotFix::PatchNo;

const Host::TypeRegistration Arrow::reflection_ = Host::RegisterType<Arrow>("Arrow")
                                                      .Base<Bullet>()
                                                      .Field("trail", &Arrow::trail)
                                                      .Field("trailTime", &Arrow::trailTime)
                                                      .Field("delayTime", &Arrow::delayTime);

void Arrow::OnEnable() {
    Bullet::OnEnable();
    // With zero trail time a reused arrow draws no streak on its way from the origin to the firing
    // point.
    if (Host::TrailRenderer* t = trail.Get()) t->SetTime(0);
    if (!arrowCoroutine.IsRunning()) StartArrowCoroutine();
}

void Arrow::Start() {
    if (gameObject()->activeInHierarchy() && !arrowCoroutine.IsRunning()) StartArrowCoroutine();
}

void Arrow::OnDisable() {
    StopArrowCoroutine();
}

// Overwrites the handle without stopping a running coroutine, so callers check IsRunning first.
void Arrow::StartArrowCoroutine() {
    arrowCoroutine = StartCoroutine(ArrowCoroutine());
}

void Arrow::StopArrowCoroutine() {
    if (arrowCoroutine) StopCoroutine(arrowCoroutine);
    arrowCoroutine = {};
}

// With the default delay the arrow ends itself 5.05 s after it is enabled: 0.05 s without a trail,
// then 5 s.
Host::Routine Arrow::ArrowCoroutine() {
    co_yield Host::WaitForSeconds(0.05f);
    if (Host::TrailRenderer* t = trail.Get()) t->SetTime(trailTime);
    co_yield Host::WaitForSeconds(delayTime);
    arrowCoroutine = {};  // ending: nothing left to stop
    DestroyObject();
}

// Leaves the arrow's end to the caller; on contact DestroyObject has already run.
void Arrow::Trigger(Unit* unit, float hitDamage) {
    BRASK_PATCH_HOOK_VOID(PatchNo::Arrow_Trigger, hitDamage);
    if (!Host::IsAlive(unit)) return;
    if (Attribute* a = unit->attribute.Get()) a->TakeDamage(hitDamage, nullptr);
}

void Arrow::DestroyObject() {
    BRASK_PATCH_HOOK_VOID(PatchNo::Arrow_DestroyObject);
    // The base makes the same check, but too late: a second call would first move an arrow already
    // back in the pool.
    if (ended) return;
    if (auto* body = GetComponent<Host::Rigidbody>()) {
        body->SetVelocity({});
        body->SetAngularVelocity({});
    }
    transform()->SetPosition(Host::Vector3::zero());
    if (Host::TrailRenderer* t = trail.Get()) t->SetTime(0);
    StopArrowCoroutine();
    Bullet::DestroyObject();
}
