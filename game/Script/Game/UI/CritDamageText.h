// CritDamageText: the floating number of a critical hit: "LETHAL", a line break and the damage,
// larger and reddish, with a strong pop and a short shake, drawn after the normal numbers. The
// unit that was hit copies it and calls ShowCritDamage once. Main thread.
#pragma once

#include <string>

#include "game/Script/Game/Interface/IDamageNumber.h"
#include "game/Script/Game/UI/FloatingDamageNumber.h"
#include "host/base/Color.h"
#include "host/object/Transform.h"
#include "host/reflect/TypeRegistration.h"
#include "host/ui/Text.h"

class CritDamageText : public FloatingDamageNumber, public IDamageNumber {
public:
    struct CritDamageTextSettings {
        Host::Color fontColor{1, 0.3f, 0.3f, 1};
        float fontSize = 48;  // 0 or less keeps the template's size
        float moveDuration = 1.2f;
        float riseHeight = 1.5f;
        float horizontalSpread = 0.4f;
        float cameraMoveDistance = 0.3f;
        float critPopDuration = 0.2f;
        float critPopScaleMultiplier = 2;
        float critShakeMagnitude = 0.1f;
        float critShakeDuration = 0.3f;
        float fadeStartNormalizedTime = 0.6f;
    };

    CritDamageText() : FloatingDamageNumber(4200, "CritDamageText", "ShowCritDamage") {}

    // Starts one number for `damage` over `target` (the hit unit's transform).
    void ShowCritDamage(float damage, Host::Transform* target);
    void ShowNumber(float damage, Host::Transform* target) override;

    // Set in the template.
    Host::Ref<Host::Text> critDamageText;
    float initialHeightOffset = 0.8f;
    std::string critPrefix = "LETHAL";
    CritDamageTextSettings critSettings;

protected:
    Host::Text* NumberText() const override { return critDamageText.Get(); }

private:
    static const Host::TypeRegistration reflection_;
};
