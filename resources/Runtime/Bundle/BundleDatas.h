// The bundle manifest file: the records of one source at one version (every bundle, which bundle
// holds each asset, which atlas packs each sprite, atlas paths, address groups) and its byte form, a
// ZIP archive whose first entry holds a string table and five sections (little-endian, strings as
// 7-bit lengths and UTF-8). BundleDatas::Serialize writes it and Deserialize reads it; the two stay
// byte-compatible. Deserialize touches nothing shared and may run on any thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "resources/Runtime/Bundle/AddressableNames.h"
#include "resources/Runtime/Bundle/NameMap.h"
#include "resources/Runtime/Utility/ZipEntry.h"

namespace Host {
class Hash128;
}

namespace Qor::ResourceManagement {

// One bundle's record. Shared between the manifests that hold it (a merge may rewrite bundleInPack).
class BundleData {
public:
    std::string bundleHash;
    std::uint32_t bundleCrc = 0;
    bool bundleInPack = false;
    bool isStreamedAssets = false;
    std::string groups;  // streaming groups joined by ';'
    std::string bundleName;
    std::vector<std::string> bundleDependencies;
    std::int64_t bundleSize = 0;
    // Not stored in the file: filled by BundleDatas::CollectAllBundleAssets.
    std::optional<std::vector<std::string>> bundleAssets;

    bool IsOnDemand() const { return !bundleInPack; }
    // GetGroups(groups).
    const std::vector<std::string>& Groups() const { return GetGroups(groups); }
    Host::Hash128 bundleHash128() const;
    void SetBundleHash128(const Host::Hash128& hash);

    // "a;b;" gives three names; empty text none. The same text gives the same array (cached; main
    // thread only).
    static const std::vector<std::string>& GetGroups(std::string_view groups);
};

struct BundleName {
    std::string bundleName;
};

struct SpriteInfo {
    std::string atlasPath;
    std::string spriteName;
};

// The manifest's string table: ids to texts and back. The empty text is always id 0. Sequential
// mode numbers texts in order of first appearance; complex-hash mode uses the name hash of the text.
class HashTable {
public:
    HashTable(bool caseSensitive, bool complexHash);
    // A negative capacity throws std::invalid_argument.
    HashTable(int capacity, bool caseSensitive, bool complexHash);

    // Throws std::runtime_error "HashTable add failed: …" when the id holds another text.
    void Add(const std::string& text);
    void Add(std::int32_t id, std::string text);
    bool Get(std::int32_t id, std::string* text) const;
    bool Get(const std::string& text, std::int32_t* id);
    // Throw std::out_of_range "Hash not found: '…'" / "Hash value not found: '…'".
    const std::string& operator[](std::int32_t id) const;
    std::int32_t operator[](const std::string& text);
    int Count() const { return static_cast<int>(entries_.size()); }
    // (id, text) in the order the ids were added.
    const std::vector<std::pair<std::int32_t, std::string>>& Entries() const { return entries_; }

private:
    std::int32_t CalculateHash(const std::string& text);
    void BuildReverse();
    // The position of an id's entry, or -1.
    std::int64_t PositionOf(std::int32_t id) const;

    std::int32_t m_NextHash = 0;
    std::vector<std::pair<std::int32_t, std::string>> entries_;
    // Ids below the capacity (the usual 0, 1, 2, ...) are found by position; others by hash.
    std::vector<std::int32_t> dense_;
    std::unordered_map<std::int32_t, std::uint32_t> byId_;
    std::optional<std::unordered_map<std::string, std::int32_t>> m_ReverseTable;
    bool m_CaseSensitive;
    bool m_ComplexHash;
};

class BundleDatas {
public:
    std::int32_t Version = 7;
    NameMap<std::shared_ptr<BundleData>> Datas;
    NameMap<BundleName> Names;
    NameMap<SpriteInfo> Sprites;
    NameMap<std::string> Atlases;
    ResourceManagement::Address Address;

    // Encodes first, then replaces the file (a temporary file renamed over it, so a failed or
    // interrupted write leaves the old file whole). Errors throw.
    static void Serialize(const std::string& path, const BundleDatas& datas);
    // The archive bytes Serialize writes.
    static std::vector<std::uint8_t> Encode(const BundleDatas& datas);
    // The records of an archive; none for anything unreadable (nothing is logged).
    static std::unique_ptr<BundleDatas> Deserialize(std::span<const std::uint8_t> archive,
                                                    std::size_t maxEntryBytes = kDefaultMaxZipEntryBytes);
    // The same for a file; an unreadable file logs "Deserialize bundleDatas failed: …".
    static std::unique_ptr<BundleDatas> Deserialize(const std::string& path,
                                                    std::size_t maxEntryBytes = kDefaultMaxZipEntryBytes);
    // The entry's content alone (no archive): what Deserialize reads after unzipping. Throws.
    static std::unique_ptr<BundleDatas> DecodeContent(std::span<const std::uint8_t> content);
    static std::vector<std::uint8_t> EncodeContent(const BundleDatas& datas);

    void Merge(const BundleDatas* other);
    void AddAddress(std::string_view group, std::string_view address, std::string path);
    bool RemoveAddress(std::string_view group, std::string_view address);
    void CollectAllBundleAssets();
};

}  // namespace Qor::ResourceManagement
