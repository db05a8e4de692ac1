/*
 * Tracks a render texture's size, depth, format and pixels, with created_ as the gate: the size
 * and depth setters work only while it is false, pixel swaps only while it is true. Create opens
 * the gate, and Release closes it and drops the pixels. Temporary textures circulate through a
 * pool held per engine context: GetTemporary takes a matching one out or makes one, and
 * ReleaseTemporary puts it back without releasing it, so pixels it holds stay in it.
 */
#include "host/render/RenderTexture.h"

#include <algorithm>
#include <vector>

#include "host/base/Log.h"
#include "host/loop/EngineLocal.h"
#include "host/reflect/TypeRegistration.h"

namespace Host {

namespace {
const TypeRegistration kRenderTexture =
    RegisterType<RenderTexture>("Host.RenderTexture").Base<Texture>().Module("Host");

// Temporary textures given back, waiting to be handed out again.
struct TemporaryPool {
    explicit TemporaryPool(EngineContext&) {}
    std::vector<std::shared_ptr<RenderTexture>> free;
};
EngineLocal<TemporaryPool> g_temporaries;
}  // namespace

RenderTexture::RenderTexture(int width, int height, int depth, GraphicsFormat format)
    : Texture(width, height), depth_(depth), format_(format) {}

std::shared_ptr<RenderTexture> RenderTexture::GetTemporary(int width, int height, int depthBuffer,
                                                           GraphicsFormat format) {
    TemporaryPool* pool = g_temporaries.Get();
    if (!pool || width <= 0 || height <= 0) return nullptr;
    // Textures destroyed while they waited are dropped first, so the search below cannot hand out
    // a dead one.
    std::erase_if(pool->free, [](const std::shared_ptr<RenderTexture>& t) { return !IsAlive(t.get()); });
    // Only an exact match is reused: a free 512x512 texture does not serve a request for 256x256.
    const auto match = std::find_if(pool->free.begin(), pool->free.end(), [&](const std::shared_ptr<RenderTexture>& t) {
        return t->width_ == width && t->height_ == height && t->depth_ == depthBuffer && t->format_ == format;
    });
    if (match != pool->free.end()) {
        // The pointer is copied out before the erase, which invalidates match.
        std::shared_ptr<RenderTexture> t = *match;
        pool->free.erase(match);
        return t;
    }
    auto t = std::make_shared<RenderTexture>(width, height, depthBuffer, format);
    t->SetName("TempBuffer " + std::to_string(t->GetInstanceID()) + " " + std::to_string(width) + "x" +
               std::to_string(height));
    // ReleaseTemporary accepts only textures that carry this mark.
    t->temporary_ = true;
    t->Create();
    return t;
}

void RenderTexture::ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture) {
    TemporaryPool* pool = g_temporaries.Get();
    if (!pool || !texture || !texture->temporary_) return;
    // A texture given back twice is stored once; a second entry would let two callers receive the
    // same texture.
    if (std::find(pool->free.begin(), pool->free.end(), texture) == pool->free.end()) pool->free.push_back(texture);
}

RenderTexture::RenderTexture(int width, int height, int depth, std::string name)
    : Texture(width, height), depth_(depth) {
    SetName(std::move(name));
}

RenderTexture::~RenderTexture() = default;

bool RenderTexture::Resizable(const char* what) const {
    if (!created_) return true;
    Log::Error(std::string("Setting the ") + what + " of render texture \"" + name() +
               "\" is not supported while it is created; release it first");
    return false;
}

void RenderTexture::SetWidth(int width) {
    if (Resizable("width")) width_ = width;
}
void RenderTexture::SetHeight(int height) {
    if (Resizable("height")) height_ = height;
}
void RenderTexture::SetDepth(int depth) {
    if (Resizable("depth")) depth_ = depth;
}

bool RenderTexture::Create() {
    if (width_ <= 0 || height_ <= 0) {
        Log::Error("Render texture \"" + name() + "\" cannot be created with a size of " + std::to_string(width_) +
                   "x" + std::to_string(height_));
        return false;
    }
    created_ = true;
    return true;
}

bool RenderTexture::SwapPixels32(std::vector<Color32>& pixels) {
    // Both factors are widened before the multiplication so that it is not done in int; 1920x1080
    // takes exactly 2073600 pixels.
    if (!created_ || pixels.size() != static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_))
        return false;
    pixels_.swap(pixels);
    ++updateCount_;
    return true;
}

void RenderTexture::Release() {
    created_ = false;
    // Swapping with an empty temporary frees the memory, where clear() would keep the capacity.
    std::vector<Color32>().swap(pixels_);
}

}  // namespace Host
