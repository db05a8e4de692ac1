#include "game/Script/Game/Unit/Behaviour/ResourceBehavicour.h"

#include "game/HotFix/Runtime/PatchHook.h"

namespace PatchNo = Brask::HotFix::PatchNo;

namespace {
const Host::EnumRegistration kResourceId = Host::RegisterEnum<Brask::GameEnum::ResourceId>("Brask.GameEnum.ResourceId");
}  // namespace

const Host::TypeRegistration ResourceBehavicour::reflection_ =
    Host::RegisterType<ResourceBehavicour>("ResourceBehavicour")
        .Base<Behaviour>()
        .Field("level", &ResourceBehavicour::level, Host::Visibility::Private)
        .Field("resourceId", &ResourceBehavicour::resourceId, Host::Visibility::Private);

void ResourceBehavicour::OnHit() {
    BRASK_PATCH_HOOK_VOID(PatchNo::ResourceBehavicour_OnHit);
    if (!IsLife()) return;
    ChangeState(UnitState::None);
    ChangeBaseState(UnitState::None);
}

void ResourceBehavicour::OnDie() {
    BRASK_PATCH_HOOK_VOID(PatchNo::ResourceBehavicour_OnDie);
    SetIsDie(true);
}
