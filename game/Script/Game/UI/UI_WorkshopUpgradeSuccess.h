// UI_WorkshopUpgradeSuccess: the result view of a tool or weapon upgrade ("ToolUpgradeSucess",
// "WeaponUpgradeSucess"), opened by the countdown view once the workshop has raised the level. On
// its first frame it plays the level-up sound, shows the old and new attack and the new level, and
// lists the resource nodes the hero's hammer level now harvests. Main thread.
#pragma once

#include <memory>

#include "host/assets/Template.h"
#include "host/object/Component.h"
#include "host/object/GameObject.h"
#include "host/object/Object.h"
#include "host/reflect/TypeRegistration.h"
#include "host/ui/Image.h"
#include "host/ui/Text.h"

class UI_WorkshopUpgradeSuccess : public Host::Behaviour {
public:
    // Bound to the close control.
    void OnClosed();

    // Scene references of the template; `_workshopType` is 1 on the tool view, 2 on the weapon view.
    Host::Ref<Host::Image> _workshopImage;
    Host::Ref<Host::Text> _oldDamageText;
    Host::Ref<Host::Text> _newDamageText;
    Host::Ref<Host::Text> _levelText;
    Host::Ref<Host::GameObject> _itemsRoot;
    std::shared_ptr<Host::Template> _itemsPerfab;
    int _workshopType = 0;

protected:
    void Start() override;

private:
    void ShowLevel();
    void ShowHarvestableNodes();

    static const Host::TypeRegistration reflection_;
};
