#include "game/Script/Game/UI/CritDamageText.h"

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/UI/DamageText_Scavenge.h"

namespace PatchNo = Brask::HotFix::PatchNo;

const Host::TypeRegistration CritDamageText::reflection_ =
    Host::RegisterType<CritDamageText>("CritDamageText").Base<Host::Behaviour>();

void CritDamageText::ShowCritDamage(float damage, Host::Transform* /*target*/) {
    BRASK_PATCH_HOOK_VOID(PatchNo::CritDamageText_ShowCritDamage, damage);
    shown = DamageText_Scavenge::WriteNumber(*this, damage);
}
