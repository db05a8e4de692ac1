// ExcelDataBase<Item>: the base of every configuration table: the rows in sheet order (`items`,
// none while the table has no packaged data) and the lookup by row id that Init builds. A lookup
// hands out the element of `items` itself. Tables are filled once and then only read; main thread.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/Script/Excel/ExcelItemBase.h"
#include "game/Script/Excel/ExcelTableReader.h"
#include "host/base/Log.h"

template <typename Item>
class ExcelDataBase {
public:
    // The rows in sheet order; none while the table has no data.
    std::optional<std::vector<Item>> items;
    // Row id to row of `items`, filled by Init.
    std::unordered_map<int, const Item*> itemDic;

    // Reads the rows from the table file text `text` (named `file` in errors). A file that does
    // not read leaves the table with no rows and logs one error naming the file, row and column.
    bool LoadFrom(std::string_view text, const std::string& file) {
        std::string error;
        std::optional<std::vector<Item>> rows = ExcelTableReader::Read<Item>(text, file, Item::Columns(), error);
        itemDic.clear();
        if (!rows) {
            Host::Log::Error("[GameData] " + error);
            items.emplace();
            return false;
        }
        items = std::move(rows);
        return true;
    }

    // Reads the packaged table file "Excel/<sheet>.json" (or `path`).
    bool LoadFile(const std::string& path) {
        std::string error;
        const std::optional<std::string> text = ExcelTableReader::ReadFile(path, error);
        if (!text) {
            itemDic.clear();
            Host::Log::Error("[GameData] " + error);
            items.emplace();
            return false;
        }
        return LoadFrom(*text, path);
    }

protected:
    // Empties the lookup and adds every row under its ID in order. A repeated ID throws
    // std::invalid_argument (a data error): the rows before it stay, it and the later ones do not.
    void InitRows() {
        itemDic.clear();
        if (!items) return;
        for (const Item& item : *items) {
            if (!itemDic.emplace(item.ID, &item).second)
                throw std::invalid_argument("An item with the same key has already been added. Key: " +
                                            std::to_string(item.ID));
        }
    }

    const Item* FindRow(int id) const {
        const auto it = itemDic.find(id);
        return it == itemDic.end() ? nullptr : it->second;
    }
};
