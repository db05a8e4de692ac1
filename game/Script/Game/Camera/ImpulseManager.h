// ImpulseManager: the game's one impulse source for camera shakes. A manager placed in a scene
// registers itself when created (a second one destroys its own object); otherwise the first shake
// finds one in the loaded scenes or makes one, kept across scene loads, with its own source
// settings. Its operations are static; the registration belongs to the running host. Main thread.
#pragma once

#include "host/base/Vector3.h"
#include "host/object/Component.h"
#include "host/reflect/TypeRegistration.h"
#include "host/render/ImpulseSource.h"

class ImpulseManager : public Host::Behaviour {
public:
    // The registered manager and its source (null while there is none).
    static ImpulseManager* Instance();
    static Host::ImpulseSource* Source();

    // A shake of 1.5 × `force` (kept within 0.5 to 10) in a random horizontal direction, from the
    // main camera's position when one is registered. `duration` > 0 replaces the source's impulse
    // duration, which later shakes keep.
    static void TriggerShake(float force, float duration);
    // A shake of `force` along `direction` flattened onto the ground (no scaling, no limit).
    static void TriggerDirectionalShake(Host::Vector3 direction, float force, float duration);
    static void SetImpulseShape(Host::ImpulseShape shape);
    // Finds or makes the manager and its source; nothing while one is registered.
    static void Initialize();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    HOST_REFLECTED;
    // Settings of a source the manager made itself.
    static void Configure(Host::ImpulseSource& source);
    // The source, looked for or made when there is none yet; null when there is still none.
    static Host::ImpulseSource* EnsureSource();
};
