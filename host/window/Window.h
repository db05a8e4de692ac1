// Host::Window: the app's window on a desktop: an SDL window with an OpenGL ES 3.0 context, whose
// events reach the host each frame (input through WindowInput, a new size into the Screen, focus
// and minimising into the engine's focus and pause, a close as the app's quit). Only SDL's video
// and events are started here. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "host/window/WindowInput.h"

struct SDL_Window;
union SDL_Event;

namespace Host {

class Engine;

class Window {
public:
    static constexpr int kDefaultWidth = 1280;
    static constexpr int kDefaultHeight = 720;
    // Larger sizes are refused rather than asked of the display.
    static constexpr int kMaxSize = 8192;

    // Whether a window can be opened here: a display is named (DISPLAY or WAYLAND_DISPLAY) and
    // SDL's video starts on it; false with the reason in `why` otherwise.
    static bool DisplayAvailable(std::string& why);

    // A shown, resizable window of width x height with its GL ES 3.0 context current; the Screen
    // takes the size it got. None, with one line in `error`, when there is no display, the size is
    // out of range or no such context can be had.
    static std::unique_ptr<Window> Open(Engine& engine, const std::string& title, int width, int height,
                                        std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Handles every event waiting for the window (the engine calls this before each frame, through
    // the presenter).
    void PumpEvents();
    // Shows the frame drawn into the default framebuffer.
    void Swap();
    bool MakeCurrent();

    // The size in pixels of what is drawn (the default framebuffer).
    int width() const { return width_; }
    int height() const { return height_; }
    WindowInput& input() { return input_; }
    std::uint32_t id() const;

private:
    Window(Engine& engine, SDL_Window* window, void* context);
    void Handle(const SDL_Event& event);
    // The drawable's size read again, handed to the Screen and the input when it changed.
    void UpdateSize();

    Engine& engine_;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    WindowInput input_;
};

}  // namespace Host
