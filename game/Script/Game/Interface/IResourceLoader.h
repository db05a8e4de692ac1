// IResourceLoader: a source of the game's assets by path, asked for an asset of one type (an
// AssetType, made by AssetType::Of<T>()). A loader answers only assets of the asked type, and none
// for anything else. Main thread.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "host/assets/Asset.h"
#include "host/assets/Resources.h"
#include "host/assets/TextAsset.h"
#include "host/audio/AudioClip.h"
#include "host/base/EnumNames.h"
#include "host/base/TypeName.h"
#include "host/render/Texture.h"

// What the packaged read-only folder can give.
enum class AssetFamily { Texture, Audio, Text, Other };
HOST_ENUM_NAMES(AssetFamily, Texture, Audio, Text, Other);

// The type an asset is asked as: its packaged-resource kind, its test and its short name.
struct AssetType {
    using Family = AssetFamily;

    Host::AssetKind kind = Host::AssetKind::Any;
    Family family = Family::Other;
    bool (*is)(const Host::Asset*) = nullptr;
    std::string name;

    template <typename T>
    static const AssetType& Of() {
        static const AssetType type = [] {
            AssetType t;
            t.kind = Host::Resources::KindOf<T>();
            if constexpr (std::is_base_of_v<Host::Texture2D, T> || std::is_same_v<Host::Texture2D, T>)
                t.family = Family::Texture;
            else if constexpr (std::is_base_of_v<Host::AudioClip, T>)
                t.family = Family::Audio;
            else if constexpr (std::is_base_of_v<Host::TextAsset, T>)
                t.family = Family::Text;
            t.is = [](const Host::Asset* asset) { return dynamic_cast<const T*>(asset) != nullptr; };
            t.name = Host::ShortTypeNameOf<T>();
            return t;
        }();
        return type;
    }
    // True for a live asset of this type.
    bool Holds(const Host::Asset* asset) const { return Host::IsAlive(asset) && is(asset); }
};

class IResourceLoader {
public:
    using Callback = std::function<void(std::shared_ptr<Host::Asset>)>;
    virtual ~IResourceLoader() = default;
    // The asset at `path` of `type`, or none.
    virtual std::shared_ptr<Host::Asset> Load(std::string_view path, const AssetType& type) = 0;
    // Loads across frames and hands the asset of `type` (or none) to `callback`.
    virtual void LoadAsync(std::string_view path, const AssetType& type, Callback callback) = 0;
};
