/*
 * Reveals a text over time: Play converts it to UTF-16, finds its tags and starts a coroutine
 * under a fresh id, then each pass of TeleTypeEffect adds the frame time and has UpdateText show a
 * longer prefix. The methods share m_Task, which holds the id needed to stop the routine and
 * doubles as the playing flag.
 */
#include "core/Runtime/UI/UITypeWriterEffect.h"

#include "common/Runtime/Utils/CoroutineMgr.h"
#include "host/base/Format.h"
#include "host/base/Utf8.h"
#include "host/loop/EngineLocal.h"
#include "host/loop/Time.h"

namespace Qor::UI {

namespace {

struct UidCounter {
    explicit UidCounter(Host::EngineContext& /*engine*/) {}
    int m_GlobalUID = 0;
};
Host::EngineLocal<UidCounter> g_uids;

bool IsHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

}  // namespace

UITypeWriterEffect::UITypeWriterEffect(Host::Text* text) : m_QorText(text) {}

UITypeWriterEffect::~UITypeWriterEffect() {
    if (isPlaying()) CoroutineMgr::StopCoroutine(m_Task);
}

std::string UITypeWriterEffect::NewUID() {
    UidCounter* counter = g_uids.Get();
    // Without a counter the id is "typewriter_0".
    const int uid = counter ? ++counter->m_GlobalUID : 0;
    return Host::Format("typewriter_{0}", uid);
}

void UITypeWriterEffect::Play(std::string_view text) {
    Host::Text* component = m_QorText.Get();
    if (!component) return;
    m_Text = std::string(text);
    m_Units = Host::Utf8::ToUtf16(m_Text);
    component->SetText({});
    m_ElapsedTi = 0;
    m_Length = 0;
    ParseTagPositions();
    // The running routine has to be stopped before m_Task is overwritten, since its id is kept
    // nowhere else in this object.
    if (isPlaying()) CoroutineMgr::StopCoroutine(m_Task);
    m_Task = NewUID();
    CoroutineMgr::StartCoroutine(TeleTypeEffect(), m_Task);
}

void UITypeWriterEffect::SkipToEnd() {
    Host::Text* component = m_QorText.Get();
    if (!component) return;
    if (isPlaying()) CoroutineMgr::StopCoroutine(m_Task);
    // Cleared before the callback, so a callback that calls Play keeps its new id.
    m_Task.clear();
    m_Length = static_cast<int>(m_Units.size());
    component->SetText(m_Text);
    if (completeCallback) completeCallback();
}

void UITypeWriterEffect::ParseTagPositions() { UIHelper::ParseTagPositions(std::u16string_view(m_Units), m_TagNodes); }

bool UITypeWriterEffect::isTag(int index) const { return UIHelper::IsTag(m_TagNodes, index); }

std::string UITypeWriterEffect::GetEndTag(int index) const {
    return Host::Utf8::FromUtf16(UIHelper::GetEndTagText(std::u16string_view(m_Units), m_TagNodes, index));
}

void UITypeWriterEffect::UpdateText() {
    // Whole characters only: at 60 per second, 0.04 s gives n = 2 and leaves about 0.0067 s for
    // the next frame. A rate of 0 gives n = 0 and returns before the division.
    const int n = static_cast<int>(wordsPerSeconds * m_ElapsedTi);
    if (n <= 0) return;
    m_ElapsedTi -= static_cast<float>(n) / wordsPerSeconds;
    const int length = static_cast<int>(m_Units.size());
    int index = m_Length;
    for (int k = 0; k < n; ++k) {
        if (index >= length) break;
        while (index < length - 1 && isTag(index)) ++index;
        // Tag units cost nothing: with a three-unit tag at index 0, one step moves from 0 to 4.
        ++index;
        // A character beyond the first plane shows whole.
        if (index < length && IsLowSurrogate(m_Units[static_cast<std::size_t>(index)]) &&
            IsHighSurrogate(m_Units[static_cast<std::size_t>(index - 1)]))
            ++index;
    }
    m_Length = index;
    std::string shown = Host::Utf8::FromUtf16(std::u16string_view(m_Units).substr(0, static_cast<std::size_t>(index)));
    // The closing tag is only displayed; m_Length does not count it.
    shown += GetEndTag(index);
    if (Host::Text* component = m_QorText.Get()) component->SetText(std::move(shown));
}

Host::Routine UITypeWriterEffect::TeleTypeEffect() {
    for (;;) {
        if (m_Length < static_cast<int>(m_Units.size())) {
            m_ElapsedTi += Host::Time::DeltaTime();
            if (!m_QorText) {
                m_Task.clear();
                co_return;
            }
            UpdateText();
            co_yield nullptr;
        } else {
            // Reached one pass after the last unit was shown, or on the first pass for an empty
            // text.
            m_Task.clear();
            if (completeCallback) completeCallback();
            co_return;
        }
    }
}

}  // namespace Qor::UI
