// TextExcelData: the Text configuration table (texts by key), and its row TextExcelItem.
// Its columns follow the sheet; read-only at run time, main thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/Script/Excel/ExcelDataBase.h"

struct TextExcelItem : ExcelItemBase {
    int ID = 0;
    std::string info;
    std::string EN_Text;

    // The columns after ID, in sheet order.
    static const std::vector<ExcelColumn<TextExcelItem>>& Columns();
};

class TextExcelData : public ExcelDataBase<TextExcelItem> {
public:
    // The sheet's name; its packaged file is "Excel/Text.json".
    static constexpr const char* SheetName = "Text";

    // Builds the lookup by row id from `items`; a repeated id throws std::invalid_argument.
    void Init();
    // The row with `id`, or null.
    const TextExcelItem* GetTextExcelItem(int id) const;
    // The cells of the row with `id`; for a missing id 0, 0.0 or none.
    std::optional<std::string> GetInfo(int id) const;
    std::optional<std::string> GetEN_Text(int id) const;
};
