// MC_WeaponExcelData: the MC_Weapon configuration table (the levels of the hero's weapon), and its row
// MC_WeaponExcelItem. Its columns follow the sheet; read-only at run time, main thread.
#pragma once

#include <vector>

#include "game/Script/Excel/UpgradeLevelExcelData.h"

struct MC_WeaponExcelItem : UpgradeLevelExcelItem {
    // The columns after ID, in sheet order.
    static const std::vector<ExcelColumn<MC_WeaponExcelItem>>& Columns() {
        return UpgradeLevelColumns<MC_WeaponExcelItem>();
    }
};

class MC_WeaponExcelData : public UpgradeLevelExcelData<MC_WeaponExcelItem, 9> {
public:
    // The sheet's name; its packaged file is "Excel/MC_Weapon.json".
    static constexpr const char* SheetName = "MC_Weapon";

    // The row with `id`, or null.
    const MC_WeaponExcelItem* GetMC_WeaponExcelItem(int id) const;
};
