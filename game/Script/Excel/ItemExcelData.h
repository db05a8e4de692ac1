// ItemExcelData: the Item configuration table (items and resources), and its row ItemExcelItem.
// Its columns follow the sheet; read-only at run time, main thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/Script/Excel/ExcelDataBase.h"

struct ItemExcelItem : ExcelItemBase {
    int ID = 0;
    std::string Item_Name;
    std::string Icon_Name;
    std::string Info;
    int Item_Type = 0;
    int Nav_Target = 0;

    // The columns after ID, in sheet order.
    static const std::vector<ExcelColumn<ItemExcelItem>>& Columns();
};

class ItemExcelData : public ExcelDataBase<ItemExcelItem> {
public:
    // The sheet's name; its packaged file is "Excel/Item.json".
    static constexpr const char* SheetName = "Item";

    // Builds the lookup by row id from `items`; a repeated id throws std::invalid_argument.
    void Init();
    // The row with `id`, or null.
    const ItemExcelItem* GetItemExcelItem(int id) const;
    // The cells of the row with `id`; for a missing id 0, 0.0 or none.
    std::optional<std::string> GetItem_Name(int id) const;
    std::optional<std::string> GetIcon_Name(int id) const;
    std::optional<std::string> GetInfo(int id) const;
    int GetItem_Type(int id) const;
    int GetNav_Target(int id) const;
};
