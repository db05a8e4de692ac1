/*
 * Chooses between a literal text and a key's lookup, and pushes the result on after each change.
 */
#include "core/Runtime/UI/LocalizedTextBehaviour.h"

#include "core/Runtime/Localization/LocalizationMgr.h"
#include "core/Runtime/UI/QorText.h"
#include "host/loop/Application.h"

namespace Qor::UI {

std::string LocalizedTextBehaviour::Escape(std::string_view source) {
    return QorText::Escape(source);
}

std::string LocalizedTextBehaviour::Text() const {
    if (m_Key.empty()) return m_Text;
    return Escape(Localization::LocalizationMgr::GetText(m_Key, m_LanguageIndex));
}

void LocalizedTextBehaviour::SetText(std::string value) {
    // Cleared before Push, so that a reader of Text() during play gets the new literal, which is
    // returned without escaping.
    if (Host::Application::IsPlaying()) m_Key.clear();
    m_Text = std::move(value);
    Push();
}

void LocalizedTextBehaviour::SetKey(std::string value) {
    m_Key = std::move(value);
    SetText(Localization::LocalizationMgr::Get(m_Key));
}

}  // namespace Qor::UI
