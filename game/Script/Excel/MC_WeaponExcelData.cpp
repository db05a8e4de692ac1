/*
 * Finds a weapon row by id; the 9 matches the table number given to UpgradeLevelExcelData in the
 * class declaration.
 */
#include "game/Script/Excel/MC_WeaponExcelData.h"
#include "game/HotFix/Runtime/KnownPatchNumbers.h"

const MC_WeaponExcelItem* MC_WeaponExcelData::GetMC_WeaponExcelItem(int id) const {
    BRASK_PATCH_HOOK(Brask::HotFix::PatchNo::Table(9, 1), const MC_WeaponExcelItem*, id);
    return FindRow(id);
}
