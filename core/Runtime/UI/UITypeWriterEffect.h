// Qor::UI::UITypeWriterEffect: reveals a text on its text component a few characters per frame,
// skipping whole tags and closing the tag open at every step. Positions count UTF-16 units of the
// UTF-8 text. Main thread.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Runtime/UI/UIHelper.h"
#include "host/object/Object.h"
#include "host/routine/Routine.h"
#include "host/ui/Text.h"

namespace Qor::UI {

class UITypeWriterEffect {
public:
    using TagNodes = UIHelper::TagNodes;

    // Borrows `text`; a destroyed component ends a reveal without its callback.
    explicit UITypeWriterEffect(Host::Text* text);
    // Stops a reveal still running, which would outlive this object.
    ~UITypeWriterEffect();
    UITypeWriterEffect(const UITypeWriterEffect&) = delete;
    UITypeWriterEffect& operator=(const UITypeWriterEffect&) = delete;

    float wordsPerSeconds = 60;
    std::function<void()> completeCallback;

    bool isPlaying() const { return !m_Task.empty(); }
    // Empties the component and reveals `text` from its start, stopping a reveal that runs.
    void Play(std::string_view text);
    // Stops the reveal, shows the whole text and calls the callback (again after a finished one).
    void SkipToEnd();
    // "typewriter_{n}", n counting up from 1 across instances (per running host).
    static std::string NewUID();

    void ParseTagPositions();
    bool isTag(int index) const;
    std::string GetEndTag(int index) const;
    // One reveal step: the characters the elapsed time pays for.
    void UpdateText();
    static bool IsAlphabet(char32_t character) {
        return (character >= U'a' && character <= U'z') || (character >= U'A' && character <= U'Z');
    }

    const std::string& Text() const { return m_Text; }
    int Length() const { return m_Length; }
    float ElapsedTime() const { return m_ElapsedTi; }
    const std::string& Task() const { return m_Task; }

private:
    Host::Routine TeleTypeEffect();

    std::vector<TagNodes> m_TagNodes;
    Host::Ref<Host::Text> m_QorText;
    std::string m_Text;
    std::u16string m_Units;  // m_Text in UTF-16 units
    float m_ElapsedTi = 0;
    int m_Length = 0;
    std::string m_Task;
};

}  // namespace Qor::UI
