/*
 * Start launches a short delayed lookup of the statue's unit, and once that succeeds Update copies
 * the unit's health into the slider every frame. _isInitialized records that a lookup has
 * succeeded; _athenaUnit can still go empty later, so the code checks both before using the unit.
 * DrawBar fills the slider and shows the bar, while FollowHealth only fills it.
 */
#include "game/Script/Game/UI/UI_AthenaHealthBar.h"

#include "common/Runtime/Debug/D.h"
#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Map/MapManager.h"
#include "game/Script/Game/UI/UIPatchNumbers.h"
#include "game/Script/Game/Unit/Attribute.h"
#include "game/Script/Game/Unit/Unit.h"
#include "host/routine/Waits.h"

namespace PatchNo = Brask::HotFix::PatchNo;

const Host::TypeRegistration UI_AthenaHealthBar::reflection_ =
    Host::RegisterType<UI_AthenaHealthBar>("UI_AthenaHealthBar")
        .Base<HealthBar>()
        .Field("_athenaUnitId", &UI_AthenaHealthBar::_athenaUnitId)
        .Field("_athenaUnitType", &UI_AthenaHealthBar::_athenaUnitType);

void UI_AthenaHealthBar::Start() {
    StartCoroutine(DelayedInit());
}

Host::Routine UI_AthenaHealthBar::DelayedInit() {
    // The wait gives the map time to have its units in place before the lookup.
    co_yield Host::WaitForSeconds(kInitDelay);
    InitializeAthenaUnit();
}

void UI_AthenaHealthBar::InitializeAthenaUnit() {
    MapManager* map = MapManager::I();
    if (!map) {
        Qor::D::Error("[UI_AthenaHealthBar] MapManager未找到！");
        return;
    }
    _athenaUnit = map->GetUnitById(_athenaUnitId, _athenaUnitType);
    if (Unit* unit = _athenaUnit.Get()) {
        DrawBar();
        // Stays true once set, even after the unit is gone; that is what lets Update look for a
        // replacement.
        _isInitialized = true;
        Qor::D::Log("[UI_AthenaHealthBar] 雅典娜血条初始化完成，Unit: " + unit->gameObject()->name());
    } else {
        Qor::D::Warning("[UI_AthenaHealthBar] 未找到ID为{0}的雅典娜Unit，类型：{1}", _athenaUnitId, _athenaUnitType);
    }
}

void UI_AthenaHealthBar::FollowHealth() {
    Unit* unit = _athenaUnit.Get();
    Attribute* attribute = unit ? unit->attribute.Get() : nullptr;
    Host::Slider* slider = healthSlider.Get();
    if (!attribute || !slider) return;
    // The maximum goes in first, so the new health is set against the current range. When both
    // rise from 100 to 150, a slider that limits its value would otherwise hold it at 100.
    slider->SetMaxValue(attribute->HealthMax());
    slider->SetValue(attribute->Health());
}

void UI_AthenaHealthBar::DrawBar() {
    if (!healthSlider) {
        Qor::D::Error("[UI_AthenaHealthBar] healthSlider组件未找到！");
        return;
    }
    if (!root) {
        Qor::D::Error("[UI_AthenaHealthBar] root组件未找到！");
        return;
    }
    // Filled before it is shown, so the bar does not appear with an old value.
    FollowHealth();
    root->SetActive(true);
}

void UI_AthenaHealthBar::Update() {
    if (!_isInitialized) return;
    // The reference turns empty when the unit is destroyed. The lookup then repeats each frame
    // until a unit with the same id and type is found.
    if (!_athenaUnit) {
        Qor::D::Warning("[UI_AthenaHealthBar] 雅典娜Unit已失效，尝试重新获取");
        InitializeAthenaUnit();
        return;
    }
    FollowHealth();
}

// Left empty on purpose of the override: the base health bar's own LateUpdate does not run for
// this bar.
void UI_AthenaHealthBar::LateUpdate() {
}

void UI_AthenaHealthBar::ShowAthenaHealthBar() {
    BRASK_PATCH_HOOK_VOID(PatchNo::UI_AthenaHealthBar_ShowAthenaHealthBar);
    if (!_isInitialized || !_athenaUnit) {
        Qor::D::Warning("[UI_AthenaHealthBar] 血条未初始化或雅典娜Unit未找到，无法显示");
        return;
    }
    if (Host::GameObject* bar = root.Get()) bar->SetActive(true);
    Qor::D::Log("[UI_AthenaHealthBar] 雅典娜血条已显示");
}

void UI_AthenaHealthBar::HideAthenaHealthBar() {
    BRASK_PATCH_HOOK_VOID(PatchNo::UI_AthenaHealthBar_HideAthenaHealthBar);
    if (Host::GameObject* bar = root.Get()) bar->SetActive(false);
    Qor::D::Log("[UI_AthenaHealthBar] 雅典娜血条已隐藏");
}

void UI_AthenaHealthBar::RefreshHealthBar() {
    BRASK_PATCH_HOOK_VOID(PatchNo::UI_AthenaHealthBar_RefreshHealthBar);
    // Goes through DrawBar, so refreshing also shows a hidden bar.
    if (_isInitialized && _athenaUnit) DrawBar();
}
