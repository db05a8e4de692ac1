// Qor::Cfg::CfgBase<CfgType, KeyType>: the base of a configuration table's row type. All state of a
// table is per-host state of its row type and every access is a static call: a row by key, every
// row, filters, places in the row index, switching to another file of the same folder, clearing.
// The table opens on first use and decodes a row when it is first asked for; the row type holds it
// weakly, the recycler (CfgRecycle) holds it while it is in use. Main thread.
//
// A row type derives as `class Item : public CfgBase<Item, std::int32_t>`, is constructible without
// arguments, and has a static `RegisterCfg()` that sets its asset path and row functions through
// the protected setters; it runs once per host, before the table's first opening.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/Runtime/Debug/D.h"
#include "common/Runtime/Settings/TextAssetExStream.h"
#include "core/Runtime/Config/CfgReader.h"
#include "core/Runtime/Config/CfgRecycle.h"
#include "core/Runtime/Config/CfgTable.h"
#include "host/base/TypeName.h"
#include "host/loop/EngineLocal.h"
#include "resources/Runtime/ResourceMgr.h"

namespace Qor::Cfg {

template <typename CfgType, typename KeyType>
class CfgBase {
public:
    using Table = CfgTable<KeyType, CfgType>;
    using Row = std::shared_ptr<CfgType>;
    using DefaultConfigGet = std::function<Row(Table*, const KeyType&)>;
    using LoadRowFunc = std::function<Row(const KeyType&, Table&)>;
    using LoadAllRowsFunc = std::function<void(Table&)>;
    using TryGetAtRowIndexFunc = std::function<Row(std::int32_t, Table*)>;

    virtual ~CfgBase() = default;
    // Reads the row's fields in order and gives its key.
    virtual KeyType DoRead(CfgReader& reader) = 0;
    virtual KeyType GetId() const = 0;

    // --- Lookups ---
    // The row under `key`, or null. The reference stays valid as long as the table (at the least
    // until the recycler's next pass) or, for a default row, until the next one; copy it to keep it.
    static const Row& I(const KeyType& key) {
        // A row of the live table: one probe and the in-use marking.
        if (State* s = s_Hot; s && s->m_Live && !s->m_sConfigs.expired()) {
            Table* table = s->m_Live;
            if (table->Status() == CfgTableStatus::NotInUse) table->SetStatus(CfgTableStatus::InUse);
            if (const Row& row = table->Find(key)) return row;
        }
        return LoadOrDefault(key);
    }
    static bool TryGet(const KeyType& key, Row& row) {
        row = I(key);
        return row != nullptr;
    }
    static bool GetHasCfg(const KeyType& key) { return I(key) != nullptr; }
    // The first row under `key` in the listed files of the same folder; the current file again after.
    static Row GetCfgInAllAsset(const KeyType& key, const std::vector<std::string>& assetNames) {
        const std::string current = FileAssetPath();
        Row found;
        for (const std::string& name : assetNames) {
            DoResetAssetName(name, true);
            if ((found = I(key))) break;
        }
        DoResetAssetName(StemOf(current), true);
        return found;
    }
    // The whole table of another file of the same folder; the current file again after.
    static std::shared_ptr<Table> GetDictInAsset(std::string_view assetName) {
        const std::string current = FileAssetPath();
        DoResetAssetName(assetName, true);
        std::shared_ptr<Table> table = RawDict();
        DoResetAssetName(StemOf(current), true);
        return table;
    }

    // --- All rows, each read in full first, in table order ---
    static Row FindInValues(const std::function<bool(const CfgType&)>& filter) {
        std::int32_t index;
        return FindInValues(filter, index);
    }
    static Row FindInValues(const std::function<bool(const CfgType&)>& filter, std::int32_t& index) {
        index = -1;
        const std::shared_ptr<Table> table = DoLoad();
        if (!table) return nullptr;
        std::int32_t place = 0;
        for (const auto& [key, row] : table->Entries()) {
            if (filter(*row)) {
                index = place;
                return row;
            }
            ++place;
        }
        return nullptr;
    }
    static std::shared_ptr<Table> RawDict() { return DoLoad(); }
    // Kept until Clear, across later openings.
    static std::shared_ptr<const std::vector<Row>> RawList() {
        State* s = St();
        if (!s) return nullptr;
        if (!s->m_sRawList) {
            if (const std::shared_ptr<Table> table = DoLoad()) s->m_sRawList = std::make_shared<std::vector<Row>>(Values(*table));
        }
        return s->m_sRawList;
    }
    static std::optional<std::vector<Row>> Is() {
        const std::shared_ptr<Table> table = DoLoad();
        if (!table) return std::nullopt;
        return Values(*table);
    }
    static std::optional<std::vector<Row>> FindAll(const std::function<bool(const CfgType&)>& predicate) {
        const std::shared_ptr<Table> table = DoLoad();
        if (!table) return std::nullopt;
        std::vector<Row> out;
        for (const auto& [key, row] : table->Entries())
            if (predicate(*row)) out.push_back(row);
        return out;
    }
    static void ForEach(const std::function<void(const CfgType&)>& action) {
        ForEach([](const CfgType&) { return true; }, action);
    }
    static void ForEach(const std::function<bool(const CfgType&)>& predicate,
                        const std::function<void(const CfgType&)>& action) {
        if (const std::shared_ptr<Table> table = DoLoad())
            for (const auto& [key, row] : table->Entries())
                if (predicate(*row)) action(*row);
    }

    // --- Places in the row index ---
    static std::int32_t Count() {
        const Table* table = LoadFromTextAsset();
        State* s = St();
        return table && s->m_CfgReader ? static_cast<std::int32_t>(s->m_CfgReader->Count()) : 0;
    }
    static Row GetAtIndex(std::int32_t index) {
        State* s = St();
        Table* table = LoadFromTextAsset();
        if (!s || !s->m_TryGetAtRowIndexFunc) return nullptr;
        return s->m_TryGetAtRowIndexFunc(index, table);
    }
    static Row First() { return GetAtIndex(0); }
    static Row Last() { return GetAtIndex(Count() - 1); }

    // --- Loading and files ---
    // Every row decoded; no stream stays open for the table.
    static std::shared_ptr<Table> DoLoad() {
        LoadFromTextAsset();
        State* s = St();
        std::shared_ptr<Table> table = s ? s->m_sConfigs.lock() : nullptr;
        if (table) {
            if (!s->m_LoadAllRowsFunc) throw std::logic_error(Host::ShortTypeNameOf<CfgType>() + " has no row function");
            s->m_LoadAllRowsFunc(*table);
        }
        if (s) CloseStream(*s);
        return table;
    }
    static void Clear() {
        State* s = St();
        if (!s) return;
        if (const std::shared_ptr<Table> table = s->m_sConfigs.lock()) CfgRecycle::ClearCfg(table.get());
        s->m_sConfigs.reset();
        s->m_Live = nullptr;
        s->m_sRawList.reset();
        s->m_CfgReader.reset();
        CloseStream(*s);
    }
    // Another file of the current folder: `assetName` without folder or extension.
    static void DoResetAssetName(std::string_view assetName, bool clearImmediately) {
        State* s = St();
        if (!s) return;
        const std::string& current = s->m_sFileAssetPath;
        const std::size_t slash = current.find_last_of('/');
        const std::size_t dot = current.find_last_of('.');
        const std::string folder = slash == std::string::npos ? std::string() : current.substr(0, slash + 1);
        const std::string extension =
            dot == std::string::npos || (slash != std::string::npos && dot < slash) ? std::string() : current.substr(dot);
        std::string path = folder + std::string(assetName) + extension;
        if (path == current) return;
        s->m_sFileAssetPath = std::move(path);
        if (clearImmediately) Clear();
    }
    static void SetDefaultCfgCallback(DefaultConfigGet callback) {
        if (State* s = St()) s->m_DefaultConfigGet = std::move(callback);
    }
    static bool AutoRelease() {
        State* s = St();
        return !s || s->m_AutoRelease;
    }
    static void SetAutoRelease(bool value) {
        State* s = St();
        if (!s) return;
        if (s->m_AutoRelease != value) s->m_AutoRelease = value;
        if (Table* table = GetLoadedConfig(false))
            table->SetStatus(value ? CfgTableStatus::InUse : CfgTableStatus::DontRelease);
    }
    // The asset path of the table file, with folder and extension.
    static std::string FileAssetPath() {
        State* s = St();
        return s ? s->m_sFileAssetPath : std::string();
    }
    // Whether a stream is open for the table (tests and diagnostics).
    static bool HasOpenStream() {
        State* s = St();
        return s && s->m_Stream;
    }

protected:
    CfgBase() = default;

    // --- Registration (from RegisterCfg) ---
    static void SetFileAssetPath(std::string path) { St()->m_sFileAssetPath = std::move(path); }
    static void SetLoadRowFunc(LoadRowFunc f) { St()->m_LoadRowFunc = std::move(f); }
    static void SetLoadAllRowsFunc(LoadAllRowsFunc f) { St()->m_LoadAllRowsFunc = std::move(f); }
    static void SetTryGetAtRowIndexFunc(TryGetAtRowIndexFunc f) { St()->m_TryGetAtRowIndexFunc = std::move(f); }
    static void SetRegisterFields(std::function<void(CfgReader&)> f) { St()->m_sRegisterFields = std::move(f); }
    // The ready-made row functions of Int32-keyed tables.
    static void UseInt32RowFunctions() {
        SetLoadRowFunc([](const KeyType& id, Table&) { return LoadRowItem(id); });
        SetLoadAllRowsFunc([](Table& table) { LoadAllRows(table); });
        SetTryGetAtRowIndexFunc([](std::int32_t index, Table* table) { return TryGetValueAtRowIndex(index, table); });
    }
    static Row LoadRowItem(std::int32_t id) {
        State* s = St();
        return s && s->m_CfgReader ? s->m_CfgReader->template DoRead<CfgType>(id) : nullptr;
    }
    static void LoadAllRows(Table& table) {
        State* s = St();
        if (s && s->m_Stream && s->m_CfgReader) s->m_CfgReader->template DoReadAll<CfgType>(table);
    }
    static Row TryGetValueAtRowIndex(std::int32_t index, Table* table) {
        State* s = St();
        if (!s || !s->m_CfgReader || !table || index < 0 || index >= s->m_CfgReader->Count()) return nullptr;
        const std::int32_t id = s->m_CfgReader->GetIdAtRowIndex(index);
        if (id < 0) return nullptr;
        if (const Row& row = table->Find(id)) return row;
        Row row = s->m_CfgReader->template DoRead<CfgType>(id);
        if (row) table->Add(id, row);
        return row;
    }

private:
    struct State {
        explicit State(Host::EngineContext&) {}
        ~State() {
            if (s_Hot == this) s_Hot = nullptr;
            if (m_Stream) m_Stream->Close();
        }
        bool m_Registered = false;
        DefaultConfigGet m_DefaultConfigGet;
        LoadRowFunc m_LoadRowFunc;
        LoadAllRowsFunc m_LoadAllRowsFunc;
        TryGetAtRowIndexFunc m_TryGetAtRowIndexFunc;
        bool m_AutoRelease = true;
        std::string m_sFileAssetPath;
        std::function<void(CfgReader&)> m_sRegisterFields;
        std::weak_ptr<Table> m_sConfigs;
        Table* m_Live = nullptr;  // what m_sConfigs points at while it has not expired
        Row m_DefaultRow;         // the default callback's last row, which I hands out
        std::unique_ptr<CfgReader> m_CfgReader;
        std::unique_ptr<Misc::TextAssetExStream> m_Stream;
        std::shared_ptr<std::vector<Row>> m_sRawList;
    };

    // This host's state of the row type, registered; null when no host runs.
    static State* St() {
        State* s = s_State.Get();
        if (s && !s->m_Registered) {
            s->m_Registered = true;
            CfgType::RegisterCfg();
        }
        s_Hot = s;
        return s;
    }
    // I past the live table's rows: opens the table, decodes the row or asks the default callback.
    static const Row& LoadOrDefault(const KeyType& key) {
        static const Row none;
        State* s = St();
        if (Table* table = LoadFromTextAsset()) {
            if (const Row& row = table->Find(key)) return row;
            if (s->m_Stream) {
                if (!s->m_LoadRowFunc) throw std::logic_error(Host::ShortTypeNameOf<CfgType>() + " has no row function");
                if (Row row = s->m_LoadRowFunc(key, *table)) {
                    table->Add(key, std::move(row));
                    return table->Find(key);
                }
            }
            if (s->m_DefaultConfigGet) return s->m_DefaultRow = s->m_DefaultConfigGet(table, key);
        } else if (s && s->m_DefaultConfigGet) {
            return s->m_DefaultRow = s->m_DefaultConfigGet(nullptr, key);
        }
        return none;
    }
    // The live table without taking a reference: whoever keeps it alive (the recycler, a caller)
    // does so at least until the caller's next call returns.
    static Table* GetLoadedConfig(bool markInUse) {
        State* s = St();
        Table* table = s && !s->m_sConfigs.expired() ? s->m_Live : nullptr;
        if (table && markInUse && table->Status() == CfgTableStatus::NotInUse) table->SetStatus(CfgTableStatus::InUse);
        return table;
    }
    static Table* LoadFromTextAsset() {
        if (Table* live = GetLoadedConfig(true)) return live;
        State* s = St();
        if (!s) return nullptr;
        if (s->m_sFileAssetPath.empty()) {
            D::Error(Host::ShortTypeNameOf<CfgType>() + " has not set file asset path or register field method");
            return nullptr;
        }
        CloseStream(*s);
        s->m_Stream = ResourceMgr::LoadTextUnmanagedStream(s->m_sFileAssetPath);
        s->m_CfgReader = std::make_unique<CfgReader>();
        std::shared_ptr<Table> table;
        try {
            table = s->m_CfgReader->template DoStartRead<CfgType, KeyType>(s->m_Stream.get());
        } catch (const std::exception& e) {
            D::Error("Failed to load " + Host::ShortTypeNameOf<CfgType>() + ": " + e.what());
            table = nullptr;
        }
        if (!table) {
            CloseStream(*s);
            s->m_CfgReader.reset();
            return nullptr;
        }
        s->m_sConfigs = table;
        s->m_Live = table.get();
        table->SetStatus(s->m_AutoRelease ? CfgTableStatus::InUse : CfgTableStatus::DontRelease);
        CfgRecycle::AddCfg(table, &TryFreeStream);
        return s->m_Live;
    }
    static void TryFreeStream() {
        State* s = s_State.Peek();
        if (s && s->m_Stream && s->m_sConfigs.expired()) CloseStream(*s);
    }
    static void CloseStream(State& s) {
        if (s.m_CfgReader) s.m_CfgReader->ForgetStream();
        if (s.m_Stream) s.m_Stream->Close();
        s.m_Stream.reset();
    }
    static std::vector<Row> Values(const Table& table) {
        std::vector<Row> out;
        out.reserve(table.Count());
        for (const auto& [key, row] : table.Entries()) out.push_back(row);
        return out;
    }
    static std::string StemOf(const std::string& path) {
        const std::size_t slash = path.find_last_of('/');
        std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
        const std::size_t dot = name.find_last_of('.');
        return dot == std::string::npos ? name : name.substr(0, dot);
    }

    static inline Host::EngineLocal<State> s_State;
    // The running host's state once St() has found it, for I's probe; dropped with the state.
    static inline State* s_Hot = nullptr;
};

}  // namespace Qor::Cfg
