// dialogueExcelData: the dialogue configuration table (dialogue lines, grouped by Dialogue_ID in row order), and its
// row dialogueExcelItem. Its columns follow the sheet; read-only at run time, main thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/Script/Excel/ExcelDataBase.h"

struct dialogueExcelItem : ExcelItemBase {
    int ID = 0;
    int Dialogue_ID = 0;
    std::string Fgimage_Res;
    int Dialogue_Direct = 0;
    std::string Role_Name;
    std::string NameCard_Res;
    std::string Dialogue_Text;

    // The columns after ID, in sheet order.
    static const std::vector<ExcelColumn<dialogueExcelItem>>& Columns();
};

class dialogueExcelData : public ExcelDataBase<dialogueExcelItem> {
public:
    // The sheet's name; its packaged file is "Excel/dialogue.json".
    static constexpr const char* SheetName = "dialogue";

    // Builds the lookup by row id from `items`; a repeated id throws std::invalid_argument.
    void Init();
    // The row with `id`, or null.
    const dialogueExcelItem* GetdialogueExcelItem(int id) const;
    // The cells of the row with `id`; for a missing id 0, 0.0 or none.
    int GetDialogue_ID(int id) const;
    std::optional<std::string> GetFgimage_Res(int id) const;
    int GetDialogue_Direct(int id) const;
    std::optional<std::string> GetRole_Name(int id) const;
    std::optional<std::string> GetNameCard_Res(int id) const;
    std::optional<std::string> GetDialogue_Text(int id) const;
};
