// DisplayBuildVersion: shows "Build: " and the app's version on its first frame. Main thread.
#pragma once

#include "host/object/Component.h"
#include "host/reflect/TypeRegistration.h"
#include "host/ui/Text.h"

class DisplayBuildVersion : public Host::Behaviour {
public:
    Host::Ref<Host::Text> versionText;
    HOST_REFLECTED;

protected:
    void Start() override;
};
