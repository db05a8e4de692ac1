// BuildingExcelData: the Building configuration table (buildings and their upgrade costs; Building_Type 2 rows are the
// statue's levels), and its row BuildingExcelItem. Its columns follow the sheet; read-only at run time, main thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/Script/Excel/ExcelDataBase.h"

struct BuildingExcelItem : ExcelItemBase {
    int ID = 0;
    std::string Building_Name;
    std::string Info;
    int Building_Level = 0;
    int Building_Type = 0;
    int Mat1_ItemID = 0;
    int Mat1_Num = 0;
    int Mat2_ItemID = 0;
    int Mat2_Num = 0;
    int Mat3_ItemID = 0;
    int Mat3_Num = 0;
    int Mat4_ItemID = 0;
    int Mat4_Num = 0;
    int Building_Attack = 0;
    int Building_HP = 0;
    int Effect = 0;

    // The columns after ID, in sheet order.
    static const std::vector<ExcelColumn<BuildingExcelItem>>& Columns();
};

class BuildingExcelData : public ExcelDataBase<BuildingExcelItem> {
public:
    // The sheet's name; its packaged file is "Excel/Building.json".
    static constexpr const char* SheetName = "Building";

    // Builds the lookup by row id from `items`; a repeated id throws std::invalid_argument.
    void Init();
    // The row with `id`, or null.
    const BuildingExcelItem* GetBuildingExcelItem(int id) const;
    // The cells of the row with `id`; for a missing id 0, 0.0 or none.
    std::optional<std::string> GetBuilding_Name(int id) const;
    std::optional<std::string> GetInfo(int id) const;
    int GetBuilding_Level(int id) const;
    int GetBuilding_Type(int id) const;
    int GetMat1_ItemID(int id) const;
    int GetMat1_Num(int id) const;
    int GetMat2_ItemID(int id) const;
    int GetMat2_Num(int id) const;
    int GetMat3_ItemID(int id) const;
    int GetMat3_Num(int id) const;
    int GetMat4_ItemID(int id) const;
    int GetMat4_Num(int id) const;
    int GetBuilding_Attack(int id) const;
    int GetBuilding_HP(int id) const;
    int GetEffect(int id) const;
};
