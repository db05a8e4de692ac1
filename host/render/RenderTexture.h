// Host::RenderTexture: a texture cameras and video players draw into. Created in code with a size,
// a depth-buffer size, a colour format and a name; Create allocates it, Release frees it, and its
// size can only change while it is released. Temporary ones come from a per-host pool
// (GetTemporary) and go back to it (ReleaseTemporary). Main thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/base/EnumNames.h"
#include "host/render/Texture.h"

namespace Host {

// The colour formats the system asks for: 8 or 4 bits per channel.
enum class GraphicsFormat { R8G8B8A8_UNorm = 0, R4G4B4A4_UNormPack16 = 1 };
HOST_ENUM_NAMES(GraphicsFormat, R8G8B8A8_UNorm, R4G4B4A4_UNormPack16);

class RenderTexture : public Texture {
public:
    RenderTexture() = default;
    RenderTexture(int width, int height, int depth, std::string name = {});
    RenderTexture(int width, int height, int depth, GraphicsFormat format);
    ~RenderTexture() override;

    // A created texture of that size, depth and format: one given back earlier when there is
    // one, else a new one. None for a size of zero or less, or without a running host.
    static std::shared_ptr<RenderTexture> GetTemporary(int width, int height, int depthBuffer, GraphicsFormat format);
    // Gives a temporary texture back for reuse (ignores none and textures it did not hand out).
    static void ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture);

    int depth() const { return depth_; }
    GraphicsFormat graphicsFormat() const { return format_; }
    // Refused (with an error) while the texture is created: release it first.
    void SetWidth(int width);
    void SetHeight(int height);
    void SetDepth(int depth);

    // Allocates the texture; false for a size of zero or less.
    bool Create();
    bool IsCreated() const { return created_; }
    // Frees the texture and the pixels it held.
    void Release();

    // Headless, what was drawn into the created texture last (a video player's frame): RGBA32,
    // width x height, the bottom row first; empty until then and once released.
    const std::vector<Color32>& GetPixels32() const { return pixels_; }
    // Draws `pixels` (as above) into the created texture, handing back those it held for reuse,
    // and counts it in updateCount; false, and nothing changes, when it is not created or for
    // another count.
    bool SwapPixels32(std::vector<Color32>& pixels);

private:
    bool Resizable(const char* what) const;

    int depth_ = 0;
    GraphicsFormat format_ = GraphicsFormat::R8G8B8A8_UNorm;
    bool created_ = false;
    bool temporary_ = false;
    std::vector<Color32> pixels_;
};

}  // namespace Host
