// UI_WorkshopLevelUp: the tool or weapon workshop's upgrade view ("ToolUpgrade", "WeaponUpgrade"),
// opened by the workshop zone while the hero stands in it. It lists the materials of the next
// level, tells whether the statue is high enough, and its button pays the materials and asks the
// workshop for its countdown ("ShowLevelUpCountDown"). Main thread.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "game/Script/Game/Enum/GameEnum.h"
#include "game/Script/Game/Interface/IRequestedView.h"
#include "host/assets/Template.h"
#include "host/object/Component.h"
#include "host/object/Object.h"
#include "host/reflect/TypeRegistration.h"
#include "host/ui/Button.h"
#include "host/ui/Image.h"
#include "host/ui/Text.h"

class Unit;
class HandTip;
struct UpgradeLevelExcelItem;

// One material of the next level.
struct ResourceRequirement {
    Brask::GameEnum::ResourceId resourceId = Brask::GameEnum::ResourceId::None;
    int requiredAmount = 0;
};

class UI_WorkshopLevelUp : public Host::Behaviour, public IRequestedView {
public:
    // Fills the view from the request the game's logic asked for it with.
    void OnRequested(const Brask::Domain::ViewRequest& request) override;
    using ResourceId = Brask::GameEnum::ResourceId;

    // Called by the zone right after opening the view; `workshopType` is a WorkshopType value.
    void Init(Host::Ref<::Unit> unit, int workshopType);
    // The level-up button: marks the current task committed, pays, asks for the countdown, closes.
    void LevelUp();
    // Redraws the row of one material.
    void UpdateResourceDisplay(ResourceId resourceId);

    ::Unit* Unit() const { return _unit.Get(); }
    int WorkshopType() const { return _workshopType; }
    int CurrentLevel() const { return _currentLevel; }
    const std::vector<ResourceRequirement>& Requirements() const { return _resourceRequirements; }
    Host::GameObject* Row(ResourceId id) const;
    // The MC_Tool or MC_Weapon row `level` of a workshop kind, or null.
    static const UpgradeLevelExcelItem* LevelRow(int type, int level);

    // Scene references of the template.
    Host::Ref<Host::Image> _workshopIcon;
    Host::Ref<Host::Text> _tipsText;
    Host::Ref<Host::Button> _levelUpBtn;
    Host::Ref<Host::GameObject> _resListRoot;
    std::shared_ptr<Host::Template> _resItemPrefab;
    Host::Ref<Host::Text> _levelUpLimitText;
    Host::Ref<HandTip> _handTip;

private:
    bool IsMaxLevel() const;
    bool CanLevelUp() const;
    void DrawRow(const ResourceRequirement& requirement, Host::GameObject& row) const;

    static const Host::TypeRegistration reflection_;
    std::vector<ResourceRequirement> _resourceRequirements;
    std::map<ResourceId, Host::Ref<Host::GameObject>> _resourceDictionary;
    int _currentLevel = 0;
    Host::Ref<::Unit> _unit;
    int _workshopType = 0;
    int _levelUpTime = 0;
};
