/*
 * Draws a world with OpenGL ES 3: each camera goes into its target texture or the frame's
 * framebuffer, then the overlay canvases go on top. For a camera, Collect turns the visible
 * renderers into sorted Item lists, RenderShadowMap draws the lit opaque ones from the brightest
 * directional light, and DrawItems instances them. Lines, canvases and bloom follow. Meshes and
 * textures are uploaded on first use and kept in maps keyed by address, with a weak owner that
 * tells a reused address apart. Init must succeed before Draw does anything, and GL calls rely on
 * state that earlier steps leave behind.
 */
#include "host/gpu/GpuRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "host/base/Log.h"
#include "host/effects/ParticleSystem.h"
#include "host/effects/ParticleSystemRenderer.h"
#include "host/effects/PostProcessVolume.h"
#include "host/gpu/GpuMath.h"
#include "host/gpu/GpuProgram.h"
#include "host/object/GameObject.h"
#include "host/object/World.h"
#include "host/render/Camera.h"
#include "host/render/Light.h"
#include "host/render/LineRenderer.h"
#include "host/render/Material.h"
#include "host/render/Mesh.h"
#include "host/render/ProfilerRecorder.h"
#include "host/render/RenderSettings.h"
#include "host/render/RenderTexture.h"
#include "host/render/Renderer.h"
#include "host/render/Screen.h"
#include "host/render/ScreenBuffer.h"
#include "host/render/Sprite.h"
#include "host/render/SpriteRenderer.h"
#include "host/render/TrailRenderer.h"
#include "host/ui/Canvas.h"
#include "host/ui/CanvasGroup.h"
#include "host/ui/Graphic.h"
#include "host/ui/Image.h"
#include "host/ui/Mask.h"
#include "host/ui/MeshText.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"

namespace Host {

namespace {

using Gpu::Matrix;

// Larger textures are refused (a stand-in colour is drawn).
constexpr int kMaxTextureSize = 4096;
// Texels on each side of the square shadow map. The map's storage and the viewport its casters are
// drawn in both take this size, so the two stay equal.
constexpr int kShadowMapSize = 2048;
// Shadows reach this far in front of the camera.
constexpr float kShadowDistance = 60.0f;
// Queues from here on are drawn after the opaque ones, blended.
constexpr int kTransparentQueue = 2501;
// Magenta. It is drawn as a tint over the white texture, so a surface whose mesh or texture cannot
// be shown stands out in the picture.
constexpr Color kStandIn{1.0f, 0.0f, 1.0f, 1.0f};
// Colours whose brightest channel passes this (within a soft edge of 0.1) glow.
constexpr float kBloomThreshold = 0.8f;

// A camera's target texture as the GPU holds it.
struct TargetTexture {
    // Held weakly so that the cache does not keep the texture alive. It also tells whether the
    // address used as the map key still means the same object. The bloom's own targets leave it
    // empty.
    std::weak_ptr<Texture> owner;
    // Size the objects below were made at; MakeTarget compares it with the size asked for and
    // remakes them when it differs.
    int width = 0;
    int height = 0;
    GLuint framebuffer = 0;
    GLuint colour = 0;
    // A renderbuffer with 24 bits of depth and 8 of stencil, or 0 for the bloom's targets, which
    // are drawn without depth.
    GLuint depth = 0;
};

// A mesh's buffers on the GPU, with one vertex array that records their layout. MeshOf fills it. A
// vao of 0 marks a mesh that had nothing to draw at this version.
struct MeshGpu {
    std::weak_ptr<Asset> owner;
    // The mesh version the buffers hold. MeshOf rebuilds them when it differs from the mesh's own,
    // and Skin sets it forward after writing the vertices in place.
    std::uint64_t version = 0;
    GLuint vao = 0;
    GLuint vertices = 0;
    GLuint indices = 0;
    // Byte offset and count of each submesh's indices.
    std::vector<std::pair<std::size_t, GLsizei>> subMeshes;
    // Used for the vertex statistics, and by Skin to check that the deformed vertices still fit
    // the existing buffer exactly.
    std::size_t vertexCount = 0;
};

// A skinned renderer's mesh as its bones placed it, remade when the frame or its source changes.
struct SkinnedGpu {
    // Compared with the renderer found under the same address, so that an entry left by a
    // destroyed renderer is not taken over by a new one.
    Ref<SkinnedMeshRenderer> owner;
    // Owned here alone between frames. The uploaded buffers hang on it through MeshGpu's weak
    // owner, so erasing this entry lets DropExpired delete them as well.
    std::shared_ptr<Mesh> deformed;
    // Kept only to be compared with the renderer's current mesh; it is not followed, so it may
    // outlive the mesh it points to.
    const Mesh* source = nullptr;
    std::uint64_t sourceVersion = 0;
    // The frame it was last drawn in, and the one its vertices were worked out for.
    std::uint64_t frame = 0;
    // Starts at 0 while Draw counts its frames from 1, so a new entry cannot be mistaken for one
    // already worked out.
    std::uint64_t done = 0;
};

// An image as uploaded by TextureOf. Camera targets are not kept here: their colour texture lives
// in TargetTexture.
struct TextureGpu {
    std::weak_ptr<Asset> owner;
    // The texture's update count at the last upload; a different count makes TextureOf send the
    // pixels again.
    std::uint32_t updates = ~0u;
    GLuint id = 0;
    // Stays set while the same texture owns the entry, so the error is logged once and later
    // frames go straight to the white texture.
    bool refused = false;
};

// One mesh (or sprite) instance to draw.
struct Item {
    // Points into State::meshes. Elements of an unordered_map keep their address when others are
    // added, and Prune erases only at the start of a frame, before new items are made.
    const MeshGpu* mesh = nullptr;
    int subMesh = 0;
    GLuint texture = 0;
    bool lit = false;
    bool doubleSided = false;
    Matrix model;
    // Multiplied with the texture in the shader. Unlike the texture and the mesh, it may differ
    // between the instances of one draw.
    Color tint;
    // Scale in x and y, offset in z and w: the default {1, 1, 0, 0} leaves the mesh's own uvs as
    // they are.
    Vector4 uvRect{1, 1, 0, 0};
    // Depth along the camera's forward axis, not the straight distance to the eye. Items behind
    // the eye get a negative value.
    float distance = 0;
    int sortingOrder = 0;
};

// Two items can share an instanced draw when everything that is not an instance attribute agrees.
// Model, tint and uvRect are left out because each instance carries its own. Collect's sort key
// uses the same five fields; a field added here must be added there too, or equal items would no
// longer lie side by side.
bool SameBatch(const Item& a, const Item& b) {
    return a.mesh == b.mesh && a.subMesh == b.subMesh && a.texture == b.texture && a.lit == b.lit &&
           a.doubleSided == b.doubleSided;
}

// Copies a framebuffer into CPU memory with the top row first, and returns an empty result for a
// size below 1. The rows are swapped in pairs: with a height of 5, row 0 trades with 4 and 1 with
// 3, while row 2 stays. glReadPixels waits for the GPU to finish, so a call costs frame time.
FramePixels Read(GLuint framebuffer, int width, int height) {
    FramePixels out;
    if (width < 1 || height < 1) return out;
    out.width = width;
    out.height = height;
    out.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    // The caller's framebuffer is remembered and bound again below, so reading does not change
    // where the next draw goes.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    // GL counts rows from the bottom.
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(out.pixels.begin() + static_cast<std::ptrdiff_t>(y) * width,
                         out.pixels.begin() + static_cast<std::ptrdiff_t>(y + 1) * width,
                         out.pixels.begin() + static_cast<std::ptrdiff_t>(height - 1 - y) * width);
    return out;
}

// substr cuts at the end of the string, so a string shorter than the prefix compares unequal
// instead of reading past it.
bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

// Shaders of these families draw without light.
bool Unlit(std::string_view shader) {
    // Plain, case-sensitive prefixes without a separator: "UI" matches "UI/Default" and also a
    // name such as "UIGlow".
    for (std::string_view family : {"Unlit", "Sprites", "UI", "Particles", "Effect", "Skybox", "Hidden"})
        if (StartsWith(shader, family)) return true;
    return false;
}

Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// The colour a renderer's material and overrides give: the base colour ("_BaseColor", else
// "_Color", else white) times "_TintColor", towards "_FlashColor" by "_FlashIntensity", the alpha
// times "_Alpha"; the renderer's overrides win over the material's values.
Color SurfaceColour(const Material* m, const MaterialPropertyBlock& block) {
    // Looks in the renderer's overrides first and in the material second. An empty optional means
    // that neither sets the name, which lets the caller go on to another name instead of taking a
    // default colour.
    auto colour = [&](std::string_view name) -> std::optional<Color> {
        if (block.HasProperty(name)) return block.GetColor(name);
        if (m && m->HasProperty(name)) return m->GetColor(name);
        return std::nullopt;
    };
    // The same lookup for numbers, used for the flash intensity and the alpha.
    auto number = [&](std::string_view name) -> std::optional<float> {
        if (block.HasProperty(name)) return block.GetFloat(name);
        if (m && m->HasProperty(name)) return m->GetFloat(name);
        return std::nullopt;
    };
    // Each name is looked up in both places before the next is tried, so a material's "_BaseColor"
    // goes before an override of "_Color".
    Color c = colour("_BaseColor").value_or(colour("_Color").value_or(Color::white()));
    if (auto tint = colour("_TintColor")) c = Multiply(c, *tint);
    if (auto flash = colour("_FlashColor")) {
        // The clamp keeps the blend between the two colours. With red at 0.2, a flash red of 1 and
        // an intensity of 0.5, the result is 0.2 + 0.8 * 0.5 = 0.6. The flash does not touch the
        // alpha.
        const float k = std::clamp(number("_FlashIntensity").value_or(0.0f), 0.0f, 1.0f);
        c = {c.r + (flash->r - c.r) * k, c.g + (flash->g - c.g) * k, c.b + (flash->b - c.b) * k, c.a};
    }
    if (auto alpha = number("_Alpha")) c.a *= *alpha;
    return c;
}

// Both names are tried in the overrides before either is tried in the material, so an overriding
// "_BaseMap" wins over a material's "_MainTex". Null means no texture, which TextureOf turns into
// white.
std::shared_ptr<Texture> SurfaceTexture(const Material* m, const MaterialPropertyBlock& block) {
    for (std::string_view name : {"_MainTex", "_BaseMap"})
        if (auto t = block.GetTexture(name)) return t;
    if (!m) return nullptr;
    for (std::string_view name : {"_MainTex", "_BaseMap"})
        if (auto t = m->GetTexture(name)) return t;
    return nullptr;
}

// Decides which list a mesh item goes to. Without a material only the alpha counts. A render queue
// of 0 or more decides alone, so queue 2000 with an alpha of 0.5 is still drawn as opaque. With a
// negative queue the shader's name or an alpha below 0.999 makes it transparent.
bool Transparent(const Material* m, Color colour) {
    if (!m) return colour.a < 0.999f;
    if (m->renderQueue() >= 0) return m->renderQueue() >= kTransparentQueue;
    const std::string& s = m->shaderName();
    return s.find("Transparent") != std::string::npos || s.find("Fade") != std::string::npos ||
           StartsWith(s, "Particles") || StartsWith(s, "Effect") || colour.a < 0.999f;
}

// False when the box lies wholly outside one side of the clip volume.
bool InView(const Matrix& viewProjection, const Bounds& b) {
    // The bits of i pick the corner: 5 is binary 101 and gives the high x, low y and high z.
    // Comparing with w instead of dividing by it also works for corners behind the eye, where w is
    // not positive.
    const Vector3 lo = b.min(), hi = b.max();
    int outside[6] = {};
    for (int i = 0; i < 8; ++i) {
        const Vector4 p = viewProjection.Point({(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z});
        outside[0] += p.x < -p.w;
        outside[1] += p.x > p.w;
        outside[2] += p.y < -p.w;
        outside[3] += p.y > p.w;
        outside[4] += p.z < -p.w;
        outside[5] += p.z > p.w;
    }
    // A side rejects the box only when all eight corners lie beyond it. A box that straddles two
    // sides outside a corner of the view is kept, which costs a draw but loses nothing visible.
    for (int n : outside)
        if (n == 8) return false;
    return true;
}

// Appends 24 floats: the matrix at 0, the tint at 16 and the uv rectangle at 20. DrawItems sets
// its attribute pointers to these offsets, so order and sizes must change in both places together.
void InstanceFloats(const Item& item, std::vector<float>& out) {
    out.insert(out.end(), item.model.m.begin(), item.model.m.end());
    out.insert(out.end(), {item.tint.r, item.tint.g, item.tint.b, item.tint.a});
    out.insert(out.end(), {item.uvRect.x, item.uvRect.y, item.uvRect.z, item.uvRect.w});
}

// The instance attributes read as one value for a whole draw (lines and trails).
void ConstantInstance() {
    // The four columns become an identity matrix, the comparisons giving 1 on the diagonal and 0
    // elsewhere. Switching an array off is recorded in the bound vertex array, so the strip's own
    // must be bound before the call; switching it off in a mesh's would break its instancing.
    for (GLuint i = 0; i < 4; ++i) {
        glDisableVertexAttribArray(Gpu::kModel + i);
        glVertexAttrib4f(Gpu::kModel + i, i == 0, i == 1, i == 2, i == 3);
    }
    glDisableVertexAttribArray(Gpu::kTint);
    glVertexAttrib4f(Gpu::kTint, 1, 1, 1, 1);
    glDisableVertexAttribArray(Gpu::kUvRect);
    glVertexAttrib4f(Gpu::kUvRect, 1, 1, 0, 0);
}

// The line's points as a strip of quads facing the eye, `width` across at each point.
struct StripVertex {
    // Twelve floats, 48 bytes, also used for canvas triangles. Init describes this layout to GL
    // through offsetof, and the buffer is filled straight from a vector of these.
    float position[3];
    // Written as zero by lines and canvases, which are drawn with lighting off.
    float normal[3];
    float uv[2];
    float colour[4];
};
void Strip(const std::vector<Vector3>& points, const std::vector<float>& widths, const std::vector<Color>& colours,
           Vector3 eye, std::vector<StripVertex>& out) {
    out.clear();
    const std::size_t n = points.size();
    // A single point has no direction, so nothing comes out. Widths and colours must hold at least
    // as many entries as there are points.
    if (n < 2) return;
    for (std::size_t i = 0; i < n; ++i) {
        // The direction at a point runs from its previous to its next neighbour, which smooths the
        // corners. At either end the missing neighbour is replaced by the point itself: for i = 0
        // it is points[1] - points[0].
        const Vector3 along = (points[std::min(i + 1, n - 1)] - points[i > 0 ? i - 1 : 0]).Normalized();
        // Perpendicular both to the line and to the direction towards the eye, so the ribbon shows
        // its flat side to the camera. Half the width then goes to each side.
        Vector3 side = Vector3::Cross(along, (eye - points[i]).Normalized()).Normalized();
        side = side * (widths[i] * 0.5f);
        // Runs from 0 to 1 by point index, not by length: five points get 0, 0.25, 0.5, 0.75 and 1
        // however far apart they are.
        const float u = static_cast<float>(i) / static_cast<float>(n - 1);
        const Color c = colours[i];
        // Two vertices per point, in the same order each time, let the triangle strip join
        // neighbouring points: n points give 2n vertices and 2n - 2 triangles.
        for (float s : {-1.0f, 1.0f}) {
            const Vector3 p = points[i] + side * s;
            out.push_back({{p.x, p.y, p.z}, {0, 0, 0}, {u, s > 0 ? 1.0f : 0.0f}, {c.r, c.g, c.b, c.a}});
        }
    }
}

}  // namespace

// Everything behind the renderer: GL objects, upload caches, the frame's work lists and the values
// of the camera being drawn. The destructor deletes GL objects, so after a successful Init the
// context has to be current when it runs.
struct GpuRenderer::State {
    // True from the end of a successful Init until Free. Draw and both pixel reads give up without
    // it, and Free uses it to know whether there is anything to delete.
    bool ready = false;
    bool fillScreenBuffer = true;
    // Where the last Draw put its frame and at what size, kept so that ReadPixels can fetch it
    // afterwards.
    GLuint frameTarget = 0;
    int frameWidth = 0;
    int frameHeight = 0;
    // Set to zero at the start of Draw and raised by Count. Shadow map, sky and bloom draws are
    // included, so the numbers are higher than the count of visible objects would suggest.
    int drawCalls = 0;
    std::int64_t triangles = 0;
    std::int64_t vertices = 0;

    Gpu::Program surface;
    Gpu::Program depth;
    Gpu::SkyProgram sky;
    // By pass.
    Gpu::BloomProgram bloomPasses[3];
    // One white texel. TextureOf returns it when there is nothing to sample, which leaves the tint
    // alone to colour the surface without a second shader.
    GLuint white = 0;
    // A single buffer shared by all mesh vertex arrays; DrawItems replaces its content for each
    // list it draws.
    GLuint instances = 0;
    // Describes StripVertex for the strip buffer; lines, trails and canvases all draw through it.
    GLuint stripVao = 0;
    GLuint stripBuffer = 0;
    GLuint shadowMap = 0;
    GLuint shadowFramebuffer = 0;
    // The quad sprites are drawn on.
    std::shared_ptr<Mesh> quad;

    // Filled by TargetOf for textures that cameras draw into. TextureOf looks here first, so
    // showing such a texture uses the camera's image without a copy.
    std::unordered_map<const Texture*, TargetTexture> targets;
    // The glow of this frame's post-processing volumes (0: none), and what it is drawn through: the
    // bright parts of a camera's image at half and at a quarter of its size (each level with a
    // second target its blur goes through).
    std::vector<PostProcessVolume*> volumes;
    float bloom = 0.0f;
    TargetTexture bloomHalf[2];
    TargetTexture bloomQuarter[2];
    std::unordered_map<const Mesh*, MeshGpu> meshes;
    std::unordered_map<const Texture*, TextureGpu> textures;
    std::unordered_map<const SkinnedMeshRenderer*, SkinnedGpu> skinned;
    // Counts Draw calls (skinned meshes are deformed once a frame).
    std::uint64_t frame = 0;
    // Working storage for Skin, reused from one renderer to the next; the results are copied on
    // before the next renderer is worked out.
    std::vector<Matrix> skinMatrices;
    std::vector<Vector3> skinPositions;
    std::vector<Vector3> skinNormals;
    std::vector<float> skinVertices;

    // Per-frame lists, kept so that a frame allocates nothing once they have grown.
    std::vector<Camera*> cameras;
    // Refilled once per Draw and not filtered: Collect and RenderShadowMap check whether a
    // renderer is enabled and which layer it is on.
    std::vector<Renderer*> renderers;
    std::vector<Light*> lights;
    // Sorted by Collect so that items which can share a draw are adjacent. RenderShadowMap reads
    // it too, so it must run after Collect for the same camera.
    std::vector<Item> opaque;
    std::vector<Item> transparent;
    std::vector<Item> sprites;
    std::vector<Item> particles;
    // A copy of the lit opaque items, changed for the shadow pass without disturbing the list the
    // camera draws next.
    std::vector<Item> shadowCasters;
    std::vector<Renderer*> lines;
    std::vector<float> instanceData;
    std::vector<StripVertex> strip;
    std::vector<Vector3> stripPoints;
    std::vector<float> stripWidths;
    std::vector<Color> stripColours;
    std::vector<Canvas*> canvases;
    std::vector<Canvas*> rootCanvases;
    std::vector<WorldMeshText*> worldTexts;
    // The canvas geometry of one pass: triangles in world space, and runs of one texture, clip
    // and mask depth. A mask's graphic adds its shape to the stencil (Push) before what lies
    // below it and takes it away again (Pop) after; the others draw where the stencil holds
    // their depth of masks.
    enum class StencilStep { Test, Push, Pop };
    // One draw call's worth of canvas triangles. Runs are drawn in the order they were added,
    // which is what puts later graphics over earlier ones.
    struct CanvasRun {
        GLuint texture;
        // Scissor rectangle in target pixels (x, y, width, height); width < 0: none.
        int clip[4];
        // Position in canvasVertices, counted in vertices. Runs are appended back to back, so the
        // last one can grow by raising its count.
        std::size_t first;
        std::size_t count;
        // Masks above the run's graphics (a Push or Pop: above the mask's graphic).
        int maskDepth = 0;
        StencilStep step = StencilStep::Test;
        // A mask that hides its graphic writes only the stencil.
        bool colour = true;
    };
    std::vector<StripVertex> canvasVertices;
    std::vector<CanvasRun> canvasRuns;
    // A mask lies in this pass: its graphics test the stencil.
    bool canvasMasks = false;

    // The camera being drawn.
    Matrix viewProjection;
    // Eye, rotation, forward and culling mask are set by DrawCamera before Collect, which uses
    // them for culling, sorting and turning particles. Lines and the sky read them later in the
    // same camera.
    Vector3 eye;
    Quaternion eyeRotation;
    Vector3 forward;
    int cullingMask = -1;

    ~State() { Free(); }
    void Free();
    static void Free(TargetTexture& t);
    // A w x h colour texture (filtered, clamped at its edges), with a depth and stencil buffer when
    // asked, as a framebuffer; a target of that size already is kept (its owner in every case).
    static void MakeTarget(TargetTexture& t, int w, int h, bool depth);
    static void Free(MeshGpu& m);
    // The mesh's vertices as its buffers hold them: position, normal and uv, 8 floats each.
    static void Interleave(const Mesh& mesh, std::vector<float>& out);

    bool Init(std::string& error);
    TargetTexture* TargetOf(const std::shared_ptr<RenderTexture>& texture);
    const MeshGpu* MeshOf(const std::shared_ptr<Mesh>& mesh);
    // The GL texture for the asset, or white; `refused` when it is too large to draw.
    GLuint TextureOf(const std::shared_ptr<Texture>& texture, bool& refused);
    void Prune();

    void DrawCamera(Camera& camera, GLuint framebuffer, int width, int height);
    // The bloom intensity the enabled global volumes give: lowest priority first, each moves it
    // towards its image-enhancement effect's value by its weight (0 when none sets one).
    float BloomIntensity();
    // Adds the glow of the camera's image in `viewport` of `framebuffer` to it (none when the
    // viewport is larger than a texture may be).
    void DrawBloom(GLuint framebuffer, const int viewport[4]);
    // The skybox material's gradient over the view; false without one.
    bool DrawSky(const Camera& camera, float aspect);
    // The render settings' fog on the surface program (`on` false: none).
    void SetFog(bool on);
    void Collect();
    // The mesh's submeshes placed by `model`, with the renderer's materials and overrides.
    void AddMesh(Renderer& r, const std::shared_ptr<Mesh>& mesh, const Matrix& model, Vector3 centre);
    // The mesh as its bones place it now (worked out once a frame), or where the object is.
    void AddSkinned(SkinnedMeshRenderer& r);
    // The skinned renderer's mesh deformed this frame; none when it has no bones or weights.
    const Mesh* Skin(SkinnedMeshRenderer& r);
    void AddSprite(SpriteRenderer& r);
    // Each live particle as a square facing the camera.
    void AddParticles(ParticleSystemRenderer& r);
    // Draws `items` in their order, instancing runs of the same mesh, texture and lighting.
    void DrawItems(const std::vector<Item>& items, const Gpu::Program& program);
    void DrawLine(Renderer& r);
    // The root canvases of `mode` seen through `camera` (none: overlay), in sorting order, drawn
    // over what the target holds with `viewProjection`; `viewport` is the target's rectangle.
    void DrawCanvases(RenderMode mode, const Camera* camera, const Matrix& canvasViewProjection, const int viewport[4]);
    void AddCanvasTree(const Transform& t, const Matrix& canvasViewProjection, const int viewport[4], const int clip[4],
                       int maskDepth);
    // The graphic's triangles in world space, joined to the last run of the same texture, clip
    // and mask depth when `step` is Test; false when it has none.
    bool AddGraphic(Graphic& g, const Transform& t, const int clip[4], int maskDepth,
                    StencilStep step = StencilStep::Test, bool colour = true);
    // A mesh text's glyphs from its font's atlas, as AddGraphic adds a graphic's.
    bool AddMeshText(const MeshText& text, const Transform& t, const int clip[4], int maskDepth);
    // The mesh's triangles placed by `t`, in texture `id` (its uvs scaled and moved by `uvRect`),
    // faded by `alpha`, magenta when its texture was refused.
    // Only the triangles of font index `font` (their uv0.z) when it is 0 or more.
    bool AddUIMesh(const UIMesh& mesh, GLuint id, bool refused, Vector4 uvRect, float alpha, const Transform& t,
                   const int clip[4], int maskDepth, StencilStep step, bool colour, int font = -1);
    // Glyph quads from the atlases of the font and its fallbacks.
    bool AddGlyphs(const UIMesh& mesh, const std::shared_ptr<Font>& font, float alpha, const Transform& t,
                   const int clip[4], int maskDepth, StencilStep step, bool colour);
    // Renders the opaque items' depth as the light sees them; false when no light casts shadows.
    bool RenderShadowMap(const Light& light, Matrix& lightViewProjection);
    // Indices are counted as separate triangles. 36 indices with 10 instances add 12 * 10 = 120
    // triangles. Strips must be converted by the caller first, as DrawLine does.
    void Count(GLsizei indices, GLsizei instances, std::size_t vertexCount) {
        ++drawCalls;
        triangles += static_cast<std::int64_t>(indices / 3) * instances;
        vertices += static_cast<std::int64_t>(vertexCount) * instances;
    }
};

// Resets the whole record, the owner included, so MakeTarget puts the owner aside before calling
// it.
void GpuRenderer::State::Free(TargetTexture& t) {
    if (t.framebuffer) glDeleteFramebuffers(1, &t.framebuffer);
    if (t.colour) glDeleteTextures(1, &t.colour);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    t = {};
}

void GpuRenderer::State::MakeTarget(TargetTexture& t, int w, int h, bool depth) {
    if (t.framebuffer && t.width == w && t.height == h) return;
    // Free would clear the owner along with the GL objects, and TargetOf would then take the entry
    // for a stranger's on the next call and rebuild it each frame.
    std::weak_ptr<Texture> owner = std::move(t.owner);
    Free(t);
    t.owner = std::move(owner);
    t.width = w;
    t.height = h;
    glGenTextures(1, &t.colour);
    glBindTexture(GL_TEXTURE_2D, t.colour);
    // A null pointer reserves the storage without filling it, so the content is undefined until
    // something is drawn or cleared.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &t.framebuffer);
    // The new framebuffer stays bound on return; callers bind the one they mean to draw into
    // afterwards.
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.colour, 0);
    if (depth) {
        glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    }
}

// Missing normals become up and missing uvs zero, decided per vertex, so the buffer has 8 floats
// for each position whatever the mesh provides. MeshOf's attribute pointers rely on the order,
// with the normal at float 3 and the uv at float 6; Skin writes the same layout over an existing
// buffer.
void GpuRenderer::State::Interleave(const Mesh& mesh, std::vector<float>& out) {
    const auto& positions = mesh.vertices();
    const auto& normals = mesh.normals();
    const auto& uv = mesh.uv();
    out.clear();
    out.reserve(positions.size() * 8);
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const Vector3 n = i < normals.size() ? normals[i] : Vector3::up();
        const Vector2 t = i < uv.size() ? uv[i] : Vector2();
        out.insert(out.end(), {positions[i].x, positions[i].y, positions[i].z, n.x, n.y, n.z, t.x, t.y});
    }
}

// Clearing the record also empties the submesh list. MeshOf appends to that list, so without this
// a rebuilt mesh would keep its old index ranges in front of the new ones.
void GpuRenderer::State::Free(MeshGpu& m) {
    if (m.vao) glDeleteVertexArrays(1, &m.vao);
    if (m.vertices) glDeleteBuffers(1, &m.vertices);
    if (m.indices) glDeleteBuffers(1, &m.indices);
    m = {};
}

void GpuRenderer::State::Free() {
    // Makes the call harmless before Init and when repeated, which matters because Init, a failed
    // setup and the destructor all call it.
    if (!ready) return;
    for (auto& [key, t] : targets) Free(t);
    for (TargetTexture* t : {&bloomHalf[0], &bloomHalf[1], &bloomQuarter[0], &bloomQuarter[1]}) Free(*t);
    for (auto& [key, m] : meshes) Free(m);
    for (auto& [key, t] : textures)
        if (t.id) glDeleteTextures(1, &t.id);
    targets.clear();
    meshes.clear();
    textures.clear();
    // Releases the deformed meshes. Their buffers were deleted above with the other entries of the
    // mesh map.
    skinned.clear();
    surface.Free();
    depth.Free();
    sky.Free();
    for (Gpu::BloomProgram& p : bloomPasses) p.Free();
    glDeleteTextures(1, &white);
    glDeleteTextures(1, &shadowMap);
    glDeleteFramebuffers(1, &shadowFramebuffer);
    glDeleteBuffers(1, &instances);
    glDeleteBuffers(1, &stripBuffer);
    glDeleteVertexArrays(1, &stripVao);
    ready = false;
}

bool GpuRenderer::State::Init(std::string& error) {
    // The checks stop at the first program that fails, so the error text belongs to that one. The
    // bloom programs are stored at the index of their pass, which is how DrawBloom picks them.
    if (!surface.Build(false, error) || !depth.Build(true, error) || !sky.Build(error) ||
        !bloomPasses[0].Build(Gpu::BloomProgram::Bright, error) ||
        !bloomPasses[1].Build(Gpu::BloomProgram::Blur, error) ||
        !bloomPasses[2].Build(Gpu::BloomProgram::Glow, error)) {
        error = "GPU renderer: " + error;
        return false;
    }
    const std::uint8_t pixel[4] = {255, 255, 255, 255};
    glGenTextures(1, &white);
    glBindTexture(GL_TEXTURE_2D, white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    // GL's default minifying filter expects mipmaps. Without this the texture, which has one
    // level, would be incomplete and would not sample as white.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    glGenTextures(1, &shadowMap);
    glBindTexture(GL_TEXTURE_2D, shadowMap);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    // Together with the compare mode set below, linear filtering makes a lookup return a blend of
    // four depth comparisons, which softens shadow edges. GL ES allows linear filtering on a depth
    // texture only while comparison is on.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap, 0);
    const GLenum none = GL_NONE;
    // The framebuffer has depth alone, so drawing and reading colour are both switched off for it.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    // Asked while the framebuffer is still bound, but acted on only at the end, when the other
    // objects exist and Free can delete them all together.
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    glGenBuffers(1, &instances);
    glGenBuffers(1, &stripBuffer);
    glGenVertexArrays(1, &stripVao);
    // The attribute pointers below are recorded in this vertex array together with the buffer
    // bound at that moment. Refilling the buffer later keeps them valid.
    glBindVertexArray(stripVao);
    glBindBuffer(GL_ARRAY_BUFFER, stripBuffer);
    const auto stride = static_cast<GLsizei>(sizeof(StripVertex));
    glEnableVertexAttribArray(Gpu::kPosition);
    glVertexAttribPointer(Gpu::kPosition, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(StripVertex, position)));
    glEnableVertexAttribArray(Gpu::kNormal);
    glVertexAttribPointer(Gpu::kNormal, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(StripVertex, normal)));
    glEnableVertexAttribArray(Gpu::kUv);
    glVertexAttribPointer(Gpu::kUv, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(StripVertex, uv)));
    glEnableVertexAttribArray(Gpu::kColour);
    glVertexAttribPointer(Gpu::kColour, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(StripVertex, colour)));
    glBindVertexArray(0);

    quad = std::make_shared<Mesh>();
    // A unit square from 0 to 1 whose uvs equal its x and y. Sprites scale and shift it by their
    // pivot, particles move its middle to the origin, and an item's uvRect picks the part of the
    // texture.
    quad->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}});
    quad->SetNormals({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}});
    quad->SetUVs({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    quad->SetIndices({0, 1, 2, 0, 2, 3});
    // Set before the completeness test because Free returns at once while it is false; the failure
    // path below would otherwise delete nothing.
    ready = true;
    if (!complete) {
        error = "GPU renderer: the shadow map's framebuffer is incomplete";
        Free();
        return false;
    }
    return true;
}

// Gives a camera the framebuffer for its render texture, making or resizing it as needed. The
// texture must not be null. Null comes back for a size below 1 or above the limit, and Draw then
// skips that camera. The pointer stays valid when other targets are added.
TargetTexture* GpuRenderer::State::TargetOf(const std::shared_ptr<RenderTexture>& texture) {
    if (!texture->IsCreated()) texture->Create();
    const int w = texture->width(), h = texture->height();
    if (w < 1 || h < 1 || w > kMaxTextureSize || h > kMaxTextureSize) return nullptr;
    TargetTexture& t = targets[texture.get()];
    // A texture freed and another made at the same address is not the same target.
    if (t.owner.lock() != texture) {
        Free(t);
        t.owner = texture;
    }
    MakeTarget(t, w, h, true);
    return &t;
}

// Returns the mesh's buffers, uploading them when the mesh is new or its version has changed. Null
// means there is nothing to draw.
const MeshGpu* GpuRenderer::State::MeshOf(const std::shared_ptr<Mesh>& mesh) {
    MeshGpu& g = meshes[mesh.get()];
    // An empty mesh is remembered with its version and a vao of 0, so it is not looked at again
    // until it changes.
    if (g.owner.lock() == mesh && g.version == mesh->version()) return g.vao ? &g : nullptr;
    Free(g);
    // Owner and version are recorded before the test for emptiness; that is what lets the early
    // return above recognise an empty mesh next time.
    g.owner = mesh;
    g.version = mesh->version();
    const auto& positions = mesh->vertices();
    if (positions.empty() || mesh->indexCount() == 0) return nullptr;
    std::vector<float> interleaved;
    Interleave(*mesh, interleaved);
    std::vector<std::uint32_t> indices;
    indices.reserve(mesh->indexCount());
    for (int s = 0; s < mesh->subMeshCount(); ++s) {
        const auto& part = mesh->GetIndices(s);
        // The submeshes share one index buffer, and each remembers its start in bytes. With 36
        // indices in the first and 6 in the second, the starts are 0 and 36 * 4 = 144.
        g.subMeshes.emplace_back(indices.size() * sizeof(std::uint32_t), static_cast<GLsizei>(part.size()));
        indices.insert(indices.end(), part.begin(), part.end());
    }
    g.vertexCount = positions.size();
    glGenVertexArrays(1, &g.vao);
    glBindVertexArray(g.vao);
    glGenBuffers(1, &g.vertices);
    glBindBuffer(GL_ARRAY_BUFFER, g.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)), interleaved.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &g.indices);
    // The index buffer's binding belongs to the vertex array, so it has to be bound while that one
    // is; DrawItems then binds the vertex array alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    constexpr GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(Gpu::kPosition);
    glVertexAttribPointer(Gpu::kPosition, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(Gpu::kNormal);
    glVertexAttribPointer(Gpu::kNormal, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(Gpu::kUv);
    glVertexAttribPointer(Gpu::kUv, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    // Meshes have no vertex colours: the slot reads its constant white.
    glDisableVertexAttribArray(Gpu::kColour);
    glBindBuffer(GL_ARRAY_BUFFER, instances);
    for (GLuint i = 0; i < 6; ++i) {
        // Slots 4 to 9 are the four matrix columns, the tint and the uv rectangle. The divisor of
        // 1 moves them on once per instance instead of once per vertex. Their pointers are set by
        // DrawItems, as they differ for each run.
        glEnableVertexAttribArray(Gpu::kModel + i);
        glVertexAttribDivisor(Gpu::kModel + i, 1);
    }
    glBindVertexArray(0);
    return &g;
}

GLuint GpuRenderer::State::TextureOf(const std::shared_ptr<Texture>& texture, bool& refused) {
    refused = false;
    if (!texture || texture->IsDestroyed()) return white;
    if (auto target = targets.find(texture.get()); target != targets.end() && target->second.owner.lock() == texture)
        return target->second.colour;
    // Pixels held on the CPU side: an image's (readable or not), or what a video player drew into a
    // render texture that no camera draws into. A texture known only by its size draws as white.
    const std::vector<Color32>* pixels = nullptr;
    if (auto* image = dynamic_cast<Texture2D*>(texture.get()))
        pixels = &image->DrawnPixels();
    else if (auto* drawn = dynamic_cast<RenderTexture*>(texture.get()))
        pixels = &drawn->GetPixels32();
    if (!pixels || pixels->empty()) return white;
    TextureGpu& g = textures[texture.get()];
    // Another texture may have been made at a freed one's address. Its predecessor's GL texture is
    // deleted and the entry starts again, including its refused mark.
    if (g.owner.lock() != texture) {
        if (g.id) glDeleteTextures(1, &g.id);
        g = {};
        g.owner = texture;
    }
    if (g.refused) {
        refused = true;
        return white;
    }
    // Nothing has changed since the last upload, so the usual frame ends here without touching GL.
    if (g.updates == texture->updateCount() && g.id) return g.id;
    // The pixel count has to match too, because glTexImage2D reads width * height texels from the
    // pointer and would run past a shorter array.
    const int w = texture->width(), h = texture->height();
    if (w > kMaxTextureSize || h > kMaxTextureSize ||
        pixels->size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h)) {
        Log::Error("Texture " + (texture->path().empty() ? texture->name() : texture->path()) +
                   " cannot be drawn: " + std::to_string(w) + "x" + std::to_string(h) + " is larger than " +
                   std::to_string(kMaxTextureSize) + " on a side or does not match its pixels");
        g.refused = refused = true;
        return white;
    }
    if (!g.id) glGenTextures(1, &g.id);
    glBindTexture(GL_TEXTURE_2D, g.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Both keep the bottom row first.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels->data());
    const bool point = texture->filterMode() == FilterMode::Point;
    // Only level 0 is uploaded, so neither choice uses mipmaps. Wrapping is left at GL's default,
    // which repeats, and uvs outside 0-1 therefore tile.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, point ? GL_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
    g.updates = texture->updateCount();
    return g.id;
}

namespace {

// Drops the entries whose asset is gone, freeing their GL objects with `free`.
template <typename Map, typename Free>
void DropExpired(Map& map, Free free) {
    // erase returns the next valid position, so the loop steps forward itself only when an entry
    // stays. The GL objects have to be deleted first, since the entry holding their names is gone
    // afterwards.
    for (auto it = map.begin(); it != map.end();) {
        if (!it->second.owner.expired()) {
            ++it;
            continue;
        }
        free(it->second);
        it = map.erase(it);
    }
}

}  // namespace

// Called after the frame counter has moved on: an entry drawn in frame 7 is kept at the start of 8
// (7 + 1 < 8 is false) and dropped at the start of 9. Skinned entries go first, because erasing
// one releases its deformed mesh, whose buffers the second DropExpired can then delete in the same
// call.
void GpuRenderer::State::Prune() {
    // Skinned meshes not drawn in the last frame are let go (their renderer may be gone).
    std::erase_if(skinned, [&](const auto& entry) { return entry.second.frame + 1 < frame; });
    DropExpired(targets, [](TargetTexture& t) { Free(t); });
    DropExpired(meshes, [](MeshGpu& m) { Free(m); });
    DropExpired(textures, [](TextureGpu& t) {
        if (t.id) glDeleteTextures(1, &t.id);
    });
}

// Adds one item per submesh to the opaque or the transparent list. `centre` is a world position
// used only for sorting, so it may come from the renderer's bounds or from a deformed mesh's.
void GpuRenderer::State::AddMesh(Renderer& r, const std::shared_ptr<Mesh>& mesh, const Matrix& model, Vector3 centre) {
    const MeshGpu* gpu = MeshOf(mesh);
    if (!gpu) return;
    MaterialPropertyBlock block;
    r.GetPropertyBlock(block);
    Item item;
    item.mesh = gpu;
    item.model = model;
    item.distance = Vector3::Dot(centre - eye, forward);
    item.sortingOrder = r.sortingOrder();
    const auto& materials = r.sharedMaterials();
    // The item is reused from one submesh to the next. With three submeshes and two materials the
    // indices taken are 0, 1 and 1.
    for (int s = 0; s < static_cast<int>(gpu->subMeshes.size()); ++s) {
        item.subMesh = s;
        // Submeshes past the material slots take the last one, as the engine draws them.
        const Material* m =
            materials.empty()
                ? nullptr
                : materials[std::min<std::size_t>(static_cast<std::size_t>(s), materials.size() - 1)].get();
        // A destroyed material counts as none, which gives a white, lit surface apart from the
        // renderer's overrides.
        if (m && m->IsDestroyed()) m = nullptr;
        bool refused = false;
        item.tint = SurfaceColour(m, block);
        item.texture = TextureOf(SurfaceTexture(m, block), refused);
        item.lit = !(m && Unlit(m->shaderName()));
        if (mesh->isStandIn() || refused) {
            item.tint = kStandIn;
            item.texture = white;
            item.lit = false;
        }
        (Transparent(m, item.tint) ? transparent : opaque).push_back(item);
    }
}

// Works out the mesh in world space by blending each vertex's bone matrices. The result lives in
// the renderer's entry and is shared by all cameras of a frame. Null sends AddSkinned to the
// undeformed mesh.
const Mesh* GpuRenderer::State::Skin(SkinnedMeshRenderer& r) {
    const std::shared_ptr<Mesh> mesh = r.sharedMesh();
    if (!mesh || mesh->isStandIn()) return nullptr;
    const std::vector<BoneWeight>& weights = mesh->boneWeights();
    const std::vector<Vector3>& positions = mesh->vertices();
    // There has to be one set of weights for each vertex, as the loop below indexes both with the
    // same number.
    if (weights.empty() || weights.size() != positions.size() || r.boneCount() == 0) return nullptr;
    SkinnedGpu& entry = skinned[&r];
    // Another renderer made at the same address starts afresh.
    if (entry.owner.Get() != &r) entry = {};
    entry.owner.Reset(&r);
    entry.frame = frame;
    if (!entry.deformed) entry.deformed = std::make_shared<Mesh>();
    Mesh& out = *entry.deformed;
    // A second camera in the same frame gets the finished mesh. Source and version are compared as
    // well, in case the renderer was given another mesh in between.
    if (entry.done == frame && entry.source == mesh.get() && entry.sourceVersion == mesh->version()) return &out;
    // Each bone's move from its bind pose; a missing bone or pose holds its vertices where the
    // renderer's object is.
    const Transform* self = r.transform();
    // The object's own placement. It stands in for missing bones, bad bone indices and vertices
    // without weight, so those stay with the object.
    const Matrix still = Matrix::TRS(self->position(), self->rotation(), self->lossyScale());
    const std::vector<BindPose>& poses = mesh->bindposes();
    skinMatrices.assign(static_cast<std::size_t>(r.boneCount()), still);
    for (int j = 0; j < r.boneCount(); ++j) {
        const Transform* bone = r.bone(j);
        if (!bone || static_cast<std::size_t>(j) >= poses.size()) continue;
        Matrix pose;
        pose.m = poses[static_cast<std::size_t>(j)];
        // The bind pose is applied first and takes a mesh vertex into the bone's space; the bone's
        // current placement then takes it into the world.
        skinMatrices[static_cast<std::size_t>(j)] =
            Matrix::TRS(bone->position(), bone->rotation(), bone->lossyScale()) * pose;
    }
    const std::vector<Vector3>& normals = mesh->normals();
    skinPositions.resize(positions.size());
    // Normals are worked out only when there is one per vertex. Otherwise the list stays empty and
    // Interleave fills in up.
    skinNormals.resize(normals.size() == positions.size() ? positions.size() : 0);
    for (std::size_t v = 0; v < positions.size(); ++v) {
        const BoneWeight& w = weights[v];
        Matrix blend;
        // The matrix gathers a weighted sum, so it has to start from zeros.
        blend.m.fill(0.0f);
        float total = 0.0f;
        for (int k = 0; k < 4; ++k) {
            const float weight = w.weight[static_cast<std::size_t>(k)];
            const int index = w.boneIndex[static_cast<std::size_t>(k)];
            // Written as a negated test so that a NaN weight is skipped too, along with zero and
            // negative ones.
            if (!(weight > 0.0f)) continue;
            const Matrix& m =
                index >= 0 && index < r.boneCount() ? skinMatrices[static_cast<std::size_t>(index)] : still;
            for (std::size_t e = 0; e < 16; ++e) blend.m[e] += m.m[e] * weight;
            total += weight;
        }
        // Without any weight the sum is all zeros and would collapse the vertex to the origin.
        // Weights of 0.5 and 0.25 add up to 0.75, and dividing by that restores a full transform;
        // sums within 0.0001 of 1 are left alone.
        if (total <= 0.0f)
            blend = still;
        else if (std::fabs(total - 1.0f) > 1e-4f)
            for (float& e : blend.m) e /= total;
        const Vector4 p = blend.Point(positions[v]);
        skinPositions[v] = {p.x, p.y, p.z};
        if (!skinNormals.empty()) {
            // The fourth component is 0, so the bones' positions do not shift the normal, only
            // their rotation and scale act on it.
            const Vector4 n = blend * Vector4(normals[v].x, normals[v].y, normals[v].z, 0.0f);
            skinNormals[v] = Vector3(n.x, n.y, n.z).Normalized();
        }
    }
    // Worked out before entry.source and entry.sourceVersion are overwritten below; it decides
    // between rewriting the vertices in place and copying the whole mesh again.
    const bool reshaped = entry.source != mesh.get() || entry.sourceVersion != mesh->version();
    out.SetVertices(skinPositions);
    out.SetNormals(skinNormals);
    // Moved bones change only the vertices: their buffer is written again in place, the rest kept.
    auto uploaded = meshes.find(&out);
    if (!reshaped && uploaded != meshes.end() && uploaded->second.vao &&
        uploaded->second.owner.lock() == entry.deformed && uploaded->second.vertexCount == skinPositions.size()) {
        // The write must match the existing buffer in size and layout, hence the vertex count test
        // above and the shared Interleave.
        Interleave(out, skinVertices);
        glBindBuffer(GL_ARRAY_BUFFER, uploaded->second.vertices);
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(skinVertices.size() * sizeof(float)),
                        skinVertices.data());
        // Read after both setters have run, so that MeshOf finds matching versions and does not
        // rebuild the buffers just written.
        uploaded->second.version = out.version();
    }
    // Uvs and indices do not depend on the bones, so they are copied only when the source mesh is
    // another one or has changed.
    if (reshaped) {
        out.SetUVs(mesh->uv());
        out.SetSubMeshCount(mesh->subMeshCount());
        for (int s = 0; s < mesh->subMeshCount(); ++s) out.SetIndices(mesh->GetIndices(s), s);
        entry.source = mesh.get();
        entry.sourceVersion = mesh->version();
    }
    entry.done = frame;
    return &out;
}

// Culling comes after the deformation, because the bones can carry the vertices far from where the
// undeformed mesh would lie.
void GpuRenderer::State::AddSkinned(SkinnedMeshRenderer& r) {
    const std::shared_ptr<Mesh> mesh = r.sharedMesh();
    if (!mesh) return;
    // Skin has put the mesh into this renderer's entry, and the lookup below fetches it as the
    // shared pointer MeshOf needs.
    if (Skin(r)) {
        const std::shared_ptr<Mesh>& deformed = skinned[&r].deformed;
        // The deformed vertices are in world space.
        if (InView(viewProjection, deformed->bounds())) AddMesh(r, deformed, Matrix(), deformed->bounds().center);
        return;
    }
    // No usable bones or weights: the mesh is drawn unskinned, placed by the renderer's own
    // transform like an ordinary one.
    if (!InView(viewProjection, r.bounds())) return;
    const Transform* t = r.transform();
    AddMesh(r, mesh, Matrix::TRS(t->position(), t->rotation(), t->lossyScale()), r.bounds().center);
}

// A sprite is the shared unit quad, scaled to the sprite's size, with its own part of the texture
// chosen by uvRect. Sprites have their own list, sorted by sorting order before distance.
void GpuRenderer::State::AddSprite(SpriteRenderer& r) {
    const std::shared_ptr<Sprite>& sprite = r.sprite();
    if (!sprite || sprite->IsDestroyed()) return;
    const MeshGpu* gpu = MeshOf(quad);
    if (!gpu) return;
    const Rect rect = sprite->rect();
    // Guards the divisions below: a value of 0 or less counts as 100 pixels to a unit.
    const float ppu = sprite->pixelsPerUnit() > 0 ? sprite->pixelsPerUnit() : 100.0f;
    const Vector2 pivot = sprite->pivot();
    const Transform* t = r.transform();
    Matrix local;
    // Sized by the rectangle and shifted so that the pivot lands on the origin. At 100 pixels per
    // unit, a 64 pixel wide sprite with its pivot at 32 is 0.64 wide and runs from -0.32 to 0.32.
    local.at(0, 0) = rect.width / ppu;
    local.at(1, 1) = rect.height / ppu;
    local.at(0, 3) = -pivot.x / ppu;
    local.at(1, 3) = -pivot.y / ppu;
    Item item;
    item.mesh = gpu;
    item.model = Matrix::TRS(t->position(), t->rotation(), t->lossyScale()) * local;
    // Turns culling off for the quad, so it shows from behind and when a negative scale mirrors
    // it.
    item.doubleSided = true;
    MaterialPropertyBlock block;
    r.GetPropertyBlock(block);
    bool refused = false;
    item.texture = TextureOf(sprite->texture(), refused);
    const Material* m = r.sharedMaterial().get();
    item.tint = Multiply(r.color(), m ? SurfaceColour(m, block) : Color::white());
    if (refused) item.tint = kStandIn;
    const std::shared_ptr<Texture2D>& texture = sprite->texture();
    if (texture && texture->width() > 0 && texture->height() > 0) {
        const float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
        // A rectangle 32 wide at x 64 in a 256 wide texture gets the scale 0.125 and the offset
        // 0.25, so the quad's 0-1 covers 0.25 to 0.375.
        item.uvRect = {rect.width / tw, rect.height / th, rect.x / tw, rect.y / th};
    }
    if (r.flipX()) item.uvRect = {-item.uvRect.x, item.uvRect.y, item.uvRect.z - item.uvRect.x, item.uvRect.w};
    if (r.flipY()) item.uvRect = {item.uvRect.x, -item.uvRect.y, item.uvRect.z, item.uvRect.w - item.uvRect.y};
    item.distance = Vector3::Dot(t->position() - eye, forward);
    item.sortingOrder = r.sortingOrder();
    sprites.push_back(item);
}

// Rebuilds the lists for the camera whose view DrawCamera has just set. It culls by layer and by
// bounds, hands each renderer to the Add method of its kind, and sorts. Lines are only noted here,
// since DrawLine builds their geometry when it draws them.
void GpuRenderer::State::Collect() {
    opaque.clear();
    transparent.clear();
    sprites.clear();
    particles.clear();
    lines.clear();
    for (Renderer* r : renderers) {
        if (!r->enabled() || r->IsDestroyed()) continue;
        const GameObject* go = r->gameObject();
        // The mask has one bit per layer; & 31 keeps the shift within the 32 bits of an int.
        if (!(cullingMask & (1 << (go->layer() & 31)))) continue;
        // Skinned renderers pass without the test here. AddSkinned culls them by their deformed
        // bounds, which are not known yet.
        if (!dynamic_cast<SkinnedMeshRenderer*>(r) && !InView(viewProjection, r->bounds())) continue;
        if (auto* mesh = dynamic_cast<MeshRenderer*>(r)) {
            const MeshFilter* filter = go->GetComponent<MeshFilter>();
            if (std::shared_ptr<Mesh> shared = filter ? filter->sharedMesh() : nullptr) {
                const Transform* t = r->transform();
                AddMesh(*mesh, shared, Matrix::TRS(t->position(), t->rotation(), t->lossyScale()), r->bounds().center);
            }
        } else if (auto* skinned = dynamic_cast<SkinnedMeshRenderer*>(r)) {
            AddSkinned(*skinned);
        } else if (auto* sprite = dynamic_cast<SpriteRenderer*>(r)) {
            AddSprite(*sprite);
        } else if (dynamic_cast<LineRenderer*>(r) || dynamic_cast<TrailRenderer*>(r)) {
            lines.push_back(r);
        } else if (auto* ps = dynamic_cast<ParticleSystemRenderer*>(r)) {
            AddParticles(*ps);
        }
    }
    // Opaque runs of one mesh and surface together, nearest run first, and front to back in a
    // run; transparent ones back to front; sprites by sorting order, then back to front.
    auto key = [](const Item& i) { return std::tuple(i.mesh, i.subMesh, i.texture, i.lit, i.doubleSided); };
    // Items that can share a draw end up adjacent, nearest first. The mesh pointer is part of the
    // key, so the order between different runs means nothing yet; the next step sets it.
    std::sort(opaque.begin(), opaque.end(), [&](const Item& a, const Item& b) {
        if (key(a) != key(b)) return key(a) < key(b);
        return a.distance < b.distance;
    });
    // Each run sorted by its nearest instance (stable: the runs stay whole).
    std::vector<std::pair<float, std::size_t>> runs;
    for (std::size_t i = 0; i < opaque.size(); ++i)
        if (i == 0 || !SameBatch(opaque[i - 1], opaque[i])) runs.emplace_back(opaque[i].distance, i);
    // Pairs of nearest distance and start index. If runs start at 0 with distance 9 and at 5 with
    // distance 2, the second is drawn first, and its depth then hides parts of the first before
    // they are shaded.
    std::sort(runs.begin(), runs.end());
    std::vector<Item> ordered;
    ordered.reserve(opaque.size());
    // Copies the runs whole into their new order, so each is still a single instanced draw.
    for (const auto& [d, start] : runs) {
        std::size_t end = start + 1;
        while (end < opaque.size() && SameBatch(opaque[start], opaque[end])) ++end;
        ordered.insert(ordered.end(), opaque.begin() + static_cast<std::ptrdiff_t>(start),
                       opaque.begin() + static_cast<std::ptrdiff_t>(end));
    }
    opaque.swap(ordered);
    // Blending needs the far surfaces drawn first. Sorting order goes before distance, so a higher
    // order is painted over a nearer item with a lower one. Stable sorting keeps ties from
    // changing places between frames.
    std::stable_sort(transparent.begin(), transparent.end(), [](const Item& a, const Item& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        return a.distance > b.distance;
    });
    std::stable_sort(sprites.begin(), sprites.end(), [](const Item& a, const Item& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        return a.distance > b.distance;
    });
    std::stable_sort(particles.begin(), particles.end(), [](const Item& a, const Item& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        return a.distance > b.distance;
    });
}

// Material, texture and overrides are looked up once for the system; only place, size and colour
// differ between its particles, so neighbours can be drawn as instances of one quad.
void GpuRenderer::State::AddParticles(ParticleSystemRenderer& r) {
    const ParticleSystem* ps = r.system();
    if (!ps || ps->particles().empty()) return;
    const MeshGpu* gpu = MeshOf(quad);
    if (!gpu) return;
    const Material* m = r.sharedMaterial().get();
    if (m && m->IsDestroyed()) m = nullptr;
    MaterialPropertyBlock block;
    r.GetPropertyBlock(block);
    bool refused = false;
    Item item;
    item.mesh = gpu;
    item.doubleSided = true;
    item.texture = TextureOf(SurfaceTexture(m, block), refused);
    item.sortingOrder = r.sortingOrder();
    const Color surface = refused ? kStandIn : SurfaceColour(m, block);
    // The quad spans 0-1: centred on the particle, turned as the camera is.
    Matrix centre;
    centre.at(0, 3) = -0.5f;
    centre.at(1, 3) = -0.5f;
    for (const Particle& p : ps->particles()) {
        // A particle without size would cover no pixels but still cost an instance.
        if (p.size <= 0.0f) continue;
        // Read from right to left: the quad is centred, scaled, turned like the camera and moved
        // to the particle. Without the centring it would swing around its corner.
        item.model = Matrix::TRS(p.position, eyeRotation, {p.size, p.size, p.size}) * centre;
        item.tint = Multiply(p.color, surface);
        item.distance = Vector3::Dot(p.position - eye, forward);
        particles.push_back(item);
    }
}

// Uploads the instance data of the whole list at once, then makes one draw for each run of
// matching neighbours. It does not sort, so batching depends on the order it is given. The program
// must already be in use with its view set.
void GpuRenderer::State::DrawItems(const std::vector<Item>& items, const Gpu::Program& program) {
    if (items.empty()) return;
    instanceData.clear();
    for (const Item& item : items) InstanceFloats(item, instanceData);
    glBindBuffer(GL_ARRAY_BUFFER, instances);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData.size() * sizeof(float)), instanceData.data(),
                 GL_STREAM_DRAW);
    // 24 floats of 4 bytes, 96 bytes for each instance.
    constexpr GLsizei stride = Gpu::kInstanceFloats * sizeof(float);
    // Mesh vertex arrays leave the colour slot switched off, so it reads this value. It belongs to
    // the context and not to the vertex array, so it is set again for each list.
    glVertexAttrib4f(Gpu::kColour, 1, 1, 1, 1);
    for (std::size_t start = 0; start < items.size();) {
        std::size_t end = start + 1;
        while (end < items.size() && SameBatch(items[start], items[end])) ++end;
        const Item& first = items[start];
        // Has to come before the pointer calls, which are stored in the bound vertex array. The
        // instance buffer stays bound, as that binding is not part of it.
        glBindVertexArray(first.mesh->vao);
        // GL ES 3.0 cannot start a draw at a later instance, so the pointers are moved instead. A
        // run starting at item 3 begins at byte 288, with its tint at 352 and its uv rectangle at
        // 368.
        const std::size_t base = start * stride;
        for (GLuint c = 0; c < 4; ++c)
            glVertexAttribPointer(Gpu::kModel + c, 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(base + c * 4 * sizeof(float)));
        glVertexAttribPointer(Gpu::kTint, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + 16 * sizeof(float)));
        glVertexAttribPointer(Gpu::kUvRect, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + 20 * sizeof(float)));
        // The depth program may not have this uniform; its location is then -1 and the call is
        // left out.
        if (program.lit >= 0) glUniform1i(program.lit, first.lit ? 1 : 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, first.texture);
        if (first.doubleSided)
            glDisable(GL_CULL_FACE);
        else
            glEnable(GL_CULL_FACE);
        // The byte offset within the mesh's index buffer and the number of indices, as MeshOf
        // stored them for this submesh.
        const auto [offset, count] = first.mesh->subMeshes[static_cast<std::size_t>(first.subMesh)];
        const auto n = static_cast<GLsizei>(end - start);
        glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT, reinterpret_cast<void*>(offset), n);
        Count(count, n, first.mesh->vertexCount);
        start = end;
    }
    glBindVertexArray(0);
}

// Builds a camera-facing ribbon for a line or a trail and draws it at once, unlit. It uses the
// surface program DrawCamera has set up, with its blending and depth state.
void GpuRenderer::State::DrawLine(Renderer& r) {
    stripPoints.clear();
    stripWidths.clear();
    stripColours.clear();
    const Material* m = r.sharedMaterial().get();
    MaterialPropertyBlock block;
    r.GetPropertyBlock(block);
    const Color base = SurfaceColour(m && !m->IsDestroyed() ? m : nullptr, block);
    if (auto* line = dynamic_cast<LineRenderer*>(&r)) {
        for (const Vector3& p : line->GetPositions())
            stripPoints.push_back(line->useWorldSpace() ? p : line->transform()->TransformPoint(p));
        // A closed line repeats its first point at the end. Widths and colours are spread over the
        // longer list, so the closing piece is part of the fade from start to end.
        if (line->loop() && stripPoints.size() > 2) stripPoints.push_back(stripPoints.front());
        const std::size_t n = stripPoints.size();
        for (std::size_t i = 0; i < n; ++i) {
            // Position along the line by point index. With four points, a start width of 1 and an
            // end width of 0.4, the third has k = 2/3 and the width 0.6, before the multiplier.
            const float k = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f;
            stripWidths.push_back((line->startWidth() + (line->endWidth() - line->startWidth()) * k) *
                                  line->widthMultiplier());
            const Color a = line->startColor(), b = line->endColor();
            stripColours.push_back(Multiply(
                base, {a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k, a.a + (b.a - a.a) * k}));
        }
    } else if (auto* trail = dynamic_cast<TrailRenderer*>(&r)) {
        // Here the end width comes first: the points run from the tail to the object.
        const int n = trail->positionCount();
        for (int i = 0; i < n; ++i) {
            stripPoints.push_back(trail->GetPosition(i));
            // Oldest first: the end width at the oldest point, the start width at the newest.
            const float k = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 1.0f;
            stripWidths.push_back(trail->endWidth() + (trail->startWidth() - trail->endWidth()) * k);
            stripColours.push_back(base);
        }
    }
    Strip(stripPoints, stripWidths, stripColours, eye, strip);
    // Fewer than two points give no strip.
    if (strip.size() < 4) return;
    bool refused = false;
    glActiveTexture(GL_TEXTURE0);
    // The lookup may upload and bind a texture itself. As it is evaluated before the outer call,
    // the right texture is bound when drawing starts.
    glBindTexture(GL_TEXTURE_2D, TextureOf(SurfaceTexture(m, block), refused));
    glBindVertexArray(stripVao);
    ConstantInstance();
    glBindBuffer(GL_ARRAY_BUFFER, stripBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(strip.size() * sizeof(StripVertex)), strip.data(),
                 GL_STREAM_DRAW);
    glUniform1i(surface.lit, 0);
    // The ribbon can turn either side to the camera, depending on which way the line runs.
    glDisable(GL_CULL_FACE);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, static_cast<GLsizei>(strip.size()));
    // A strip of 8 vertices holds 6 triangles; times 3 gives the index count that Count divides
    // again.
    Count(static_cast<GLsizei>((strip.size() - 2) * 3), 1, strip.size());
    glBindVertexArray(0);
}

namespace {

// The screen rectangle of a rect transform's corners as `viewProjection` shows them in
// `viewport`, cut to `clip` (a width below 0: no clip yet).
void ClipOf(const RectTransform& rt, const Matrix& viewProjection, const int viewport[4], const int clip[4],
            int out[4]) {
    const Rect r = rt.rect();
    // Start values far outside the screen, so the first corner replaces them. All four corners are
    // needed because a turned rectangle is clipped by the upright box around it.
    float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
    for (int i = 0; i < 4; ++i) {
        const Vector3 corner = rt.TransformPoint({(i & 1) ? r.xMax() : r.xMin(), (i & 2) ? r.yMax() : r.yMin(), 0});
        const Vector4 p = viewProjection.Point(corner);
        // Keeps the division below from meeting a zero when a corner lies in the plane of the eye.
        const float w = std::fabs(p.w) > 1e-6f ? p.w : 1e-6f;
        // From -1..1 to target pixels, with the viewport's origin added since glScissor counts
        // from the target's corner. In a viewport 1920 wide starting at 0, a clip coordinate of 0
        // gives pixel 960.
        const float sx = viewport[0] + (p.x / w * 0.5f + 0.5f) * viewport[2];
        const float sy = viewport[1] + (p.y / w * 0.5f + 0.5f) * viewport[3];
        lo[0] = std::min(lo[0], sx), hi[0] = std::max(hi[0], sx);
        lo[1] = std::min(lo[1], sy), hi[1] = std::max(hi[1], sy);
    }
    int x0 = static_cast<int>(std::lround(lo[0])), y0 = static_cast<int>(std::lround(lo[1]));
    int x1 = static_cast<int>(std::lround(hi[0])), y1 = static_cast<int>(std::lround(hi[1]));
    // Intersects with the parent's rectangle, turning width and height into edges first: x 100
    // with width 200 ends at 300.
    if (clip[2] >= 0) {
        x0 = std::max(x0, clip[0]);
        y0 = std::max(y0, clip[1]);
        x1 = std::min(x1, clip[0] + clip[2]);
        y1 = std::min(y1, clip[1] + clip[3]);
    }
    out[0] = x0;
    out[1] = y0;
    // Kept at 0 when the rectangles do not overlap. A negative width would be read as having no
    // clip at all, and hidden content would appear in full.
    out[2] = std::max(x1 - x0, 0);
    out[3] = std::max(y1 - y0, 0);
}

bool SameClip(const int a[4], const int b[4]) {
    return std::equal(a, a + 4, b);
}

}  // namespace

// Finds the texture and uv part for the kind of graphic and passes its mesh to AddUIMesh. Text
// leaves early, because its triangles may need several font atlases. The true or false result
// tells AddCanvasTree whether a mask got a shape.
bool GpuRenderer::State::AddGraphic(Graphic& g, const Transform& t, const int clip[4], int maskDepth, StencilStep step,
                                    bool colour) {
    std::shared_ptr<Texture> texture;
    Vector4 uvRect{1, 1, 0, 0};
    if (auto* image = dynamic_cast<Image*>(&g)) {
        if (const auto& sprite = image->sprite(); sprite && !sprite->IsDestroyed()) {
            texture = sprite->texture();
            // The image's quad spans 0-1: the sprite's part of its texture.
            const Rect r = sprite->rect();
            if (texture && texture->width() > 0 && texture->height() > 0) {
                const float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
                uvRect = {r.width / tw, r.height / th, r.x / tw, r.y / th};
            }
        }
    } else if (auto* raw = dynamic_cast<RawImage*>(&g)) {
        texture = raw->texture();
    } else if (auto* text = dynamic_cast<Text*>(&g)) {
        return AddGlyphs(g.mesh(), text->font(), CanvasGroup::AlphaOf(t.gameObject()), t, clip, maskDepth, step,
                         colour);
    }
    // Neither a sprite nor a raw texture was set: the material's main texture is used, and without
    // that TextureOf gives white.
    if (!texture) {
        const std::shared_ptr<Material> m = g.materialForRendering();
        if (m && !m->IsDestroyed()) texture = m->mainTexture();
    }
    bool refused = false;
    const GLuint id = TextureOf(texture, refused);
    return AddUIMesh(g.mesh(), id, refused, uvRect, CanvasGroup::AlphaOf(t.gameObject()), t, clip, maskDepth, step,
                     colour);
}

// Only texts on a canvas fade with their canvas groups; those standing in the world keep full
// alpha.
bool GpuRenderer::State::AddMeshText(const MeshText& text, const Transform& t, const int clip[4], int maskDepth) {
    const float alpha = dynamic_cast<const UIMeshText*>(&text) ? CanvasGroup::AlphaOf(t.gameObject()) : 1.0f;
    return AddGlyphs(text.mesh(), text.font(), alpha, t, clip, maskDepth, StencilStep::Test, true);
}

bool GpuRenderer::State::AddGlyphs(const UIMesh& mesh, const std::shared_ptr<Font>& font, float alpha,
                                   const Transform& t, const int clip[4], int maskDepth, StencilStep step,
                                   bool colour) {
    if (!font || mesh.indices.empty()) return false;
    // Glyph quads point into the atlas of the font their uv0.z names: the font, then its fallbacks.
    bool any = false;
    const auto& fallbacks = font->fallbacks();
    // One pass over the mesh for each font, since a run can bind one atlas. Index 0 is the font
    // itself and k is fallback k - 1, the same number AddUIMesh matches against uv0.z. Fonts
    // without an atlas are skipped.
    for (std::size_t k = 0; k <= fallbacks.size() && k < 256; ++k) {
        const Font* f = k == 0 ? font.get() : fallbacks[k - 1].get();
        if (!f || !f->atlas()) continue;
        bool refused = false;
        const GLuint id = TextureOf(f->atlas(), refused);
        // The call stands on the left of the "or" so that it still runs after an earlier font has
        // added something.
        any =
            AddUIMesh(mesh, id, refused, {1, 1, 0, 0}, alpha, t, clip, maskDepth, step, colour, static_cast<int>(k)) ||
            any;
    }
    return any;
}

// Copies the triangles out as plain vertices in world space, without indices, and records them as
// a run. Whole triangles are dropped when they point outside the vertex list, and one or two
// leftover indices at the end are ignored.
bool GpuRenderer::State::AddUIMesh(const UIMesh& mesh, GLuint id, bool refused, Vector4 uvRect, float alpha,
                                   const Transform& t, const int clip[4], int maskDepth, StencilStep step, bool colour,
                                   int font) {
    const std::size_t first = canvasVertices.size();
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        bool inside = true;
        for (std::size_t k = i; k < i + 3; ++k) {
            const int index = mesh.indices[k];
            inside = inside && index >= 0 && static_cast<std::size_t>(index) < mesh.vertices.size();
        }
        if (!inside) continue;
        // The first vertex speaks for the triangle. The value is stored as a float, so it is
        // rounded before the comparison.
        if (font >= 0 && std::lround(mesh.vertices[static_cast<std::size_t>(mesh.indices[i])].uv0.z) != font) continue;
        for (std::size_t k = i; k < i + 3; ++k) {
            const UIVertex& v = mesh.vertices[static_cast<std::size_t>(mesh.indices[k])];
            const Vector3 p = t.TransformPoint(v.position);
            Color c(v.color);
            if (refused) c = kStandIn;
            c.a *= alpha;
            canvasVertices.push_back({{p.x, p.y, p.z},
                                      {0, 0, 0},
                                      {v.uv0.x * uvRect.x + uvRect.z, v.uv0.y * uvRect.y + uvRect.w},
                                      {c.r, c.g, c.b, c.a}});
        }
    }
    const std::size_t count = canvasVertices.size() - first;
    if (count == 0) return false;
    // Only the last run can grow, because the new vertices follow directly on its own; joining an
    // older one would also change the painting order. Push runs are kept apart, so AddCanvasTree
    // can find and repeat exactly the ones a mask added.
    CanvasRun* last = canvasRuns.empty() ? nullptr : &canvasRuns.back();
    if (step == StencilStep::Test && last && last->step == StencilStep::Test && last->texture == id &&
        last->maskDepth == maskDepth && SameClip(last->clip, clip))
        last->count += count;
    else
        canvasRuns.push_back({id, {clip[0], clip[1], clip[2], clip[3]}, first, count, maskDepth, step, colour});
    return true;
}

// Walks the tree depth first, parents before children and siblings in order, which is the order of
// painting. `clip` is the rectangle from the masks above, and `maskDepth` the number of stencil
// masks above this object. An inactive object leaves out everything below it.
void GpuRenderer::State::AddCanvasTree(const Transform& t, const Matrix& canvasViewProjection, const int viewport[4],
                                       const int clip[4], int maskDepth) {
    const GameObject* go = t.gameObject();
    if (!go->activeInHierarchy()) return;
    const auto* rt = dynamic_cast<const RectTransform*>(&t);
    const Mask* mask = go->GetComponent<Mask>();
    const bool masks = mask && mask->MaskEnabled();
    Graphic* g = go->GetComponent<Graphic>();
    // A clip of zero size hides the graphic, while a negative width means that there is none.
    const bool drawable = g && g->isActiveAndEnabled() && !g->cull() && (clip[2] < 0 || (clip[2] > 0 && clip[3] > 0));
    // A mask whose graphic leaves no shape hides everything below it: what lies below tests for a
    // depth the stencil never reaches. Past the stencil's 8 bits, deeper masks clip no further.
    const bool push = masks && maskDepth < 255;
    canvasMasks = canvasMasks || push;
    // The runs from here to pushEnd are the mask's shape, to be repeated once the children are
    // done.
    const std::size_t pushRun = canvasRuns.size();
    bool shaped = false;
    if (drawable && push)
        shaped = AddGraphic(*g, t, clip, maskDepth, StencilStep::Push, mask->showMaskGraphic());
    else if (drawable && !(masks && !mask->showMaskGraphic()))
        AddGraphic(*g, t, clip, maskDepth);
    // A text's shape may take a run per font.
    const std::size_t pushEnd = canvasRuns.size();
    if (const UIMeshText* meshText = go->GetComponent<UIMeshText>();
        meshText && meshText->isActiveAndEnabled() && (clip[2] < 0 || (clip[2] > 0 && clip[3] > 0)))
        AddMeshText(*meshText, t, clip, maskDepth);
    // A rectangle mask cuts what lies below it, not the graphic on its own object, which was added
    // with the outer clip above.
    int inner[4] = {clip[0], clip[1], clip[2], clip[3]};
    const RectMask2D* rectMask = go->GetComponent<RectMask2D>();
    if (rt && rectMask && rectMask->isActiveAndEnabled()) ClipOf(*rt, canvasViewProjection, viewport, clip, inner);
    for (const Transform* child : t.children())
        AddCanvasTree(*child, canvasViewProjection, viewport, inner, maskDepth + (push ? 1 : 0));
    // The same shape again, taking the mask back out of the stencil for what follows.
    for (std::size_t r = pushRun; shaped && r < pushEnd; ++r) {
        // A copy, not a reference: pushing the new run may move the vector's content.
        const CanvasRun pushed = canvasRuns[r];
        // Makes room first, as the loop pushes elements of the same vector; a reallocation in the
        // middle would otherwise move the source while it is read.
        canvasVertices.reserve(canvasVertices.size() + pushed.count);
        for (std::size_t i = 0; i < pushed.count; ++i) canvasVertices.push_back(canvasVertices[pushed.first + i]);
        // The vertices were just appended, so the run starts `count` before the end. Colour is
        // off: it only lowers the stencil again and leaves the picture as it is.
        canvasRuns.push_back({pushed.texture,
                              {pushed.clip[0], pushed.clip[1], pushed.clip[2], pushed.clip[3]},
                              canvasVertices.size() - pushed.count,
                              pushed.count,
                              maskDepth,
                              StencilStep::Pop,
                              false});
    }
}

// Works in two steps: the canvases are first flattened into vertices and runs on the CPU, then
// drawn from one buffer. It sets its own program, blend and depth state, so it can run after the
// scene or on its own for the overlay.
void GpuRenderer::State::DrawCanvases(RenderMode mode, const Camera* camera, const Matrix& canvasViewProjection,
                                      const int viewport[4]) {
    rootCanvases.clear();
    for (Canvas* c : canvases) {
        if (!c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
        RenderMode drawn = c->renderMode();
        const Camera* through = c->worldCamera();
        // A camera canvas without its camera shows as an overlay.
        if (drawn == RenderMode::ScreenSpaceCamera && !through) drawn = RenderMode::ScreenSpaceOverlay;
        // A canvas is drawn in exactly one of the modes, so the calls for the different modes do
        // not paint it twice.
        if (drawn != mode) continue;
        if (mode == RenderMode::ScreenSpaceCamera && through != camera) continue;
        if (mode == RenderMode::WorldSpace && !(cullingMask & (1 << (c->gameObject()->layer() & 31)))) continue;
        rootCanvases.push_back(c);
    }
    std::stable_sort(rootCanvases.begin(), rootCanvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder() < b->sortingOrder(); });
    canvasVertices.clear();
    canvasRuns.clear();
    canvasMasks = false;
    // A negative width stands for no clip, so such runs are cut by the viewport alone.
    const int none[4] = {0, 0, -1, -1};
    for (const Canvas* c : rootCanvases) AddCanvasTree(*c->transform(), canvasViewProjection, viewport, none, 0);
    // Texts in the world lie in the scene with the world canvases.
    if (mode == RenderMode::WorldSpace)
        for (const WorldMeshText* text : worldTexts)
            if (text->isActiveAndEnabled() && (cullingMask & (1 << (text->gameObject()->layer() & 31))))
                AddMeshText(*text, *text->transform(), none, 0);
    // Returns before any GL state is changed, so a pass without canvases costs nothing on the GPU.
    if (canvasVertices.empty()) return;

    glUseProgram(surface.id);
    glUniformMatrix4fv(surface.viewProjection, 1, GL_FALSE, canvasViewProjection.m.data());
    // World canvases and texts lie in the scene's fog; the screen's canvases do not.
    SetFog(mode == RenderMode::WorldSpace);
    glUniform1i(surface.lit, 0);
    glUniform1i(surface.shadows, 0);
    glUniform1i(surface.texture, 0);
    glBindVertexArray(stripVao);
    // Canvas vertices are already in world space, so the instance slots hold an identity matrix, a
    // white tint and unscaled uvs.
    ConstantInstance();
    glBindBuffer(GL_ARRAY_BUFFER, stripBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(canvasVertices.size() * sizeof(StripVertex)),
                 canvasVertices.data(), GL_STREAM_DRAW);
    glDisable(GL_CULL_FACE);
    // World canvases sit in the scene; screen ones lie over it.
    if (mode == RenderMode::WorldSpace)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
    // Canvas graphics are blended in painting order; writing depth would let one hide the next in
    // the same plane.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    // The stencil work is skipped when no mask was met in the whole pass.
    const bool stencil = canvasMasks;
    if (stencil) {
        // The masks of this pass start from an empty stencil, whatever the camera cleared.
        glEnable(GL_SCISSOR_TEST);
        glScissor(viewport[0], viewport[1], viewport[2], viewport[3]);
        // glClear obeys the stencil write mask and the scissor, so all eight bits are opened and
        // other cameras' parts of the target are left alone.
        glStencilMask(0xff);
        glClearStencil(0);
        glClear(GL_STENCIL_BUFFER_BIT);
        glEnable(GL_STENCIL_TEST);
    }
    for (const CanvasRun& run : canvasRuns) {
        glEnable(GL_SCISSOR_TEST);
        // Set for each run, because runs with and without a clip may follow one another.
        if (run.clip[2] >= 0)
            glScissor(run.clip[0], run.clip[1], run.clip[2], run.clip[3]);
        else
            glScissor(viewport[0], viewport[1], viewport[2], viewport[3]);
        if (stencil) {
            // A mask's shape counts where the masks above it are all present.
            glStencilFunc(GL_EQUAL, run.step == StencilStep::Pop ? run.maskDepth + 1 : run.maskDepth, 0xff);
            // An outer mask raises its pixels from 0 to 1, and its children draw where the stencil
            // is 1. A mask inside raises 1 to 2, and its Pop tests for 2 and lowers it to 1. A
            // pixel covered twice by one shape changes only once, since the first change makes the
            // test fail.
            const GLenum op = run.step == StencilStep::Push  ? GL_INCR
                              : run.step == StencilStep::Pop ? GL_DECR
                                                             : GL_KEEP;
            glStencilOp(GL_KEEP, GL_KEEP, op);
            // Drops the fully transparent pixels of a mask's graphic, so the mask follows the
            // drawn shape and not its rectangle. Push and Pop use the same limit and so touch the
            // same pixels.
            glUniform1f(surface.alphaClip, run.step == StencilStep::Test ? 0.0f : 1.0f / 255.0f);
            const GLboolean c = run.colour ? GL_TRUE : GL_FALSE;
            glColorMask(c, c, c, c);
        }
        glBindTexture(GL_TEXTURE_2D, run.texture);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.first), static_cast<GLsizei>(run.count));
        Count(static_cast<GLsizei>(run.count), 1, run.count);
    }
    if (stencil) {
        // The colour mask and the alpha limit would otherwise carry over: the last run is often a
        // Pop with colour off, and later draws use the same program.
        glDisable(GL_STENCIL_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glUniform1f(surface.alphaClip, 0.0f);
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

// Fits an orthographic box around what has to be shadowed, as the light sees it, and draws the
// casters' depth into the shadow map. It needs the lists and the view of the current camera, so
// Collect comes first. On false the matrix is left as it was, and the view is drawn without
// shadows.
bool GpuRenderer::State::RenderShadowMap(const Light& light, Matrix& lightViewProjection) {
    // The lit opaque items of this view cast and receive.
    bool any = false;
    for (const Item& item : opaque)
        if (item.lit) {
            any = true;
            break;
        }
    if (!any) return false;
    // What the camera sees up to the shadow distance.
    const Quaternion rotation = light.transform()->rotation();
    // A directional light shines the same from everywhere, so only its rotation counts and its
    // position is left out.
    const Matrix lightView = Matrix::View(Vector3::zero(), rotation);
    float lo[3] = {1e30f, 1e30f, 1e30f}, hi[3] = {-1e30f, -1e30f, -1e30f};
    auto take = [&](const Bounds& b, bool depthOnly) {
        const Vector3 mn = b.min(), mx = b.max();
        for (int i = 0; i < 8; ++i) {
            const Vector4 p = lightView.Point({(i & 1) ? mx.x : mn.x, (i & 2) ? mx.y : mn.y, (i & 4) ? mx.z : mn.z});
            const float v[3] = {p.x, p.y, p.z};
            // Starting at 2 leaves the sideways extent alone and widens only the depth, so an
            // object outside the view does not make the map coarser.
            for (int k = depthOnly ? 2 : 0; k < 3; ++k) {
                lo[k] = std::min(lo[k], v[k]);
                hi[k] = std::max(hi[k], v[k]);
            }
        }
    };
    for (Renderer* r : renderers) {
        auto* mesh = dynamic_cast<MeshRenderer*>(r);
        if (!mesh || !r->enabled() || !(light.cullingMask() & (1 << (r->gameObject()->layer() & 31)))) continue;
        const Bounds b = r->bounds();
        // The bounds are treated as a sphere around their centre: a centre 65 ahead with a radius
        // of 8 reaches back to 57, within the 60 that shadows cover.
        const float along = Vector3::Dot(b.center - eye, forward);
        // Receivers within the shadow distance set the map's width; every caster its depth.
        take(b, !(InView(viewProjection, b) && along - b.extents.Magnitude() < kShadowDistance));
    }
    // The start values are still crossed when nothing set the width, which means there is no
    // receiver near enough.
    if (lo[0] > hi[0] || lo[1] > hi[1]) return false;
    const float margin = 0.5f;
    const float cx = (lo[0] + hi[0]) * 0.5f, cy = (lo[1] + hi[1]) * 0.5f;
    const float hw = (hi[0] - lo[0]) * 0.5f + margin, hh = (hi[1] - lo[1]) * 0.5f + margin;
    // One half size for both axes, as the map is square; the texels then cover as much ground
    // across as along. For x from -10 to 30 the middle is 10 and the half width 20.5 with the
    // margin.
    const float half = std::max(hw, hh);
    Matrix centre;
    centre.at(0, 3) = -cx;
    centre.at(1, 3) = -cy;
    // Read from right to left: into the light's space, the box's middle to the origin, then the
    // projection, which takes half sizes around that origin. The same matrix later finds a surface
    // point in the map.
    lightViewProjection = Matrix::Orthographic(half, half, lo[2] - margin, hi[2] + margin) * centre * lightView;

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
    glViewport(0, 0, kShadowMapSize, kShadowMapSize);
    glDisable(GL_SCISSOR_TEST);
    // glClear leaves depth untouched while depth writes are off, and a preceding camera step may
    // have switched them off.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth slightly away from the light, more on slanted faces. Without it,
    // surfaces would shade themselves in stripes through rounding.
    glPolygonOffset(2.0f, 4.0f);
    glUseProgram(depth.id);
    glUniformMatrix4fv(depth.viewProjection, 1, GL_FALSE, lightViewProjection.m.data());
    // Only what the camera sees casts (a caster out of view casts no shadow into it).
    std::vector<Item>& casters = shadowCasters;
    casters = opaque;
    std::erase_if(casters, [](const Item& i) { return !i.lit; });
    // Switches culling off for this pass, so thin or open meshes block the light from both sides.
    for (Item& c : casters) c.doubleSided = true;
    DrawItems(casters, depth);
    glDisable(GL_POLYGON_OFFSET_FILL);
    return true;
}

void GpuRenderer::State::DrawCamera(Camera& camera, GLuint framebuffer, int width, int height) {
    // The edges are rounded, not the sizes, so neighbouring cameras meet exactly. On a target 1281
    // wide, a left half ends at 641 and a right half starts at 641. An empty rectangle ends the
    // call before anything is cleared.
    const Rect r = camera.rect();
    // The viewport in whole pixels, kept on the target.
    const int x0 = std::clamp(static_cast<int>(std::lround(r.x * width)), 0, width);
    const int y0 = std::clamp(static_cast<int>(std::lround(r.y * height)), 0, height);
    const int x1 = std::clamp(static_cast<int>(std::lround((r.x + r.width) * width)), 0, width);
    const int y1 = std::clamp(static_cast<int>(std::lround((r.y + r.height) * height)), 0, height);
    if (x1 <= x0 || y1 <= y0) return;

    const Transform* t = camera.transform();
    eye = t->position();
    eyeRotation = t->rotation();
    forward = t->forward();
    cullingMask = camera.cullingMask();
    const float aspect = static_cast<float>(x1 - x0) / static_cast<float>(y1 - y0);
    // Near is kept above 0 and far beyond near, as the projection would otherwise divide by zero.
    const float near = std::max(camera.nearClipPlane(), 1e-4f);
    const float far = std::max(camera.farClipPlane(), near + 1e-3f);
    const Matrix projection = camera.orthographic() ? Matrix::Orthographic(camera.orthographicSize() * aspect,
                                                                           camera.orthographicSize(), near, far)
                                                    : Matrix::Perspective(camera.fieldOfView(), aspect, near, far);
    viewProjection = projection * Matrix::View(eye, t->rotation());
    // Needs the eye, forward axis, culling mask and view-projection set above; the shadow map
    // below in turn needs its opaque list.
    Collect();

    // The brightest enabled directional light lights the view.
    const Light* sun = nullptr;
    for (const Light* l : lights)
        if (l->enabled() && l->type() == LightType::Directional && (!sun || l->intensity() > sun->intensity())) sun = l;
    // Stays at its starting value when there are no shadows. It is still uploaded, but the
    // `shadows` uniform then tells the shader whether the map counts.
    Matrix lightViewProjection;
    const bool shadows = sun && sun->shadows() != LightShadows::None && RenderShadowMap(*sun, lightViewProjection);

    // Bound only now, because RenderShadowMap has bound its own framebuffer and viewport. The
    // scissor limits the clears below to the camera's rectangle; the viewport alone would not.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(x0, y0, x1 - x0, y1 - y0);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x0, y0, x1 - x0, y1 - y0);
    // Clears obey the write masks, so depth and colour writes are switched on first.
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    switch (camera.clearFlags()) {
        case Camera::ClearFlags::Skybox:
        case Camera::ClearFlags::SolidColor: {
            const Color c = camera.backgroundColor();
            glClearColor(c.r, c.g, c.b, c.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
            if (camera.clearFlags() == Camera::ClearFlags::Skybox) DrawSky(camera, aspect);
            break;
        }
        case Camera::ClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT); break;
        case Camera::ClearFlags::Nothing: break;
    }

    // The sky has used its own program, so the surface program is chosen after the clear and the
    // uniforms below go to it.
    glUseProgram(surface.id);
    glUniformMatrix4fv(surface.viewProjection, 1, GL_FALSE, viewProjection.m.data());
    glUniformMatrix4fv(surface.lightViewProjection, 1, GL_FALSE, lightViewProjection.m.data());
    glUniform1i(surface.texture, 0);
    glUniform1i(surface.shadowMap, 1);
    // The shadow map sits on unit 1 and the surface textures on unit 0, matching the two sampler
    // uniforms.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowMap);
    glUniform1i(surface.shadows, shadows ? 1 : 0);
    const Color ambient = RenderSettings::ambientLight();
    glUniform3f(surface.ambient, ambient.r, ambient.g, ambient.b);
    glUniform3f(surface.eye, eye.x, eye.y, eye.z);
    SetFog(true);
    if (sun) {
        // The shader is given the direction towards the light, the opposite of the way it shines.
        const Vector3 towards = -sun->transform()->forward();
        const Color c = sun->color();
        const float k = sun->intensity();
        glUniform3f(surface.lightDirection, towards.x, towards.y, towards.z);
        glUniform3f(surface.lightColour, c.r * k, c.g * k, c.b * k);
        glUniform1f(surface.shadowStrength, std::clamp(sun->shadowStrength(), 0.0f, 1.0f));
    } else {
        // A black light leaves the ambient light alone; the direction only has to be a proper unit
        // vector.
        glUniform3f(surface.lightDirection, 0, 1, 0);
        glUniform3f(surface.lightColour, 0, 0, 0);
        glUniform1f(surface.shadowStrength, 0);
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // The engine's front faces turn clockwise on the screen.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    // Opaque items go first and write depth, so that everything blended afterwards is hidden
    // behind them where it should be.
    DrawItems(opaque, surface);

    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Blended surfaces still test depth but do not write it, so they do not cut off others drawn
    // after them.
    glDepthMask(GL_FALSE);
    DrawItems(transparent, surface);
    DrawItems(sprites, surface);
    // Lines use the surface program and blend state left in place here; they come between the
    // sprites and the particles whatever their distance.
    for (Renderer* line : lines) DrawLine(*line);
    DrawItems(particles, surface);
    const int viewport[4] = {x0, y0, x1 - x0, y1 - y0};
    DrawCanvases(RenderMode::WorldSpace, &camera, viewProjection, viewport);
    DrawCanvases(RenderMode::ScreenSpaceCamera, &camera, viewProjection, viewport);
    // Comes last, so this camera's canvases glow too. The overlay canvases are drawn after all
    // cameras and stay out of it.
    if (bloom > 0.0f) DrawBloom(framebuffer, viewport);

    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    // A scissor left on would cut the clears and draws of whoever uses the context next.
    glDisable(GL_SCISSOR_TEST);
    glActiveTexture(GL_TEXTURE0);
}

// Works on a running value, so the order of the volumes matters; the stable sort keeps volumes of
// equal priority in the order they were found.
float GpuRenderer::State::BloomIntensity() {
    std::stable_sort(volumes.begin(), volumes.end(), [](const PostProcessVolume* a, const PostProcessVolume* b) {
        return a->priority() < b->priority();
    });
    float intensity = 0.0f;
    for (PostProcessVolume* v : volumes) {
        if (!v->isActiveAndEnabled() || !v->isGlobal() || !v->HasProfile()) continue;
        const ImageEnhancement* effect = v->profile()->Find<ImageEnhancement>();
        if (!effect || !effect->active || !effect->bloomIntensity.overrideState) continue;
        // From 0, a value of 2 with weight 1 gives 2; a later volume with value 1 and weight 0.5
        // then moves it to 1.5.
        intensity += (effect->bloomIntensity.value - intensity) * v->weight();
    }
    return intensity;
}

// Takes a half-size copy of the image, keeps its bright parts, blurs them at half and quarter
// size, and adds both to the camera's rectangle. It binds its own programs and targets, so it has
// to come after the camera's other drawing.
void GpuRenderer::State::DrawBloom(GLuint framebuffer, const int viewport[4]) {
    const int vw = viewport[2], vh = viewport[3];
    if (vw > kMaxTextureSize || vh > kMaxTextureSize) return;
    // Rounded up, so the sizes stay at least 1: a width of 1281 gives 641 and then 321.
    const int hw = (vw + 1) / 2, hh = (vh + 1) / 2;
    const int qw = (hw + 1) / 2, qh = (hh + 1) / 2;
    for (TargetTexture& t : bloomHalf) MakeTarget(t, hw, hh, false);
    for (TargetTexture& t : bloomQuarter) MakeTarget(t, qw, qh, false);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    // glBlitFramebuffer is cut by the scissor too, and the camera's rectangle does not fit the
    // smaller targets.
    glDisable(GL_SCISSOR_TEST);
    // The image filtered down to half its size.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, bloomHalf[1].framebuffer);
    glBlitFramebuffer(viewport[0], viewport[1], viewport[0] + vw, viewport[1] + vh, 0, 0, hw, hh, GL_COLOR_BUFFER_BIT,
                      GL_LINEAR);

    // The triangle's corners come from the shader without any buffers, so no vertex array with
    // switched-on attributes may be bound.
    glBindVertexArray(0);
    // No target is read while it is drawn into.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    using Pass = Gpu::BloomProgram::Pass;
    // Sets all three uniforms whatever the pass. A program without one of them has the location
    // -1, and GL ignores such a call.
    auto draw = [&](GLuint from, Pass kind, float dx, float dy) {
        const Gpu::BloomProgram& p = bloomPasses[kind];
        glUseProgram(p.id);
        glUniform1f(p.threshold, kBloomThreshold);
        glUniform2f(p.step, dx, dy);
        glUniform1f(p.intensity, bloom);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, from);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        Count(3, 1, 3);
    };
    // A full pass from one target into another. The viewport follows the target drawn into, which
    // is how a pass can also change the size.
    auto pass = [&](const TargetTexture& into, const TargetTexture& from, Pass kind, float dx, float dy) {
        glBindFramebuffer(GL_FRAMEBUFFER, into.framebuffer);
        glViewport(0, 0, into.width, into.height);
        draw(from.colour, kind, dx, dy);
    };
    // The two targets of a level take turns, one read while the other is written. Three passes end
    // with the blurred result in bloomHalf[0].
    pass(bloomHalf[0], bloomHalf[1], Pass::Bright, 0, 0);
    pass(bloomHalf[1], bloomHalf[0], Pass::Blur, 1.0f / static_cast<float>(hw), 0);
    pass(bloomHalf[0], bloomHalf[1], Pass::Blur, 0, 1.0f / static_cast<float>(hh));
    // The wider level: its first pass also takes the blurred half down to a quarter.
    pass(bloomQuarter[1], bloomHalf[0], Pass::Blur, 2.0f / static_cast<float>(hw), 0);
    // A step of one texel of the quarter-size target; the finished wide glow is in
    // bloomQuarter[0].
    pass(bloomQuarter[0], bloomQuarter[1], Pass::Blur, 0, 1.0f / static_cast<float>(qh));

    // Both levels added over the camera's rectangle, its alpha kept.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(viewport[0], viewport[1], vw, vh);
    glEnable(GL_BLEND);
    // Source and target are simply added, so the glow can brighten the image but not darken it.
    // With alpha writes off, the target keeps its own coverage.
    glBlendFunc(GL_ONE, GL_ONE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, bloomQuarter[0].colour);
    draw(bloomHalf[0].colour, Pass::Glow, 0, 0);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_BLEND);
    glActiveTexture(GL_TEXTURE1);
    // Unit 1 gets the shadow map back, which is where the surface program's shadow sampler looks.
    glBindTexture(GL_TEXTURE_2D, shadowMap);
    glActiveTexture(GL_TEXTURE0);
}

// Writes to the program in use, so the surface program must be current. With fog off only the mode
// is set, and the other values may be left over from before.
void GpuRenderer::State::SetFog(bool on) {
    if (!on || !RenderSettings::fog()) {
        glUniform1i(surface.fogMode, 0);
        return;
    }
    const Color c = RenderSettings::fogColor();
    glUniform1i(surface.fogMode, static_cast<int>(RenderSettings::fogMode()));
    glUniform3f(surface.fogColour, c.r, c.g, c.b);
    glUniform3f(surface.fogParams, RenderSettings::fogStartDistance(), RenderSettings::fogEndDistance(),
                RenderSettings::fogDensity());
}

// Draws over the whole viewport without depth, so it has to come after the clear and before the
// scene. It reads `forward` as DrawCamera set it. On false the cleared background colour remains.
bool GpuRenderer::State::DrawSky(const Camera& camera, float aspect) {
    const std::shared_ptr<Material> m = RenderSettings::skybox();
    if (!m || m->IsDestroyed()) return false;
    auto colour = [&](std::string_view name, Color fallback) {
        return m->HasProperty(name) ? m->GetColor(name) : fallback;
    };
    const float exposure = m->HasProperty("_Exposure") ? m->GetFloat("_Exposure") : 1.0f;
    const Color top = colour("_SkyTint", {0.5f, 0.5f, 0.5f, 1.0f});
    const Color bottom = colour("_GroundColor", {0.369f, 0.349f, 0.341f, 1.0f});
    const Transform* t = camera.transform();
    const Vector3 right = t->right(), up = t->up();
    // Half the view's height at distance 1: 60 degrees give tan(30) = 0.577, and 1.026 across at
    // 16:9. An orthographic camera looks the same way at each pixel, so 0 gives the whole view one
    // colour.
    const float halfHeight =
        camera.orthographic() ? 0.0f : std::tan(camera.fieldOfView() * 0.5f * 3.14159265f / 180.0f);
    glUseProgram(sky.id);
    glUniform3f(sky.right, right.x, right.y, right.z);
    glUniform3f(sky.up, up.x, up.y, up.z);
    glUniform3f(sky.forward, forward.x, forward.y, forward.z);
    glUniform2f(sky.spread, halfHeight * aspect, halfHeight);
    glUniform3f(sky.sky, top.r * exposure, top.g * exposure, top.b * exposure);
    glUniform3f(sky.ground, bottom.r * exposure, bottom.g * exposure, bottom.b * exposure);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(0);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    Count(3, 1, 3);
    // Depth writes are switched on again for the opaque items that follow; the depth test is left
    // off, and DrawCamera enables it before drawing them.
    glDepthMask(GL_TRUE);
    return true;
}

GpuRenderer::GpuRenderer() : state_(std::make_unique<State>()) {}
// Defined here, where State is complete, because the unique_ptr has to call its destructor.
GpuRenderer::~GpuRenderer() = default;

bool GpuRenderer::Init(std::string& error) {
    // glGetString returns null when no context is current, which is caught here before any other
    // GL call.
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!version) {
        error = "GPU renderer: no GL context is current";
        return false;
    }
    // Starts at 0, because a context older than version 3 does not know this query and leaves the
    // variable alone; the test then fails as it should.
    GLint major = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    if (major < 3) {
        error = std::string("GPU renderer: GL ES 3 is needed, the context has ") + version;
        return false;
    }
    // Lets Init be called again: the earlier objects are deleted first. They have to belong to the
    // context that is current now.
    state_->Free();
    return state_->Init(error);
}

// Draws one frame: old cache entries are dropped, the world's objects gathered, the cameras drawn
// and then the overlay canvases. Without a successful Init it does nothing. Cameras into textures
// are drawn even when the frame itself has no size.
void GpuRenderer::Draw(World& world, int width, int height, unsigned framebuffer) {
    State& s = *state_;
    if (!s.ready) return;
    s.drawCalls = 0;
    s.triangles = 0;
    s.vertices = 0;
    s.frameTarget = framebuffer;
    s.frameWidth = width;
    s.frameHeight = height;
    // Moves on before Prune and the cameras, since both compare against it: Prune to find unused
    // skinned entries, Skin to work out each mesh once in a frame.
    ++s.frame;
    s.Prune();

    world.FindObjectsOfType(s.cameras);
    // Disabled cameras are left out here, so neither the sort nor the loop below has to check.
    std::erase_if(s.cameras, [](const Camera* c) { return !c->enabled(); });
    world.FindObjectsOfType(s.renderers);
    world.FindObjectsOfType(s.lights);
    // Cameras into textures first (what they draw may be shown on the screen), each set in depth
    // order, creation order among equals.
    std::stable_sort(s.cameras.begin(), s.cameras.end(), [](const Camera* a, const Camera* b) {
        const bool ta = a->targetTexture() != nullptr, tb = b->targetTexture() != nullptr;
        if (ta != tb) return ta;
        return a->depth() < b->depth();
    });
    world.FindObjectsOfType(s.canvases);
    world.FindObjectsOfType(s.worldTexts);
    world.FindObjectsOfType(s.volumes);
    // Worked out once for the frame and shared by all cameras; at 0 or below DrawCamera leaves the
    // bloom out.
    s.bloom = s.BloomIntensity();
    for (Camera* camera : s.cameras) {
        if (const auto& texture = camera->targetTexture()) {
            // The camera draws at the texture's own size, not the frame's.
            if (TargetTexture* t = s.TargetOf(texture)) s.DrawCamera(*camera, t->framebuffer, t->width, t->height);
        } else if (width > 0 && height > 0) {
            s.DrawCamera(*camera, framebuffer, width, height);
        }
    }
    // The last camera may have drawn into a texture, so the frame's framebuffer is bound again for
    // the overlay, and it stays bound on return.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    if (width > 0 && height > 0) {
        // Overlay canvases are laid out in screen pixels: the screen's size maps onto the frame.
        const float sw = static_cast<float>(std::max(Screen::width(), 1)),
                    sh = static_cast<float>(std::max(Screen::height(), 1));
        Matrix overlay;
        // With a screen 1920 wide, x = 0 goes to -1, 960 to 0 and 1920 to 1. When the frame has
        // another size, the viewport stretches the result to it. Depth is flattened to 0, so no z
        // position on a canvas can be clipped away.
        overlay.at(0, 0) = 2.0f / sw;
        overlay.at(1, 1) = 2.0f / sh;
        overlay.at(2, 2) = 0.0f;
        overlay.at(0, 3) = -1.0f;
        overlay.at(1, 3) = -1.0f;
        const int viewport[4] = {0, 0, width, height};
        glViewport(0, 0, width, height);
        s.cullingMask = -1;
        s.DrawCanvases(RenderMode::ScreenSpaceOverlay, nullptr, overlay, viewport);
    }

    ProfilerCounters::Set("Draw Calls Count", s.drawCalls);
    ProfilerCounters::Set("Triangles Count", s.triangles);
    ProfilerCounters::Set("Vertices Count", s.vertices);
    // Reading the frame back is slow, so it can be switched off; a frame of another size than the
    // screen is not copied, as its rows would not fit.
    if (s.fillScreenBuffer && width == Screen::width() && height == Screen::height()) {
        const FramePixels frame = Read(framebuffer, width, height);
        // The screen buffer counts rows from the bottom.
        for (int y = 0; y < height; ++y)
            ScreenBuffer::SetRow(height - 1 - y,
                                 &frame.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width)], width);
    }
}

// The pixels of the last Draw's frame, top row first. They are read from the framebuffer now, so
// what was drawn over it since is included.
FramePixels GpuRenderer::ReadPixels() const {
    const State& s = *state_;
    if (!s.ready) return {};
    return Read(s.frameTarget, s.frameWidth, s.frameHeight);
}

FramePixels GpuRenderer::ReadPixels(const RenderTexture& texture) const {
    const State& s = *state_;
    auto it = s.targets.find(&texture);
    // Empty when no camera has drawn into the texture, and when the entry belongs to one already
    // destroyed.
    if (!s.ready || it == s.targets.end() || it->second.owner.expired()) return {};
    return Read(it->second.framebuffer, it->second.width, it->second.height);
}

int GpuRenderer::drawCalls() const {
    // The figure of the last Draw, 0 before the first one.
    return state_->drawCalls;
}
std::int64_t GpuRenderer::triangles() const {
    return state_->triangles;
}
void GpuRenderer::SetFillScreenBuffer(bool fill) {
    state_->fillScreenBuffer = fill;
}

}  // namespace Host
