// Host::UiTexture and Host::UiSprite: the image assets UI graphics show. Headless, so a texture is
// its pixel size and a sprite is a region of a texture with a pivot; both can be data assets
// ({"asset": "Host.UiSprite", "fields": {...}}) or made in code. Main thread.
#pragma once

#include <memory>

#include "host/assets/DataAsset.h"
#include "host/base/Rect.h"
#include "host/reflect/TypeRegistration.h"

namespace Host {

class UiTexture : public DataAsset {
public:
    HOST_REFLECTED;
    UiTexture() = default;
    UiTexture(int width, int height) : width_(width), height_(height) {}

    int width() const { return width_; }
    int height() const { return height_; }

private:
    int width_ = 0;
    int height_ = 0;
};

class UiSprite : public DataAsset {
public:
    HOST_REFLECTED;
    UiSprite() = default;
    // A sprite over the whole texture, pivot in the centre.
    static std::shared_ptr<UiSprite> Create(std::shared_ptr<UiTexture> texture);
    static std::shared_ptr<UiSprite> Create(std::shared_ptr<UiTexture> texture, Rect rect, Vector2 pivot = {0.5f, 0.5f},
                                            float pixelsPerUnit = 100.0f);

    const std::shared_ptr<UiTexture>& texture() const { return texture_; }
    // The region of the texture in pixels (all of it unless set); the pivot as a fraction of it.
    Rect rect() const;
    Vector2 pivot() const { return pivot_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }

private:
    std::shared_ptr<UiTexture> texture_;
    Rect rect_;
    Vector2 pivot_{0.5f, 0.5f};
    float pixelsPerUnit_ = 100.0f;
};

}  // namespace Host
