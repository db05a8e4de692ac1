/*
 * Turns a tab-separated file into row objects in configMap. The constructor reads the whole file,
 * cuts it with TextLines and SplitCells, strips the header prefixes with FieldName and runs each
 * later line through a fresh row's PreInitialize and Initialize, in that order. The row supplies
 * its own key through Id(), which is therefore read after Initialize.
 */
#include "core/Runtime/Config/TsvTable.h"

#include <stdexcept>

#include "common/Runtime/Debug/D.h"
#include "common/Runtime/Debug/DExtensions.h"
#include "host/storage/AtomicFile.h"

namespace Cfg {

// The lines are views into `text`, which must outlive them.
std::vector<std::string_view> TextLines(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n' && text[i] != '\r') continue;
        lines.push_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

std::vector<std::string> SplitCells(std::string_view line, char separator) {
    std::vector<std::string> cells;
    std::size_t start = 0;
    for (std::size_t at; (at = line.find(separator, start)) != std::string_view::npos; start = at + 1)
        cells.emplace_back(line.substr(start, at - start));
    // What follows the last separator is always a cell: "a\t\tb" gives three, and an empty line
    // gives one empty cell.
    cells.emplace_back(line.substr(start));
    return cells;
}

std::string TsvTable::FieldName(std::string_view header) {
    for (const std::string_view prefix : {"A_", "C_", "S_"})
        if (header.starts_with(prefix)) {
            header.remove_prefix(2);
            break;
        }
    // "A_INT_Count" becomes "Count"; the underscore in "INT_" keeps it from matching "INT64_".
    for (const std::string_view prefix : {"INT_", "INT64_", "STR_", "MAP_", "ARR_", "FLT_", "FLOAT_"})
        if (header.starts_with(prefix)) {
            header.remove_prefix(prefix.size());
            break;
        }
    return std::string(header);
}

TsvTable::TsvTable(RowFactory type, std::string typeName, std::string assetPath)
    : m_TypeName(std::move(typeName)), m_AssetPath(std::move(assetPath)) {
    const std::optional<std::string> text = Host::ReadWholeFile(m_AssetPath);
    if (!text) throw std::runtime_error("Could not read file '" + m_AssetPath + "'.");
    const std::vector<std::string_view> lines = TextLines(*text);
    if (lines.empty()) return;
    std::vector<std::string> headers = SplitCells(lines[0], '\t');
    for (std::string& h : headers) h = FieldName(h);
    std::int32_t rowIndex = 0;
    // rowIndex advances past failed rows too, so it stays the line's place below the header.
    for (std::size_t i = 1; i < lines.size(); ++i, ++rowIndex) {
        const std::vector<std::string> cells = SplitCells(lines[i], '\t');
        try {
            std::shared_ptr<H::ICfg> row = type ? type() : nullptr;
            // Thrown inside the try, so a factory that gives nothing is logged for each line and
            // does not leave the constructor.
            if (!row) throw std::invalid_argument(m_TypeName + " is not a text-table row");
            row->PreInitialize(rowIndex, cells, headers);
            row->Initialize(rowIndex, cells);
            // Id() is evaluated before the map takes the pointer, as std::move alone moves
            // nothing.
            configMap.emplace(row->Id(), std::move(row));
        } catch (const std::exception& e) {
            if (Qor::D* d = Qor::D::I()) {
                Qor::DExtensions::Log(*d, m_TypeName + ":" + std::to_string(cells.size()), "TsvTable");
                Qor::DExtensions::Log(*d, std::string(lines[i]), "TsvTable");
            }
            Qor::D::Error(e.what());
        }
    }
}

}  // namespace Cfg
