/*
 * Answers lookups from the loaded game tables and turns names or ids into resource paths. The
 * table lookups scan rows from the front and treat a missing data object, table or row list alike,
 * as nothing found. The sprite helpers only build a path and end in LoadSprite, so its one patch
 * hook covers them all. GetPrefab does the same work for templates under its own hook.
 */
#include "game/Script/Game/Util/GameUtil.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Data/GameData.h"
#include "game/Script/Game/Loader/GameResourceManager.h"
#include "game/Script/Game/Util/UtilPatchNumbers.h"

namespace PatchNo = Brask::HotFix::PatchNo;

namespace {

// The Building_Type value that marks a statue row, shared by both statue lookups so that they pick
// the same rows.
constexpr int kStatueType = 2;

// Null if any link in the chain is missing. The result points into the loaded table, which keeps
// ownership.
const std::vector<BuildingExcelItem>* BuildingRows() {
    const Brask::GameData* data = Brask::GameData::I();
    if (!data || !data->BuildingExcelData() || !data->BuildingExcelData()->items) return nullptr;
    return &*data->BuildingExcelData()->items;
}

}  // namespace

// Compares keys exactly and stops at the first match, so a later row with the same key is never
// reached.
std::optional<std::string> GameUtil::GetLanguageByKey(std::string_view key) {
    BRASK_PATCH_HOOK(PatchNo::GameUtil_GetLanguageByKey, std::optional<std::string>, key);
    const Brask::GameData* data = Brask::GameData::I();
    if (!data || !data->TextExcelData() || !data->TextExcelData()->items) return std::nullopt;
    for (const TextExcelItem& row : *data->TextExcelData()->items)
        if (row.info == key) return row.EN_Text;
    return std::nullopt;
}

std::shared_ptr<Host::Template> GameUtil::GetPrefab(std::string_view name) {
    BRASK_PATCH_HOOK(PatchNo::GameUtil_GetPrefab, std::shared_ptr<Host::Template>, name);
    GameResourceManager* resources = GameResourceManager::I();
    if (!resources) return nullptr;
    return resources->Load<Host::Template>("prefab/" + std::string(name));
}

std::shared_ptr<Host::Sprite> GameUtil::LoadSprite(const std::string& path) {
    BRASK_PATCH_HOOK(PatchNo::GameUtil_LoadSprite, std::shared_ptr<Host::Sprite>, path);
    GameResourceManager* resources = GameResourceManager::I();
    if (!resources) return nullptr;
    return resources->Load<Host::Sprite>(path);
}

std::shared_ptr<Host::Sprite> GameUtil::LoadResourceSprite(int id) {
    return LoadSprite("Icon/Itemicon_" + std::to_string(id));
}

// Actors and resources share one icon set: id 12 gives "Icon/Itemicon_12" from either function, so
// their ids must not clash.
std::shared_ptr<Host::Sprite> GameUtil::LoadActorSprite(int id) {
    return LoadSprite("Icon/Itemicon_" + std::to_string(id));
}

std::shared_ptr<Host::Sprite> GameUtil::LoadEffectSprite(int id) {
    return LoadSprite("Icon/Effect_" + std::to_string(id));
}

std::shared_ptr<Host::Sprite> GameUtil::LoadIconSprite(std::string_view name) {
    return LoadSprite("Icon/" + std::string(name));
}

std::shared_ptr<Host::Sprite> GameUtil::LoadToolSprite(int level) {
    const Brask::GameData* data = Brask::GameData::I();
    std::optional<std::string> name;
    if (data && data->MCToolExcelData()) name = data->MCToolExcelData()->GetIcon_Name(level);
    return LoadIconSprite(name.value_or(""));
}

std::shared_ptr<Host::Sprite> GameUtil::LoadWeaponSprite(int level) {
    const Brask::GameData* data = Brask::GameData::I();
    std::optional<std::string> name;
    if (data && data->MCWeaponExcelData()) name = data->MCWeaponExcelData()->GetIcon_Name(level);
    return LoadIconSprite(name.value_or(""));
}

// Example: 3725.9 is cut to 3725, which splits into 1 hour, 2 minutes and 5 seconds and gives
// "01:02:05".
std::string GameUtil::ConvertSecondsToTimeFormat(float seconds) {
    BRASK_PATCH_HOOK(PatchNo::GameUtil_ConvertSecondsToTimeFormat, std::string, seconds);
    // Truncated toward zero, held to the range of the integer it becomes.
    const double whole = std::trunc(static_cast<double>(seconds));
    // The limits are tested while the value is still a double, since casting NaN or an
    // out-of-range value to an integer is undefined. NaN counts as 0.
    const std::int64_t s = std::isnan(whole)        ? 0
                           : whole >= 2147483647.0  ? 2147483647
                           : whole <= -2147483648.0 ? -2147483648LL
                                                    : static_cast<std::int64_t>(whole);
    // Pads to two digits but never shortens: 5 gives "05" and 120 stays "120".
    auto two = [](std::int64_t v) {
        std::string digits = std::to_string(v < 0 ? -v : v);
        if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
        return (v < 0 ? "-" : "") + digits;
    };
    return two(s / 3600) + ":" + two((s % 3600) / 60) + ":" + two(s % 60);
}

int GameUtil::GetMaxAthenaLevelFromBuildingTable() {
    BRASK_PATCH_HOOK(PatchNo::GameUtil_GetMaxAthenaLevelFromBuildingTable, int);
    const std::vector<BuildingExcelItem>* rows = BuildingRows();
    if (!rows) return 10;
    // Starting at 1 covers a table without statue rows. Statue levels 1, 4 and 3 give 4, whatever
    // their order.
    int maxLevel = 1;
    for (const BuildingExcelItem& row : *rows)
        if (row.Building_Type == kStatueType) maxLevel = std::max(maxLevel, row.Building_Level);
    return maxLevel;
}

// The row stays owned by the table, so callers must not free it or keep it beyond the table's
// life.
const BuildingExcelItem* GameUtil::GetAthenaBuildingTable(int level) {
    BRASK_PATCH_HOOK(PatchNo::GameUtil_GetAthenaBuildingTable, const BuildingExcelItem*, level);
    const std::vector<BuildingExcelItem>* rows = BuildingRows();
    if (!rows) return nullptr;
    for (const BuildingExcelItem& row : *rows)
        if (row.Building_Type == kStatueType && row.Building_Level == level) return &row;
    return nullptr;
}
