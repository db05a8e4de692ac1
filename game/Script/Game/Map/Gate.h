// Gate: a broken bridge that the player repairs. This form holds the broken and the new bridge
// with the build animation and swaps them when the gate's Finish task sees the repair done; the
// repair view, its zone and the start-up check come with the fog and gate work. Main thread.
#pragma once

#include "host/object/Component.h"
#include "host/object/Object.h"
#include "host/reflect/TypeRegistration.h"

namespace Host {
class GameObject;
}

class Gate : public Host::Behaviour {
public:
    // Hides the old bridge, shows the new one and its animation, disables the gate's collider.
    void ShowNewBridge();

    // Set per scene object.
    Host::Ref<Host::GameObject> _oldBridge;
    Host::Ref<Host::GameObject> _newBridge;
    Host::Ref<Host::GameObject> _brtidgeAnim;
    int taskID = 0;

private:
    static const Host::TypeRegistration reflection_;
};
