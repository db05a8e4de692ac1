// FogObject: a fog volume on a map object, found by the map registry by name or id. It registers
// with the map when it is created and leaves when it is destroyed; the trigger rules lift it.
// This form switches its renderer at once; the fades and the navigation obstacle come with the
// full fog and gate zones. Main thread.
#pragma once

#include <string>

#include "host/object/Component.h"
#include "host/object/Object.h"
#include "host/reflect/TypeRegistration.h"
#include "host/render/Renderer.h"

class FogObject : public Host::Behaviour {
public:
    const std::string& FogName() const { return _fogName; }
    int FogID() const { return _fogId; }
    bool IsActive() const { return _isActive; }

    // Nothing when it already stands; else it stands again and logs.
    void Activate();
    // Nothing when it is already lifted; else it lifts and logs with the navigation agent type.
    void Deactivate(int navAgentType);
    // Store only: the map keeps the keys it registered.
    void SetFogName(std::string name) { _fogName = std::move(name); }
    void SetFogId(int id) { _fogId = id; }

protected:
    // Finds its renderer and registers with the map when there is one.
    void Awake() override;
    void OnDestroy() override;

private:
    static const Host::TypeRegistration reflection_;
    std::string _fogName = "DefaultFog";
    int _fogId = 0;
    Host::Ref<Host::Renderer> _fogRenderer;
    bool _isActive = true;
};
