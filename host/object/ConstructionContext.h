// The object that is adding a component, so that the component's constructor can find its owner.
#pragma once

namespace Host {
class GameObject;
namespace Detail {

GameObject* ConstructingOwner();

// Makes `owner` the constructing owner for this scope (restores the previous one after).
class ConstructionScope {
public:
    explicit ConstructionScope(GameObject* owner);
    ~ConstructionScope();
    ConstructionScope(const ConstructionScope&) = delete;
    ConstructionScope& operator=(const ConstructionScope&) = delete;

private:
    GameObject* previous_;
};

}  // namespace Detail
}  // namespace Host
