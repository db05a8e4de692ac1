// UI_AthenaUpgradeSuccess: the result view "AthenaUpgradeSucess" the statue zone opens when the
// statue reaches level 2 or above. This form keeps the level it was drawn for; its rewards and
// close button come with the statue screens. Main thread.
#pragma once

#include "host/object/Component.h"
#include "host/reflect/TypeRegistration.h"

class UI_AthenaUpgradeSuccess : public Host::Behaviour {
public:
    // Called by the zone right after opening the view, with the statue's new level.
    void InitUI(int athenaLevel);
    int AthenaLevel() const { return _athenaLevel; }

private:
    static const Host::TypeRegistration reflection_;
    int _athenaLevel = 0;
};
