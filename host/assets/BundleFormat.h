// Host::BundleFormat: the layout of a bundle file, shared by the loader and the packer. A bundle is
// a zip archive: the entry "bundle.json" describes it ({"format": 1, "name": "<bundle>",
// "streamedScenes": false, "assets": [{"name", "kind", "type", "entry", "parent"}]}) and each asset's
// bytes are the entry it names. Any thread.
#pragma once

#include <cstdint>
#include <string_view>

#include "host/base/EnumNames.h"

namespace Host {

// What an asset's entry holds: a file's bytes (Text), a data asset of a registered type (Data,
// the type named by "type"; textures, sprites, atlases, audio and video clips are of this kind),
// an object template, a scene file (only in a streamed-scene bundle), or a main bundle's manifest.
enum class BundleAssetKind { Text, Data, Template, Scene, Manifest };
HOST_ENUM_NAMES(BundleAssetKind, Text, Data, Template, Scene, Manifest);

namespace BundleFormat {

inline constexpr std::string_view kHeaderEntry = "bundle.json";
inline constexpr int kVersion = 1;
// The name of the main bundle's manifest asset.
inline constexpr std::string_view kManifestAsset = "AssetBundleManifest";

// Reading limits: larger archives, more entries or larger entries are refused before anything
// is allocated for them.
inline constexpr std::uint64_t kMaxArchiveBytes = 1ull << 30;
inline constexpr std::uint64_t kMaxEntries = 65536;
inline constexpr std::uint64_t kMaxEntryBytes = 64ull << 20;
inline constexpr std::uint64_t kMaxHeaderBytes = 16ull << 20;

// An asset or entry name: relative, '/'-separated, no empty, "." or ".." parts, no backslash, colon
// or control characters.
bool IsSafeName(std::string_view name);

}  // namespace BundleFormat
}  // namespace Host
