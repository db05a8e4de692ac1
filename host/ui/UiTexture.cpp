/*
 * Makes sprites over a texture and works out their region, which is the texture's full size while
 * none is set.
 */
#include "host/ui/UiTexture.h"

namespace Host {

Rect UiSprite::rect() const {
    // A width of 0 or less counts as unset, whatever the height.
    if (rect_.width > 0.0f || !texture_) return rect_;
    return {0, 0, static_cast<float>(texture_->width()), static_cast<float>(texture_->height())};
}

std::shared_ptr<UiSprite> UiSprite::Create(std::shared_ptr<UiTexture> texture) {
    // Measured before the move below, which leaves `texture` null.
    const Rect whole =
        texture ? Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())) : Rect();
    return Create(std::move(texture), whole);
}

std::shared_ptr<UiSprite> UiSprite::Create(std::shared_ptr<UiTexture> texture, Rect rect, Vector2 pivot,
                                           float pixelsPerUnit) {
    auto s = std::make_shared<UiSprite>();
    s->texture_ = std::move(texture);
    s->rect_ = rect;
    s->pivot_ = pivot;
    s->pixelsPerUnit_ = pixelsPerUnit;
    return s;
}

}  // namespace Host
