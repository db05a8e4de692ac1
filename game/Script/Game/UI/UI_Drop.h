// UI_Drop: the "Drop" view that shows an item just obtained (the tool bag or a gem): its icon and
// the view's animation, with the pick-up sound on the first frame; a tap closes it. Main thread.
#pragma once

#include "game/Script/Game/Enum/GameEnum.h"
#include "game/Script/Game/Interface/IRequestedView.h"
#include "host/anim/Animation.h"
#include "host/object/Component.h"
#include "host/reflect/TypeRegistration.h"
#include "host/ui/Image.h"

class UI_Drop : public Host::Behaviour, public IRequestedView {
public:
    // Fills the view from the request the game's logic asked for it with.
    void OnRequested(const Brask::Domain::ViewRequest& request) override;
    void InitUI(Brask::GameEnum::ResourceId resourceId);
    Brask::GameEnum::ResourceId ResourceId() const { return _resourceId; }
    // The view's tap area: closes the view.
    void OnTouchClick();

    // Set per view template.
    Host::Ref<Host::Image> _Image;
    Host::Ref<Host::Animation> _Animation;

protected:
    void Start() override;

private:
    static const Host::TypeRegistration reflection_;
    Brask::GameEnum::ResourceId _resourceId = Brask::GameEnum::ResourceId::None;
};
