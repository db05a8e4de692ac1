#include "core/Runtime/Utils/PrefabReplacer.h"

#include "common/Runtime/Debug/D.h"
#include "host/assets/ResourceRequest.h"
#include "host/assets/Resources.h"
#include "host/assets/Template.h"
#include "host/loop/Application.h"
#include "host/object/GameObject.h"
#include "host/object/Transform.h"
#include "host/object/World.h"
#include "host/scene/Instantiate.h"

const Host::TypeRegistration PrefabReplacer::reflection_ = Host::RegisterType<PrefabReplacer>("PrefabReplacer")
                                                               .Base<Host::Behaviour>()
                                                               .Field("prefab", &PrefabReplacer::prefab)
                                                               .Field("loadAsync", &PrefabReplacer::loadAsync)
                                                               .Field("unloadPrefab", &PrefabReplacer::unloadPrefab);

namespace {

Host::GameObject* InstanceOf(const std::shared_ptr<Host::Template>& t) {
    return t ? Host::Instantiate(*t) : nullptr;
}

void SetLayerRecursively(Host::Transform* t, int layer) {
    t->gameObject()->SetLayer(layer);
    for (Host::Transform* child : t->children()) SetLayerRecursively(child, layer);
}

}  // namespace

void PrefabReplacer::Awake() { cachedTransform_ = transform(); }

void PrefabReplacer::OnEnable() {
    // A load still under way fills this placeholder when it ends; a second one would leave an
    // instance behind that nothing unloads.
    if (instance_ || loading_ || prefab.empty()) return;
    if (!loadAsync) {
        OnLoaded(InstanceOf(Host::Resources::Load<Host::Template>(prefab)));
        return;
    }
    auto request = Host::Resources::LoadAsync<Host::Template>(prefab);
    loading_ = true;
    request->OnCompleted([this, request, alive = std::weak_ptr<bool>(alive_)] {
        Host::GameObject* instance = InstanceOf(request->assetAs<Host::Template>());
        if (alive.expired()) {
            // Nothing is left to hold it.
            if (instance) Host::World::Current()->Destroy(instance);
            return;
        }
        loading_ = false;
        OnLoaded(instance);
    });
}

void PrefabReplacer::OnLoaded(Host::GameObject* instance) {
    if (!instance) {
        Qor::D::Error("[PrefabReplacer] Failed to load game object '" + prefab + "'");
        return;
    }
    instance_ = instance;
    isLoaded_ = true;
    if (!cachedTransform_) {
        Host::World::Current()->Destroy(instance);
        return;
    }
    Host::Transform* t = instance->transform();
    t->SetParent(cachedTransform_.Get(), false);
    t->SetLocalPosition({0, 0, 0});
    t->SetLocalRotation(Host::Quaternion::identity());
    t->SetLocalScale({1, 1, 1});
    SetLayerRecursively(t, gameObject()->layer());
}

void PrefabReplacer::OnDisable() {
    if (!unloadPrefab || !instance_) return;
    Host::World& world = *Host::World::Current();
    if (Host::Application::IsPlaying())
        world.Destroy(instance_.Get());
    else
        world.DestroyImmediate(instance_.Get());
    // A deferred destroy leaves the instance alive to the frame's end; forgetting it now lets an
    // enable in the same frame load a fresh one instead of keeping one that is about to go.
    instance_ = nullptr;
}
