// icongen's catalogue and painter: the game's flat icons (a coloured badge with a simple figure
// on it), each 64 x 64 in one atlas, with the sprite names the game loads them by. Change an icon
// here and run icongen again. Single-threaded tool code.
#pragma once

#include <string>
#include <vector>

#include "host/base/Color.h"
#include "host/base/EnumNames.h"

namespace IconGen {

enum class Figure { Disc, Square, Diamond, Triangle, Ring, Star, Logs, Bars, Hammer, Spear, Shield, Eye, Drop, Arrow };
HOST_ENUM_NAMES(Figure, Disc, Square, Diamond, Triangle, Ring, Star, Logs, Bars, Hammer, Spear, Shield, Eye, Drop,
                Arrow);

struct Icon {
    std::vector<std::string> names;  // the sprite names under Icon/ that show it
    Host::Color32 badge;
    Figure figure;
    Host::Color32 ink;
};

constexpr int kCell = 64;
constexpr int kColumns = 8;

std::vector<Icon> Icons();

// The atlas of `icons`, kColumns a row, the top row first (for a PNG), and its size.
std::vector<Host::Color32> Paint(const std::vector<Icon>& icons, int& width, int& height);

}  // namespace IconGen
