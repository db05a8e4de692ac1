// Host::Texture and Host::Texture2D: image assets as the system handles them: a size in pixels
// and a name. Headless, a texture holds pixels only once image bytes were decoded into it
// (ImageConversion); a texture file under Resources/ is a data asset
// {"asset": "Host.Texture2D", "fields": {"width": 256, "height": 256}}. Main thread.
#pragma once

#include <memory>
#include <vector>

#include "host/assets/DataAsset.h"
#include "host/base/Color.h"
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

    // The built-in 4x4 white texture, made on first use (again once it has been destroyed).
    static std::shared_ptr<Texture2D> whiteTexture();

    // RGBA32, width x height of them, the bottom row first (as the engine keeps them); empty while
    // the texture holds no pixels (made by size, read from a header, or marked non-readable).
    const std::vector<Color32>& GetPixels32() const { return pixels_; }
    // False once decoded with markNonReadable or given only its size from an image header.
    bool isReadable() const { return readable_; }

private:
    friend class ImageConversion;

    std::vector<Color32> pixels_;
    bool readable_ = true;
};

}  // namespace Host
