/*
 * Enabling and child changes both rebuild the list of texts before pushing the string, while Push
 * reuses the list as it stands.
 */
#include "core/Runtime/UI/UniformText.h"

#include "host/object/GameObject.h"
#include "host/ui/Text.h"

namespace Qor::UI {

void UniformText::UpdateChildrenContent() {
    // Copied: a child's setter may change what this object holds.
    const std::vector<Host::Ref<Host::Text>> children = m_ChildrenTexts;
    // References whose text has been destroyed since the list was built are skipped.
    for (const Host::Ref<Host::Text>& child : children)
        if (Host::Text* text = child.Get()) text->SetText(Text());
}

void UniformText::OnEnable() {
    CollectAndPush();
}

void UniformText::OnTransformChildrenChanged() {
    CollectAndPush();
}

void UniformText::CollectAndPush() {
    m_ChildrenTexts.clear();
    for (Host::Text* text : gameObject()->GetComponentsInChildren<Host::Text>(false))
        m_ChildrenTexts.emplace_back(text);
    UpdateChildrenContent();
}

}  // namespace Qor::UI
