// Host::ScreenBuffer: the screen's rendered pixels, as a screen capture reads them. The headless
// host draws nothing, so the buffer holds what tests and tools put there (opaque black until then);
// a GPU renderer puts each frame it draws there.
// It keeps the screen's size; a change of size clears it. Pixels count from the bottom left, as
// screen positions do. Without a running host it reads black and keeps nothing. Main thread.
#pragma once

#include "host/base/Color.h"

namespace Host {

class ScreenBuffer {
public:
    // The screen's size (Screen::width and height).
    static int width();
    static int height();
    // Opaque black outside the screen.
    static Color32 GetPixel(int x, int y);
    // Ignored outside the screen.
    static void SetPixel(int x, int y, Color32 color);
    // The whole screen, or the part of (x, y, width, height) on it.
    static void Fill(Color32 color);
    static void Fill(int x, int y, int width, int height, Color32 color);
    // Row `y` from its left end: `count` pixels, cut at the screen's width; ignored off the screen.
    static void SetRow(int y, const Color32* pixels, int count);
};

}  // namespace Host
