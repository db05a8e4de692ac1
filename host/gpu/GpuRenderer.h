// Host::GpuRenderer: draws a world's cameras with GL ES 3 into a framebuffer of the GL ES 3
// context that is current (an OffscreenContext, or a window's): clears (to the skybox when asked),
// meshes lit by the directional light with its shadow map, transparent meshes blended, sprites,
// lines, particles and world texts, all in the render settings' fog; then the canvases (world ones
// in the scene, camera ones over their camera's view, overlays over all; masks clip by the stencil
// of their graphic's shape, rect masks by scissor). A camera's image, its canvases included, glows
// where the enabled global post-processing volumes give a bloom intensity; the overlays are drawn
// over it crisp. Cameras with a target texture draw into it.
// Fills the screen buffer and the render counters from what it drew. Main thread, with its
// context current.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/base/Color.h"

namespace Host {

class RenderTexture;
class World;

// RGBA8 pixels, the top row first.
struct FramePixels {
    int width = 0;
    int height = 0;
    std::vector<Color32> pixels;

    // (x, y) from the top left; opaque black outside.
    Color32 At(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 255};
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    }
};

class GpuRenderer {
public:
    GpuRenderer();
    // Frees its GL objects: destroy it while the context it was made in is current.
    ~GpuRenderer();
    GpuRenderer(const GpuRenderer&) = delete;
    GpuRenderer& operator=(const GpuRenderer&) = delete;

    // Compiles the shaders and makes the shared buffers in the current context; false and one
    // line in `error` when the context cannot (no GL ES 3, a shader that does not build).
    bool Init(std::string& error);

    // Draws the world's enabled cameras: those with a target texture first, then the others into
    // `framebuffer` (a GL framebuffer name, 0 for the default one) of width x height pixels, each
    // in depth order. A frame of the screen's size is copied into the screen buffer.
    void Draw(World& world, int width, int height, unsigned framebuffer);

    // The last frame Draw drew into its framebuffer.
    FramePixels ReadPixels() const;
    // What the last camera that drew into `texture` left there (empty when none did).
    FramePixels ReadPixels(const RenderTexture& texture) const;

    // Draw calls and triangles of the last frame (also given to the render counters).
    int drawCalls() const;
    std::int64_t triangles() const;
    // Off: Draw leaves the screen buffer alone (a window that reads nothing back saves the copy).
    void SetFillScreenBuffer(bool fill);

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace Host
