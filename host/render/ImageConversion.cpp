/*
 * Moves images between encoded bytes and a Texture2D. Both loads go through one routine that
 * decodes into a local image and changes the texture only once that has succeeded; both encoders
 * first flip the rows into a copy, then hand it to the format's writer. The pixel limit lives in
 * per-engine state, read afresh at each load. Failures end in a logged warning and a false or
 * empty result.
 */
#include "host/render/ImageConversion.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "host/base/Log.h"
#include "host/loop/EngineLocal.h"
#include "host/render/ImageDecoder.h"
#include "host/render/ImageFormats.h"

namespace Host {

namespace {

struct State {
    explicit State(EngineContext&) {}
    ImageLimits limits;
};
EngineLocal<State> g_state;

// Without an engine there is no State, so a default ImageLimits stands in and loads still have a
// limit.
ImageLimits Limits() {
    const State* s = g_state.Get();
    return s ? s->limits : ImageLimits{};
}

}  // namespace

bool ImageConversion::LoadImage(Texture2D& texture, ByteView data, bool markNonReadable) {
    return Load(texture, data, false, !markNonReadable);
}

bool ImageConversion::LoadImageHeader(Texture2D& texture, ByteView data) {
    return Load(texture, data, true, false);
}

// Every failure returns before the first write to the texture, so a refused image leaves it as it
// was.
bool ImageConversion::Load(Texture2D& texture, ByteView data, bool headerOnly, bool keepPixels) {
    DecodedImage image;
    std::string error;
    const bool read = headerOnly ? ImageDecoder::ReadHeader(data, Limits(), image, error)
                                 : ImageDecoder::Decode(data, Limits(), image, error);
    if (!read) {
        Log::Warning(std::string(headerOnly ? "ImageConversion.LoadImageHeader: " : "ImageConversion.LoadImage: ") +
                     error);
        return false;
    }
    texture.width_ = image.width;
    texture.height_ = image.height;
    texture.readable_ = keepPixels;
    // Decoded but not readable: drawn, not seen by scripts; a header alone has no pixels at all.
    texture.pixels_ = keepPixels ? std::move(image.pixels) : std::vector<Color32>();
    // keepPixels sends the one decoded buffer to exactly one of the two vectors and empties the
    // other, so no pixels of an earlier image linger. After a header read image.pixels is empty,
    // so both end up empty.
    texture.drawOnly_ = keepPixels ? std::vector<Color32>() : std::move(image.pixels);
    ++texture.updateCount_;
    return true;
}

std::optional<std::vector<Color32>> ImageConversion::TopRowFirst(const Texture2D& texture, const char* caller) {
    const auto& pixels = texture.GetPixels32();
    // A negative size is raised to 0 before the cast, which would otherwise turn it into a huge
    // unsigned number.
    const auto width = static_cast<std::size_t>(std::max(texture.width(), 0));
    const auto height = static_cast<std::size_t>(std::max(texture.height(), 0));
    // The exact size match keeps the row copies below, and the writers that are given the same
    // width and height, inside the buffer.
    if (!texture.isReadable() || pixels.empty() || pixels.size() != width * height) {
        Log::Warning(std::string(caller) + ": the texture holds no readable pixels.");
        return std::nullopt;
    }
    // The texture keeps the bottom row first; the file holds the top row first.
    std::vector<Color32> topFirst;
    topFirst.reserve(pixels.size());
    // The test comes before the decrement, so the unsigned row stops at 0 without wrapping. For
    // 2x3 pixels it copies elements 4-5, then 2-3, then 0-1.
    for (std::size_t row = height; row-- > 0;)
        topFirst.insert(topFirst.end(), pixels.begin() + row * width, pixels.begin() + (row + 1) * width);
    return topFirst;
}

std::optional<Bytes> ImageConversion::EncodeToPNG(const Texture2D& texture) {
    const auto topFirst = TopRowFirst(texture, "EncodeToPNG");
    if (!topFirst) return std::nullopt;
    Bytes out;
    std::string error;
    if (!ImageFormats::WritePng(texture.width(), texture.height(), topFirst->data(), out, error)) {
        Log::Warning("EncodeToPNG: " + error);
        return std::nullopt;
    }
    return out;
}

std::optional<Bytes> ImageConversion::EncodeToJPG(const Texture2D& texture, int quality) {
    const auto topFirst = TopRowFirst(texture, "EncodeToJPG");
    if (!topFirst) return std::nullopt;
    Bytes out;
    std::string error;
    if (!ImageFormats::WriteJpeg(texture.width(), texture.height(), topFirst->data(), quality, out, error)) {
        Log::Warning("EncodeToJPG: " + error);
        return std::nullopt;
    }
    return out;
}

std::int64_t ImageConversion::MaxImagePixels() {
    return Limits().maxPixels;
}

void ImageConversion::SetMaxImagePixels(std::int64_t pixels) {
    if (pixels < 1) {
        Log::Warning("ImageConversion.SetMaxImagePixels: the limit must be at least 1 pixel, not " +
                     std::to_string(pixels));
        return;
    }
    // Without an engine there is nowhere to keep the limit, and the call changes nothing.
    if (State* s = g_state.Get()) s->limits.maxPixels = pixels;
}

}  // namespace Host
