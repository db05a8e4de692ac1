// Host::RenderTexture: a texture cameras and video players draw into. Created in code with a size,
// a depth-buffer size and a name; Create allocates it, Release frees it, and its size can only
// change while it is released. Main thread.
#pragma once

#include <string>

#include "host/render/Texture.h"

namespace Host {

class RenderTexture : public Texture {
public:
    RenderTexture() = default;
    RenderTexture(int width, int height, int depth, std::string name = {});
    ~RenderTexture() override;

    int depth() const { return depth_; }
    // Refused (with an error) while the texture is created: release it first.
    void SetWidth(int width);
    void SetHeight(int height);
    void SetDepth(int depth);

    // Allocates the texture; false for a size of zero or less.
    bool Create();
    bool IsCreated() const { return created_; }
    void Release() { created_ = false; }

private:
    bool Resizable(const char* what) const;

    int depth_ = 0;
    bool created_ = false;
};

}  // namespace Host
