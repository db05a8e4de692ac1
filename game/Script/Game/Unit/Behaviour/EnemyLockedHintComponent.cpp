#include "game/Script/Game/Unit/Behaviour/EnemyLockedHintComponent.h"

#include "game/HotFix/Runtime/PatchHook.h"
#include "host/loop/Time.h"
#include "host/object/Transform.h"

namespace PatchNo = Brask::HotFix::PatchNo;

const Host::TypeRegistration EnemyLockedHintComponent::reflection_ =
    Host::RegisterType<EnemyLockedHintComponent>("EnemyLockedHintComponent")
        .Base<Host::Behaviour>()
        .Field("lockedHint", &EnemyLockedHintComponent::lockedHint)
        .Field("lockedHintRotateSpeed", &EnemyLockedHintComponent::lockedHintRotateSpeed);

void EnemyLockedHintComponent::Init() {
    BRASK_PATCH_HOOK_VOID(PatchNo::EnemyLockedHintComponent_Init);
    Host::GameObject* marker = lockedHint.Get();
    if (!marker) return;
    marker->SetActive(false);
    lockedHintActive = false;
}

void EnemyLockedHintComponent::ShowLockedHint(bool show) {
    BRASK_PATCH_HOOK_VOID(PatchNo::EnemyLockedHintComponent_ShowLockedHint, show);
    Host::GameObject* marker = lockedHint.Get();
    if (!marker || show == lockedHintActive) return;
    marker->SetActive(show);
    lockedHintActive = show;
}

void EnemyLockedHintComponent::UpdateRotation() {
    Host::GameObject* marker = lockedHint.Get();
    if (!marker || !lockedHintActive) return;
    marker->transform()->Rotate(Host::Vector3::up() * (lockedHintRotateSpeed * Host::Time::DeltaTime()),
                                Host::Space::World);
}
