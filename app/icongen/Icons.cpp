/*
 * Draws a sheet of square pictures from code alone, without any image files. Icons and Frames are
 * the tables of what to draw; Paint gives each entry a cell by its index, icons first and frames
 * after them, and has PaintCell or PaintFrame fill it. Both painters test a 4 by 4 grid of points
 * per pixel, count which part each point falls on, and turn the counts into a colour and an alpha
 * value, which smooths the edges. OnFigure supplies the shapes as plain geometry, independent of
 * the cell's size in pixels.
 */
#include "app/icongen/Icons.h"

#include <algorithm>
#include <cmath>

namespace IconGen {

namespace {

// Used for the angles of the star and the outline of the eye.
constexpr float kPi = 3.14159265358979f;
constexpr int kSamples = 4;  // per side of a pixel, for smooth edges

// Whether the point (x, y) of the cell, each in [-1, 1] with y up, lies on the figure.
bool OnFigure(Figure f, float x, float y) {
    const float r = std::sqrt(x * x + y * y);
    switch (f) {
        case Figure::Disc: return r < 0.5f;
        case Figure::Square: return std::fabs(x) < 0.42f && std::fabs(y) < 0.42f;
        case Figure::Diamond: return std::fabs(x) / 0.42f + std::fabs(y) / 0.58f < 1.0f;
        // The base lies at y = -0.4 with a half-width of 0.9 * 0.62, about 0.56, and the sides
        // meet at y = 0.5.
        case Figure::Triangle: return y > -0.4f && std::fabs(x) < (0.5f - y) * 0.62f && y < 0.5f;
        case Figure::Ring: return r < 0.52f && r > 0.3f;
        case Figure::Star: {
            const float a = std::atan2(y, x) + kPi / 2;
            // The position within one of five equal sectors, from 0 to 1. The angle can be
            // negative, down to -1.25 sectors; adding 10 whole sectors makes it positive without
            // changing the fraction, as fmod keeps the sign of its argument.
            const float k = std::fmod(a / (2 * kPi / 5) + 10.0f, 1.0f);
            // The outline's radius runs straight from 0.56 at a sector's borders, the tips, to
            // 0.26 in its middle, the notches.
            const float edge = 0.26f + 0.3f * std::fabs(k - 0.5f) * 2.0f;
            return r < edge;
        }
        case Figure::Logs:
            // Bars 0.24 thick at a spacing of 0.3, which leaves gaps of 0.06 between them.
            for (float cy : {-0.3f, 0.0f, 0.3f})
                if (std::fabs(y - cy) < 0.12f && std::fabs(x) < 0.5f) return true;
            return false;
        case Figure::Bars:
            // The bars share a foot at y = -0.45 and grow to the right: cx of -0.3, 0 and 0.3
            // gives heights of 0.33, 0.66 and 0.99.
            for (float cx : {-0.3f, 0.0f, 0.3f})
                if (std::fabs(x - cx) < 0.1f && y > -0.45f && y < -0.45f + (cx + 0.6f) * 1.1f) return true;
            return false;
        case Figure::Hammer:
            return (std::fabs(x) < 0.08f && y > -0.55f && y < 0.3f) || (std::fabs(x) < 0.4f && y > 0.2f && y < 0.5f);
        case Figure::Spear:
            return (std::fabs(x + y) < 0.11f && std::fabs(x - y) < 1.1f && y > -0.6f) ||
                   (std::fabs(x - 0.4f) + std::fabs(y - 0.4f) < 0.24f);
        case Figure::Shield:
            // Full width above y = 0; below it the half-width shrinks evenly to a point at y =
            // -0.6, so at y = -0.3 it is 0.225.
            return std::fabs(x) < 0.45f && y < 0.45f && (y > 0.0f || std::fabs(x) < 0.45f * (1.0f + y / 0.6f));
        // The cosine reaches zero near x = 0.526, so the lids close just about where the width
        // limit cuts. The hole of radius 0.12 is the pupil, through which the badge shows.
        case Figure::Eye: return std::fabs(y) < 0.32f * std::cos(x * kPi * 0.95f) && std::fabs(x) < 0.52f && r > 0.12f;
        // A disc below, and above the middle a cone that starts at the disc's full width and ends
        // in a point at y = 0.6.
        case Figure::Drop: return r < 0.34f || (y > 0 && y < 0.6f && std::fabs(x) < 0.34f * (1.0f - y / 0.6f));
        case Figure::Arrow:
            // Stem and head overlap between y = 0 and 0.1, so no gap can show between them.
            return (std::fabs(x) < 0.12f && y > -0.5f && y < 0.1f) ||
                   (y >= 0.0f && y < 0.5f && std::fabs(x) < 0.5f - y);
        case Figure::Bust: {
            // A head over rounded shoulders.
            const float hy = y - 0.22f, sy = (y + 0.62f) / 0.5f;
            return x * x + hy * hy < 0.26f * 0.26f || (y < -0.1f && (x / 0.56f) * (x / 0.56f) + sy * sy < 1.0f);
        }
    }
    return false;
}

// Blends from a, at k = 0, to b, at k = 1, alpha included, rounding to the nearest value. k has to
// stay within 0 and 1, or the result may leave the range of a byte.
Host::Color32 Mix(Host::Color32 a, Host::Color32 b, float k) {
    auto m = [&](std::uint8_t p, std::uint8_t q) {
        return static_cast<std::uint8_t>(std::lround(static_cast<float>(p) + (static_cast<float>(q) - p) * k));
    };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

// One cell: a round badge with a darker rim, the figure in ink on it, clear outside.
void PaintCell(const Icon& icon, std::vector<Host::Color32>& out, int width, int left, int top) {
    // 35 percent of the way to black: a channel of 200 becomes 130. The alpha stays 255 for an
    // opaque badge.
    const Host::Color32 rim = Mix(icon.badge, {0, 0, 0, 255}, 0.35f);
    for (int py = 0; py < kCell; ++py)
        for (int px = 0; px < kCell; ++px) {
            float badge = 0, rimmed = 0, inked = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    // Points sit in the middle of their quarter of the pixel, at 1/8, 3/8, 5/8 and
                    // 7/8, so the grid is symmetric. Pixel rows run downwards while the figures
                    // have y up, hence the flipped sign for y.
                    const float x = ((px + (sx + 0.5f) / kSamples) / kCell) * 2 - 1;
                    const float y = 1 - ((py + (sy + 0.5f) / kSamples) / kCell) * 2;
                    const float r = std::sqrt(x * x + y * y);
                    // Beyond 0.94 the cell stays clear, and from 0.84 to 0.94 lies the rim. Inside
                    // it the coordinates are divided by 0.84, so that the figure's unit circle is
                    // the rim's inner edge.
                    if (r >= 0.94f) continue;
                    if (r >= 0.84f)
                        rimmed += 1;
                    else if (OnFigure(icon.figure, x / 0.84f, y / 0.84f))
                        inked += 1;
                    else
                        badge += 1;
                }
            // The colour shares are taken from the covered points, not from all 16. A pixel half
            // outside the badge therefore keeps its full colour, and the alpha alone carries the
            // loss: 8 of 16 points give 128.
            const float n = kSamples * kSamples, covered = badge + rimmed + inked;
            Host::Color32 c{0, 0, 0, 0};
            // Also keeps a pixel with no covered point from dividing by zero; it is written as
            // fully clear.
            if (covered > 0) {
                c = icon.badge;
                c = Mix(c, rim, rimmed / covered);
                c = Mix(c, icon.ink, inked / covered);
                c.a = static_cast<std::uint8_t>(std::lround(255 * covered / n));
            }
            out[static_cast<std::size_t>(top + py) * static_cast<std::size_t>(width) +
                static_cast<std::size_t>(left + px)] = c;
        }
}

// One frame cell: a rounded rectangle of `rim` with `fill` inside, clear outside its corners.
void PaintFrame(const Frame& frame, std::vector<Host::Color32>& out, int width, int left, int top) {
    constexpr float kRadius = 14, kRim = 4, kInset = 2;  // pixels
    // The distance from a point of the cell to the rounded rectangle's edge, inside it negative.
    auto edge = [&](float x, float y, float inset) {
        // The corner radius shrinks by as much as the inset grows: 14 at an inset of 2, and 10 at
        // the inner edge, an inset of 6. Both outlines thus round the same corner centres, and the
        // rim is 4 pixels wide along the corners too.
        const float half = kCell / 2.0f - inset, r = kRadius - (inset - kInset);
        // How far the point lies beyond the corner centres on each axis. Where both are positive
        // the distance is measured to the corner's arc, otherwise to the nearest straight side.
        const float qx = std::fabs(x - kCell / 2.0f) - (half - r), qy = std::fabs(y - kCell / 2.0f) - (half - r);
        const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
        return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
    };
    for (int py = 0; py < kCell; ++py)
        for (int px = 0; px < kCell; ++px) {
            float covered = 0, filled = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    const float x = px + (sx + 0.5f) / kSamples, y = py + (sy + 0.5f) / kSamples;
                    if (edge(x, y, kInset) >= 0) continue;
                    covered += 1;
                    // Counted on top of covered, so filled cannot exceed it and the share passed
                    // to Mix stays within 0 and 1.
                    if (edge(x, y, kInset + kRim) < 0) filled += 1;
                }
            Host::Color32 c{0, 0, 0, 0};
            if (covered > 0) {
                c = Mix(frame.rim, frame.fill, filled / covered);
                c.a = static_cast<std::uint8_t>(std::lround(255 * covered / (kSamples * kSamples)));
            }
            out[static_cast<std::size_t>(top + py) * static_cast<std::size_t>(width) +
                static_cast<std::size_t>(left + px)] = c;
        }
}

}  // namespace

// The names in one entry share a single picture, since Paint makes a cell per entry, not per name.
// An entry's position decides its cell, so one inserted in the middle moves all that follow.
std::vector<Icon> Icons() {
    using F = Figure;
    const Host::Color32 white{250, 248, 240, 255}, dark{40, 34, 30, 255};
    return {
        {{"icon_meat", "Itemicon_1"}, {196, 72, 60, 255}, F::Drop, white},
        {{"icon_wood", "Itemicon_2", "task_wood"}, {150, 104, 60, 255}, F::Logs, {236, 206, 150, 255}},
        {{"icon_stone", "Itemicon_3"}, {128, 130, 136, 255}, F::Diamond, {214, 216, 220, 255}},
        {{"icon_iron", "Itemicon_4"}, {92, 100, 124, 255}, F::Bars, {200, 206, 222, 255}},
        {{"icon_food", "Itemicon_5"}, {110, 160, 70, 255}, F::Disc, {240, 214, 120, 255}},
        {{"icon_coin", "Itemicon_6"}, {214, 170, 50, 255}, F::Ring, {255, 236, 150, 255}},
        {{"icon_copper", "Itemicon_7", "task_copper"}, {176, 98, 56, 255}, F::Bars, {246, 184, 130, 255}},
        {{"icon_toolbag", "Itemicon_101", "task_toolbag"}, {150, 120, 80, 255}, F::Square, {230, 206, 160, 255}},
        {{"icon_badge_spear", "Itemicon_102", "Effect_1"}, {70, 100, 170, 255}, F::Spear, white},
        {{"icon_badge_shield", "Itemicon_103", "Effect_2"}, {60, 140, 150, 255}, F::Shield, white},
        {{"icon_badge_owl", "Itemicon_104", "Effect_3"}, {120, 90, 150, 255}, F::Eye, white},
        {{"icon_badge_victory", "Itemicon_105", "Effect_4"}, {200, 150, 40, 255}, F::Star, white},
        {{"icon_gem_red", "Itemicon_106", "task_gem_red"}, {60, 40, 50, 255}, F::Diamond, {240, 40, 60, 255}},
        {{"icon_gem_yellow", "Itemicon_107", "task_gem_yellow"}, {60, 50, 30, 255}, F::Diamond, {255, 214, 40, 255}},
        {{"icon_gem_blue", "Itemicon_108", "task_gem_blue"}, {30, 40, 70, 255}, F::Diamond, {50, 120, 255, 255}},
        {{"icon_gem_purple", "Itemicon_109", "task_gem_purple"}, {50, 30, 64, 255}, F::Diamond, {180, 60, 240, 255}},
        {{"task_gems"}, {90, 60, 120, 255}, F::Star, {255, 214, 40, 255}},
        {{"task_defend"}, {170, 60, 50, 255}, F::Shield, white},
        {{"task_deliver"}, {120, 90, 60, 255}, F::Arrow, white},
        {{"task_explore"}, {60, 130, 90, 255}, F::Eye, white},
        {{"task_gate"}, {110, 90, 70, 255}, F::Logs, white},
        {{"task_pray"}, {200, 170, 90, 255}, F::Triangle, white},
        {{"task_rescue"}, {200, 110, 60, 255}, F::Ring, white},
        {{"task_seal"}, {80, 90, 120, 255}, F::Disc, {110, 240, 255, 255}},
        {{"task_statue"}, {170, 166, 150, 255}, F::Triangle, {250, 246, 230, 255}},
        {{"task_tool", "hammer_1"}, {100, 110, 130, 255}, F::Hammer, white},
        {{"hammer_2"}, {70, 120, 170, 255}, F::Hammer, white},
        {{"hammer_3"}, {200, 160, 50, 255}, F::Hammer, dark},
        {{"task_wave"}, {150, 40, 40, 255}, F::Star, white},
        {{"task_weapon", "spear_1"}, {100, 110, 130, 255}, F::Spear, white},
        {{"spear_2"}, {70, 120, 170, 255}, F::Spear, white},
        {{"spear_3"}, {200, 160, 50, 255}, F::Spear, dark},
        {{"icon_tree"}, {60, 120, 60, 255}, F::Triangle, {160, 220, 130, 255}},
        {{"icon_rock"}, {120, 122, 128, 255}, F::Disc, {200, 202, 206, 255}},
        {{"icon_crate"}, {150, 104, 60, 255}, F::Square, {236, 206, 150, 255}},
        {{"icon_ironvein"}, {110, 100, 96, 255}, F::Bars, {220, 140, 100, 255}},
        // The screens' places for an icon the view fills in, the dialogue's "next" mark and the
        // joystick's knob.
        {{"ui_slot"}, {46, 42, 56, 255}, F::Ring, {96, 88, 112, 255}},
        {{"ui_arrow"}, {214, 170, 50, 255}, F::Arrow, {40, 34, 30, 255}},
        {{"ui_knob"}, {188, 194, 208, 255}, F::Disc, {236, 238, 244, 255}},
        // The dialogue's portraits, in the colours of the speakers' models.
        {{"portrait_hero"}, {60, 100, 190, 255}, F::Bust, {236, 214, 180, 255}},
        {{"portrait_elder"}, {110, 96, 130, 255}, F::Bust, {226, 222, 214, 255}},
        {{"portrait_farmer"}, {100, 130, 70, 255}, F::Bust, {230, 196, 150, 255}},
    };
}

// Their cells come right after the icons', so adding an icon moves every frame one cell on.
std::vector<Frame> Frames() {
    return {
        {{"ui_panel"}, {44, 52, 72, 255}, {150, 124, 74, 255}},
        {{"ui_row"}, {70, 80, 104, 255}, {118, 106, 86, 255}},
        {{"ui_button"}, {222, 150, 48, 255}, {128, 72, 24, 255}},
        {{"ui_button_grey"}, {120, 126, 138, 255}, {60, 64, 74, 255}},
    };
}

// Sets width and height to the size of the sheet in pixels and returns its rows from the top down.
// With both lists empty the height is 0 and so is the buffer.
std::vector<Host::Color32> Paint(const std::vector<Icon>& icons, const std::vector<Frame>& frames, int& width,
                                 int& height) {
    const std::size_t cells = icons.size() + frames.size();
    width = kColumns * kCell;
    // Rounds up to whole rows: if there were 8 columns, 46 cells would take (46 + 7) / 8 = 6 rows.
    height = static_cast<int>((cells + kColumns - 1) / kColumns) * kCell;
    // Starts out clear, so cells left over in the last row stay transparent.
    std::vector<Host::Color32> out(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                                   Host::Color32{0, 0, 0, 0});
    for (std::size_t i = 0; i < cells; ++i) {
        // The remainder gives the column and the quotient the row, so cells fill from left to
        // right and then downwards.
        const int left = static_cast<int>(i % kColumns) * kCell, top = static_cast<int>(i / kColumns) * kCell;
        if (i < icons.size())
            PaintCell(icons[i], out, width, left, top);
        else
            PaintFrame(frames[i - icons.size()], out, width, left, top);
    }
    return out;
}

}  // namespace IconGen
