// Qor::ResourceManagement::AssetRef: a stored reference to an asset by its project path, resolved
// through Qor::ResourceMgr when it is needed. Stored as {"assetPath": "...", "assetID": "..."}.
// TextureRef names a texture the same way; AssetRefLabelAttribute only labels a reference field for
// the editor. Main thread.
#pragma once

#include <concepts>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>

#include "host/reflect/TypeRegistration.h"
#include "resources/Runtime/ResourceMgr.h"

namespace Qor::ResourceManagement {

struct AssetRef {
    template <typename T>
    using Resolver = std::function<ResourceMgr::LoadResult<T>(const std::string& assetPath, Host::Object* owner)>;

    // The asset's path ("" for none).
    std::string assetPath;
    // Stored beside the path; nothing reads it.
    std::string assetID;

    // Run just before the reference is written and just after it is read. A stored record is a
    // plain value (the host reads no polymorphic records), so these are hooks of its type
    // registration rather than virtual.
    void OnBeforeSerialize() {}
    void OnAfterDeserialize() {}

    // Loads the asset for the owner (bound to it; none binds nothing): a sprite through
    // LoadSprite (the default sprite when it cannot be loaded), anything else through Load.
    template <typename T, typename Owner = std::nullptr_t>
    requires(!std::is_invocable_v<const Owner&, const std::string&, Host::Object*>)
    ResourceMgr::LoadResult<T> Resolve(const Owner& owner = nullptr) const {
        if constexpr (std::is_same_v<T, Host::Sprite>)
            return ResourceMgr::LoadSprite(owner, assetPath);
        else
            return ResourceMgr::Load<T>(owner, assetPath);
    }
    // The resolver's answer for (assetPath, owner); none, and nothing loaded, without a resolver.
    template <typename T>
    ResourceMgr::LoadResult<T> Resolve(const Resolver<T>& resolver, Host::Object* owner = nullptr) const {
        return resolver ? resolver(assetPath, owner) : nullptr;
    }

    HOST_REFLECTED;
};

// A reference to a texture.
struct TextureRef : AssetRef {
    HOST_REFLECTED;
};

// The inspector's label of a reference field and the type its selector offers.
class AssetRefLabelAttribute {
public:
    AssetRefLabelAttribute(std::string label, std::type_index selectorType)
        : label_(std::move(label)), selectorType_(selectorType) {}
    const std::string& Label() const { return label_; }
    std::type_index SelectorType() const { return selectorType_; }

private:
    std::string label_;
    std::type_index selectorType_;
};

}  // namespace Qor::ResourceManagement
