/*
 * Finds a tool row by id, unless a patch for operation 1 of table 2 replaces the lookup.
 */
#include "game/Script/Excel/MC_ToolExcelData.h"
#include "game/HotFix/Runtime/KnownPatchNumbers.h"

const MC_ToolExcelItem* MC_ToolExcelData::GetMC_ToolExcelItem(int id) const {
    BRASK_PATCH_HOOK(Brask::HotFix::PatchNo::Table(2, 1), const MC_ToolExcelItem*, id);
    return FindRow(id);
}
