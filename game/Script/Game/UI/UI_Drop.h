// UI_Drop: the "Drop" view that shows an item just obtained (the tool bag or a gem). This form
// keeps the resource it was opened for and closes itself on a tap; its picture and animation come
// with the small screens. Main thread.
#pragma once

#include "game/Script/Game/Enum/GameEnum.h"
#include "host/object/Component.h"
#include "host/reflect/TypeRegistration.h"

class UI_Drop : public Host::Behaviour {
public:
    void InitUI(Brask::GameEnum::ResourceId resourceId);
    Brask::GameEnum::ResourceId ResourceId() const { return _resourceId; }
    // The view's tap area: closes the view.
    void OnTouchClick();

private:
    static const Host::TypeRegistration reflection_;
    Brask::GameEnum::ResourceId _resourceId = Brask::GameEnum::ResourceId::None;
};
