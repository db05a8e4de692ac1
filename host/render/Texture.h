// Host::Texture and Host::Texture2D: image assets as the system handles them: a size in pixels
// and a name. Headless, a texture holds pixels once image bytes were decoded into it
// (ImageConversion) or when it was made with a format (then it can read the screen's pixels and be
// applied); a texture file under Resources/ is a data asset
// {"asset": "Host.Texture2D", "fields": {"width": 256, "height": 256}}, or with its pixels from an
// image file under Resources/ (PNG or JPEG, within the decoders' limits)
// {"asset": "Host.Texture2D", "fields": {"file": "Icon/Atlas.png"}}; an image that cannot be read
// logs one error naming it and leaves a texture of its given size without pixels. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/assets/DataAsset.h"
#include "host/base/Color.h"
#include "host/base/EnumNames.h"
#include "host/base/Rect.h"
#include "host/reflect/TypeRegistration.h"

namespace Host {

// How a texture keeps its pixels (the engine's numbering). RGB565 keeps 5 bits of red and blue and
// 6 of green, and no alpha; RGB24 no alpha.
enum class TextureFormat { RGB24 = 3, RGBA32 = 4, ARGB32 = 5, RGB565 = 7 };
HOST_ENUM_NAMES(TextureFormat, RGB24, RGBA32, ARGB32, RGB565);
enum class FilterMode { Point = 0, Bilinear = 1, Trilinear = 2 };
HOST_ENUM_NAMES(FilterMode, Point, Bilinear, Trilinear);

class Texture : public DataAsset {
public:
    Texture() = default;
    ~Texture() override;

    int width() const { return width_; }
    int height() const { return height_; }
    FilterMode filterMode() const { return filterMode_; }
    void SetFilterMode(FilterMode mode) { filterMode_ = mode; }
    // Counts the times the texture's pixels were applied.
    std::uint32_t updateCount() const { return updateCount_; }

protected:
    Texture(int width, int height) : width_(width), height_(height) {}
    int width_ = 0;
    int height_ = 0;
    FilterMode filterMode_ = FilterMode::Bilinear;
    std::uint32_t updateCount_ = 0;

private:
    HOST_REFLECTED;
};

class Texture2D : public Texture {
public:
    Texture2D() = default;
    // Size only: no pixels (as a texture file's entry).
    Texture2D(int width, int height) : Texture(width, height) {}
    // width x height readable pixels in `format`, black (and clear where the format has alpha);
    // sizes below 1 are taken as 1. `mipChain` only counts levels: the host keeps the full size.
    Texture2D(int width, int height, TextureFormat format, bool mipChain);
    ~Texture2D() override;

    // The built-in 4x4 white texture, made on first use (again once it has been destroyed).
    static std::shared_ptr<Texture2D> whiteTexture();

    // RGBA32, width x height of them, the bottom row first (as the engine keeps them); empty while
    // the texture holds no pixels (made by size, read from a header, or marked non-readable).
    const std::vector<Color32>& GetPixels32() const { return pixels_; }
    // False once decoded with markNonReadable or given only its size from an image header.
    bool isReadable() const { return readable_; }
    // The pixels the renderer draws: the readable ones, or those a texture made non-readable keeps
    // for drawing only (as a GPU keeps them); empty for a texture known only by its size.
    const std::vector<Color32>& DrawnPixels() const { return readable_ ? pixels_ : drawOnly_; }
    TextureFormat format() const { return format_; }
    int mipmapCount() const { return mipmapCount_; }

    // Copies the screen's pixels in `source` (screen pixels from the bottom left) into the texture
    // with the source's lower-left corner at (destX, destY), kept to the format's precision. The
    // part outside the screen or the texture is left out with an error line; a texture without
    // readable pixels reads nothing (an error too).
    void ReadPixels(Rect source, int destX, int destY, bool recalculateMipMaps = true);
    // Writes a block of blockWidth x blockHeight pixels (the bottom row first) with its lower-left
    // corner at (x, y); refused with an error when it does not lie inside a readable texture.
    // Apply hands the change to the renderer.
    void SetPixels32(int x, int y, int blockWidth, int blockHeight, const Color32* pixels);
    // Hands the pixels to the renderer (counted by updateCount); with `makeNoLongerReadable` the
    // pixels are dropped afterwards.
    void Apply(bool updateMipmaps = true, bool makeNoLongerReadable = false);
    // Takes `pixels` (width x height RGBA32, the bottom row first) as the texture's and hands back
    // those it held, for reuse (a video player's frames); false, and nothing changes, for another
    // count or a texture without readable pixels.
    bool SwapPixels32(std::vector<Color32>& pixels);

private:
    friend class ImageConversion;
    HOST_REFLECTED;
    void LoadFile();

    std::string file_;
    std::vector<Color32> pixels_;
    // The pixels of a texture made non-readable, which scripts no longer see.
    std::vector<Color32> drawOnly_;
    bool readable_ = true;
    TextureFormat format_ = TextureFormat::RGBA32;
    int mipmapCount_ = 1;
};

}  // namespace Host
