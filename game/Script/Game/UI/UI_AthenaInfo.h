// UI_AthenaInfo: the statue's information view "AthenaInfo", opened from the upgrade view: the
// attack and health of the current level and the skills, each marked locked or unlocked.
// Main thread.
#pragma once

#include <vector>

#include "host/object/Component.h"
#include "host/object/GameObject.h"
#include "host/object/Object.h"
#include "host/reflect/TypeRegistration.h"
#include "host/ui/Text.h"

class UI_AthenaInfo : public Host::Behaviour {
public:
    // Bound to the close control.
    void OnClose();

    // Scene references of the template: element k - 1 shows skill k, with the children "LockMark",
    // "LockText", "EffectText" and "Icon/ItemIcon".
    std::vector<Host::Ref<Host::GameObject>> _skillContainer;
    Host::Ref<Host::Text> _attackText;
    Host::Ref<Host::Text> _hpText;
    Host::Ref<Host::Text> _tips;

protected:
    void Awake() override;

private:
    static const Host::TypeRegistration reflection_;
};
