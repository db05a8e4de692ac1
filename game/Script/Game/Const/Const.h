// Brask::Const: the game's named constants: the save keys of the play-time records, the stored
// date format, icon and template path prefixes, the developer resource amount, the joiner of the
// analytics fields and the suffixes of large amounts. Any thread.
#pragma once

#include <array>
#include <string_view>

namespace Brask {

struct Const {
    static constexpr std::string_view LoginTimesKey = "LoginTimes";
    static constexpr std::string_view BornTimeKey = "BornTime";
    static constexpr std::string_view LoginTimeKey = "LoginTime";
    static constexpr std::string_view ExitTimeKey = "ExitTime";
    static constexpr std::string_view LoginTaskTimeKey = "LoginTaskTime";
    static constexpr std::string_view DateFormat = "yyyy/MM/dd";
    // What the developer action that fills the stocks adds to every resource.
    static constexpr int ResourceMax = 999;
    static constexpr std::string_view InfoJoiner = "&";
    // Followed by the item id, the effect id, the icon name or the template name.
    static constexpr std::string_view RESOURCE_ICON_PATH = "Icon/Itemicon_";
    static constexpr std::string_view ACTOR_ICON_PATH = "Icon/Itemicon_";
    static constexpr std::string_view EFFECT_ICON_PATH = "Icon/Effect_";
    static constexpr std::string_view TOOL_ICON_PATH = "Icon/";
    static constexpr std::string_view PREFAB_PATH = "prefab/";
    // Units, thousands, millions, billions, trillions.
    static constexpr std::array<std::string_view, 5> NumberSuffixes = {"", "K", "M", "B", "T"};
};

}  // namespace Brask
