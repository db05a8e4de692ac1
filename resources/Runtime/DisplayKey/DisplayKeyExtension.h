// Displaykey: display keys, 32-bit numbers that name a presentable object apart from where its
// asset lies. Tables (one display-key type each) map keys to object paths; a group's tables are
// listed in a table-list asset; the main group ships with the app, other groups may lie in bundles
// of streaming groups that download later. DisplayKeyExtension loads every configured group's
// tables on first use, merges tables of one type (the later entry wins), loads a waiting group's
// list again each time one of its streaming groups completes, and answers which object path a key
// names. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/Runtime/Collection/InsertionOrderedMap.h"
#include "common/Runtime/Collection/SerializabledSortedDictionary.h"
#include "common/Runtime/Settings/QorProjectSetting.h"
#include "host/assets/DataAsset.h"
#include "host/reflect/TypeRegistration.h"

namespace Displaykey {

struct DisplayKeyPath {
    std::int32_t key = 0;
    std::string objPath;
    // "DisplayPath[key:{0}, obj:{1}]".
    std::string ToString() const;
    friend bool operator==(const DisplayKeyPath&, const DisplayKeyPath&) = default;
};

class DisplayKeyPathAsset : public Host::DataAsset {
public:
    class PathDictionary : public Qor::SerializabledSortedDictionary<std::int32_t, DisplayKeyPath> {};
    std::string type;
    PathDictionary paths;

private:
    HOST_REFLECTED;
};

class DKPathAssetList : public Host::DataAsset {
public:
    std::vector<std::string> paths;

private:
    HOST_REFLECTED;
};

class DKTypeDef : public Host::DataAsset {
public:
    std::vector<std::string> typeNames;

private:
    HOST_REFLECTED;
};

class DisplayKeySettings : public Qor::Settings::QorProjectSetting<DisplayKeySettings> {
public:
    std::string resPath;
    std::string manifestPath;
    std::string ScriptPath;
    std::string typeNamePath;
    std::vector<std::string> groups;
    std::string mainGroup = "Main";

    static std::shared_ptr<DisplayKeySettings> Get();

private:
    HOST_REFLECTED;
};

class DisplayKeyExtension {
public:
    using Tables = Qor::InsertionOrderedMap<std::int32_t, std::shared_ptr<DisplayKeyPathAsset>>;

    // The type -> table map, built on first read.
    static const Tables& DisplayKeyAsset();
    static const std::vector<std::string>& DisplayKeyTypeNames();
    static std::string ResRoot();

    static std::string ToDisplayKeyAssetPath(std::int32_t displayKey) { return SearchPathInAll(displayKey); }
    static std::string ToDisplayKeyAssetPath(std::int32_t displayKey, std::int32_t type) {
        return SearchPathByType(displayKey, type);
    }
    static std::string GetGroupResFolder(const std::string& groupName);
    static std::string GetManifestPath(const std::string& groupName);
    // Loads the group's tables now, or each time a streaming group that holds its list completes.
    static void FetchDisplayKeyPathAsset(const std::string& groupName);
    static void LoadDisplayKeyPathAsset(const std::string& listPath);
    static std::vector<std::string> GetStreamingGroups(const std::string& listPath);
    static std::string SearchPathByType(std::int32_t displayKey, std::int32_t type);
    static std::string SearchPathInAll(std::int32_t displayKey);
    static bool GetDKTypeName(std::int32_t type, std::string& name);
    static bool GetDKTypeValue(std::string_view typeName, std::int32_t& value);
};

}  // namespace Displaykey
