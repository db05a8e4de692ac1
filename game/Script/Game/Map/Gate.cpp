/*
 * Runs a repairable bridge from start-up to the finished swap. Start finds the unit, reads its
 * repair cost from the building table and hands both to the panel, so those steps must keep their
 * order. After that the trigger callbacks show and hide the panel for the tagged player, while
 * Update keeps it placed over the gate. The swap comes either from the task chain's progress,
 * checked until it can be answered, or from a call to ShowNewBridge.
 */
#include "game/Script/Game/Map/Gate.h"

#include "common/Runtime/Debug/D.h"
#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Data/GameData.h"
#include "game/Script/Game/Interface/IRequestedView.h"
#include "game/Script/Game/Map/MapPatchNumbers.h"
#include "game/Script/Game/Map/MapZoneView.h"
#include "game/Script/Game/Task/TaskManger.h"
#include "game/Script/Game/Unit/Unit.h"
#include "host/object/Transform.h"
#include "host/physics/Collider.h"

namespace PatchNo = Brask::HotFix::PatchNo;

const Host::TypeRegistration Gate::reflection_ = Host::RegisterType<Gate>("Gate")
                                                     .Base<Host::Behaviour>()
                                                     .Field("_repairUI", &Gate::_repairUI)
                                                     .Field("_offsetVector", &Gate::_offsetVector)
                                                     .Field("_playerTag", &Gate::_playerTag)
                                                     .Field("_oldBridge", &Gate::_oldBridge)
                                                     .Field("_newBridge", &Gate::_newBridge)
                                                     .Field("_brtidgeAnim", &Gate::_brtidgeAnim)
                                                     .Field("taskID", &Gate::taskID);

void Gate::Start() {
    BRASK_PATCH_HOOK_VOID(PatchNo::Gate_Start);
    _unit = GetComponent<Unit>();
    // Without a unit there is no table row to read. The repair view then stays unset, so the
    // trigger never opens the panel, and Update leaves the bridge alone.
    if (!_unit) {
        Qor::D::Error("Gate组件需要一个Unit组件!");
        return;
    }
    LoadResources();
    SetUpRepairUI();
    SetUpBridge();
}

void Gate::SetUpBridge() {
    if (_bridgeSetUp) return;
    const TaskManger* chain = TaskManger::I();
    // A chain that has not loaded its tasks yet would read as finished: it is asked again next frame.
    if (chain && chain->Tasks().empty()) return;
    _bridgeSetUp = true;
    // With taskID 4, index 3 leaves the broken bridge and index 4 shows the new one; a finished
    // chain counts whatever its index. The animation object is not touched here, unlike in
    // ShowNewBridge.
    if (chain && (chain->IsFinish() || chain->CurrentTaskIndex() >= taskID)) {
        if (Host::GameObject* old = _oldBridge.Get()) old->SetActive(false);
        if (Host::GameObject* bridge = _newBridge.Get()) bridge->SetActive(true);
        if (Host::Collider* collider = GetComponent<Host::Collider>()) collider->SetEnabled(false);
    }
}

// Needs _unit set. A material slot counts only when item and amount are both at least 1, so slots
// (7, 5), (0, 0) and (9, 2) give two entries in that order.
void Gate::LoadResources() {
    _resources.clear();
    const Brask::GameData* data = Brask::GameData::I();
    const BuildingExcelData* table = data ? data->BuildingExcelData().get() : nullptr;
    if (!table) return;
    const int id = _unit->ID();
    const std::pair<int, int> materials[] = {{table->GetMat1_ItemID(id), table->GetMat1_Num(id)},
                                             {table->GetMat2_ItemID(id), table->GetMat2_Num(id)},
                                             {table->GetMat3_ItemID(id), table->GetMat3_Num(id)}};
    for (const auto& [item, amount] : materials)
        if (item >= 1 && amount >= 1) _resources.emplace_back(static_cast<Brask::GameEnum::ResourceId>(item), amount);
}

void Gate::SetUpRepairUI() {
    Host::GameObject* panel = _repairUI.Get();
    if (!panel) {
        Qor::D::Error("未设置提交UI引用!");
        return;
    }
    panel->SetActive(false);
    IRequestedView* view = panel->GetComponent<IRequestedView>();
    // The ref holds the view as a Behaviour, and RepairView casts it back to the interface. A null
    // view casts to null, so one test covers both failures and view is usable below.
    _uiRepair = dynamic_cast<Host::Behaviour*>(view);
    if (!_uiRepair) {
        Qor::D::Error("提交UI上未找到UI_Repair组件!");
        return;
    }
    view->OnRequested({.unit = _unit.Get(), .resources = _resources});
}

IRequestedView* Gate::RepairView() const {
    return dynamic_cast<IRequestedView*>(_uiRepair.Get());
}

void Gate::OnTriggerEnter(Host::Collider* other) {
    BRASK_PATCH_HOOK_VOID(PatchNo::Gate_OnTriggerEnter);
    if (!other || !other->gameObject()->CompareTag(_playerTag)) return;
    Host::GameObject* panel = _repairUI.Get();
    IRequestedView* view = RepairView();
    if (!panel || !view) return;
    _inRange = true;
    panel->SetActive(true);
    view->Refresh();
}

void Gate::OnTriggerExit(Host::Collider* other) {
    BRASK_PATCH_HOOK_VOID(PatchNo::Gate_OnTriggerExit);
    if (!other || !other->gameObject()->CompareTag(_playerTag)) return;
    _inRange = false;
    if (Host::GameObject* panel = _repairUI.Get()) panel->SetActive(false);
}

void Gate::Update() {
    // Retries until the chain has tasks; _bridgeSetUp makes later calls return at once.
    if (_unit) SetUpBridge();
    MapZoneView::Place(_repairUI.Get(), transform()->position(), _offsetVector);
}

void Gate::ShowNewBridge() {
    BRASK_PATCH_HOOK_VOID(PatchNo::Gate_ShowNewBridge);
    if (Host::GameObject* old = _oldBridge.Get()) old->SetActive(false);
    if (Host::GameObject* bridge = _newBridge.Get()) bridge->SetActive(true);
    if (Host::GameObject* anim = _brtidgeAnim.Get()) anim->SetActive(true);
    if (Host::Collider* collider = GetComponent<Host::Collider>()) collider->SetEnabled(false);
}
