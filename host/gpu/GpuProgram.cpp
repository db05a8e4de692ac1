/*
 * Holds the renderer's shader sources and turns them into linked programs whose uniform locations
 * are looked up once, at build time. Surfaces and depth share one vertex shader, while the sky and
 * the bloom passes share a triangle that covers the view. Each Build goes through Link, which
 * compiles both stages and gives 0 with a message on failure; Free deletes the program again. A GL
 * context must be current on the calling thread for all of this.
 */
#include "host/gpu/GpuProgram.h"

#include <GLES3/gl3.h>

#include <string>
#include <vector>

namespace Host::Gpu {

namespace {

// The placement arrives as four column attributes, along with the tint and uv rectangle, so these
// can differ between instances in one draw. The locations are fixed here, and the vertex setup
// must use the same numbers. The uv rectangle is scale in xy and offset in zw: (0.5, 0.5, 0.5, 0)
// takes uv (0, 1) to (0.5, 0.5).
constexpr const char* kVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_colour;
layout(location = 4) in vec4 a_model0;
layout(location = 5) in vec4 a_model1;
layout(location = 6) in vec4 a_model2;
layout(location = 7) in vec4 a_model3;
layout(location = 8) in vec4 a_tint;
layout(location = 9) in vec4 a_uvRect;
uniform mat4 u_viewProjection;
uniform mat4 u_lightViewProjection;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_colour;
out vec4 v_lightPosition;
out vec3 v_world;
void main() {
    mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
    vec4 world = model * vec4(a_position, 1.0);
    v_world = world.xyz;
    v_normal = mat3(model) * a_normal;
    v_uv = a_uv * a_uvRect.xy + a_uvRect.zw;
    v_colour = a_colour * a_tint;
    v_lightPosition = u_lightViewProjection * world;
    gl_Position = u_viewProjection * world;
}
)";

// Alpha is tested first, then light, then fog, so fog also covers lit colour. The light direction
// points towards the light and must have unit length, as it is not normalized here. Shadow is the
// mean of nine comparisons around the point: with 3 of 9 lit and strength 0.5, light is scaled by
// mix(1, 0.33, 0.5), about 0.67. Points outside the map count as lit. Linear fog from 10 to 30
// leaves half the colour at distance 20.
constexpr const char* kSurface = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_colour;
in vec4 v_lightPosition;
in vec3 v_world;
uniform sampler2D u_texture;
uniform sampler2DShadow u_shadowMap;
uniform int u_lit;
uniform int u_shadows;
uniform vec3 u_lightDirection;
uniform vec3 u_lightColour;
uniform vec3 u_ambient;
uniform float u_shadowStrength;
uniform float u_alphaClip;
// 0: no fog; 1 linear, 2 exponential, 3 exponential squared. Params: start, end, density.
uniform int u_fogMode;
uniform vec3 u_fogColour;
uniform vec3 u_fogParams;
uniform vec3 u_eye;
out vec4 o_colour;
void main() {
    vec4 colour = texture(u_texture, v_uv) * v_colour;
    // A mask's shape is where its graphic is not wholly transparent.
    if (colour.a < u_alphaClip) discard;
    if (u_lit == 1) {
        vec3 n = normalize(v_normal);
        float facing = dot(n, u_lightDirection);
        float light = max(facing, 0.0);
        if (u_shadows == 1 && facing > 0.0) {
            vec3 p = v_lightPosition.xyz / v_lightPosition.w * 0.5 + 0.5;
            if (all(greaterThan(p, vec3(0.0))) && all(lessThan(p, vec3(1.0)))) {
                // The bias grows as the surface turns from the light.
                float bias = 0.0015 + 0.004 * (1.0 - facing);
                vec2 texel = 1.0 / vec2(textureSize(u_shadowMap, 0));
                float seen = 0.0;
                for (int y = -1; y <= 1; ++y)
                    for (int x = -1; x <= 1; ++x)
                        seen += texture(u_shadowMap, vec3(p.xy + vec2(x, y) * texel, p.z - bias));
                light *= mix(1.0, seen / 9.0, u_shadowStrength);
            }
        }
        colour.rgb *= u_ambient + u_lightColour * light;
    }
    if (u_fogMode > 0) {
        float d = distance(v_world, u_eye);
        float seen;
        if (u_fogMode == 1)
            seen = clamp((u_fogParams.y - d) / max(u_fogParams.y - u_fogParams.x, 1e-4), 0.0, 1.0);
        else if (u_fogMode == 2)
            seen = exp(-u_fogParams.z * d);
        else
            seen = exp(-(u_fogParams.z * d) * (u_fogParams.z * d));
        colour.rgb = mix(u_fogColour, colour.rgb, seen);
    }
    o_colour = colour;
}
)";

// Has no colour output, since the pipeline stores depth by itself. It reads no texture and
// discards nothing, so transparent parts of a surface fill the depth as well.
constexpr const char* kDepth = R"(#version 300 es
precision mediump float;
void main() {}
)";

// A triangle over the whole view at the far plane, with its position and its uvs over the view.
// The sky's colour by the height of the view direction through each pixel.
constexpr const char* kScreenVertex = R"(#version 300 es
out vec2 v_ndc;
out vec2 v_uv;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    v_ndc = p;
    v_uv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Rebuilds the view direction from the eye's axes and the pixel's place in the view; a square 90
// degree view has a spread of (1, 1). The two colours blend within 0.05 of the horizon, half and
// half at d.y = 0. With a spread of 0 every pixel looks straight ahead, so the view gets one
// colour.
constexpr const char* kSkyFragment = R"(#version 300 es
precision highp float;
in vec2 v_ndc;
uniform vec3 u_right;
uniform vec3 u_up;
uniform vec3 u_forward;
// Half the view's width and height at a unit in front (0 for orthographic views).
uniform vec2 u_spread;
uniform vec3 u_sky;
uniform vec3 u_ground;
out vec4 o_colour;
void main() {
    vec3 d = normalize(u_forward + v_ndc.x * u_spread.x * u_right + v_ndc.y * u_spread.y * u_up);
    o_colour = vec4(mix(u_ground, u_sky, smoothstep(-0.05, 0.05, d.y)), 1.0);
}
)";

// After the version line and the pass's PASS number.
constexpr const char* kBloomFragment = R"(
precision highp float;
in vec2 v_uv;
uniform sampler2D u_source;
uniform sampler2D u_wide;
uniform float u_threshold;
uniform vec2 u_step;
uniform float u_intensity;
out vec4 o_colour;
void main() {
    vec3 c = texture(u_source, v_uv).rgb;
#if PASS == 0
    c *= smoothstep(u_threshold - 0.1, u_threshold + 0.1, max(c.r, max(c.g, c.b)));
#elif PASS == 1
    // Nine texels' Gaussian weights in five filtered reads (each side's pairs read between their
    // texels).
    const float offset[3] = float[3](0.0, 1.3846153846, 3.2307692308);
    const float weight[3] = float[3](0.2270270270, 0.3162162162, 0.0702702703);
    c *= weight[0];
    for (int i = 1; i < 3; ++i) {
        c += texture(u_source, v_uv + u_step * offset[i]).rgb * weight[i];
        c += texture(u_source, v_uv - u_step * offset[i]).rgb * weight[i];
    }
#else
    c = (c + texture(u_wide, v_uv).rgb) * u_intensity;
#endif
    o_colour = vec4(c, 1.0);
}
)";

// Gives 0 and fills the error on failure, with the shader already deleted, so the caller has
// nothing to release.
unsigned Compile(unsigned type, const char* source, std::string& error) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // The reported length includes the ending zero and may be 0 when there is no log. At least
        // one zeroed char keeps the text below valid.
        std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1));
        glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
        error = std::string("a shader does not compile: ") + log.data();
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// The program of the two shaders; 0 and the compiler's or linker's words in `error`.
unsigned Link(const char* vertexSource, const char* fragmentSource, std::string& error) {
    const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, error);
    if (!vertex) return 0;
    const GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fragment) {
        // The vertex shader did compile, so it has to be released here.
        glDeleteShader(vertex);
        return 0;
    }
    GLuint id = glCreateProgram();
    glAttachShader(id, vertex);
    glAttachShader(id, fragment);
    glLinkProgram(id);
    // Attached shaders are merely marked for deletion and go away with the program, so this is
    // right whether or not the link succeeded.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = 0;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (!ok) {
        // Zeroed and of fixed size: a longer log is cut short but still ends properly.
        char log[1024] = {};
        glGetProgramInfoLog(id, sizeof log, nullptr, log);
        error = std::string("the shaders do not link: ") + log;
        glDeleteProgram(id);
        return 0;
    }
    return id;
}

}  // namespace

bool Program::Build(bool depthOnly, std::string& error) {
    // A failed link leaves id at 0, which makes Free do nothing. An earlier program is not
    // released here, so call Free before building again.
    id = Link(kVertex, depthOnly ? kDepth : kSurface, error);
    if (!id) return false;
    // A uniform that the linked program does not use gets location -1, as u_texture does in the
    // depth-only program. GL ignores values set at -1, so one drawing path can serve both kinds.
    viewProjection = glGetUniformLocation(id, "u_viewProjection");
    lightViewProjection = glGetUniformLocation(id, "u_lightViewProjection");
    texture = glGetUniformLocation(id, "u_texture");
    shadowMap = glGetUniformLocation(id, "u_shadowMap");
    lit = glGetUniformLocation(id, "u_lit");
    shadows = glGetUniformLocation(id, "u_shadows");
    lightDirection = glGetUniformLocation(id, "u_lightDirection");
    lightColour = glGetUniformLocation(id, "u_lightColour");
    ambient = glGetUniformLocation(id, "u_ambient");
    shadowStrength = glGetUniformLocation(id, "u_shadowStrength");
    alphaClip = glGetUniformLocation(id, "u_alphaClip");
    fogMode = glGetUniformLocation(id, "u_fogMode");
    fogColour = glGetUniformLocation(id, "u_fogColour");
    fogParams = glGetUniformLocation(id, "u_fogParams");
    eye = glGetUniformLocation(id, "u_eye");
    return true;
}

bool SkyProgram::Build(std::string& error) {
    // The shared vertex shader makes its corners from gl_VertexID, so the sky is drawn as three
    // vertices without attributes.
    id = Link(kScreenVertex, kSkyFragment, error);
    if (!id) return false;
    right = glGetUniformLocation(id, "u_right");
    up = glGetUniformLocation(id, "u_up");
    forward = glGetUniformLocation(id, "u_forward");
    spread = glGetUniformLocation(id, "u_spread");
    sky = glGetUniformLocation(id, "u_sky");
    ground = glGetUniformLocation(id, "u_ground");
    return true;
}

bool BloomProgram::Build(Pass pass, std::string& error) {
    // The version line must come first, so PASS is defined after it and ahead of the body; the
    // newline that opens the body ends the define. Pass 0 keeps bright colour, pass 1 blurs along
    // u_step with weights that add up to 1, and other numbers add the wide image and scale the
    // sum.
    const std::string fragment =
        "#version 300 es\n#define PASS " + std::to_string(static_cast<int>(pass)) + kBloomFragment;
    id = Link(kScreenVertex, fragment.c_str(), error);
    if (!id) return false;
    threshold = glGetUniformLocation(id, "u_threshold");
    step = glGetUniformLocation(id, "u_step");
    intensity = glGetUniformLocation(id, "u_intensity");
    // glUniform1i acts on the program in use, hence the switch. The texture units are kept with
    // the program, so drawing needs just the source on unit 0 and the wide image on unit 1.
    // Afterwards no program is in use, whatever was before.
    glUseProgram(id);
    glUniform1i(glGetUniformLocation(id, "u_source"), 0);
    glUniform1i(glGetUniformLocation(id, "u_wide"), 1);
    glUseProgram(0);
    return true;
}

void BloomProgram::Free() {
    if (id) glDeleteProgram(id);
    // Clearing the id makes a second Free harmless and marks the program as not built.
    id = 0;
}

void SkyProgram::Free() {
    if (id) glDeleteProgram(id);
    id = 0;
}

void Program::Free() {
    if (id) glDeleteProgram(id);
    id = 0;
}

}  // namespace Host::Gpu
