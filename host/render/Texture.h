// Host::Texture and Host::Texture2D: image assets as the system handles them: a size in pixels
// and a name. Headless, so no pixels are kept; a texture file under Resources/ is a data asset
// {"asset": "Host.Texture2D", "fields": {"width": 256, "height": 256}}. Main thread.
#pragma once

#include "host/assets/DataAsset.h"
#include "host/reflect/TypeRegistration.h"

namespace Host {

class Texture : public DataAsset {
public:
    Texture() = default;
    ~Texture() override;

    int width() const { return width_; }
    int height() const { return height_; }

protected:
    Texture(int width, int height) : width_(width), height_(height) {}
    int width_ = 0;
    int height_ = 0;

private:
    HOST_REFLECTED;
};

class Texture2D : public Texture {
public:
    Texture2D() = default;
    Texture2D(int width, int height) : Texture(width, height) {}
    ~Texture2D() override;
};

}  // namespace Host
