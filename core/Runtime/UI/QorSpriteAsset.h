// Qor::UI::QorSpriteAsset: a sprite pack of the rich texts: its pack id (the number of the markup
// "[id#name]"), its texture or sprite sheet by asset path and its named sprite groups, of which
// only the first frame is drawn. Packaged data; main thread.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Runtime/UI/SpriteInforGroup.h"
#include "host/assets/DataAsset.h"
#include "host/reflect/TypeRegistration.h"
#include "host/render/Texture.h"
#include "resources/Runtime/AssetRef.h"

namespace Qor::UI {

class QorSpriteAsset : public Host::DataAsset {
public:
    int id = 0;
    // Stored; nothing reads it.
    bool isStatic = false;
    ResourceManagement::AssetRef texSource;
    std::vector<SpriteInforGroup> listSpriteGroup;

    // The pack's texture: loaded once through its reference (the sheet's texture in the bundle
    // modes, the texture itself for plain assets), then kept; none when it cannot be loaded.
    std::shared_ptr<Host::Texture> TexSource();
    void SetTexSource(std::shared_ptr<Host::Texture> texture) { _textureSource = std::move(texture); }

    // The Tag of the first group with a frame named `spriteName`; "" and false when none has one.
    bool TryFindTagBySpriteName(std::string_view spriteName, std::string& tag) const;
    // Renames every group's Tag to its 1-based place in the list, at least two digits ("01").
    void ConvertHexadecimalTag();

    HOST_REFLECTED;

private:
    std::shared_ptr<Host::Texture> _textureSource;
};

}  // namespace Qor::UI
