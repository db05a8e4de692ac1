// Host::Resources: the packaged resources under <packaged folder>/Resources/, found by path without
// extension ("prefab/Coin" for Resources/prefab/Coin.json): text assets (any file), data assets
// and templates (JSON files marked "asset" or "template"; see content/README.md). A loaded asset is
// cached by path and kind until it is unloaded, destroyed or the host shuts down. Unknown paths
// give none and log nothing. Main thread.
#pragma once

#include <memory>
#include <string_view>
#include <type_traits>

#include "host/assets/Asset.h"
#include "host/assets/DataAsset.h"
#include "host/assets/ResourceRequest.h"
#include "host/assets/Template.h"
#include "host/assets/TextAsset.h"
#include "host/base/EnumNames.h"

namespace Host {

enum class AssetKind { Any, Text, Data, Template };
HOST_ENUM_NAMES(AssetKind, Any, Text, Data, Template);

class Resources {
public:
    // The asset at `path`, of the kind the first file of that name holds; none when nothing is there.
    static std::shared_ptr<Asset> Load(std::string_view path) { return Load(path, AssetKind::Any); }
    // The asset of type T at `path`, else none.
    template <typename T>
    static std::shared_ptr<T> Load(std::string_view path) {
        return std::dynamic_pointer_cast<T>(Load(path, KindOf<T>()));
    }
    static std::shared_ptr<Asset> Load(std::string_view path, AssetKind kind);

    // The same loads, completing on the next frame (the request holds the asset then). Needs a
    // running host.
    static std::shared_ptr<ResourceRequest> LoadAsync(std::string_view path, AssetKind kind = AssetKind::Any);
    template <typename T>
    static std::shared_ptr<ResourceRequest> LoadAsync(std::string_view path) {
        return LoadAsync(path, KindOf<T>());
    }

    // Releases the cache's hold on the asset; the next load of its path reads the file again.
    // Holders of the shared_ptr keep theirs.
    static void UnloadAsset(const Asset* asset);
    // Releases every cached asset.
    static void UnloadAll();

    template <typename T>
    static constexpr AssetKind KindOf() {
        if constexpr (std::is_base_of_v<TextAsset, T>)
            return AssetKind::Text;
        else if constexpr (std::is_base_of_v<Template, T>)
            return AssetKind::Template;
        else if constexpr (std::is_base_of_v<DataAsset, T>)
            return AssetKind::Data;
        else
            return AssetKind::Any;
    }
};

}  // namespace Host
