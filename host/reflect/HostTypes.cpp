// The host's own base types, so that registered game types chain up to them and "every component
// type" or "every asset type" queries reach the game's types, with the operations stored listeners
// call on any object (SetActive) and any behaviour (enabled).
#include "host/object/Component.h"
#include "host/object/GameObject.h"
#include "host/object/Transform.h"
#include "host/reflect/TypeRegistration.h"

namespace Host::Detail {

void RegisterUiTypes();

void RegisterHostTypes() {
    RegisterType<Object>("Host.Object").Module("Host");
    RegisterType<GameObject>("Host.GameObject").Base<Object>().Module("Host").Method("SetActive", &GameObject::SetActive);
    RegisterType<Component>("Host.Component").Base<Object>().Module("Host");
    RegisterType<Behaviour>("Host.Behaviour").Base<Component>().Module("Host").Method("enabled", &Behaviour::SetEnabled);
    RegisterType<Transform>("Host.Transform").Base<Component>().Module("Host");
    // Keeps the UI's registrations in every program that uses the registry.
    RegisterUiTypes();
}

}  // namespace Host::Detail
