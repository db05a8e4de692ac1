// EnemyExcelData: the Enemy configuration table (enemy stats), and its row EnemyExcelItem.
// Its columns follow the sheet; read-only at run time, main thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/Script/Excel/ExcelDataBase.h"

struct EnemyExcelItem : ExcelItemBase {
    int ID = 0;
    int Level = 0;
    std::string Enemy_Name;
    int Enemy_Attrack = 0;
    int Enemy_Defence = 0;
    int Enemy_HP = 0;
    float Walk_Speed = 0.0f;
    int Alert_Dis_MC = 0;
    float Attack_Dis_MC = 0.0f;
    int Alert_Dis_ATH = 0;
    float Attack_Dis_ATH = 0.0f;

    // The columns after ID, in sheet order.
    static const std::vector<ExcelColumn<EnemyExcelItem>>& Columns();
};

class EnemyExcelData : public ExcelDataBase<EnemyExcelItem> {
public:
    // The sheet's name; its packaged file is "Excel/Enemy.json".
    static constexpr const char* SheetName = "Enemy";

    // Builds the lookup by row id from `items`; a repeated id throws std::invalid_argument.
    void Init();
    // The row with `id`, or null.
    const EnemyExcelItem* GetEnemyExcelItem(int id) const;
    // The cells of the row with `id`; for a missing id 0, 0.0 or none.
    int GetLevel(int id) const;
    std::optional<std::string> GetEnemy_Name(int id) const;
    int GetEnemy_Attrack(int id) const;
    int GetEnemy_Defence(int id) const;
    int GetEnemy_HP(int id) const;
    float GetWalk_Speed(int id) const;
    int GetAlert_Dis_MC(int id) const;
    float GetAttack_Dis_MC(int id) const;
    int GetAlert_Dis_ATH(int id) const;
    float GetAttack_Dis_ATH(int id) const;
};
