// Brask::GameData: the scene manager that holds the twelve configuration tables and indexes them
// when it is created, in a fixed order. A table not given before that is read from its packaged
// file ("Excel/<sheet>.json" under the packaged folder); a file that does not read leaves that
// table empty. Reached through Brask::GameData::I(). Main thread.
#pragma once

#include <memory>

#include "game/Script/Excel/BuildingExcelData.h"
#include "game/Script/Excel/EffectExcelData.h"
#include "game/Script/Excel/EnemyExcelData.h"
#include "game/Script/Excel/ItemExcelData.h"
#include "game/Script/Excel/MC_ToolExcelData.h"
#include "game/Script/Excel/MC_WeaponExcelData.h"
#include "game/Script/Excel/Res_ActorExcelData.h"
#include "game/Script/Excel/TaskExcelData.h"
#include "game/Script/Excel/TextExcelData.h"
#include "game/Script/Excel/TriggerExcelData.h"
#include "game/Script/Excel/constExcelData.h"
#include "game/Script/Excel/dialogueExcelData.h"
#include "game/Script/Qor/SingletonMonoBehaviour.h"

namespace Brask {

class GameData : public Qor::SingletonMonoBehaviour<GameData> {
public:
    // The tables; setting one does not index it.
    const std::shared_ptr<dialogueExcelData>& DialogueExcelData() const { return _dialogueExcelData; }
    void SetDialogueExcelData(std::shared_ptr<dialogueExcelData> t) { _dialogueExcelData = std::move(t); }
    const std::shared_ptr<Res_ActorExcelData>& ResActorExcelData() const { return _Res_ActorExcelData; }
    void SetResActorExcelData(std::shared_ptr<Res_ActorExcelData> t) { _Res_ActorExcelData = std::move(t); }
    const std::shared_ptr<MC_ToolExcelData>& MCToolExcelData() const { return _MC_ToolExcelData; }
    void SetMCToolExcelData(std::shared_ptr<MC_ToolExcelData> t) { _MC_ToolExcelData = std::move(t); }
    const std::shared_ptr<::TaskExcelData>& TaskExcelData() const { return _TaskExcelData; }
    void SetTaskExcelData(std::shared_ptr<::TaskExcelData> t) { _TaskExcelData = std::move(t); }
    const std::shared_ptr<::ItemExcelData>& ItemExcelData() const { return _ItemExcelData; }
    void SetItemExcelData(std::shared_ptr<::ItemExcelData> t) { _ItemExcelData = std::move(t); }
    const std::shared_ptr<::BuildingExcelData>& BuildingExcelData() const { return _BuildingExcelData; }
    void SetBuildingExcelData(std::shared_ptr<::BuildingExcelData> t) { _BuildingExcelData = std::move(t); }
    const std::shared_ptr<::TextExcelData>& TextExcelData() const { return _TextExcelData; }
    void SetTextExcelData(std::shared_ptr<::TextExcelData> t) { _TextExcelData = std::move(t); }
    const std::shared_ptr<::EnemyExcelData>& EnemyExcelData() const { return _EnemyExcelData; }
    void SetEnemyExcelData(std::shared_ptr<::EnemyExcelData> t) { _EnemyExcelData = std::move(t); }
    const std::shared_ptr<constExcelData>& ConstExcelData() const { return _constExcelData; }
    void SetConstExcelData(std::shared_ptr<constExcelData> t) { _constExcelData = std::move(t); }
    const std::shared_ptr<MC_WeaponExcelData>& MCWeaponExcelData() const { return _MC_WeaponExcelData; }
    void SetMCWeaponExcelData(std::shared_ptr<MC_WeaponExcelData> t) { _MC_WeaponExcelData = std::move(t); }
    const std::shared_ptr<::TriggerExcelData>& TriggerExcelData() const { return _TriggerExcelData; }
    void SetTriggerExcelData(std::shared_ptr<::TriggerExcelData> t) { _TriggerExcelData = std::move(t); }
    const std::shared_ptr<::EffectExcelData>& EffectExcelData() const { return _EffectExcelData; }
    void SetEffectExcelData(std::shared_ptr<::EffectExcelData> t) { _EffectExcelData = std::move(t); }

    // Indexes the tables in the fixed order: dialogue, Res_Actor, MC_Tool, Task, Item, Building,
    // Text, Enemy, const, MC_Weapon, Trigger, Effect. A repeated row id (std::invalid_argument) or
    // a table that is not there (std::logic_error) ends it: the later tables stay unindexed.
    void InitTables();

protected:
    // Reads the missing tables and indexes them all.
    void Awake() override;

private:
    // Reads every table not given yet from its packaged file.
    void LoadPackagedTables();

    std::shared_ptr<dialogueExcelData> _dialogueExcelData;
    std::shared_ptr<Res_ActorExcelData> _Res_ActorExcelData;
    std::shared_ptr<MC_ToolExcelData> _MC_ToolExcelData;
    std::shared_ptr<::TaskExcelData> _TaskExcelData;
    std::shared_ptr<::ItemExcelData> _ItemExcelData;
    std::shared_ptr<::BuildingExcelData> _BuildingExcelData;
    std::shared_ptr<::TextExcelData> _TextExcelData;
    std::shared_ptr<::EnemyExcelData> _EnemyExcelData;
    std::shared_ptr<constExcelData> _constExcelData;
    std::shared_ptr<MC_WeaponExcelData> _MC_WeaponExcelData;
    std::shared_ptr<::TriggerExcelData> _TriggerExcelData;
    std::shared_ptr<::EffectExcelData> _EffectExcelData;
};

}  // namespace Brask
