/*
 * Registers the renderer's fields and works out its world bounds from the sprite's box, the two
 * flips and the transform, in that order.
 */
#include "host/render/SpriteRenderer.h"

#include "host/object/Transform.h"
#include "host/reflect/TypeRegistration.h"

namespace Host {

const TypeRegistration SpriteRenderer::reflection_ = RegisterType<SpriteRenderer>("Host.SpriteRenderer")
                                                         .Base<Renderer>()
                                                         .Module("Host")
                                                         .Field("sprite", &SpriteRenderer::sprite_)
                                                         .Field("color", &SpriteRenderer::color_)
                                                         .Field("flipX", &SpriteRenderer::flipX_)
                                                         .Field("flipY", &SpriteRenderer::flipY_);

SpriteRenderer::~SpriteRenderer() = default;

Bounds SpriteRenderer::bounds() const {
    // A destroyed sprite is treated like a missing one.
    if (!IsAlive(sprite_.get())) return Bounds(transform()->position(), Vector3::zero());
    // A copy, so flipping leaves the sprite itself alone. With the pivot on the left edge of a
    // sprite 1 unit wide, flipX moves the centre from 0.5 to -0.5; the size stays the same.
    Bounds local = sprite_->bounds();
    // Flipping mirrors the image about the pivot.
    if (flipX_) local.center.x = -local.center.x;
    if (flipY_) local.center.y = -local.center.y;
    return WorldBoundsOf(*transform(), local);
}

}  // namespace Host
