/*
 * Turns a sheet's data rows into name-to-text dictionaries, dropping the rows and columns listed
 * as comments. The sheet itself is not changed, so a repeated call builds the result afresh.
 */
#include "game/Script/Excel/ExcelMediumData.h"

#include <algorithm>

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Excel/ExcelPatchNumbers.h"

namespace {
// The listed indexes count from 0 over allRowItemList and propertyNameArray, the same way as r and
// c in the loops below.
bool Listed(const std::vector<int>& list, std::size_t index) {
    return std::find(list.begin(), list.end(), static_cast<int>(index)) != list.end();
}
}  // namespace

std::optional<std::vector<ExcelMediumData::RowItemDic>> ExcelMediumData::GetAllRowItemDicList() const {
    BRASK_PATCH_HOOK(Brask::HotFix::PatchNo::ExcelMediumData_GetAllRowItemDicList,
                     std::optional<std::vector<RowItemDic>>, excelName);
    if (propertyNameArray.empty() || allRowItemList.empty()) return std::nullopt;
    std::vector<RowItemDic> rows;
    rows.reserve(allRowItemList.size());
    for (std::size_t r = 0; r < allRowItemList.size(); ++r) {
        const std::optional<std::vector<std::string>>& cells = allRowItemList[r];
        // A skipped row leaves no gap: with row 1 of rows 0 to 2 a comment, row 2 becomes result
        // index 1.
        if (!cells || cells->empty() || Listed(annotationRowList, r)) continue;
        RowItemDic& row = rows.emplace_back();
        for (std::size_t c = 0; c < propertyNameArray.size(); ++c) {
            if (Listed(annotationColList, c)) continue;
            row.Set(propertyNameArray[c], c < cells->size() ? std::optional<std::string>((*cells)[c]) : std::nullopt);
        }
    }
    return rows;
}
