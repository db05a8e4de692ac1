/*
 * Sends camera shakes through one registered impulse source. Each trigger asks EnsureSource, which
 * uses the registered source or has Initialize find or build a manager, then adjusts the source's
 * definition and fires an impulse with a horizontal velocity. Changes to the definition stay on
 * the source, so they also shape later shakes. Awake and OnDestroy keep the registration in step
 * with managers that live in scenes.
 */
#include "game/Script/Game/Camera/ImpulseManager.h"

#include <algorithm>
#include <string>

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Camera/CameraPatchNumbers.h"
#include "game/Script/Game/Camera/LensrigCameraController.h"
#include "host/effects/Random.h"
#include "host/loop/EngineLocal.h"
#include "host/object/GameObject.h"
#include "host/object/Transform.h"
#include "host/object/World.h"
#include "host/render/NoiseSettings.h"

namespace PatchNo = Brask::HotFix::PatchNo;

const Host::TypeRegistration ImpulseManager::reflection_ =
    Host::RegisterType<ImpulseManager>("ImpulseManager").Base<Host::Behaviour>();

namespace {

struct Registration {
    explicit Registration(Host::EngineContext&) {}
    Host::Ref<ImpulseManager> instance;
    Host::Ref<Host::ImpulseSource> impulseSource;
};
Host::EngineLocal<Registration> g_registration;

// A flattened length at or below this gives no direction.
constexpr float kFlatEpsilon = 1e-5f;

// The source is looked up on the manager's own object, so a manager can be registered while its
// source is null.
void Register(Registration& r, ImpulseManager* manager) {
    r.instance = manager;
    r.impulseSource = manager->GetComponent<Host::ImpulseSource>();
}

}  // namespace

ImpulseManager* ImpulseManager::Instance() {
    Registration* r = g_registration.Peek();
    return r ? r->instance.Get() : nullptr;
}

Host::ImpulseSource* ImpulseManager::Source() {
    Registration* r = g_registration.Peek();
    return r ? r->impulseSource.Get() : nullptr;
}

void ImpulseManager::Awake() {
    BRASK_PATCH_HOOK_VOID(PatchNo::ImpulseManager_Awake);
    Registration* r = g_registration.Get();
    if (!r) return;
    // The first manager stays registered. A later one removes its whole object, not just this
    // component, and leaves the registration untouched.
    if (ImpulseManager* other = r->instance.Get(); other && other != this) {
        Host::World::Current()->Destroy(gameObject());
        return;
    }
    Register(*r, this);
    // Only a root object is kept across scene loads here; a manager under a parent shares that
    // parent's lifetime.
    if (!transform()->parent()) Host::World::Current()->DontDestroyOnLoad(gameObject());
}

void ImpulseManager::OnDestroy() {
    Registration* r = g_registration.Peek();
    // A duplicate destroyed by Awake also ends up here, and without this check it would wipe the
    // registration of the manager that stays.
    if (r && r->instance.Get() == this) {
        r->instance = nullptr;
        r->impulseSource = nullptr;
    }
}

void ImpulseManager::Initialize() {
    BRASK_PATCH_HOOK_VOID(PatchNo::ImpulseManager_Initialize);
    Registration* r = g_registration.Get();
    Host::World* world = Host::World::Current();
    if (!r || !world || r->instance) return;
    // A manager found in the scene keeps the settings of its own source; Configure is only for a
    // source built below.
    if (ImpulseManager* found = world->FindObjectOfType<ImpulseManager>()) {
        Register(*r, found);
        return;
    }
    Host::GameObject* g = world->CreateGameObject("ImpulseManager");
    world->DontDestroyOnLoad(g);
    // The source goes on before the manager, so that the lookup in Register finds it on the
    // object.
    auto* source = g->AddComponent<Host::ImpulseSource>();
    Register(*r, g->AddComponent<ImpulseManager>());
    r->impulseSource = source;
    Configure(*source);
}

void ImpulseManager::Configure(Host::ImpulseSource& source) {
    Host::ImpulseDefinition& d = source.definition();
    d.rawSignal.clear();
    // The first loaded noise whose name contains "6D" or "Shake", case-sensitive, becomes the
    // signal. With no match the name stays empty.
    for (const Host::NoiseSettings* noise : Host::NoiseSettings::Loaded()) {
        const std::string name = noise->name();
        if (name.find("6D") != std::string::npos || name.find("Shake") != std::string::npos) {
            d.rawSignal = name;
            break;
        }
    }
    d.shape = Host::ImpulseShape::Bump;
    d.duration = 0.25f;
    d.type = Host::ImpulseType::Uniform;
    // The strength climbs from 0 to 1 by 0.05, is not sustained, and then falls back to 0 along
    // the decay curve.
    d.attackShape = {{0.0f, 0.0f}, {0.05f, 1.0f}};
    d.decayShape = {{0.0f, 1.0f}, {1.0f, 0.0f}};
    d.sustainTime = 0.0f;
    d.scaleWithImpact = true;
    d.dissipationDistance = 100.0f;
    d.propagationSpeed = -1.0f;
    // The channels the virtual cameras' listeners hear (the default one when none is placed yet).
    int channels = 0;
    // The masks are combined: listeners on 1 and 4 give channel 5. This is read once, when the
    // source is built, so listeners placed later do not change it.
    if (Host::World* world = Host::World::Current())
        for (const Host::ImpulseListener* listener : world->FindObjectsOfType<Host::ImpulseListener>())
            channels |= listener->channelMask();
    d.channel = channels != 0 ? channels : 1;
}

Host::ImpulseSource* ImpulseManager::EnsureSource() {
    if (Host::ImpulseSource* source = Source()) return source;
    Initialize();
    // Asked again because Initialize can leave no source, for instance without a world or when the
    // registered manager's object has none.
    return Source();
}

void ImpulseManager::TriggerShake(float force, float duration) {
    BRASK_PATCH_HOOK_VOID(PatchNo::ImpulseManager_TriggerShake, force, duration);
    Host::ImpulseSource* source = EnsureSource();
    if (!source) return;
    if (Host::Camera* camera = LensrigCameraController::MainCamera())
        source->transform()->SetPosition(camera->transform()->position());
    if (duration > 0.0f) source->definition().duration = duration;
    // A force of 2 becomes 3, while 0.1 becomes 0.15 and is raised to 0.5, so even a force of 0
    // still shakes.
    force = std::clamp(1.5f * force, 0.5f, 10.0f);
    // The point lies inside the unit sphere and its height is dropped, so the clamped force is an
    // upper bound and the actual strength varies from shake to shake.
    const Host::Vector3 r = Host::Random::insideUnitSphere();
    source->GenerateImpulseWithVelocity({force * r.x, 0.0f, force * r.z});
}

void ImpulseManager::TriggerDirectionalShake(Host::Vector3 direction, float force, float duration) {
    BRASK_PATCH_HOOK_VOID(PatchNo::ImpulseManager_TriggerDirectionalShake, force, duration);
    Host::ImpulseSource* source = EnsureSource();
    if (!source) return;
    if (duration > 0.0f) source->definition().duration = duration;
    source->definition().type = Host::ImpulseType::Uniform;
    direction.y = 0.0f;
    const float length = direction.Magnitude();
    // Direction (3, 5, 4) flattens to (3, 0, 4) with length 5 and becomes (0.6, 0, 0.8); a force
    // of 2 then gives (1.2, 0, 1.6). A vertical or zero direction gives a zero velocity instead of
    // a division by zero.
    direction = length > kFlatEpsilon ? direction / length : Host::Vector3();
    source->GenerateImpulseWithVelocity(direction * force);
}

void ImpulseManager::SetImpulseShape(Host::ImpulseShape shape) {
    BRASK_PATCH_HOOK_VOID(PatchNo::ImpulseManager_SetImpulseShape, shape);
    if (Host::ImpulseSource* source = EnsureSource()) source->definition().shape = shape;
}
