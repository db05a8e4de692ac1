/*
 * Sets up a GL ES 3 context through EGL without a window, and an RGBA8 framebuffer with depth and
 * stencil to draw into. Create works in a fixed order: display, API, config, context, a pbuffer if
 * needed, make current, then MakeFramebuffer, whose GL calls need that current context. Each
 * handle is stored in the object as soon as it exists, so a failed step just returns null and the
 * destructor releases what was made so far. MakeCurrent selects the context and its framebuffer
 * again after another context has been in use.
 */
#include "host/gpu/OffscreenContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace Host {

// The "none" defaults tell the destructor how far Create got. On a surfaceless display, surface
// keeps its default for the object's whole life.
struct OffscreenContext::Egl {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    EGLSurface surface = EGL_NO_SURFACE;
};

namespace {

// Larger framebuffers are refused rather than allocated.
constexpr int kMaxSize = 8192;

// Matches whole names in a space-separated list. Searching for "EGL_EXT_platform" finds the start
// of "EGL_EXT_platform_base", but the next character is '_', so that hit is rejected and the
// search goes on. A null list, which EGL returns when it has no client extensions to report,
// counts as empty.
bool HasExtension(const char* list, const char* name) {
    if (!list) return false;
    const std::size_t n = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)); p += n)
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    return false;
}

// The surfaceless display where the client library offers it (no display server needed), else
// the default display for a pbuffer.
EGLDisplay OpenDisplay(bool& surfaceless) {
    surfaceless = false;
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (HasExtension(clientExtensions, "EGL_MESA_platform_surfaceless") &&
        HasExtension(clientExtensions, "EGL_EXT_platform_base")) {
        // An extension function has to be looked up at run time, and the lookup can give null.
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay) {
            EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
            EGLint major = 0, minor = 0;
            // The flag is set only once the display initialises; any failure here falls through to
            // the default display with surfaceless still false.
            if (d != EGL_NO_DISPLAY && eglInitialize(d, &major, &minor)) {
                surfaceless = true;
                return d;
            }
        }
    }
    EGLDisplay d = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    EGLint major = 0, minor = 0;
    if (d != EGL_NO_DISPLAY && eglInitialize(d, &major, &minor)) return d;
    return EGL_NO_DISPLAY;
}

// Call it directly after the failing call: eglGetError reports the latest EGL call and resets the
// code. A bad config, for example, reads "0x3005".
std::string EglError(const char* what) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%04x", static_cast<unsigned>(eglGetError()));
    return std::string(what) + " failed (EGL error " + code + ")";
}

}  // namespace

OffscreenContext::OffscreenContext() : egl_(std::make_unique<Egl>()) {}

OffscreenContext::~OffscreenContext() {
    // GL names belong to their context, so it must be current while they are deleted. A name of 0
    // was never generated.
    if (egl_->context != EGL_NO_CONTEXT && eglMakeCurrent(egl_->display, egl_->surface, egl_->surface, egl_->context)) {
        if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
        if (colour_) glDeleteRenderbuffers(1, &colour_);
        if (depth_) glDeleteRenderbuffers(1, &depth_);
    }
    if (egl_->display != EGL_NO_DISPLAY) {
        // Released first, because EGL puts off destroying a context or surface that is still
        // current. The calling thread is left with no current context.
        eglMakeCurrent(egl_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (egl_->surface != EGL_NO_SURFACE) eglDestroySurface(egl_->display, egl_->surface);
        if (egl_->context != EGL_NO_CONTEXT) eglDestroyContext(egl_->display, egl_->context);
        // The display is left initialised: EGL hands every caller of the process the same one, so
        // ending it would end the other contexts on it too.
    }
}

std::unique_ptr<OffscreenContext> OffscreenContext::Create(int width, int height, std::string& error) {
    if (width < 1 || height < 1 || width > kMaxSize || height > kMaxSize) {
        error = "Offscreen context: size " + std::to_string(width) + "x" + std::to_string(height) + " is outside 1.." +
                std::to_string(kMaxSize);
        return nullptr;
    }
    std::unique_ptr<OffscreenContext> c(new OffscreenContext());
    Egl& egl = *c->egl_;
    bool surfaceless = false;
    egl.display = OpenDisplay(surfaceless);
    if (egl.display == EGL_NO_DISPLAY) {
        error = "Offscreen context: no EGL display (neither surfaceless nor default)";
        return nullptr;
    }
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        error = "Offscreen context: " + EglError("eglBindAPI(GL ES)");
        return nullptr;
    }
    // The mask must be given even when it is 0: left out, EGL would ask for window support. 0
    // accepts a config with any surface support.
    const EGLint surfaceType = surfaceless ? 0 : EGL_PBUFFER_BIT;
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, surfaceType, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT,
                                       EGL_RED_SIZE,     8,           EGL_GREEN_SIZE,      8,
                                       EGL_BLUE_SIZE,    8,           EGL_ALPHA_SIZE,      8,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // eglChooseConfig also succeeds when nothing matches, with a count of 0, so both results are
    // tested.
    if (!eglChooseConfig(egl.display, configAttributes, &config, 1, &count) || count < 1) {
        error = "Offscreen context: no EGL config with GL ES 3 and 8-bit RGBA";
        return nullptr;
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    egl.context = eglCreateContext(egl.display, config, EGL_NO_CONTEXT, contextAttributes);
    if (egl.context == EGL_NO_CONTEXT) {
        error = "Offscreen context: " + EglError("eglCreateContext(GL ES 3.0)");
        return nullptr;
    }
    if (!surfaceless) {
        // A tiny surface only to make the context current: drawing goes to the framebuffer.
        const EGLint pbufferAttributes[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
        egl.surface = eglCreatePbufferSurface(egl.display, config, pbufferAttributes);
        if (egl.surface == EGL_NO_SURFACE) {
            error = "Offscreen context: " + EglError("eglCreatePbufferSurface");
            return nullptr;
        }
    }
    if (!eglMakeCurrent(egl.display, egl.surface, egl.surface, egl.context)) {
        error = "Offscreen context: " + EglError("eglMakeCurrent");
        return nullptr;
    }
    if (!c->MakeFramebuffer(width, height, error)) return nullptr;
    return c;
}

bool OffscreenContext::MakeFramebuffer(int width, int height, std::string& error) {
    glGenRenderbuffers(1, &colour_);
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    // One packed buffer holds depth and stencil, and is attached to both points at once below.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        error = "Offscreen context: the " + std::to_string(width) + "x" + std::to_string(height) +
                " framebuffer is incomplete";
        return false;
    }
    // The size is recorded only for a complete framebuffer, which stays bound for the drawing that
    // follows.
    width_ = width;
    height_ = height;
    return true;
}

bool OffscreenContext::MakeCurrent() {
    if (!eglMakeCurrent(egl_->display, egl_->surface, egl_->surface, egl_->context)) return false;
    // The binding is part of the context's state, so code that bound another framebuffer would
    // otherwise still have it selected here.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    return true;
}

}  // namespace Host
