#include "host/render/Screen.h"

#include "host/base/Log.h"

namespace Host {

namespace {
struct ScreenState {
    int width = 1920;
    int height = 1080;
    float dpi = 326.0f;
    bool fullScreen = true;
    std::optional<Rect> safeArea;
    ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
};
ScreenState g_screen;
}  // namespace

int Screen::width() { return g_screen.width; }
int Screen::height() { return g_screen.height; }
float Screen::dpi() { return g_screen.dpi; }
bool Screen::fullScreen() { return g_screen.fullScreen; }

void Screen::SetResolution(int width, int height, bool fullScreen) {
    if (width <= 0 || height <= 0) {
        Log::Warning("Screen.SetResolution ignored a size of " + std::to_string(width) + "x" + std::to_string(height));
        return;
    }
    g_screen.width = width;
    g_screen.height = height;
    g_screen.fullScreen = fullScreen;
}

void Screen::SetDpi(float dpi) {
    if (dpi > 0.0f) g_screen.dpi = dpi;
}

Rect Screen::safeArea() {
    if (g_screen.safeArea) return *g_screen.safeArea;
    return Rect(0.0f, 0.0f, static_cast<float>(g_screen.width), static_cast<float>(g_screen.height));
}
void Screen::SetSafeArea(std::optional<Rect> area) {
    g_screen.safeArea = area;
}
ScreenOrientation Screen::orientation() {
    return g_screen.orientation;
}
void Screen::SetOrientation(ScreenOrientation orientation) {
    g_screen.orientation = orientation;
}

void Screen::Reset() { g_screen = ScreenState{}; }

}  // namespace Host
