/*
 * Keeps one grid of pixels per running host. Each pixel read or write goes through Buffer(), which
 * first brings the grid to the current Screen size, so a resize takes effect at the next access
 * and not before. Inside() has to guard Index(), which does no range check of its own.
 */
#include "host/render/ScreenBuffer.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "host/loop/EngineLocal.h"
#include "host/render/Screen.h"

namespace Host {

namespace {

constexpr Color32 kBlack{0, 0, 0, 255};

struct State {
    explicit State(EngineContext&) {}
    int width = 0;
    int height = 0;
    std::vector<Color32> pixels;  // bottom row first
};
EngineLocal<State> g_state;

// The running host's buffer at the screen's current size; null without a host.
State* Buffer() {
    State* s = g_state.Get();
    if (!s) return nullptr;
    if (s->width != Screen::width() || s->height != Screen::height()) {
        s->width = Screen::width();
        s->height = Screen::height();
        // assign also overwrites the pixels already there, so a resize that keeps the pixel count,
        // such as 4 x 2 to 2 x 4, still starts black.
        s->pixels.assign(static_cast<std::size_t>(s->width) * static_cast<std::size_t>(s->height), kBlack);
    }
    return s;
}

bool Inside(const State& s, int x, int y) {
    return x >= 0 && y >= 0 && x < s.width && y < s.height;
}

// Rows lie one after another: at a width of 10, (3, 2) is pixel 2 * 10 + 3 = 23.
std::size_t Index(const State& s, int x, int y) {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(s.width) + static_cast<std::size_t>(x);
}

}  // namespace

int ScreenBuffer::width() {
    return Screen::width();
}
int ScreenBuffer::height() {
    return Screen::height();
}

Color32 ScreenBuffer::GetPixel(int x, int y) {
    const State* s = Buffer();
    if (!s || !Inside(*s, x, y)) return kBlack;
    return s->pixels[Index(*s, x, y)];
}

void ScreenBuffer::SetPixel(int x, int y, Color32 color) {
    State* s = Buffer();
    if (s && Inside(*s, x, y)) s->pixels[Index(*s, x, y)] = color;
}

void ScreenBuffer::Fill(Color32 color) {
    if (State* s = Buffer()) std::fill(s->pixels.begin(), s->pixels.end(), color);
}

void ScreenBuffer::Fill(int x, int y, int width, int height, Color32 color) {
    State* s = Buffer();
    if (!s || width <= 0 || height <= 0) return;
    // Clipped in 64 bits: x + width may not fit an int.
    const auto x0 = std::max<long long>(x, 0), y0 = std::max<long long>(y, 0);
    // With x = -2 and width = 5 this ends at 3, so columns 0 to 2 are filled; a rectangle off the
    // screen gives an empty range.
    const auto x1 = std::min<long long>(static_cast<long long>(x) + width, s->width);
    const auto y1 = std::min<long long>(static_cast<long long>(y) + height, s->height);
    for (auto row = y0; row < y1; ++row)
        for (auto col = x0; col < x1; ++col) s->pixels[Index(*s, static_cast<int>(col), static_cast<int>(row))] = color;
}

void ScreenBuffer::SetRow(int y, const Color32* pixels, int count) {
    State* s = Buffer();
    if (!s || !pixels || y < 0 || y >= s->height || count <= 0) return;
    // A longer copy would run into the row above, or past the buffer on the top row.
    std::copy_n(pixels, std::min(count, s->width), s->pixels.begin() + static_cast<std::ptrdiff_t>(Index(*s, 0, y)));
}

}  // namespace Host
