// Qor::ResourceManagement::BundleManifest: the in-memory index of one pulled manifest, or the
// merged one every load asks: which bundle holds an asset path, which atlas packs a sprite, what
// each bundle is. Built from the manifest file's records, which it shares rather than copies (a
// merge may rewrite a shared record's in-package flag). Reading may run on a pool thread; lookups,
// Merge, Diff and Clear on the main thread only (GetAssetPath writes Meta).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <ranges>
#include <span>
#include <string>
#include <string_view>

#include "resources/Runtime/Bundle/AddressableNames.h"
#include "resources/Runtime/Bundle/BundleDatas.h"
#include "resources/Runtime/Bundle/NameMap.h"

namespace Qor::ResourceManagement {

class BundleManifest {
public:
    using DataMap = NameMap<std::shared_ptr<BundleData>>;

    BundleManifest();

    // The address group GetAssetPath consults; "" from start-up.
    static std::string& AddressGroup() {
        static std::string group;
        return group;
    }
    // Counts the changes of any manifest that may change what GetAssetPath answers (reads, clears,
    // merges, another manifest installed): a lookup remembered under an older count is stale.
    // Any thread.
    static std::uint64_t MappingChanges() { return mappingChanges_.load(std::memory_order_relaxed); }
    static void NoteMappingChange() { mappingChanges_.fetch_add(1, std::memory_order_relaxed); }

    // The manifest of an archive's bytes; null when they are no manifest. A key clash (two names
    // differing only in case where case is ignored) throws.
    static std::unique_ptr<BundleManifest> Create(std::span<const std::uint8_t> archive,
                                                  std::size_t maxEntryBytes = kDefaultMaxZipEntryBytes);
    // The same over a download's buffer read in place; every error is logged (message, "\r\n",
    // stack trace) and gives null.
    static std::unique_ptr<BundleManifest> CreateFromBuffer(std::span<const std::uint8_t> archive,
                                                            std::size_t maxEntryBytes = kDefaultMaxZipEntryBytes);
    // A missing or unreadable file throws.
    static std::unique_ptr<BundleManifest> CreateFromFile(const std::string& path,
                                                          std::size_t maxEntryBytes = kDefaultMaxZipEntryBytes);

    bool ReadFromStream(std::span<const std::uint8_t> archive, std::size_t maxEntryBytes = kDefaultMaxZipEntryBytes);
    bool ReadFromData(std::unique_ptr<BundleDatas> datas);
    // Empties every map; Version stays.
    void Clear();

    // The asset path for an address or a path in any letter case: the current group's address
    // (a non-empty path), the exact path, a remembered correction, then one case-insensitive scan
    // (remembered, with a warning once); else the address itself. The view lives as long as the
    // manifest is unchanged and the argument.
    std::string_view GetAssetPath(std::string_view address);
    const BundleName* GetBundleName(std::string_view assetPath) const;
    const SpriteInfo* GetSpriteInfo(std::string_view assetPath) const;
    std::shared_ptr<BundleData> GetBundleData(std::string_view bundleName) const;
    // "" for an unknown atlas.
    std::string_view GetAtlasPath(std::string_view atlasName) const;

    // Lets `other`'s entries win; returns this manifest.
    BundleManifest& Merge(const BundleManifest* other);
    // Sets every key of `from` in `to` to its value, in `from`'s order; `to`'s other keys stay.
    template <typename Map>
    static void MergeDictionaryByKey(const Map& from, Map& to) {
        constexpr bool hasSet = requires(Map & m, const std::ranges::range_value_t<Map>& entry) {
            m.Set(entry.first, entry.second);
        };
        for (const auto& [key, value] : from) {
            if constexpr (hasSet)
                to.Set(key, value);
            else
                to.insert_or_assign(key, value);
        }
    }
    // The bundles of `destination` a client holding `source` still has to fetch.
    static DataMap Diff(const BundleManifest* source, const BundleManifest* destination, bool contentOnly);

    std::int64_t Version() const { return version_; }
    void SetVersion(std::int64_t version) { version_ = version; }
    const DataMap& Datas() const { return datas_; }
    DataMap& Datas() { return datas_; }
    const NameMap<BundleName>& Names() const { return names_; }
    const NameMap<SpriteInfo>& Sprites() const { return sprites_; }
    const NameMap<std::string>& Atlases() const { return atlases_; }
    const ResourceManagement::Address& Address() const { return address_; }
    const NameMap<std::string>* Meta() const { return meta_ ? &*meta_ : nullptr; }

private:
    static inline std::atomic<std::uint64_t> mappingChanges_{0};
    std::int64_t version_ = 0;
    DataMap datas_;
    NameMap<BundleName> names_;
    NameMap<SpriteInfo> sprites_;
    NameMap<std::string> atlases_;
    std::optional<NameMap<std::string>> meta_;
    ResourceManagement::Address address_;
};

}  // namespace Qor::ResourceManagement
