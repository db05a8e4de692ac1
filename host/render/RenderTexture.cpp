#include "host/render/RenderTexture.h"

#include "host/base/Log.h"
#include "host/reflect/TypeRegistration.h"

namespace Host {

namespace {
const TypeRegistration kRenderTexture =
    RegisterType<RenderTexture>("Host.RenderTexture").Base<Texture>().Module("Host");
}  // namespace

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

}  // namespace Host
