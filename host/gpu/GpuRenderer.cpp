#include "host/gpu/GpuRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <unordered_map>

#include "host/gpu/GpuMath.h"
#include "host/object/GameObject.h"
#include "host/object/World.h"
#include "host/render/Camera.h"
#include "host/render/ProfilerRecorder.h"
#include "host/render/RenderTexture.h"
#include "host/render/Screen.h"
#include "host/render/ScreenBuffer.h"

namespace Host {

namespace {

// A camera's target texture as the GPU holds it.
struct TargetTexture {
    std::weak_ptr<RenderTexture> owner;
    int width = 0;
    int height = 0;
    GLuint framebuffer = 0;
    GLuint colour = 0;
    GLuint depth = 0;
};

FramePixels Read(GLuint framebuffer, int width, int height) {
    FramePixels out;
    if (width < 1 || height < 1) return out;
    out.width = width;
    out.height = height;
    out.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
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

}  // namespace

struct GpuRenderer::State {
    bool ready = false;
    bool fillScreenBuffer = true;
    GLuint frameTarget = 0;
    int frameWidth = 0;
    int frameHeight = 0;
    int drawCalls = 0;
    std::int64_t triangles = 0;
    std::int64_t vertices = 0;
    std::unordered_map<const RenderTexture*, TargetTexture> targets;
    std::vector<Camera*> cameras;

    ~State() {
        for (auto& [key, t] : targets) Free(t);
    }
    static void Free(TargetTexture& t) {
        if (t.framebuffer) glDeleteFramebuffers(1, &t.framebuffer);
        if (t.colour) glDeleteTextures(1, &t.colour);
        if (t.depth) glDeleteRenderbuffers(1, &t.depth);
        t = {};
    }

    TargetTexture* TargetOf(const std::shared_ptr<RenderTexture>& texture);
    void DrawCamera(Camera& camera, GLuint framebuffer, int width, int height);
};

TargetTexture* GpuRenderer::State::TargetOf(const std::shared_ptr<RenderTexture>& texture) {
    if (!texture->IsCreated()) texture->Create();
    const int w = texture->width(), h = texture->height();
    if (w < 1 || h < 1) return nullptr;
    TargetTexture& t = targets[texture.get()];
    // A texture freed and another made at the same address is not the same target.
    if (t.owner.lock() != texture || t.width != w || t.height != h) {
        Free(t);
        t.owner = texture;
        t.width = w;
        t.height = h;
        glGenTextures(1, &t.colour);
        glBindTexture(GL_TEXTURE_2D, t.colour);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
        glGenFramebuffers(1, &t.framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.colour, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    }
    return &t;
}

void GpuRenderer::State::DrawCamera(Camera& camera, GLuint framebuffer, int width, int height) {
    const Rect r = camera.rect();
    // The viewport in whole pixels, kept on the target.
    const int x0 = std::clamp(static_cast<int>(std::lround(r.x * width)), 0, width);
    const int y0 = std::clamp(static_cast<int>(std::lround(r.y * height)), 0, height);
    const int x1 = std::clamp(static_cast<int>(std::lround((r.x + r.width) * width)), 0, width);
    const int y1 = std::clamp(static_cast<int>(std::lround((r.y + r.height) * height)), 0, height);
    if (x1 <= x0 || y1 <= y0) return;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(x0, y0, x1 - x0, y1 - y0);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x0, y0, x1 - x0, y1 - y0);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    switch (camera.clearFlags()) {
        case Camera::ClearFlags::Skybox:
        case Camera::ClearFlags::SolidColor: {
            const Color c = camera.backgroundColor();
            glClearColor(c.r, c.g, c.b, c.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
            break;
        }
        case Camera::ClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT); break;
        case Camera::ClearFlags::Nothing: break;
    }
    glDisable(GL_SCISSOR_TEST);
}

GpuRenderer::GpuRenderer() : state_(std::make_unique<State>()) {}
GpuRenderer::~GpuRenderer() = default;

bool GpuRenderer::Init(std::string& error) {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!version) {
        error = "GPU renderer: no GL context is current";
        return false;
    }
    GLint major = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    if (major < 3) {
        error = std::string("GPU renderer: GL ES 3 is needed, the context has ") + version;
        return false;
    }
    state_->ready = true;
    return true;
}

void GpuRenderer::Draw(World& world, int width, int height, unsigned framebuffer) {
    State& s = *state_;
    if (!s.ready) return;
    s.drawCalls = 0;
    s.triangles = 0;
    s.vertices = 0;
    s.frameTarget = framebuffer;
    s.frameWidth = width;
    s.frameHeight = height;

    world.FindObjectsOfType(s.cameras);
    std::erase_if(s.cameras, [](const Camera* c) { return !c->enabled(); });
    // Cameras into textures first (what they draw may be shown on the screen), each set in depth
    // order, creation order among equals.
    std::stable_sort(s.cameras.begin(), s.cameras.end(), [](const Camera* a, const Camera* b) {
        const bool ta = a->targetTexture() != nullptr, tb = b->targetTexture() != nullptr;
        if (ta != tb) return ta;
        return a->depth() < b->depth();
    });
    for (Camera* camera : s.cameras) {
        if (const auto& texture = camera->targetTexture()) {
            if (TargetTexture* t = s.TargetOf(texture)) s.DrawCamera(*camera, t->framebuffer, t->width, t->height);
        } else if (width > 0 && height > 0) {
            s.DrawCamera(*camera, framebuffer, width, height);
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);

    ProfilerCounters::Set("Draw Calls Count", s.drawCalls);
    ProfilerCounters::Set("Triangles Count", s.triangles);
    ProfilerCounters::Set("Vertices Count", s.vertices);
    if (s.fillScreenBuffer && width == Screen::width() && height == Screen::height()) {
        const FramePixels frame = Read(framebuffer, width, height);
        // The screen buffer counts rows from the bottom.
        for (int y = 0; y < height; ++y)
            ScreenBuffer::SetRow(height - 1 - y,
                                 &frame.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width)], width);
    }
}

FramePixels GpuRenderer::ReadPixels() const {
    const State& s = *state_;
    if (!s.ready) return {};
    return Read(s.frameTarget, s.frameWidth, s.frameHeight);
}

FramePixels GpuRenderer::ReadPixels(const RenderTexture& texture) const {
    const State& s = *state_;
    auto it = s.targets.find(&texture);
    if (!s.ready || it == s.targets.end() || it->second.owner.expired()) return {};
    return Read(it->second.framebuffer, it->second.width, it->second.height);
}

int GpuRenderer::drawCalls() const {
    return state_->drawCalls;
}
std::int64_t GpuRenderer::triangles() const {
    return state_->triangles;
}
void GpuRenderer::SetFillScreenBuffer(bool fill) {
    state_->fillScreenBuffer = fill;
}

}  // namespace Host
