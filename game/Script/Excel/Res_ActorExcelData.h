// Res_ActorExcelData: the Res_Actor configuration table (harvestable map objects and other actors), and its row
// Res_ActorExcelItem. Its columns follow the sheet; read-only at run time, main thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/Script/Excel/ExcelDataBase.h"

struct Res_ActorExcelItem : ExcelItemBase {
    int ID = 0;
    int Level = 0;
    std::string Actor_Name;
    std::string Actor_Icon;
    std::string Sound_Name;
    std::string Die_Prefab;
    int Actor_Type = 0;
    int Res_Type = 0;
    int Task_Mark = 0;
    int Task_Type = 0;
    std::string Info;
    int Actor_HP = 0;
    int Res1_ItemID = 0;
    int Res1_Num = 0;
    int Res2_ItemID = 0;
    int Res2_Num = 0;
    int Res3_ItemID = 0;
    int Res3_Num = 0;

    // The columns after ID, in sheet order.
    static const std::vector<ExcelColumn<Res_ActorExcelItem>>& Columns();
};

class Res_ActorExcelData : public ExcelDataBase<Res_ActorExcelItem> {
public:
    // The sheet's name; its packaged file is "Excel/Res_Actor.json".
    static constexpr const char* SheetName = "Res_Actor";

    // Builds the lookup by row id from `items`; a repeated id throws std::invalid_argument.
    void Init();
    // The row with `id`, or null.
    const Res_ActorExcelItem* GetRes_ActorExcelItem(int id) const;
    // The cells of the row with `id`; for a missing id 0, 0.0 or none.
    int GetLevel(int id) const;
    std::optional<std::string> GetActor_Name(int id) const;
    std::optional<std::string> GetActor_Icon(int id) const;
    std::optional<std::string> GetSound_Name(int id) const;
    std::optional<std::string> GetDie_Prefab(int id) const;
    int GetActor_Type(int id) const;
    int GetRes_Type(int id) const;
    int GetTask_Mark(int id) const;
    int GetTask_Type(int id) const;
    std::optional<std::string> GetInfo(int id) const;
    int GetActor_HP(int id) const;
    int GetRes1_ItemID(int id) const;
    int GetRes1_Num(int id) const;
    int GetRes2_ItemID(int id) const;
    int GetRes2_Num(int id) const;
    int GetRes3_ItemID(int id) const;
    int GetRes3_Num(int id) const;
};
