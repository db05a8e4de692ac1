// UI_AthenaFix: the statue's repair view "AthenaFix", opened by the statue zone at statue level 0.
// This form keeps the statue object the zone hands it; its materials, button and placement come
// with the statue screens. Main thread.
#pragma once

#include "host/object/Component.h"
#include "host/object/GameObject.h"
#include "host/reflect/TypeRegistration.h"

class UI_AthenaFix : public Host::Behaviour {
public:
    ~UI_AthenaFix() override;

    // The statue's object, set by the zone right after opening the view.
    Host::Ref<Host::GameObject> ProRoot;

private:
    static const Host::TypeRegistration reflection_;
};
