// Host::Gpu::Program: the renderer's GLSL ES 3.00 shaders: a lit or unlit surface (texture times
// vertex and instance colour, the directional light with its shadow map, the ambient light, fog),
// its depth-only sibling for the shadow map, the sky, and the bloom's passes. Main thread, with a
// context current.
#pragma once

#include <string>

#include "host/base/EnumNames.h"

namespace Host::Gpu {

// Vertex attribute slots the renderer's buffers fill.
inline constexpr unsigned kPosition = 0;
inline constexpr unsigned kNormal = 1;
inline constexpr unsigned kUv = 2;
inline constexpr unsigned kColour = 3;
// Four columns: 4 to 7.
inline constexpr unsigned kModel = 4;
inline constexpr unsigned kTint = 8;
// xy scale, zw offset of the uvs.
inline constexpr unsigned kUvRect = 9;
// Floats per instance: the model matrix, the tint and the uv rectangle.
inline constexpr int kInstanceFloats = 16 + 4 + 4;

struct Program {
    unsigned id = 0;
    int viewProjection = -1;
    int lightViewProjection = -1;
    int texture = -1;
    int shadowMap = -1;
    int lit = -1;
    int shadows = -1;
    int lightDirection = -1;
    int lightColour = -1;
    int ambient = -1;
    int shadowStrength = -1;
    // Fragments below this alpha are dropped (0: none are).
    int alphaClip = -1;
    // Fog: its mode (0: none), colour, start, end and density, and the eye it is counted from.
    int fogMode = -1;
    int fogColour = -1;
    int fogParams = -1;
    int eye = -1;

    // Builds the surface program, or the depth-only one; false and the compiler's words in `error`.
    bool Build(bool depthOnly, std::string& error);
    void Free();
};

// The sky behind a view: a gradient from the ground colour below the horizon to the sky's above,
// drawn over the whole view at the far plane.
struct SkyProgram {
    unsigned id = 0;
    int right = -1;
    int up = -1;
    int forward = -1;
    int spread = -1;
    int sky = -1;
    int ground = -1;

    bool Build(std::string& error);
    void Free();
};

// One of the bloom's passes, a triangle over the whole viewport reading `source` (texture unit 0):
// its bright parts, a Gaussian blur along `step` (one texel across or down), or the glow of two
// blurred levels (the second on unit 1) times `intensity`, to be added to the image.
struct BloomProgram {
    enum Pass { Bright = 0, Blur = 1, Glow = 2 };
    unsigned id = 0;
    int threshold = -1;
    int step = -1;
    int intensity = -1;

    bool Build(Pass pass, std::string& error);
    void Free();
};
HOST_ENUM_NAMES(BloomProgram::Pass, Bright, Blur, Glow);

}  // namespace Host::Gpu
