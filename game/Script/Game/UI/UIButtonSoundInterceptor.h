// UIButtonSoundInterceptor: sits on a button of a view the UI manager opened and plays the UI
// click sound through it on every click (nothing when the scene has no UI manager). Main thread.
#pragma once

#include "host/reflect/TypeRegistration.h"
#include "host/ui/EventHandlers.h"
#include "host/ui/PointerEventData.h"

class UIButtonSoundInterceptor : public Host::Behaviour, public Host::IPointerClickHandler {
public:
    void OnPointerClick(Host::PointerEventData& eventData) override;
    HOST_REFLECTED;
};
