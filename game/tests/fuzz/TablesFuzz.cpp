// Table files: the input read as every table's packaged form and indexed; a repeated id is the
// one error Init may raise.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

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
#include "host/testing/FuzzHost.h"

namespace {

// Every call builds a fresh Table, so rows and index left by one table type cannot reach the next.
// The catch surrounds Init alone and takes only std::invalid_argument: an exception from LoadFrom,
// or another type from Init, leaves the harness uncaught and ends the run as a failure.
template <typename Table>
void Read(std::string_view text) {
    Table table;
    table.LoadFrom(text, "fuzz.json");
    try {
        table.Init();
    } catch (const std::invalid_argument&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = Host::Testing::FuzzText(data, size);
    // The same text is given to all twelve table types in turn, whichever table's layout it
    // resembles, so a single input also tries each type on rows shaped for another.
    Read<dialogueExcelData>(text);
    Read<Res_ActorExcelData>(text);
    Read<MC_ToolExcelData>(text);
    Read<TaskExcelData>(text);
    Read<ItemExcelData>(text);
    Read<BuildingExcelData>(text);
    Read<TextExcelData>(text);
    Read<EnemyExcelData>(text);
    Read<constExcelData>(text);
    Read<MC_WeaponExcelData>(text);
    Read<TriggerExcelData>(text);
    Read<EffectExcelData>(text);
    return 0;
}
