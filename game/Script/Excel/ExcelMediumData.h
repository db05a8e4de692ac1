// ExcelMediumData: one spreadsheet in the table tool's intermediate form: the header rows (column
// remarks, names and types), the data rows' cell texts, and the rows and columns that are comments.
// One thread at a time.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/Runtime/Collection/InsertionOrderedMap.h"

class ExcelMediumData {
public:
    // A data row: column name to cell text (none for a cell the row does not have), in column order.
    using RowItemDic = Qor::InsertionOrderedMap<std::string, std::optional<std::string>>;

    std::string excelName;
    bool isValid = false;
    bool isCreateCode = false;
    bool isCreateAssignment = false;
    bool isCreateAsset = false;
    std::vector<std::string> propertyNodeArray;
    std::vector<std::string> propertyNameArray;
    std::vector<std::string> propertyTypeArray;
    // Each data row's cells by column; a row may be missing (null) or shorter than the header.
    std::vector<std::optional<std::vector<std::string>>> allRowItemList;
    std::vector<int> annotationRowList;
    std::vector<int> annotationColList;

    // The data rows as dictionaries, comment rows and columns left out; none without column
    // names or without rows.
    std::optional<std::vector<RowItemDic>> GetAllRowItemDicList() const;
};
