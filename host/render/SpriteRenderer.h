// Host::SpriteRenderer: draws a sprite tinted by a colour, optionally flipped; its bounds are the
// sprite's box placed by the object's transform (a point at the object without a sprite).
// Main thread.
#pragma once

#include <memory>

#include "host/reflect/TypeRegistration.h"
#include "host/render/Renderer.h"
#include "host/render/Sprite.h"

namespace Host {

class SpriteRenderer : public Renderer {
public:
    ~SpriteRenderer() override;

    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    bool flipX() const { return flipX_; }
    void SetFlipX(bool v) { flipX_ = v; }
    bool flipY() const { return flipY_; }
    void SetFlipY(bool v) { flipY_ = v; }

    Bounds bounds() const override;

private:
    HOST_REFLECTED;
    std::shared_ptr<Sprite> sprite_;
    Color color_ = Color::white();
    bool flipX_ = false;
    bool flipY_ = false;
};

}  // namespace Host
