/*
 * Ties each component to the object that is adding it and answers name, tag and transform from
 * that object, so all its components share one identity. Enabling goes through the World.
 */
#include "host/object/Component.h"

#include <stdexcept>

#include "host/object/ConstructionContext.h"
#include "host/object/GameObject.h"
#include "host/object/World.h"

namespace Host {

// The owner comes from the innermost ConstructionScope open on this thread; with none open it is
// null and construction throws.
Component::Component() : gameObject_(Detail::ConstructingOwner()) {
    if (!gameObject_) throw std::logic_error("components are created by GameObject::AddComponent");
}

Component::~Component() = default;

Transform* Component::transform() const { return gameObject_->transform(); }
std::string Component::name() const { return gameObject_->name(); }
void Component::SetName(std::string n) { gameObject_->SetName(std::move(n)); }
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(std::string_view t) const { return gameObject_->CompareTag(t); }

void Behaviour::SetEnabled(bool value) { gameObject()->world().SetEnabled(this, value); }

// The cheap flag is tested first, so a disabled component skips the walk up its ancestors.
bool Behaviour::isActiveAndEnabled() const { return enabled_ && gameObject()->activeInHierarchy(); }

}  // namespace Host
