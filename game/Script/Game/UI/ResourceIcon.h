// ResourceIcon: the parts of one resource slot (its icon, its count text, the mark shown when a
// requirement is met) on the slot's object; the screens that list resources fill them. No
// behaviour of its own. Main thread.
#pragma once

#include "host/object/Component.h"
#include "host/object/GameObject.h"
#include "host/reflect/TypeRegistration.h"
#include "host/ui/Image.h"
#include "host/ui/Text.h"

class ResourceIcon : public Host::Behaviour {
public:
    // Out of line, so that any code that looks the component up links its type registration.
    ~ResourceIcon() override;

    // Set per slot object.
    Host::Ref<Host::Image> icon;
    Host::Ref<Host::Text> numText;
    int resourceType = 0;  // not read by the screens
    Host::Ref<Host::GameObject> finishIcon;
    Host::Ref<Host::GameObject> root;  // not read by the screens

private:
    static const Host::TypeRegistration reflection_;
};
