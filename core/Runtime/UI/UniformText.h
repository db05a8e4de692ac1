// Qor::UI::UniformText: pushes one localized string (a key's text, or a literal text) into every
// UI text on its object and below it that sits on an active object, through each text's own
// setter, when enabled and when its children change. Main thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/object/Component.h"
#include "host/object/Object.h"

namespace Host {
class Text;
}

namespace Qor::UI {

class UniformText : public Host::Behaviour {
public:
    // As the localized text's escape rule.
    static std::string Escape(std::string_view source);

    // The literal text without a key; else the key's text in the language, looked up on every read.
    std::string Text() const;
    // Stores the literal text (the key is dropped while playing) and pushes it to the children.
    void SetText(std::string value);
    const std::string& Key() const { return m_Key; }
    // Stores the key, then sets the text to its plain lookup (which drops the key again while playing).
    void SetKey(std::string value);
    int LanguageIndex() const { return m_LanguageIndex; }
    void SetLanguageIndex(int index) { m_LanguageIndex = index; }

    void UpdateChildrenContent();

protected:
    void OnEnable() override;
    void OnTransformChildrenChanged() override;

private:
    void CollectAndPush();

    std::string m_Key;
    std::string m_Text;
    int m_LanguageIndex = -1;
    std::vector<Host::Ref<Host::Text>> m_ChildrenTexts;
};

}  // namespace Qor::UI
