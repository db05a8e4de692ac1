// MiniGame::Common::SceneObject: wraps a scene object loaded from a template path and owns the
// child wrappers it creates. Derived wrappers name their template in GetPrefabPath. The wrapped
// object is held as a handle, so a destroyed one reads as none. Main thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/Script/Qor/MiniGames/Public/Script/Base/ObjectBase.h"
#include "host/base/Vector3.h"
#include "host/object/GameObject.h"
#include "host/routine/Task.h"

namespace MiniGame::Common {

class SceneObject : public ObjectBase {
public:
    SceneObject();
    ~SceneObject() override;

    // Status Awoke; wraps `gameObject`, or with none loads and copies the template of GetPrefabPath.
    void Awake(Host::GameObject* gameObject);
    void Awake() override { Awake(nullptr); }
    // Status Destroyed, children destroyed, the list dropped; unless `keepGameObject` the wrapped
    // object is deactivated and destroyed.
    void OnDestroy(bool keepGameObject);
    void OnDestroy() override { OnDestroy(false); }

    virtual void OnGameObjectChange(Host::GameObject* gameObject);
    virtual Host::Task<void> OnBecameVisible();
    virtual Host::Task<void> OnBecameInvisible();
    virtual std::string GetPrefabPath();

    // Puts a copy of the template at `path` in place of the wrapped object (same parent and placement).
    Host::Task<void> ReplaceGameObject(std::string path);

    // A new child wrapper of class T that loads its own template; owned by this object.
    template <typename T>
    T* CreateChild(Host::GameObject* parent = nullptr) {
        auto child = std::make_unique<T>();
        T* raw = child.get();
        AdoptChild(std::move(child), parent);
        return raw;
    }
    void DestroyChild(SceneObject* child);
    void DestroyChildren();

    void SetOwner(SceneObject* owner) { m_Owner = owner; }
    SceneObject* GetOwner() const { return m_Owner; }
    Host::GameObject* gameObject() const { return gameObject_.Get(); }
    Host::Transform* transform() const;
    // The cached position when static, else the live one (zero, with an error line, without a transform).
    Host::Vector3 Position();
    // Children in creation order; null once the list is gone.
    const std::vector<std::unique_ptr<SceneObject>>* Children() const { return m_ChildList.get(); }

    bool IsStatic = false;
    bool IsVisible = false;

private:
    void AdoptChild(std::unique_ptr<SceneObject> child, Host::GameObject* parent);
    void Wrap(Host::GameObject* gameObject);
    void ErrorLine(const std::string& message) const;

    std::unique_ptr<std::vector<std::unique_ptr<SceneObject>>> m_ChildList;
    SceneObject* m_Owner = nullptr;  // borrowed: the parent owns this wrapper
    Host::Ref<Host::GameObject> gameObject_;
    Host::Vector3 position{};
};

}  // namespace MiniGame::Common
