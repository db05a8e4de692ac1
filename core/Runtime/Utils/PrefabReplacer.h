// PrefabReplacer: fills a placeholder object with an instance of an object template when it is
// enabled, and drops the instance again when disabled (unless told to keep it). Main thread.
#pragma once

#include <memory>
#include <string>

#include "host/object/Component.h"
#include "host/object/Object.h"
#include "host/reflect/TypeRegistration.h"

namespace Host {
class GameObject;
class Transform;
}  // namespace Host

class PrefabReplacer : public Host::Behaviour {
public:
    // The template's asset path; empty for none.
    std::string prefab;
    bool loadAsync = false;
    bool unloadPrefab = true;

    bool IsLoaded() const { return isLoaded_; }
    Host::GameObject* Instance() const { return instance_.Get(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnLoaded(Host::GameObject* instance);

    bool isLoaded_ = false;
    bool loading_ = false;
    Host::Ref<Host::Transform> cachedTransform_;
    Host::Ref<Host::GameObject> instance_;
    // Tells a load still under way that this component is gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

    HOST_REFLECTED;
};
