// The project settings of streaming: which streaming groups are retrieved by themselves at
// start-up, on which network and how, how many retrieve in the background at once, and the name of
// the group of the bundles updated in game. Plain data; the streaming manager reads it when it
// starts. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/Runtime/Settings/QorProjectSetting.h"
#include "host/base/EnumNames.h"
#include "host/reflect/TypeRegistration.h"

namespace Qor::ResourceManagement {

enum class RetrieveTiming : std::int32_t { AnyTime = 0, WifiAvailable = 1 };
HOST_ENUM_NAMES(RetrieveTiming, AnyTime, WifiAvailable);
enum class RetrieveType : std::int32_t { Immediately = 0, Background = 1 };
HOST_ENUM_NAMES(RetrieveType, Immediately, Background);

}  // namespace Qor::ResourceManagement

namespace Qor {

struct RetrieveSetting {
    ResourceManagement::RetrieveTiming retrieveTiming = ResourceManagement::RetrieveTiming::AnyTime;
    ResourceManagement::RetrieveType retrieveType = ResourceManagement::RetrieveType::Immediately;
};

// Group name to setting, in the order stored: kept as two parallel lists in the asset and rebuilt
// into the entries after loading.
class StreamingGroups {
public:
    using Entry = std::pair<std::string, RetrieveSetting>;
    const std::vector<Entry>& Entries() const { return entries_; }
    // A name already present takes the new setting in its place.
    void Set(const std::string& name, RetrieveSetting setting);
    bool empty() const { return entries_.empty(); }

    void OnBeforeSerialize();
    void OnAfterDeserialize();

    std::vector<std::string> keys;
    std::vector<RetrieveSetting> values;

private:
    std::vector<Entry> entries_;
};

class StreamingSettings : public Settings::QorProjectSetting<StreamingSettings> {
public:
    std::string hotfixGroup = "__Auto_Streaming__";
    ResourceManagement::RetrieveTiming defaultRetrieveTiming = ResourceManagement::RetrieveTiming::AnyTime;
    std::int32_t streamingThreshold = 4;
    StreamingGroups streamingGroups;

    // The settings asset; none, with the settings' error line, when it is missing.
    static std::shared_ptr<StreamingSettings> Get();

private:
    HOST_REFLECTED;
};

}  // namespace Qor
