/*
 * Stops the game when the view appears and sets it going again from the button. Awake and
 * OnClickTouchBtn are a pair: one sets the defeat flag and time scale 0, the other undoes both, so
 * closing the view by another route would leave the game standing. After that the button revives
 * the hero and looks at the current task, which decides about the defence and the analytics event.
 * A manager that is absent only costs its own step.
 */
#include "game/Script/Game/UI/UI_Defeat.h"

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Data/GameData.h"
#include "game/Script/Game/Manager/PlayerManager.h"
#include "game/Script/Game/Manager/SoundManager.h"
#include "game/Script/Game/Map/MapManager.h"
#include "game/Script/Game/Task/TaskManger.h"
#include "game/Script/Game/UI/UIManager.h"
#include "game/Script/Game/UI/UIPatchNumbers.h"
#include "game/Script/Game/Unit/Attribute.h"
#include "game/Script/Game/Unit/Behaviour/AthenaBehaviour.h"
#include "game/Script/Game/Unit/Behaviour/PlayerBehaviour.h"
#include "game/Script/Game/Unit/Unit.h"
#include "host/object/World.h"
#include "integration/Script/SDK/SDKHandler.h"

namespace PatchNo = Brask::HotFix::PatchNo;

const Host::TypeRegistration UI_Defeat::reflection_ = Host::RegisterType<UI_Defeat>("UI_Defeat")
                                                          .Base<Host::Behaviour>()
                                                          .Method("OnClickTouchBtn", &UI_Defeat::OnClickTouchBtn);

void UI_Defeat::Awake() {
    BRASK_PATCH_HOOK_VOID(PatchNo::UI_Defeat_Awake);
    if (MapManager* map = MapManager::I()) map->SetIsDefeat(true);
    if (UIManager* ui = UIManager::I()) ui->SetTimeScale(0);
    if (SoundManager* sound = SoundManager::I()) sound->PlaySoundEffect("ui_defeat");
}

void UI_Defeat::OnClickTouchBtn() {
    BRASK_PATCH_HOOK_VOID(PatchNo::UI_Defeat_OnClickTouchBtn);
    UIManager* ui = UIManager::I();
    // Time and the defeat flag are restored before the hero or task is looked up, so a missing one
    // cannot keep the game stopped.
    if (ui) ui->SetTimeScale(1);
    MapManager* map = MapManager::I();
    if (map) map->SetIsDefeat(false);
    // Map, hero, unit and attributes are followed link by link; a gap anywhere skips the revival
    // and nothing else.
    PlayerBehaviour* hero = map ? map->player.Get() : nullptr;
    ::Unit* unit = hero ? hero->Unit() : nullptr;
    if (Attribute* stats = unit ? unit->attribute.Get() : nullptr) stats->ReLife();
    TaskManger* chain = TaskManger::I();
    ITask* task = chain ? chain->CurrentTask() : nullptr;
    // Without a current task (the chain has ended) the view closes as well, so a later death
    // cannot stack a second one over it.
    if (task) {
        // The task type alone decides both the restart and the event name: during a Defend task
        // "AthenaDefeat" is sent even if it was the hero who fell.
        const bool defending = task->Type() == Brask::GameEnum::TaskType::Defend;
        if (defending) RestartDefence(map, *task);
        if (Qor::SDKStatistics* statistics = Qor::SDKHandler::Statistics())
            statistics->TraceUserEvent(defending ? "AthenaDefeat" : "PlayerDieDefeat", "Defeat",
                                       PlayerManager::GetBaseInfo());
    }
    // Without a UIManager the object is destroyed directly, so the view goes away in either case.
    if (ui)
        ui->CloseView(gameObject());
    else
        gameObject()->world().Destroy(gameObject());
}

// The task row's second parameter holds the statue's unit id. If the table, the map, the unit or
// its AthenaBehaviour is missing, the defence is not restarted and the caller carries on.
void UI_Defeat::RestartDefence(MapManager* map, const ITask& task) {
    Brask::GameData* data = Brask::GameData::I();
    const auto& table = data ? data->TaskExcelData() : nullptr;
    if (!table || !map) return;
    ::Unit* statue = map->GetUnitById(table->GetTask_Param2(task.Id()), Brask::GameEnum::UnitType::Athena);
    auto* athena = statue ? dynamic_cast<AthenaBehaviour*>(statue->Behaviour()) : nullptr;
    if (athena) athena->ReStartAthenaDefend();
}
