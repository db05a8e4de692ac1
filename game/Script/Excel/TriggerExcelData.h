// TriggerExcelData: the Trigger configuration table (trigger rules), and its row TriggerExcelItem.
// Its columns follow the sheet; read-only at run time, main thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/Script/Excel/ExcelDataBase.h"

struct TriggerExcelItem : ExcelItemBase {
    int ID = 0;
    int Trigger_Type = 0;
    int Trigger_Param1 = 0;
    int Trigger_Param2 = 0;
    int Trigger_Param3 = 0;
    int Event_Type = 0;
    std::string Event_Param1;
    int Event_Param2 = 0;
    int Event_Param3 = 0;

    // The columns after ID, in sheet order.
    static const std::vector<ExcelColumn<TriggerExcelItem>>& Columns();
};

class TriggerExcelData : public ExcelDataBase<TriggerExcelItem> {
public:
    // The sheet's name; its packaged file is "Excel/Trigger.json".
    static constexpr const char* SheetName = "Trigger";

    // Builds the lookup by row id from `items`; a repeated id throws std::invalid_argument.
    void Init();
    // The row with `id`, or null.
    const TriggerExcelItem* GetTriggerExcelItem(int id) const;
    // The cells of the row with `id`; for a missing id 0, 0.0 or none.
    int GetTrigger_Type(int id) const;
    int GetTrigger_Param1(int id) const;
    int GetTrigger_Param2(int id) const;
    int GetTrigger_Param3(int id) const;
    int GetEvent_Type(int id) const;
    std::optional<std::string> GetEvent_Param1(int id) const;
    int GetEvent_Param2(int id) const;
    int GetEvent_Param3(int id) const;
};
