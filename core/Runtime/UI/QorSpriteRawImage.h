// Qor::UI::QorSpriteRawImage: a raw image that, when created without a texture, takes the texture
// of the sprite its stored reference names (the sprite stays bound to the component). Main thread.
#pragma once

#include "core/Runtime/UI/QorThinWidgets.h"
#include "resources/Runtime/AssetRef.h"

namespace Qor::UI {

class QorSpriteRawImage : public QorRawImage {
public:
    Qor::ResourceManagement::TextureRef _texture;

    // The stored form's hooks; nothing to do.
    void OnBeforeSerialize() {}
    void OnAfterDeserialize() {}

protected:
    void Awake() override;
};

}  // namespace Qor::UI
