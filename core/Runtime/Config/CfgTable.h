// Qor::Cfg::CfgTable: the decoded rows of one configuration table by key, in the order they were
// added (rows asked for first, then the rest of a full read in row-index order), with the status the
// recycler reads. Rows are only ever added. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "host/base/EnumNames.h"

namespace Qor::Cfg {

enum class CfgTableStatus : std::int32_t { InUse = 0, NotInUse = 1, DontRelease = 2 };
HOST_ENUM_NAMES(CfgTableStatus, InUse, NotInUse, DontRelease);

// What the recycler sees of a table.
class ICfgStatus {
public:
    virtual ~ICfgStatus() = default;
    virtual CfgTableStatus Status() const = 0;
    virtual void SetStatus(CfgTableStatus status) = 0;
    virtual const std::string& TableName() const = 0;
};

template <typename KeyType, typename CfgType>
class CfgTable final : public ICfgStatus {
public:
    using Row = std::shared_ptr<CfgType>;

    explicit CfgTable(std::string tableName) : m_TableName(std::move(tableName)) {}

    CfgTableStatus Status() const override { return m_Status; }
    void SetStatus(CfgTableStatus status) override { m_Status = status; }
    const std::string& TableName() const override { return m_TableName; }

    std::size_t Count() const { return m_Rows.size(); }
    bool ContainsKey(const KeyType& key) const { return m_Index.contains(key); }
    // The row under `key`, or null: valid as long as the table (rows are never removed).
    const Row& Find(const KeyType& key) const {
        static const Row none;
        const auto it = m_Index.find(key);
        return it == m_Index.end() ? none : it->second;
    }
    // Adds the row unless the key has one already; false then.
    bool Add(const KeyType& key, Row row) {
        if (!m_Index.emplace(key, row).second) return false;
        m_Rows.emplace_back(key, std::move(row));
        return true;
    }
    void Reserve(std::size_t rows) {
        m_Rows.reserve(rows);
    }
    // (key, row) pairs in table order.
    const std::vector<std::pair<KeyType, Row>>& Entries() const { return m_Rows; }

private:
    std::string m_TableName;
    CfgTableStatus m_Status = CfgTableStatus::InUse;
    std::vector<std::pair<KeyType, Row>> m_Rows;
    // The lookup holds the rows itself, so that a lookup touches one node.
    std::unordered_map<KeyType, Row> m_Index;
};

}  // namespace Qor::Cfg
