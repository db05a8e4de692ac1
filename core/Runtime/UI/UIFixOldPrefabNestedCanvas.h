// Qor::UI::UIFixOldPrefabNestedCanvas: switches its canvas's sorting override on for the first
// frame after it is enabled and off again, so that nested canvases of old templates sort anew.
// Main thread.
#pragma once

#include "host/object/Component.h"

namespace Qor::UI {

class UIFixOldPrefabNestedCanvas : public Host::Behaviour {
public:
    // The canvas on the object (when there is one) takes `enable` as its sorting override.
    void SetOverrideSorting(bool enable);

protected:
    void OnEnable() override;
    void Update() override;

private:
    bool _needUpdate = false;
};

}  // namespace Qor::UI
