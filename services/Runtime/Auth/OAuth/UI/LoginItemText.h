// The name text of a picker item: the Host::Text component on the item's object. Main thread.
#pragma once

#include <string>

namespace Host {
class GameObject;
}

namespace Vyn::OAuth::UI {

// Sets the text of the object's Host::Text (nothing without one).
void SetItemText(Host::GameObject* object, const std::string& text);
// The text of the object's Host::Text; none without one.
std::string ItemText(const Host::GameObject* object);

}  // namespace Vyn::OAuth::UI
