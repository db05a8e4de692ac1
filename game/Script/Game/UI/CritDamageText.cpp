/*
 * Fills the shared floating-number motion with the critical hit's own pop and shake, builds the
 * text and hands both to Show in the base class. ShowNumber leads to the same path for callers
 * that know only the IDamageNumber interface.
 */
#include "game/Script/Game/UI/CritDamageText.h"

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/UI/UIPatchNumbers.h"

namespace PatchNo = Brask::HotFix::PatchNo;

namespace {
using Settings = CritDamageText::CritDamageTextSettings;
Host::TypeBuilder<Settings> SettingsType() {
    auto b = Host::RegisterType<Settings>("CritDamageText.CritDamageTextSettings");
    FloatingDamageNumber::SharedSettingsFields(b)
        .Field("critPopDuration", &Settings::critPopDuration)
        .Field("critPopScaleMultiplier", &Settings::critPopScaleMultiplier)
        .Field("critShakeMagnitude", &Settings::critShakeMagnitude)
        .Field("critShakeDuration", &Settings::critShakeDuration);
    return b;
}
// Statics in one source file are initialised in order, so the settings type is registered before
// the class below, which has a field of it.
const Host::TypeRegistration kSettings = SettingsType();
}  // namespace

const Host::TypeRegistration CritDamageText::reflection_ =
    Host::RegisterType<CritDamageText>("CritDamageText")
        .Base<Host::Behaviour>()
        .Field("critDamageText", &CritDamageText::critDamageText)
        .Field("initialHeightOffset", &CritDamageText::initialHeightOffset)
        .Field("critPrefix", &CritDamageText::critPrefix)
        .Field("critSettings", &CritDamageText::critSettings);

void CritDamageText::ShowCritDamage(float damage, Host::Transform* target) {
    BRASK_PATCH_HOOK_VOID(PatchNo::CritDamageText_ShowCritDamage, damage);
    const Settings s = critSettings;
    // SharedMotion covers the values that both kinds of number have; pop and shake are added by
    // hand because their fields carry other names here.
    Motion motion = SharedMotion(s);
    motion.popDuration = s.critPopDuration;
    motion.popScaleMultiplier = s.critPopScaleMultiplier;
    motion.shakeMagnitude = s.critShakeMagnitude;
    motion.shakeDuration = s.critShakeDuration;
    // With the default prefix, a damage of 57 reads "LETHAL" on the first line and "57" on the
    // second.
    Show(target, critPrefix + "\n" + WholeNumber(damage), initialHeightOffset, motion);
}

void CritDamageText::ShowNumber(float damage, Host::Transform* target) {
    ShowCritDamage(damage, target);
}
