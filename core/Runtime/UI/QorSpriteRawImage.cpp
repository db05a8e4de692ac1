/*
 * Takes the texture from the referenced sprite on Awake, unless one is set or the path is empty.
 */
#include "core/Runtime/UI/QorSpriteRawImage.h"

namespace Qor::UI {

void QorSpriteRawImage::Awake() {
    QorRawImage::Awake();
    if (texture() || _texture.assetPath.empty()) return;
    const std::shared_ptr<Host::Sprite> sprite = _texture.Resolve<Host::Sprite>(this);
    SetTexture(sprite ? sprite->texture() : nullptr);
}

}  // namespace Qor::UI
