// Host::Screen: the size of the app's screen in pixels and its density. Headless, so the size is
// a setting (SetResolution); each host starts at the default. Main thread.
#pragma once

namespace Host {

class Screen {
public:
    static int width();
    static int height();
    static float dpi();
    static bool fullScreen();
    static void SetResolution(int width, int height, bool fullScreen = true);
    static void SetDpi(float dpi);
    // Back to 1920 x 1080 at 326 dpi (the host does this when it starts).
    static void Reset();
};

}  // namespace Host
