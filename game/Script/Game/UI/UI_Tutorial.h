// UI_Tutorial: the "Tutorial" view. It marks the opening timeline as started and holds the playing
// timeline until the player taps. Main thread.
#pragma once

#include "host/object/Component.h"
#include "host/reflect/TypeRegistration.h"

class UI_Tutorial : public Host::Behaviour {
public:
    // The view's tap area: closes the view, then the timeline goes on.
    void OnTouchClick();

protected:
    void Start() override;

private:
    static const Host::TypeRegistration reflection_;
};
