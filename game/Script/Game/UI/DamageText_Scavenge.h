// DamageText_Scavenge: the floating number of a normal hit, a white "-" and the damage. The unit
// that was hit copies it and calls ShowDamage once. Main thread.
#pragma once

#include "game/Script/Game/Interface/IDamageNumber.h"
#include "game/Script/Game/UI/FloatingDamageNumber.h"
#include "host/base/Color.h"
#include "host/object/Transform.h"
#include "host/reflect/TypeRegistration.h"
#include "host/ui/Text.h"

class DamageText_Scavenge : public FloatingDamageNumber, public IDamageNumber {
public:
    struct DamageTextSettings {
        Host::Color fontColor{1, 1, 1, 1};
        float fontSize = 36;  // 0 or less keeps the template's size
        float moveDuration = 1;
        float riseHeight = 1;
        float horizontalSpread = 0.3f;
        float cameraMoveDistance = 0.25f;
        float popDuration = 0.15f;
        float popScaleMultiplier = 1.5f;
        float fadeStartNormalizedTime = 0.5f;
    };

    DamageText_Scavenge() : FloatingDamageNumber(4100, "DamageText_Scavenge", "ShowDamage") {}

    // Starts one number for `damage` over `target` (the hit unit's transform).
    void ShowDamage(float damage, Host::Transform* target);
    void ShowNumber(float damage, Host::Transform* target) override;

    // Set in the template.
    Host::Ref<Host::Text> damageText;
    float initialHeightOffset = 0.5f;
    DamageTextSettings normalDamageSettings;

protected:
    Host::Text* NumberText() const override { return damageText.Get(); }

private:
    static const Host::TypeRegistration reflection_;
};
