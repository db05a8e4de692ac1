/*
 * Turns a numeric display key into the path of the resource it stands for, searching either one
 * type's table or all of them. The first search builds the tables: each configured group leads to
 * a list asset, the list to table assets, and these are merged by type into state kept per engine.
 * A group whose list is not there yet but belongs to streaming groups is loaded when one of those
 * completes. Type numbers are positions in a separately loaded list of names, which must resolve
 * before a table can be filed.
 */
#include "resources/Runtime/DisplayKey/DisplayKeyExtension.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "common/Runtime/Debug/D.h"
#include "common/Runtime/Settings/ProjectSettings.h"
#include "host/base/Format.h"
#include "host/loop/EngineLocal.h"
#include "resources/Runtime/Bundle/BundleManager.h"
#include "resources/Runtime/ResourceMgr.h"
#include "resources/Runtime/ResourceSettings.h"
#include "resources/Runtime/Streaming/StreamingManager.h"

namespace Displaykey {

namespace {

const Host::TypeRegistration kPath = Host::RegisterType<DisplayKeyPath>("Displaykey.DisplayKeyPath")
                                         .Field("key", &DisplayKeyPath::key)
                                         .Field("objPath", &DisplayKeyPath::objPath);
const Host::TypeRegistration kPathDictionary =
    Qor::SerializabledSortedDictionary<std::int32_t, DisplayKeyPath>::Register<DisplayKeyPathAsset::PathDictionary>(
        "Displaykey.DisplayKeyPathAsset.PathDictionary");

struct KeyState {
    KeyState() = default;
    explicit KeyState(Host::EngineContext&) {}
    std::optional<DisplayKeyExtension::Tables> tables;
    std::optional<std::vector<std::string>> typeNames;
};

Host::EngineLocal<KeyState> g_State;

// Without an engine state the caller gets a thread-local one, so the functions below need no null
// check. What is cached there is seen by that thread alone.
KeyState& State() {
    if (KeyState* s = g_State.Get()) return *s;
    static thread_local KeyState none;
    return none;
}

std::string Slashes(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// Used for error texts: a number that has no name is shown as it is, so 5 becomes "5" when only
// two names are loaded.
std::string TypeText(std::int32_t type) {
    std::string name;
    return DisplayKeyExtension::GetDKTypeName(type, name) ? name : std::to_string(type);
}

}  // namespace

const Host::TypeRegistration DisplayKeyPathAsset::reflection_ =
    Host::RegisterType<DisplayKeyPathAsset>("Displaykey.DisplayKeyPathAsset")
        .Base<Host::DataAsset>()
        .Field("type", &DisplayKeyPathAsset::type)
        .Field("paths", &DisplayKeyPathAsset::paths);
const Host::TypeRegistration DKPathAssetList::reflection_ =
    Host::RegisterType<DKPathAssetList>("Displaykey.DKPathAssetList")
        .Base<Host::DataAsset>()
        .Field("paths", &DKPathAssetList::paths);
const Host::TypeRegistration DKTypeDef::reflection_ = Host::RegisterType<DKTypeDef>("Displaykey.DKTypeDef")
                                                          .Base<Host::DataAsset>()
                                                          .Field("typeNames", &DKTypeDef::typeNames);
const Host::TypeRegistration DisplayKeySettings::reflection_ =
    Host::RegisterType<DisplayKeySettings>("Displaykey.DisplayKeySettings")
        .Base<Host::DataAsset>()
        .Field("resPath", &DisplayKeySettings::resPath)
        .Field("manifestPath", &DisplayKeySettings::manifestPath)
        .Field("ScriptPath", &DisplayKeySettings::ScriptPath)
        .Field("typeNamePath", &DisplayKeySettings::typeNamePath)
        .Field("groups", &DisplayKeySettings::groups)
        .Field("mainGroup", &DisplayKeySettings::mainGroup, Host::Visibility::Private);

std::string DisplayKeyPath::ToString() const {
    return Host::Format("DisplayPath[key:{0}, obj:{1}]", key, objPath);
}

std::shared_ptr<DisplayKeySettings> DisplayKeySettings::Get() {
    return Qor::Settings::ProjectSettings::Get<DisplayKeySettings>();
}

// Builds the tables on first use and returns the kept ones afterwards. The main group is fetched
// first, so where a later group in the loop defines the same key of the same type, the later entry
// replaces it.
const DisplayKeyExtension::Tables& DisplayKeyExtension::DisplayKeyAsset() {
    KeyState& s = State();
    if (s.tables) return *s.tables;
    // Set before anything loads: the loads below then merge into this object, and a search made
    // meanwhile gets the tables as they stand instead of starting a second build. Without settings
    // the empty result is kept and not tried again.
    s.tables.emplace();
    const auto settings = DisplayKeySettings::Get();
    if (!settings) return *s.tables;
    settings->groups.insert(settings->groups.begin(), settings->mainGroup);
    // A copy, so the loop does not depend on the settings' vector staying unchanged while assets
    // load.
    const std::vector<std::string> groups = settings->groups;
    for (const auto& group : groups) FetchDisplayKeyPathAsset(group);
    return *State().tables;
}

const std::vector<std::string>& DisplayKeyExtension::DisplayKeyTypeNames() {
    KeyState& s = State();
    if (s.typeNames) return *s.typeNames;
    // As with the tables, the empty list is stored first. Missing settings, an empty path or a
    // failed load leaves it empty for later calls too, and no type number then has a name.
    s.typeNames.emplace();
    const auto settings = DisplayKeySettings::Get();
    if (settings && !settings->typeNamePath.empty())
        if (const auto def = Qor::ResourceMgr::LoadResource<DKTypeDef>(settings->typeNamePath))
            *s.typeNames = def->typeNames;
    return *s.typeNames;
}

std::string DisplayKeyExtension::ResRoot() {
    const auto settings = Qor::ResourceManagement::ResourceSettings::Get();
    return settings ? settings->resRoot : std::string();
}

std::string DisplayKeyExtension::GetGroupResFolder(const std::string& groupName) {
    const auto settings = DisplayKeySettings::Get();
    if (!settings) return {};
    if (groupName == settings->mainGroup) return Slashes(settings->resPath);
    // The main group sits in resPath itself, any other in a subfolder: "Res/Keys" and group
    // "Extra" give "Res/Keys/Extra".
    return Slashes((std::filesystem::path(settings->resPath) / groupName).generic_string());
}

std::string DisplayKeyExtension::GetManifestPath(const std::string& groupName) {
    const auto settings = DisplayKeySettings::Get();
    if (!settings) return {};
    if (groupName == settings->mainGroup) return Slashes(settings->manifestPath);
    // Backslashes go first, because parent_path and filename split only at slashes on systems
    // where a backslash is an ordinary character. "Res/Keys/List.asset" with group "Extra" becomes
    // "Res/Keys/Extra/List.asset".
    const std::filesystem::path manifest(Slashes(settings->manifestPath));
    return Slashes((manifest.parent_path() / groupName / manifest.filename()).generic_string());
}

// A list that exists is loaded at once. One that is missing but has streaming groups waits for
// them, and one with neither still goes to the load, which reports the failure.
void DisplayKeyExtension::FetchDisplayKeyPathAsset(const std::string& groupName) {
    const std::string listPath = GetManifestPath(groupName);
    if (!Qor::ResourceMgr::Exists(listPath, true)) {
        const std::vector<std::string> groups = GetStreamingGroups(listPath);
        if (!groups.empty()) {
            if (Qor::D::I()) Qor::D::Log("Add dynamic displayKey: " + listPath);
            // The path and groups are captured by value because the handler runs after this call
            // has returned. Completion of any one of the groups is enough to load the list.
            Qor::ResourceManagement::StreamingManager::OnGroupRetrieveCompleted().Add(
                &g_State, [listPath, groups](const std::string& completed) {
                    if (std::find(groups.begin(), groups.end(), completed) == groups.end()) return;
                    if (Qor::D::I())
                        Qor::D::Log("Load dynamic displayKey: " + listPath + ", StreamingGroup = " + completed);
                    LoadDisplayKeyPathAsset(listPath);
                });
            return;
        }
    }
    LoadDisplayKeyPathAsset(listPath);
}

// Merges the tables named by one list into the current state. If the list cannot be loaded, an
// error is logged and the tables stay as they were; an entry that fails is skipped and the rest go
// on.
void DisplayKeyExtension::LoadDisplayKeyPathAsset(const std::string& listPath) {
    const auto list = listPath.empty() ? nullptr : Qor::ResourceMgr::LoadResource<DKPathAssetList>(listPath);
    if (!list) {
        Qor::D::Error("DisplayKey列表文件加载失败: " + listPath);
        return;
    }
    KeyState& s = State();
    if (!s.tables) s.tables.emplace();
    for (const auto& path : list->paths) {
        const auto table = path.empty() ? nullptr : Qor::ResourceMgr::LoadResource<DisplayKeyPathAsset>(path);
        if (!table) continue;
        std::int32_t type = 0;
        // Fails only for an empty type name, since the table could not be filed under a number.
        if (!GetDKTypeValue(table->type, type)) {
            Qor::D::Error(path + " " + table->type + " 类型错误，无法解析");
            continue;
        }
        // The first table of a type is held as loaded, and later ones are copied into it key by
        // key. If the first maps 7 to "a" and a later one maps 7 to "b", 7 ends up as "b".
        if (auto* held = s.tables->Find(type)) {
            for (const auto& [key, entry] : table->paths) (*held)->paths[key] = entry;
        } else {
            s.tables->Add(type, table);
        }
    }
}

std::vector<std::string> DisplayKeyExtension::GetStreamingGroups(const std::string& listPath) {
    return Qor::ResourceManagement::BundleManager::GetBundleGroups(listPath);
}

// An unknown type and a key absent from its table log different errors, but both return an empty
// path, so callers must test for that.
std::string DisplayKeyExtension::SearchPathByType(std::int32_t displayKey, std::int32_t type) {
    const auto* table = DisplayKeyAsset().Find(type);
    if (!table) {
        Qor::D::Error(Host::Format("dk:{0} 没有找到类型{1}的dk表", displayKey, TypeText(type)));
        return {};
    }
    const auto it = (*table)->paths.find(displayKey);
    if (it == (*table)->paths.end()) {
        Qor::D::Error(Host::Format("dk:{0} 在类型{1}的dk表中找不到", displayKey, TypeText(type)));
        return {};
    }
    return it->second.objPath;
}

// The first table in iteration order that holds the key wins. Types may use the same number for
// different objects, so SearchPathByType is the exact lookup when the type is known.
std::string DisplayKeyExtension::SearchPathInAll(std::int32_t displayKey) {
    for (const auto& [type, table] : DisplayKeyAsset()) {
        const auto it = table->paths.find(displayKey);
        if (it != table->paths.end()) return it->second.objPath;
    }
    Qor::D::Error(Host::Format("dk:{0} 在所有的dk表中找不到", displayKey));
    return {};
}

bool DisplayKeyExtension::GetDKTypeName(std::int32_t type, std::string& name) {
    const auto& names = DisplayKeyTypeNames();
    // Numbers start at 1: with the names "Icon" and "Model", 2 gives "Model", while 0 and 3 clear
    // the name and return false.
    if (type < 1 || type > static_cast<std::int32_t>(names.size())) {
        name.clear();
        return false;
    }
    name = names[static_cast<std::size_t>(type - 1)];
    return true;
}

bool DisplayKeyExtension::GetDKTypeValue(std::string_view typeName, std::int32_t& value) {
    if (typeName.empty()) {
        value = -1;
        return false;
    }
    const auto& names = DisplayKeyTypeNames();
    const auto it = std::find(names.begin(), names.end(), typeName);
    // The position plus one, which GetDKTypeName undoes: "Model" in second place gives 2. A name
    // listed twice gets the lower number. Reordering the list therefore renumbers the types.
    value = it == names.end() ? 0 : static_cast<std::int32_t>(it - names.begin()) + 1;
    return true;
}

}  // namespace Displaykey
