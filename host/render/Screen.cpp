/*
 * Keeps the screen's settings in one global state that the static accessors read and write.
 * SetResolution changes the size alone, while SetDisplaySize also adapts the orientation to the
 * new shape and carries a set safe area over to it. Reset replaces the whole state with the
 * defaults.
 */
#include "host/render/Screen.h"

#include <algorithm>
#include <string>

#include "host/base/Log.h"

namespace Host {

namespace {
struct ScreenState {
    int width = 1920;
    int height = 1080;
    float dpi = 326.0f;
    bool fullScreen = true;
    // While empty, safeArea() is computed from the current size and so follows it.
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
    // Zero, negative and NaN values fail this comparison and leave the density unchanged.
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

namespace {
// Quarter turns of the device from portrait, counter-clockwise (landscape left has the device's top
// on the left of the screen).
int QuarterTurns(ScreenOrientation o) {
    switch (o) {
        case ScreenOrientation::LandscapeLeft: return 1;
        case ScreenOrientation::PortraitUpsideDown: return 2;
        case ScreenOrientation::LandscapeRight: return 3;
        // Portrait and Unknown both count as no turn.
        default: return 0;
    }
}
bool IsLandscape(ScreenOrientation o) {
    return o == ScreenOrientation::LandscapeLeft || o == ScreenOrientation::LandscapeRight;
}
}  // namespace

void Screen::SetDisplaySize(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Warning("Screen.SetDisplaySize ignored a size of " + std::to_string(width) + "x" + std::to_string(height));
        return;
    }
    ScreenState& s = g_screen;
    // Kept because the orientation may change just below, while the old insets must be read as the
    // device stood before.
    const ScreenOrientation was = s.orientation;
    // A square size passes neither test and keeps the orientation; Unknown becomes landscape left
    // or portrait according to the shape.
    if (width > height && !IsLandscape(was)) s.orientation = ScreenOrientation::LandscapeLeft;
    if (height > width && (IsLandscape(was) || was == ScreenOrientation::Unknown))
        s.orientation = ScreenOrientation::Portrait;
    if (s.safeArea) {
        // The insets by screen side (top, left, bottom, right: counter-clockwise), as the device's
        // sides, then on the screen again as the device now stands.
        const Rect a = *s.safeArea;
        // Uses the old width and height, which is why the new ones are stored only at the end. The
        // rectangle's y counts from the bottom, so the top inset is what remains above it.
        const float before[4] = {static_cast<float>(s.height) - a.y - a.height, a.x, a.y,
                                 static_cast<float>(s.width) - a.x - a.width};
        const int from = QuarterTurns(was), to = QuarterTurns(s.orientation);
        float inset[4];
        // Here side is a side of the device, and adding the turns gives the screen side it faces.
        // Turning from landscape left (from = 1) to portrait (to = 0) with 100 pixels inset on the
        // left, side 0 reads before[1] = 100 into inset[0], the top. Negative insets, from an area
        // reaching past the screen, become 0.
        for (int side = 0; side < 4; ++side) inset[(side + to) % 4] = std::max(0.0f, before[(side + from) % 4]);
        // Insets that would leave nothing keep at least one pixel of each direction.
        const float w = std::max(1.0f, static_cast<float>(width) - inset[1] - inset[3]);
        const float h = std::max(1.0f, static_cast<float>(height) - inset[0] - inset[2]);
        // The origin is limited so the kept pixel stays on screen: with a width of 100 and a left
        // inset of 150, w is 1 and x is 99.
        s.safeArea = Rect(std::min(inset[1], static_cast<float>(width) - w),
                          std::min(inset[2], static_cast<float>(height) - h), w, h);
    }
    s.width = width;
    s.height = height;
}

void Screen::Reset() { g_screen = ScreenState{}; }

}  // namespace Host
