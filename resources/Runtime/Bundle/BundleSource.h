// Qor::ResourceManagement::BundleSource and BundleSourceManifest: the named sources bundles are
// published in (each with one or more versions, each version with its own manifest), and the list of
// sources with its file: a ZIP archive whose first entry holds a count and per source its name,
// version text, update type (one byte) and auto-load flag. Main thread, except Serialize and the
// path form of Deserialize, which touch only their arguments.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/base/EnumNames.h"
#include "host/routine/Task.h"

namespace Qor::ResourceManagement {

class BundleManifest;

enum class UpdateType : std::int32_t {
    UpdateDisabled = 0,
    UpdateOnDemand = 1,
    UpdateInLogo = 2,
    UpdateInGame = 3,
    UpdateInStore = 4
};
HOST_ENUM_NAMES(UpdateType, UpdateDisabled, UpdateOnDemand, UpdateInLogo, UpdateInGame, UpdateInStore);

class BundleSource {
public:
    // Versions are joined by either.
    static constexpr std::string_view VersionSeparator = ";,";

    std::string name;
    std::string version;
    UpdateType update_type = UpdateType::UpdateDisabled;
    bool autoLoad = false;
    // None until the first pull; then the manifests obtained, in ascending version order.
    std::optional<std::vector<std::shared_ptr<BundleManifest>>> manifests;

    bool Equals(const BundleSource* other) const;
    // Split at every ';' and ',' (empty elements stay), each trimmed.
    std::vector<std::string> SplitVersions() const;
    // The version text itself when it holds one version (untrimmed); else the element with the
    // largest value, the later one among equals. An element that is no integer throws
    // std::invalid_argument.
    std::string LatestVersion() const;
    // Pulls the manifests of every version side by side, once per object.
    Host::Task<> PullBundleManifest();
};

class BundleSourceManifest {
public:
    BundleSourceManifest() = default;
    explicit BundleSourceManifest(int capacity) { sources.reserve(static_cast<std::size_t>(capacity)); }

    std::vector<std::shared_ptr<BundleSource>> sources;

    // The first source with exactly this name, or null.
    std::shared_ptr<BundleSource> Get(std::string_view sourceName) const;
    Host::Task<> PullManifest();
    Host::Task<> PullManifest(UpdateType updateType);
    Host::Task<> PullManifest(std::string sourceName);

    // A temporary file renamed over `path`, so an interrupted write leaves the old file whole.
    // Errors throw; the folder must exist.
    static void Serialize(const std::string& path, const BundleSourceManifest& manifest);
    static std::vector<std::uint8_t> Encode(const BundleSourceManifest& manifest);
    // None, with "Deserialize BundleSourceManifest failed: …", for anything unreadable.
    static std::unique_ptr<BundleSourceManifest> Deserialize(const std::string& path);
    static std::unique_ptr<BundleSourceManifest> Deserialize(std::span<const std::uint8_t> archive);

private:
    static Host::Task<> PullAll(std::vector<std::shared_ptr<BundleSource>> selected);
};

}  // namespace Qor::ResourceManagement
