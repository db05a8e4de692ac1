// UpgradeLevelExcelItem and UpgradeLevelExcelData: the columns and the lookups that the two level
// tables share, MC_Tool (the hero's harvesting tool) and MC_Weapon (its weapon): one row per
// level with its upgrade costs, time, attack and the statue level it needs. Main thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/HotFix/Runtime/KnownPatchNumbers.h"
#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Excel/ExcelDataBase.h"

struct UpgradeLevelExcelItem : ExcelItemBase {
    int ID = 0;
    int Level = 0;
    std::string Icon_Name;
    int Res1_ItemID = 0;
    int Res1_Num = 0;
    int Res2_ItemID = 0;
    int Res2_Num = 0;
    int Res3_ItemID = 0;
    int Res3_Num = 0;
    int Time = 0;
    int Attack = 0;
    int Statue_Level = 0;
};

// The columns after ID, in sheet order, for a row type built on UpgradeLevelExcelItem.
template <typename Item>
const std::vector<ExcelColumn<Item>>& UpgradeLevelColumns() {
    static const std::vector<ExcelColumn<Item>> columns = {
        {"Level", static_cast<int Item::*>(&UpgradeLevelExcelItem::Level)},
        {"Icon_Name", static_cast<std::string Item::*>(&UpgradeLevelExcelItem::Icon_Name)},
        {"Res1_ItemID", static_cast<int Item::*>(&UpgradeLevelExcelItem::Res1_ItemID)},
        {"Res1_Num", static_cast<int Item::*>(&UpgradeLevelExcelItem::Res1_Num)},
        {"Res2_ItemID", static_cast<int Item::*>(&UpgradeLevelExcelItem::Res2_ItemID)},
        {"Res2_Num", static_cast<int Item::*>(&UpgradeLevelExcelItem::Res2_Num)},
        {"Res3_ItemID", static_cast<int Item::*>(&UpgradeLevelExcelItem::Res3_ItemID)},
        {"Res3_Num", static_cast<int Item::*>(&UpgradeLevelExcelItem::Res3_Num)},
        {"Time", static_cast<int Item::*>(&UpgradeLevelExcelItem::Time)},
        {"Attack", static_cast<int Item::*>(&UpgradeLevelExcelItem::Attack)},
        {"Statue_Level", static_cast<int Item::*>(&UpgradeLevelExcelItem::Statue_Level)},
    };
    return columns;
}

// A level table; `Table` is its place in the set-up order, for its patch numbers.
template <typename Item, int Table>
class UpgradeLevelExcelData : public ExcelDataBase<Item> {
public:
    // Builds the lookup by row id from `items`; a repeated id throws std::invalid_argument.
    void Init() {
        BRASK_PATCH_HOOK_VOID(Brask::HotFix::PatchNo::Table(Table, 0));
        this->InitRows();
    }

    // The cells of the row with `id`; for a missing id 0 or none.
    int GetLevel(int id) const {
        BRASK_PATCH_HOOK(Brask::HotFix::PatchNo::Table(Table, 2), int, id);
        const Item* row = this->FindRow(id);
        return row ? row->Level : 0;
    }
    std::optional<std::string> GetIcon_Name(int id) const {
        BRASK_PATCH_HOOK(Brask::HotFix::PatchNo::Table(Table, 3), std::optional<std::string>, id);
        if (const Item* row = this->FindRow(id)) return row->Icon_Name;
        return std::nullopt;
    }
    int GetRes1_ItemID(int id) const {
        BRASK_PATCH_HOOK(Brask::HotFix::PatchNo::Table(Table, 4), int, id);
        const Item* row = this->FindRow(id);
        return row ? row->Res1_ItemID : 0;
    }
    int GetRes1_Num(int id) const {
        BRASK_PATCH_HOOK(Brask::HotFix::PatchNo::Table(Table, 5), int, id);
        const Item* row = this->FindRow(id);
        return row ? row->Res1_Num : 0;
    }
    int GetRes2_ItemID(int id) const {
        BRASK_PATCH_HOOK(Brask::HotFix::PatchNo::Table(Table, 6), int, id);
        const Item* row = this->FindRow(id);
        return row ? row->Res2_ItemID : 0;
    }
    int GetRes2_Num(int id) const {
        BRASK_PATCH_HOOK(Brask::HotFix::PatchNo::Table(Table, 7), int, id);
        const Item* row = this->FindRow(id);
        return row ? row->Res2_Num : 0;
    }
    int GetRes3_ItemID(int id) const {
        BRASK_PATCH_HOOK(Brask::HotFix::PatchNo::Table(Table, 8), int, id);
        const Item* row = this->FindRow(id);
        return row ? row->Res3_ItemID : 0;
    }
    int GetRes3_Num(int id) const {
        BRASK_PATCH_HOOK(Brask::HotFix::PatchNo::Table(Table, 9), int, id);
        const Item* row = this->FindRow(id);
        return row ? row->Res3_Num : 0;
    }
    int GetTime(int id) const {
        BRASK_PATCH_HOOK(Brask::HotFix::PatchNo::Table(Table, 10), int, id);
        const Item* row = this->FindRow(id);
        return row ? row->Time : 0;
    }
    int GetAttack(int id) const {
        BRASK_PATCH_HOOK(Brask::HotFix::PatchNo::Table(Table, 11), int, id);
        const Item* row = this->FindRow(id);
        return row ? row->Attack : 0;
    }
    int GetStatue_Level(int id) const {
        BRASK_PATCH_HOOK(Brask::HotFix::PatchNo::Table(Table, 12), int, id);
        const Item* row = this->FindRow(id);
        return row ? row->Statue_Level : 0;
    }
};
