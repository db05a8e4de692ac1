/*
 * Holds the lookup tables of one bundle manifest: bundle records, asset paths, sprites, atlases
 * and address groups. The creation functions all funnel into ReadFromData, which empties the
 * tables and fills them from a deserialized archive. Path lookups then read those tables, and
 * GetAssetPath also remembers letter-case corrections in meta_. Merge lays a second manifest over
 * this one, sharing its bundle records rather than copying them, and Diff compares two manifests
 * to find bundles that differ or are not on the device.
 */
#include "resources/Runtime/Bundle/BundleManifest.h"

#include <stdexcept>

#include "common/Runtime/Debug/D.h"
#include "common/Runtime/Debug/DExtensions.h"
#include "host/assets/BundleCache.h"
#include "host/base/CaughtException.h"
#include "host/base/Hash128.h"
#include "host/base/Text.h"
#include "host/storage/AtomicFile.h"

namespace Qor::ResourceManagement {

BundleManifest::BundleManifest()
    : datas_(NameComparison::OrdinalIgnoreCase),
      atlases_(NameComparison::OrdinalIgnoreCase),
      address_(NameComparison::OrdinalIgnoreCase) {}

std::unique_ptr<BundleManifest> BundleManifest::Create(std::span<const std::uint8_t> archive, std::size_t maxEntryBytes) {
    auto manifest = std::make_unique<BundleManifest>();
    if (!manifest->ReadFromStream(archive, maxEntryBytes)) return nullptr;
    return manifest;
}

// Turns an exception from Create into a logged error and null, so a caller sees the same null as
// for an archive that gave no data.
std::unique_ptr<BundleManifest> BundleManifest::CreateFromBuffer(std::span<const std::uint8_t> archive,
                                                                 std::size_t maxEntryBytes) {
    try {
        return Create(archive, maxEntryBytes);
    } catch (...) {
        const auto caught = Host::CaughtException::Of(std::current_exception(), Host::WithStackTrace{});
        D::Error(caught.message + "\r\n" + caught.stackTrace);
        return nullptr;
    }
}

std::unique_ptr<BundleManifest> BundleManifest::CreateFromFile(const std::string& path, std::size_t maxEntryBytes) {
    std::string error;
    // The limit passed is the entry limit plus 1,048,576 bytes: an entry limit of 4 MiB gives 5
    // MiB for the whole file.
    const auto bytes = Host::ReadWholeFile(path, maxEntryBytes + (1u << 20), &error);
    if (!bytes) throw std::runtime_error("Could not read " + path + ": " + error);
    return Create(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()),
                  maxEntryBytes);
}

bool BundleManifest::ReadFromStream(std::span<const std::uint8_t> archive, std::size_t maxEntryBytes) {
    Clear();
    return ReadFromData(BundleDatas::Deserialize(archive, maxEntryBytes));
}

bool BundleManifest::ReadFromData(std::unique_ptr<BundleDatas> datas) {
    Clear();
    // The tables are already empty here, so a failed read leaves an empty manifest, not the
    // previous content.
    if (!datas) return false;
    datas_.Reserve(datas->Datas.size());
    for (auto& [name, data] : datas->Datas) datas_.Add(name, data);
    // Both sides compare paths exactly: the maps move over whole.
    names_ = std::move(datas->Names);
    sprites_ = std::move(datas->Sprites);
    for (auto& [name, path] : datas->Atlases) atlases_.Add(std::move(name), std::move(path));
    // The groups keep the exact comparison they were read with.
    for (auto& [group, names] : datas->Address) address_.NameMap::Add(group, names);
    NoteMappingChange();
    return true;
}

void BundleManifest::Clear() {
    NoteMappingChange();
    datas_.Clear();
    names_.Clear();
    sprites_.Clear();
    atlases_.Clear();
    address_.Clear();
    if (meta_) meta_->Clear();
}

// Tries the current address group, the exact path, a remembered correction, then a scan ignoring
// letter case. The view points into this manifest's tables or, when nothing matches, at the
// caller's own text, so it must not outlive either.
std::string_view BundleManifest::GetAssetPath(std::string_view address) {
    if (const auto* group = address_.Find(AddressGroup()); group && *group) {
        if (const std::string* path = (*group)->Find(address); path && !path->empty()) return *path;
    }
    if (const std::string* exact = names_.FindName(address)) return *exact;
    if (meta_) {
        if (const std::string* corrected = meta_->Find(address)) return *corrected;
    }
    for (const auto& [path, record] : names_) {
        if (!Host::TextUtil::Equals(path, address, Host::TextUtil::StringComparison::OrdinalIgnoreCase)) continue;
        if (!meta_) meta_.emplace();
        // Remembering the pair lets the next request with this spelling stop at the meta_ lookup,
        // without another scan or warning.
        const std::string& stored = meta_->Set(address, path);
        if (D* d = D::I())
            DExtensions::Warning(*d,
                                 "请求的资源路径大小写与实际资源路径不一致:\n请求路径: " + std::string(address) +
                                     "\n资源路径: " + path,
                                 "GetAssetPath");
        return stored;
    }
    return address;
}

const BundleName* BundleManifest::GetBundleName(std::string_view assetPath) const {
    return names_.Find(assetPath);
}

const SpriteInfo* BundleManifest::GetSpriteInfo(std::string_view assetPath) const {
    return sprites_.Find(assetPath);
}

std::shared_ptr<BundleData> BundleManifest::GetBundleData(std::string_view bundleName) const {
    const auto* data = datas_.Find(bundleName);
    return data ? *data : nullptr;
}

std::string_view BundleManifest::GetAtlasPath(std::string_view atlasName) const {
    const std::string* path = atlases_.Find(atlasName);
    return path ? std::string_view(*path) : std::string_view();
}

BundleManifest& BundleManifest::Merge(const BundleManifest* other) {
    if (!other || other == this) return *this;
    for (const auto& [name, incoming] : other->datas_) {
        if (auto* existing = datas_.Find(name)) {
            // The pack flag survives only if the content is unchanged: with a packaged record of
            // hash A, an incoming A is marked as in the pack, an incoming B is not. This writes to
            // the record that the other manifest also holds.
            if (*existing && (*existing)->bundleInPack && incoming)
                incoming->bundleInPack = (*existing)->bundleHash128() == incoming->bundleHash128();
            *existing = incoming;
        } else {
            datas_.Add(name, incoming);
        }
    }
    MergeDictionaryByKey(other->names_, names_);
    MergeDictionaryByKey(other->sprites_, sprites_);
    MergeDictionaryByKey(other->atlases_, atlases_);
    address_.Merge(&other->address_);
    NoteMappingChange();
    return *this;
}

// Walks the destination only, so bundles found just in the source are not reported. A null
// manifest on either side gives an empty result.
BundleManifest::DataMap BundleManifest::Diff(const BundleManifest* source, const BundleManifest* destination,
                                             bool contentOnly) {
    DataMap result;
    if (!source || !destination) return result;
    for (const auto& [name, d] : destination->datas_) {
        if (!d) continue;
        const auto s = source->GetBundleData(name);
        const bool sameHash = s && s->bundleHash128() == d->bundleHash128();
        // With equal hashes, a bundle outside the pack is skipped when contentOnly is set;
        // otherwise it is listed unless the cache holds that version.
        if (sameHash && (s->bundleInPack || contentOnly)) continue;
        if (!contentOnly && Host::Caching::IsVersionCached(d->bundleHash, d->bundleHash128())) continue;
        result.Set(name, d);
    }
    return result;
}

}  // namespace Qor::ResourceManagement
