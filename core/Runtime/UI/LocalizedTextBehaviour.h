// Qor::UI::LocalizedTextBehaviour: the base of components that feed one localized string (a key's
// text, or a literal text) into other texts: UniformText into the UI texts below it,
// TextMeshProLocalization into the mesh text beside it. Main thread.
#pragma once

#include <string>
#include <string_view>

#include "host/object/Component.h"

namespace Qor::UI {

class LocalizedTextBehaviour : public Host::Behaviour {
public:
    // As the localized text's escape rule.
    static std::string Escape(std::string_view source);

    // The literal text without a key; else the key's text in the language, looked up on every read.
    std::string Text() const;
    // Stores the literal text (the key is dropped while playing) and hands it on.
    void SetText(std::string value);
    const std::string& Key() const { return m_Key; }
    // Stores the key, then sets the text to its plain lookup (which drops the key again while playing).
    void SetKey(std::string value);
    int LanguageIndex() const { return m_LanguageIndex; }
    void SetLanguageIndex(int index) { m_LanguageIndex = index; }

protected:
    // Hands Text() to the texts that show it.
    virtual void Push() = 0;

    std::string m_Key;
    std::string m_Text;
    int m_LanguageIndex = -1;
};

}  // namespace Qor::UI
