#include "host/window/Window.h"

#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <cstdlib>
#include <cstring>

#include "host/engine/Engine.h"
#include "host/loop/Application.h"
#include "host/render/Screen.h"

namespace Host {

namespace {
constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;

// The libraries loaded once a GL context was asked for (the GL driver among them) stay loaded to the end
// of the process: the driver keeps allocations for the process's lifetime, reachable only while it
// is loaded, which the sanitizers' leak check would otherwise report at exit.
void KeepLoadedLibraries() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            if (info->dlpi_name && *info->dlpi_name) dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

bool Set(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

// SDL's video started on a real display; false with the reason otherwise (SDL's own offscreen
// and dummy drivers show nothing, so they are no display).
bool StartVideo(std::string& why) {
    if (!Set("DISPLAY") && !Set("WAYLAND_DISPLAY")) {
        why = "neither DISPLAY nor WAYLAND_DISPLAY is set";
        return false;
    }
    // The app handles its own signals (Ctrl-C is its quit).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Only the display systems named are tried (unless the user chose SDL's driver): a missing
    // one is not probed, so it says nothing of its own.
    const bool x11 = Set("DISPLAY"), wayland = Set("WAYLAND_DISPLAY");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, x11 && wayland ? "wayland,x11" : wayland ? "wayland" : "x11");
    if (SDL_InitSubSystem(kSubsystems) != 0) {
        why = std::string("SDL cannot start its video: ") + SDL_GetError();
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) {
        SDL_QuitSubSystem(kSubsystems);
        why = "SDL found no display to open a window on";
        return false;
    }
    return true;
}
}  // namespace

bool Window::DisplayAvailable(std::string& why) {
    if (!StartVideo(why)) return false;
    SDL_QuitSubSystem(kSubsystems);
    return true;
}

std::unique_ptr<Window> Window::Open(Engine& engine, const std::string& title, int width, int height,
                                     std::string& error) {
    if (width < 1 || height < 1 || width > kMaxSize || height > kMaxSize) {
        error = "a window of " + std::to_string(width) + "x" + std::to_string(height) +
                " pixels cannot be opened (each side from 1 to " + std::to_string(kMaxSize) + ")";
        return nullptr;
    }
    std::string why;
    if (!StartVideo(why)) {
        error = "no display (" + why + ")";
        return nullptr;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
    if (!window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        SDL_QuitSubSystem(kSubsystems);
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    KeepLoadedLibraries();
    if (!context) {
        error = std::string("no OpenGL ES 3.0 context for the window: ") + SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(kSubsystems);
        return nullptr;
    }
    // The engine paces the frames; the swap does not wait for the display as well.
    SDL_GL_SetSwapInterval(0);
    SDL_StartTextInput();
    return std::unique_ptr<Window>(new Window(engine, window, context));
}

Window::Window(Engine& engine, SDL_Window* window, void* context)
    : engine_(engine), window_(window), context_(context) {
    UpdateSize();
}

Window::~Window() {
    SDL_StopTextInput();
    SDL_GL_MakeCurrent(window_, nullptr);
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(kSubsystems);
}

std::uint32_t Window::id() const {
    return SDL_GetWindowID(window_);
}

bool Window::MakeCurrent() {
    return SDL_GL_MakeCurrent(window_, context_) == 0;
}

void Window::Swap() {
    SDL_GL_SwapWindow(window_);
}

void Window::UpdateSize() {
    int w = 0, h = 0, ww = 0, wh = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    SDL_GetWindowSize(window_, &ww, &wh);
    input_.SetWindowSize(ww, wh);
    if (w < 1 || h < 1 || (w == width_ && h == height_)) return;
    width_ = w;
    height_ = h;
    Screen::SetDisplaySize(w, h);
}

void Window::PumpEvents() {
    input_.BeginFrame();
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e);
}

void Window::Handle(const SDL_Event& e) {
    if (input_.Handle(e)) return;
    if (e.type == SDL_QUIT) {
        Application::Quit(0);
        return;
    }
    if (e.type != SDL_WINDOWEVENT || e.window.windowID != id()) return;
    switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: Application::Quit(0); break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: UpdateSize(); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: engine_.SetFocused(true); break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            input_.ReleaseAll();
            engine_.SetFocused(false);
            break;
        // Minimised, the app is in the background, as a phone's is when another app shows.
        case SDL_WINDOWEVENT_MINIMIZED: engine_.SetPaused(true); break;
        case SDL_WINDOWEVENT_RESTORED: engine_.SetPaused(false); break;
        default: break;
    }
}

}  // namespace Host

// What the leak check leaves out: the desktop bus library's allocations for the process's lifetime
// (SDL's video reaches the bus), which it never frees. Read by the sanitizer runtime when linked;
// weak, so that another device library's list does not clash with it.
extern "C" __attribute__((weak)) const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}
