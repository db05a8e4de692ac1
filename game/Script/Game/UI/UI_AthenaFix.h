// UI_AthenaFix: the statue's repair view "AthenaFix", opened by the statue zone at statue level 0.
// It follows the statue on screen, and its one button repairs the statue: the zone raises the
// level ("AthenaLevelUpEnd"), the result view opens and the skills re-read the level. Main thread.
#pragma once

#include "game/Script/Game/Interface/IRequestedView.h"
#include "host/base/Vector3.h"
#include "host/object/Component.h"
#include "host/object/GameObject.h"
#include "host/object/Object.h"
#include "host/reflect/TypeRegistration.h"
#include "host/ui/Button.h"
#include "host/ui/Image.h"

class UI_AthenaFix : public Host::Behaviour, public IRequestedView {
public:
    // Fills the view from the request the game's logic asked for it with.
    void OnRequested(const Brask::Domain::ViewRequest& request) override;
    ~UI_AthenaFix() override;

    // Bound to the repair button.
    void LevelUp();
    // Has no effect.
    void SetAthenaIcon(int level);

    // The statue's object, set by the zone right after opening the view.
    Host::Ref<Host::GameObject> ProRoot;
    // Scene references of the template.
    Host::Ref<Host::Image> athenaIcon;
    Host::Ref<Host::Button> levelUpBtn;
    Host::Vector3 _offsetVector{0, 0, 0};

protected:
    void Update() override;

private:
    static const Host::TypeRegistration reflection_;
};
