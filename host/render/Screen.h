// Host::Screen: the size of the app's screen in pixels, its density, the safe area (the part no
// notch or rounded corner covers) and its orientation. Settings that the display (a window) changes
// when it takes a new size, and headless all are settings; each host starts at the defaults. Main
// thread.
#pragma once

#include <optional>

#include "host/base/EnumNames.h"
#include "host/base/Rect.h"

namespace Host {

enum class ScreenOrientation {
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4
};
HOST_ENUM_NAMES(ScreenOrientation, Unknown, Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight);

class Screen {
public:
    static int width();
    static int height();
    static float dpi();
    static bool fullScreen();
    static void SetResolution(int width, int height, bool fullScreen = true);
    static void SetDpi(float dpi);
    // In pixels; the whole screen unless one was set.
    static Rect safeArea();
    static void SetSafeArea(std::optional<Rect> area);
    static ScreenOrientation orientation();
    static void SetOrientation(ScreenOrientation orientation);
    // The display took a new size, as a phone's screen does when it turns: the resolution is that
    // size, the orientation follows its shape (wider than tall: landscape, taller: portrait, the
    // current side kept where it fits), and a set safe area keeps its insets from the device's
    // edges, which turn with it (a notch on the left in landscape is on the top in portrait).
    static void SetDisplaySize(int width, int height);
    // Back to 1920 x 1080 at 326 dpi, landscape, all of it safe (the host does this when it starts).
    static void Reset();
};

}  // namespace Host
