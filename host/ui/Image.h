// Host::Image and Host::RawImage: graphics that show a sprite (with an image type and fill amount
// for rings and bars) or a part of a texture. Changes mark the mesh or the material dirty.
// Main thread.
#pragma once

#include <memory>

#include "host/base/EnumNames.h"
#include "host/base/Rect.h"
#include "host/render/Sprite.h"
#include "host/render/Texture.h"
#include "host/ui/Graphic.h"

namespace Host {

class Image : public Graphic {
public:
    HOST_REFLECTED;
    enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> s);
    Type type() const { return type_; }
    void SetType(Type t) {
        if (t == type_) return;
        type_ = t;
        SetVerticesDirty();
    }
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m) {
        if (m == fillMethod_) return;
        fillMethod_ = m;
        SetVerticesDirty();
    }
    // 0-1; how much of a filled image shows.
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float f);
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool v) { preserveAspect_ = v; }

    // The sprite's pixel size (0 without a sprite).
    float preferredWidth() const;
    float preferredHeight() const;
    // Sizes the rectangle to the sprite's pixels.
    void SetNativeSize();

protected:
    // The rectangle's mesh by type, its uvs running 0-1 over the sprite: simple, one quad; sliced,
    // nine with the sprite's borders unstretched (shrunk alike when the rectangle is smaller than
    // they are; one quad for a sprite without borders); tiled, the sprite at its pixel size repeated from the
    // bottom left, the last row and column cut; filled, the part fillAmount shows: horizontal from
    // the left, vertical from the bottom, and radial sweeps turning clockwise: 360 degrees about
    // the centre from straight down, 180 about the bottom edge's middle from the left, 90 about
    // the bottom-left corner from straight up.
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    void AddTiles(VertexHelper& vh, Rect r, Color32 c) const;
    void AddSliced(VertexHelper& vh, Rect r, Color32 c) const;
    void AddFilled(VertexHelper& vh, Rect r, Color32 c) const;
    std::shared_ptr<Sprite> sprite_;
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    float fillAmount_ = 1.0f;
    bool preserveAspect_ = false;
};
HOST_ENUM_NAMES(Image::Type, Simple, Sliced, Tiled, Filled);
HOST_ENUM_NAMES(Image::FillMethod, Horizontal, Vertical, Radial90, Radial180, Radial360);

class RawImage : public Graphic {
public:
    HOST_REFLECTED;
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    void SetTexture(std::shared_ptr<Texture> t);
    // The part of the texture shown, in 0-1 units.
    Rect uvRect() const { return uvRect_; }
    void SetUvRect(Rect r);

protected:
    // One quad over the rectangle: bottom-left, top-left, top-right, bottom-right, with the
    // matching corners of uvRect.
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    std::shared_ptr<Texture> texture_;
    Rect uvRect_{0, 0, 1, 1};
};

}  // namespace Host
