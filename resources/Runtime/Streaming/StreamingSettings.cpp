/*
 * Registers the streaming settings with the host's reflection and converts the group table between
 * its two forms. Set edits entries_, while the registered fields are the parallel lists keys and
 * values. Before a save the lists are rewritten from the entries; after a load the entries are
 * rebuilt through Set, which keeps names unique.
 */
#include "resources/Runtime/Streaming/StreamingSettings.h"

#include <algorithm>

#include "common/Runtime/Settings/ProjectSettings.h"

namespace Qor {

namespace {
const Host::EnumRegistration kTiming =
    Host::RegisterEnum<ResourceManagement::RetrieveTiming>("Qor.ResourceManagement.RetrieveTiming");
const Host::EnumRegistration kType =
    Host::RegisterEnum<ResourceManagement::RetrieveType>("Qor.ResourceManagement.RetrieveType");
const Host::TypeRegistration kSetting = Host::RegisterType<RetrieveSetting>("Qor.RetrieveSetting")
                                            .Field("retrieveTiming", &RetrieveSetting::retrieveTiming)
                                            .Field("retrieveType", &RetrieveSetting::retrieveType);
// entries_ is not a registered field, so it depends on the two hooks: without them an edit made
// through Set would not reach keys and values.
const Host::TypeRegistration kGroups = Host::RegisterType<StreamingGroups>("Qor.StreamingGroups")
                                           .Field("keys", &StreamingGroups::keys)
                                           .Field("values", &StreamingGroups::values)
                                           .BeforeSave(&StreamingGroups::OnBeforeSerialize)
                                           .AfterLoad(&StreamingGroups::OnAfterDeserialize);
}  // namespace

void StreamingGroups::Set(const std::string& name, RetrieveSetting setting) {
    const auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.first == name; });
    if (it != entries_.end())
        it->second = setting;
    else
        entries_.emplace_back(name, setting);
}

// The entries win here: anything put straight into the lists since the last load is discarded.
void StreamingGroups::OnBeforeSerialize() {
    keys.clear();
    values.clear();
    for (const auto& [name, setting] : entries_) {
        keys.push_back(name);
        values.push_back(setting);
    }
}

void StreamingGroups::OnAfterDeserialize() {
    entries_.clear();
    // The shorter list sets the length, so a name without a setting, or the reverse, is dropped.
    // Repeated names collapse: keys a, b, a with settings s1, s2, s3 give a=s3, b=s2.
    const std::size_t n = std::min(keys.size(), values.size());
    for (std::size_t i = 0; i < n; ++i) Set(keys[i], values[i]);
}

const Host::TypeRegistration StreamingSettings::reflection_ =
    Host::RegisterType<StreamingSettings>("Qor.StreamingSettings")
        .Base<Host::DataAsset>()
        .Field("hotfixGroup", &StreamingSettings::hotfixGroup)
        .Field("defaultRetrieveTiming", &StreamingSettings::defaultRetrieveTiming)
        .Field("streamingThreshold", &StreamingSettings::streamingThreshold)
        .Field("streamingGroups", &StreamingSettings::streamingGroups);

std::shared_ptr<StreamingSettings> StreamingSettings::Get() {
    return Settings::ProjectSettings::Get<StreamingSettings>();
}

}  // namespace Qor
