/*
 * Builds a normal hit's number from the shared motion plus its own pop values and passes it to the
 * base class's Show. ShowNumber is the interface's way into the same call.
 */
#include "game/Script/Game/UI/DamageText_Scavenge.h"

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/UI/UIPatchNumbers.h"

namespace PatchNo = Brask::HotFix::PatchNo;

namespace {
using Settings = DamageText_Scavenge::DamageTextSettings;
Host::TypeBuilder<Settings> SettingsType() {
    auto b = Host::RegisterType<Settings>("DamageText_Scavenge.DamageTextSettings");
    // The shared helper registers the fields common to the damage settings, so only the two pop
    // fields are listed here. A new setting has to be added here to be registered.
    FloatingDamageNumber::SharedSettingsFields(b)
        .Field("popDuration", &Settings::popDuration)
        .Field("popScaleMultiplier", &Settings::popScaleMultiplier);
    return b;
}
const Host::TypeRegistration kSettings = SettingsType();
}  // namespace

const Host::TypeRegistration DamageText_Scavenge::reflection_ =
    Host::RegisterType<DamageText_Scavenge>("DamageText_Scavenge")
        .Base<Host::Behaviour>()
        .Field("damageText", &DamageText_Scavenge::damageText)
        .Field("initialHeightOffset", &DamageText_Scavenge::initialHeightOffset)
        .Field("normalDamageSettings", &DamageText_Scavenge::normalDamageSettings);

void DamageText_Scavenge::ShowDamage(float damage, Host::Transform* target) {
    BRASK_PATCH_HOOK_VOID(PatchNo::DamageText_Scavenge_ShowDamage, damage);
    const Settings s = normalDamageSettings;
    // No shake is set, so those values stay as SharedMotion returns them.
    Motion motion = SharedMotion(s);
    motion.popDuration = s.popDuration;
    motion.popScaleMultiplier = s.popScaleMultiplier;
    // The minus sign is part of the text, not of the number: a damage of 12 shows as "-12".
    Show(target, "-" + WholeNumber(damage), initialHeightOffset, motion);
}

void DamageText_Scavenge::ShowNumber(float damage, Host::Transform* target) {
    ShowDamage(damage, target);
}
