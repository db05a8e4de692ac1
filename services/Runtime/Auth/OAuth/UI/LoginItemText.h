// The name text of a picker item, kept apart: the UI's Host::Text shares its name with host/base's
// text helpers, which the client's log header brings in. Main thread.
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
