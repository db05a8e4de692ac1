/*
 * Fills the tables that were not set beforehand, then indexes all of them; Awake runs the two
 * passes back to back. Both go through small templates that need a SheetName, a LoadFile and an
 * Init from the table type. Loading has to come first, because indexing throws on a null table.
 */
#include "game/Script/Game/Data/GameData.h"

#include <stdexcept>
#include <string>

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Data/DataPatchNumbers.h"
#include "host/reflect/TypeRegistration.h"
#include "host/storage/Folders.h"

namespace Brask {

// Placed in a scene with no fields: the tables come from the packaged files.
const Host::TypeRegistration kGameData = Host::RegisterType<GameData>("Brask.GameData").Base<Host::Behaviour>();

namespace {

template <typename Table>
void LoadIfMissing(std::shared_ptr<Table>& table) {
    if (table) return;
    // The pointer is set before the read, so a table whose file does not read still passes the
    // null check in Init.
    table = std::make_shared<Table>();
    table->LoadFile(Host::Folders::Packaged() + "/Excel/" + Table::SheetName + ".json");
}

template <typename Table>
void Init(const std::shared_ptr<Table>& table) {
    // This can fire when InitTables is called from outside before Awake has filled the gaps.
    if (!table) throw std::logic_error(std::string("[GameData] the table ") + Table::SheetName + " is not there");
    table->Init();
}

}  // namespace

void GameData::LoadPackagedTables() {
    LoadIfMissing(_dialogueExcelData);
    LoadIfMissing(_Res_ActorExcelData);
    LoadIfMissing(_MC_ToolExcelData);
    LoadIfMissing(_TaskExcelData);
    LoadIfMissing(_ItemExcelData);
    LoadIfMissing(_BuildingExcelData);
    LoadIfMissing(_TextExcelData);
    LoadIfMissing(_EnemyExcelData);
    LoadIfMissing(_constExcelData);
    LoadIfMissing(_MC_WeaponExcelData);
    LoadIfMissing(_TriggerExcelData);
    LoadIfMissing(_EffectExcelData);
}

void GameData::InitTables() {
    BRASK_PATCH_HOOK_VOID(HotFix::PatchNo::GameData_InitTables);
    Init(_dialogueExcelData);
    Init(_Res_ActorExcelData);
    Init(_MC_ToolExcelData);
    Init(_TaskExcelData);
    Init(_ItemExcelData);
    Init(_BuildingExcelData);
    Init(_TextExcelData);
    Init(_EnemyExcelData);
    Init(_constExcelData);
    Init(_MC_WeaponExcelData);
    Init(_TriggerExcelData);
    Init(_EffectExcelData);
}

void GameData::Awake() {
    LoadPackagedTables();
    InitTables();
}

}  // namespace Brask
