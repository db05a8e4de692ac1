// The views the game opens by name, as the code spells them, with the component the code
// addresses on each; shared by the tests that check the packaged content against them.
#pragma once

#include <optional>

namespace Brask::Testing {

struct View {
    const char* name;
    const char* component;              // empty: the code addresses none
    std::optional<int> workshopType{};  // `_workshopType` the template must set
};

// Every name the game opens, exactly as it is spelt in the code.
inline const View kGameViews[] = {
    {"Forge", "UI_Exchange"},
    {"ToolUpgrade", "UI_WorkshopLevelUp"},
    {"WeaponUpgrade", "UI_WorkshopLevelUp"},
    {"ToolUpgradeProgress", "UI_WorkshopUpgradeProgress"},
    {"WeaponUpgradeProgress", "UI_WorkshopUpgradeProgress"},
    {"ForgeProgress", "UI_WorkshopUpgradeProgress"},
    {"ToolUpgradeSucess", "UI_WorkshopUpgradeSuccess", 1},
    {"WeaponUpgradeSucess", "UI_WorkshopUpgradeSuccess", 2},
    {"AthenaFix", "UI_AthenaFix"},
    {"AthenaUpGrade", "UI_AthenaUpGrade"},
    {"AthenaInfo", "UI_AthenaInfo"},
    {"AthenaUpgradeSucess", "UI_AthenaUpgradeSuccess"},
    // The repair's result view (UI_AthenaFix opens it by name): the same screen as the upgrade's,
    // whose component gives it its close button.
    {"AthenaUpgradeSuccess", "UI_AthenaUpgradeSuccess"},
    {"Pray", "UI_Pray"},
    {"Unseal", "UI_Unseal"},
    {"RescueFarmer", "UI_RescueFarmer"},
    {"PlayCutScene", "PlayCutScene"},
    {"Defeat", "UI_Defeat"},
    {"Drop", "UI_Drop"},
    {"CommonlTips", "UI_CommonTips"},
    {"Tutorial", "UI_Tutorial"},
    {"Dialogue", "DialogueSystem"},
};

}  // namespace Brask::Testing
