#include "game/Script/Game/UI/DamageText_Scavenge.h"

#include <cmath>

#include "game/HotFix/Runtime/PatchHook.h"
#include "host/object/GameObject.h"
#include "host/ui/Text.h"

namespace PatchNo = Brask::HotFix::PatchNo;

const Host::TypeRegistration DamageText_Scavenge::reflection_ =
    Host::RegisterType<DamageText_Scavenge>("DamageText_Scavenge").Base<Host::Behaviour>();

void DamageText_Scavenge::ShowDamage(float damage, Host::Transform* /*target*/) {
    BRASK_PATCH_HOOK_VOID(PatchNo::DamageText_Scavenge_ShowDamage, damage);
    shown = WriteNumber(*this, damage);
}

std::string DamageText_Scavenge::WriteNumber(Host::Component& on, float damage) {
    // std::nearbyint rounds half to even under the default rounding mode.
    std::string number = "-" + std::to_string(static_cast<long long>(std::nearbyint(damage)));
    if (auto* text = on.GetComponentInChildren<Host::Text>(true)) text->SetText(number);
    return number;
}
