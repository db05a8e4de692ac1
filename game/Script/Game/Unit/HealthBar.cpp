#include "game/Script/Game/Unit/HealthBar.h"

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Unit/Attribute.h"
#include "game/Script/Game/Unit/Unit.h"

namespace PatchNo = Brask::HotFix::PatchNo;

const Host::TypeRegistration HealthBar::reflection_ = Host::RegisterType<HealthBar>("HealthBar")
                                                          .Base<Host::Behaviour>()
                                                          .Field("root", &HealthBar::root)
                                                          .Field("healthSlider", &HealthBar::healthSlider);

Unit* HealthBar::FindUnit() {
    if (!unit) unit = GetComponentInParent<Unit>(true);
    return unit.Get();
}

void HealthBar::Start() {
    Unit* u = FindUnit();
    if (Attribute* a = u ? u->attribute.Get() : nullptr) {
        lastHealth = a->Health();
        if (Host::Slider* slider = healthSlider.Get()) {
            slider->SetMaxValue(a->HealthMax());
            slider->SetValue(a->Health());
        }
    }
}

void HealthBar::ChangeHp() {
    BRASK_PATCH_HOOK_VOID(PatchNo::HealthBar_ChangeHp);
    Unit* u = FindUnit();
    Attribute* a = u ? u->attribute.Get() : nullptr;
    if (!a || (lastHealth && *lastHealth == a->Health())) return;
    if (Host::GameObject* r = root.Get(); r && !r->activeSelf()) r->SetActive(true);
    if (Host::Slider* slider = healthSlider.Get()) {
        if (!slider->gameObject()->activeSelf()) slider->gameObject()->SetActive(true);
        slider->SetMaxValue(a->HealthMax());
        slider->SetValue(a->Health());
    }
    lastHealth = a->Health();
}
