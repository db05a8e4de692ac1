// GameUtil: small lookups shared by the units, the map and the views: the display text of a text
// key, the packaged templates and icon sprites by their naming rules (through the resource front,
// cached; none without one), a clock text for count-downs and the statue's rows of the building
// table. No state of its own. Main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "game/Script/Excel/BuildingExcelData.h"
#include "host/assets/Template.h"
#include "host/render/Sprite.h"

class GameUtil {
public:
    // The English text of the first text row whose `info` is `key`; none when no row has it.
    static std::optional<std::string> GetLanguageByKey(std::string_view key);

    // "prefab/<name>".
    static std::shared_ptr<Host::Template> GetPrefab(std::string_view name);
    // "Icon/Itemicon_<id>", "Icon/Itemicon_<id>", "Icon/Effect_<id>", "Icon/<name>".
    static std::shared_ptr<Host::Sprite> LoadResourceSprite(int id);
    static std::shared_ptr<Host::Sprite> LoadActorSprite(int id);
    static std::shared_ptr<Host::Sprite> LoadEffectSprite(int id);
    static std::shared_ptr<Host::Sprite> LoadIconSprite(std::string_view name);
    // The icon of the hammer (weapon) table's row for `level`.
    static std::shared_ptr<Host::Sprite> LoadToolSprite(int level);
    static std::shared_ptr<Host::Sprite> LoadWeaponSprite(int level);

    // "hh:mm:ss" of the whole seconds (hours as many digits as they need).
    static std::string ConvertSecondsToTimeFormat(float seconds);

    // The highest statue level of the building table: 10 without the table, at least 1.
    static int GetMaxAthenaLevelFromBuildingTable();
    // The first statue row of `level`, or null.
    static const BuildingExcelItem* GetAthenaBuildingTable(int level);

private:
    static std::shared_ptr<Host::Sprite> LoadSprite(const std::string& path);
};
