// MC_WeaponExcelData: the MC_Weapon configuration table (the levels of the hero's weapon), and its row
// MC_WeaponExcelItem. Its columns follow the sheet; read-only at run time, main thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/Script/Excel/ExcelDataBase.h"

struct MC_WeaponExcelItem : ExcelItemBase {
    int ID = 0;
    int Level = 0;
    std::string Icon_Name;
    int Res1_ItemID = 0;
    int Res1_Num = 0;
    int Res2_ItemID = 0;
    int Res2_Num = 0;
    int Res3_ItemID = 0;
    int Res3_Num = 0;
    int Time = 0;
    int Attack = 0;
    int Statue_Level = 0;

    // The columns after ID, in sheet order.
    static const std::vector<ExcelColumn<MC_WeaponExcelItem>>& Columns();
};

class MC_WeaponExcelData : public ExcelDataBase<MC_WeaponExcelItem> {
public:
    // The sheet's name; its packaged file is "Excel/MC_Weapon.json".
    static constexpr const char* SheetName = "MC_Weapon";

    // Builds the lookup by row id from `items`; a repeated id throws std::invalid_argument.
    void Init();
    // The row with `id`, or null.
    const MC_WeaponExcelItem* GetMC_WeaponExcelItem(int id) const;
    // The cells of the row with `id`; for a missing id 0, 0.0 or none.
    int GetLevel(int id) const;
    std::optional<std::string> GetIcon_Name(int id) const;
    int GetRes1_ItemID(int id) const;
    int GetRes1_Num(int id) const;
    int GetRes2_ItemID(int id) const;
    int GetRes2_Num(int id) const;
    int GetRes3_ItemID(int id) const;
    int GetRes3_Num(int id) const;
    int GetTime(int id) const;
    int GetAttack(int id) const;
    int GetStatue_Level(int id) const;
};
