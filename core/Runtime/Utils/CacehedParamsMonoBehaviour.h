// QorCore::Script::Utils::Extension::CacehedParamsMonoBehaviour: a base component that caches its
// own transform and scene object once, when created. Main thread.
#pragma once

#include "host/object/Component.h"
#include "host/object/GameObject.h"
#include "host/object/Transform.h"

namespace QorCore::Script::Utils::Extension {

class CacehedParamsMonoBehaviour : public Host::Behaviour {
public:
    Host::Transform* transform() const { return transform_; }
    Host::GameObject* gameObject() const { return gameObject_; }
    bool IsInitialized() const { return isInitialized_; }

    // True on the first run, which caches; false and nothing done afterwards. Overrides call the
    // base first.
    virtual bool Initialize() {
        if (isInitialized_) return false;
        transform_ = Behaviour::transform();
        gameObject_ = Behaviour::gameObject();
        isInitialized_ = true;
        return true;
    }

protected:
    void Awake() override { Initialize(); }

private:
    Host::Transform* transform_ = nullptr;
    Host::GameObject* gameObject_ = nullptr;
    bool isInitialized_ = false;
};

}  // namespace QorCore::Script::Utils::Extension
