// constExcelData: the const configuration table (named constants), and its row constExcelItem.
// Its columns follow the sheet; read-only at run time, main thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/Script/Excel/ExcelDataBase.h"

struct constExcelItem : ExcelItemBase {
    int ID = 0;
    std::string info;
    int Value_Type = 0;
    std::string Value_String;
    float Value_Float = 0.0f;

    // The columns after ID, in sheet order.
    static const std::vector<ExcelColumn<constExcelItem>>& Columns();
};

class constExcelData : public ExcelDataBase<constExcelItem> {
public:
    // The sheet's name; its packaged file is "Excel/const.json".
    static constexpr const char* SheetName = "const";

    // Builds the lookup by row id from `items`; a repeated id throws std::invalid_argument.
    void Init();
    // The row with `id`, or null.
    const constExcelItem* GetconstExcelItem(int id) const;
    // The cells of the row with `id`; for a missing id 0, 0.0 or none.
    std::optional<std::string> GetInfo(int id) const;
    int GetValue_Type(int id) const;
    std::optional<std::string> GetValue_String(int id) const;
    float GetValue_Float(int id) const;
};
