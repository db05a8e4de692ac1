// icongen's catalogue and painter: the game's flat icons (a coloured badge with a simple figure
// on it) and the screens' frames (rounded panels and buttons, drawn sliced), each 64 x 64 in one
// atlas, with the sprite names the game loads them by. Change one here and run icongen again.
// Single-threaded tool code.
#pragma once

#include <string>
#include <vector>

#include "host/base/Color.h"
#include "host/base/EnumNames.h"

namespace IconGen {

enum class Figure {
    Disc,
    Square,
    Diamond,
    Triangle,
    Ring,
    Star,
    Logs,
    Bars,
    Hammer,
    Spear,
    Shield,
    Eye,
    Drop,
    Arrow,
    Bust
};
HOST_ENUM_NAMES(Figure, Disc, Square, Diamond, Triangle, Ring, Star, Logs, Bars, Hammer, Spear, Shield, Eye, Drop,
                Arrow, Bust);

struct Icon {
    std::vector<std::string> names;  // the sprite names under Icon/ that show it
    Host::Color32 badge;
    Figure figure;
    Host::Color32 ink;
};

// A rounded rectangle with a rim, for a screen's panels and buttons: its corners and rim lie
// within kFrameBorder pixels of each edge, so an image draws it sliced at any size.
struct Frame {
    std::vector<std::string> names;
    Host::Color32 fill;
    Host::Color32 rim;
};

constexpr int kCell = 64;
constexpr int kColumns = 8;
constexpr int kFrameBorder = 20;

std::vector<Icon> Icons();
std::vector<Frame> Frames();

// The atlas of `icons` then `frames`, kColumns a row, the top row first (for a PNG), and its size.
std::vector<Host::Color32> Paint(const std::vector<Icon>& icons, const std::vector<Frame>& frames, int& width,
                                 int& height);

}  // namespace IconGen
