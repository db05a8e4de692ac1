// UI_AthenaUpgradeSuccess: the result view "AthenaUpgradeSucess" the statue zone opens when the
// statue reaches level 2 or above: the new level, the old and new attack and health, and the
// effect the level brings. Main thread.
#pragma once

#include "game/Script/Game/Interface/IRequestedView.h"
#include "host/object/Component.h"
#include "host/object/GameObject.h"
#include "host/object/Object.h"
#include "host/reflect/TypeRegistration.h"
#include "host/ui/Image.h"
#include "host/ui/Text.h"

class UI_AthenaUpgradeSuccess : public Host::Behaviour, public IRequestedView {
public:
    // Fills the view from the request the game's logic asked for it with.
    void OnRequested(const Brask::Domain::ViewRequest& request) override;
    // Called by the zone right after opening the view, with the statue's new level.
    void InitUI(int athenaLevel);
    int AthenaLevel() const { return _athenaLevel; }
    // Bound to the view's controls.
    void ShowUpgradeRewards();
    void CloseView();

    // Scene references of the template.
    Host::Ref<Host::Image> _athenaIcon;
    Host::Ref<Host::Text> _levelText;
    Host::Ref<Host::GameObject> _rewardRoot;
    Host::Ref<Host::Text> _oldAttackText;
    Host::Ref<Host::Text> _newAttackText;
    Host::Ref<Host::Text> _oldHpText;
    Host::Ref<Host::Text> _newHpText;
    Host::Ref<Host::Image> _effectIcon;
    Host::Ref<Host::Text> _effectIconTips;

private:
    static const Host::TypeRegistration reflection_;
    int _athenaLevel = 0;
};
