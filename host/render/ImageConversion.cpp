#include "host/render/ImageConversion.h"

#include <string>
#include <utility>

#include "host/base/Log.h"
#include "host/loop/EngineLocal.h"
#include "host/render/ImageDecoder.h"

namespace Host {

namespace {

struct State {
    explicit State(EngineContext&) {}
    ImageLimits limits;
};
EngineLocal<State> g_state;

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
    texture.pixels_ = keepPixels ? std::move(image.pixels) : std::vector<Color32>();
    return true;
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
    if (State* s = g_state.Get()) s->limits.maxPixels = pixels;
}

}  // namespace Host
