// MC_ToolExcelData: the MC_Tool configuration table (the levels of the hero's harvesting tool), and its row
// MC_ToolExcelItem. Its columns follow the sheet; read-only at run time, main thread.
#pragma once

#include <vector>

#include "game/Script/Excel/UpgradeLevelExcelData.h"

struct MC_ToolExcelItem : UpgradeLevelExcelItem {
    // The columns after ID, in sheet order.
    static const std::vector<ExcelColumn<MC_ToolExcelItem>>& Columns() {
        return UpgradeLevelColumns<MC_ToolExcelItem>();
    }
};

class MC_ToolExcelData : public UpgradeLevelExcelData<MC_ToolExcelItem, 2> {
public:
    // The sheet's name; its packaged file is "Excel/MC_Tool.json".
    static constexpr const char* SheetName = "MC_Tool";

    // The row with `id`, or null.
    const MC_ToolExcelItem* GetMC_ToolExcelItem(int id) const;
};
