#include "services/Runtime/Auth/OAuth/UI/LoginItemText.h"

#include "host/object/GameObject.h"
#include "host/ui/Text.h"

namespace Vyn::OAuth::UI {

void SetItemText(Host::GameObject* object, const std::string& text) {
    if (!object) return;
    if (Host::Text* label = object->GetComponent<Host::Text>()) label->SetText(text);
}

std::string ItemText(const Host::GameObject* object) {
    const Host::Text* label = object ? object->GetComponent<Host::Text>() : nullptr;
    return label ? label->text() : std::string();
}

}  // namespace Vyn::OAuth::UI
