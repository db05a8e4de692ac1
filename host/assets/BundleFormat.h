// Host::BundleFormat: the layout of a bundle file, shared by the loader and the packer. A bundle is
// a zip archive whose entry "bundle.index" lists it in UTF-8 lines of tab-separated fields (quick
// to read however many assets it holds):
//   bundle <TAB> 1 <TAB> <bundle name> <TAB> <1 for a streamed-scene bundle, else 0>
//   asset <TAB> <kind> <TAB> <entry> <TAB> <data asset type or empty> <TAB> <parent or empty> <TAB> <name>
// one asset line per asset, a sub-asset after the asset it belongs to (its parent). Each asset's
// bytes are the entry it names. Any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "host/base/EnumNames.h"

namespace Host {

// What an asset's entry holds: a file's bytes (Text), a data asset of a registered type (Data,
// the type named by "type"; textures, sprites, atlases, audio and video clips are of this kind),
// an object template, a scene file (only in a streamed-scene bundle), a main bundle's manifest,
// or a font file (Font: a ".ttf" or ".otf" file as it is).
enum class BundleAssetKind { Text, Data, Template, Scene, Manifest, Font };
HOST_ENUM_NAMES(BundleAssetKind, Text, Data, Template, Scene, Manifest, Font);

namespace BundleFormat {

inline constexpr std::string_view kHeaderEntry = "bundle.index";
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

// How an asset is looked up: by its name (its path) or by its file name without extension
// ("UI/Icons/coin.json" -> "coin"), ignoring ASCII case: the file name, and the hash and equality
// of maps keyed that way.
std::string_view FileStem(std::string_view path);
struct NameHash {
    std::size_t operator()(std::string_view name) const;
};
struct NameEqual {
    bool operator()(std::string_view a, std::string_view b) const;
};

}  // namespace BundleFormat
}  // namespace Host
