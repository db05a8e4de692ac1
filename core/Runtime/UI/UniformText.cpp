#include "core/Runtime/UI/UniformText.h"

#include "core/Runtime/Localization/LocalizationMgr.h"
#include "core/Runtime/UI/QorText.h"
#include "host/loop/Application.h"
#include "host/object/GameObject.h"
#include "host/ui/Text.h"

namespace Qor::UI {

std::string UniformText::Escape(std::string_view source) { return QorText::Escape(source); }

std::string UniformText::Text() const {
    if (m_Key.empty()) return m_Text;
    return Escape(Localization::LocalizationMgr::GetText(m_Key, m_LanguageIndex));
}

void UniformText::SetText(std::string value) {
    if (Host::Application::IsPlaying()) m_Key.clear();
    m_Text = std::move(value);
    UpdateChildrenContent();
}

void UniformText::SetKey(std::string value) {
    m_Key = std::move(value);
    SetText(Localization::LocalizationMgr::Get(m_Key));
}

void UniformText::UpdateChildrenContent() {
    // Copied: a child's setter may change what this object holds.
    const std::vector<Host::Ref<Host::Text>> children = m_ChildrenTexts;
    for (const Host::Ref<Host::Text>& child : children)
        if (Host::Text* text = child.Get()) text->SetText(Text());
}

void UniformText::OnEnable() { CollectAndPush(); }

void UniformText::OnTransformChildrenChanged() { CollectAndPush(); }

void UniformText::CollectAndPush() {
    m_ChildrenTexts.clear();
    for (Host::Text* text : gameObject()->GetComponentsInChildren<Host::Text>(false)) m_ChildrenTexts.emplace_back(text);
    UpdateChildrenContent();
}

}  // namespace Qor::UI
