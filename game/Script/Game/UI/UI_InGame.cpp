#include "game/Script/Game/UI/UI_InGame.h"

#include "game/HotFix/Runtime/PatchHook.h"

namespace PatchNo = Brask::HotFix::PatchNo;

const Host::TypeRegistration UI_InGame::reflection_ =
    Host::RegisterType<UI_InGame>("UI_InGame")
        .Base<Host::Behaviour>()
        .Field("_resourceContainer", &UI_InGame::_resourceContainer);

Host::Transform* UI_InGame::GetResourceIconTransform(Brask::GameEnum::ResourceId resourceId) const {
    BRASK_PATCH_HOOK(PatchNo::UI_InGame_GetResourceIconTransform, Host::Transform*, resourceId);
    for (const ResourceIcon& entry : resourceIcons)
        if (entry.resourceId == resourceId && entry.icon) return entry.icon.Get();
    return _resourceContainer.Get();
}
