// Host::ImageConversion: PNG and JPEG bytes decoded into a Texture2D (the engine's
// texture.LoadImage), or only their size read into it for headless loads that need no pixels;
// both within the running host's pixel limit; and a texture's pixels encoded as PNG or JPEG. Main
// thread.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "host/base/Bytes.h"
#include "host/render/Texture.h"

namespace Host {

class ImageConversion {
public:
    // The texture takes the image's size and its pixels as RGBA32 (GetPixels32); with
    // `markNonReadable` it keeps only the size. False, with one warning saying why, for data that
    // is not PNG or JPEG, is damaged or cut short, or has more pixels than MaxImagePixels: the
    // texture then keeps its size and pixels as they were.
    static bool LoadImage(Texture2D& texture, ByteView data, bool markNonReadable = false);
    // As LoadImage, reading the header alone: the texture takes the size and holds no pixels.
    static bool LoadImageHeader(Texture2D& texture, ByteView data);
    // The texture's pixels as an 8-bit RGBA PNG; none, with one warning, for a texture that holds
    // no pixels (made by size, read from a header or marked non-readable).
    static std::optional<Bytes> EncodeToPNG(const Texture2D& texture);
    // The texture's pixels as a JPEG at `quality` (1-100, clamped), without alpha; none, with one
    // warning, as for EncodeToPNG.
    static std::optional<Bytes> EncodeToJPG(const Texture2D& texture, int quality = 75);

    // The running host's limit on width x height (ImageLimits' default until set, and without a
    // host). Values below 1 are refused with a warning.
    static std::int64_t MaxImagePixels();
    static void SetMaxImagePixels(std::int64_t pixels);

private:
    // The pixels top row first (as files hold them); none, with a warning naming `caller`, for a
    // texture without readable pixels.
    static std::optional<std::vector<Color32>> TopRowFirst(const Texture2D& texture, const char* caller);
    static bool Load(Texture2D& texture, ByteView data, bool headerOnly, bool keepPixels);
};

}  // namespace Host
