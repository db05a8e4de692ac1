// EffectExcelData: the Effect configuration table (effects unlocked by statue levels), and its row EffectExcelItem.
// Its columns follow the sheet; read-only at run time, main thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/Script/Excel/ExcelDataBase.h"

struct EffectExcelItem : ExcelItemBase {
    int ID = 0;
    std::string Effect_Info;
    std::string Effect_Icon;
    std::string Effect_Des;
    std::string Effect_UnlockTip;
    int Unlock_Level = 0;
    int AddSkill_ID = 0;
    float Effect_Value = 0.0f;

    // The columns after ID, in sheet order.
    static const std::vector<ExcelColumn<EffectExcelItem>>& Columns();
};

class EffectExcelData : public ExcelDataBase<EffectExcelItem> {
public:
    // The sheet's name; its packaged file is "Excel/Effect.json".
    static constexpr const char* SheetName = "Effect";

    // Builds the lookup by row id from `items`; a repeated id throws std::invalid_argument.
    void Init();
    // The row with `id`, or null.
    const EffectExcelItem* GetEffectExcelItem(int id) const;
    // The cells of the row with `id`; for a missing id 0, 0.0 or none.
    std::optional<std::string> GetEffect_Info(int id) const;
    std::optional<std::string> GetEffect_Icon(int id) const;
    std::optional<std::string> GetEffect_Des(int id) const;
    std::optional<std::string> GetEffect_UnlockTip(int id) const;
    int GetUnlock_Level(int id) const;
    int GetAddSkill_ID(int id) const;
    float GetEffect_Value(int id) const;
};
