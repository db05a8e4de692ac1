/*
 * Turns a localization key or a literal into the string the host text draws. Assigned text and a
 * key's text both pass through GetOutputText, whose inner step returns the input untouched,
 * answers from the cache or has RTLSupport fix it, and may then start the alignment change.
 * m_override_text holds the resolved text before fixing, and m_cachedInputText with
 * m_cachedOutputText the last fixed pair. A size change runs the cached input through again, so
 * the unfixed form has to be kept beside the output.
 */
#include "core/Runtime/UI/QorText.h"

#include <algorithm>

#include "core/Runtime/Localization/LocalizationMgr.h"
#include "core/Runtime/UI/RTL/RTLSupport.h"
#include "host/base/Utf8.h"
#include "host/loop/Application.h"
#include "host/routine/TaskWaits.h"
#include "host/ui/CanvasUpdateRegistry.h"
#include "host/ui/ContentSizeFitter.h"
#include "host/ui/RectTransform.h"

namespace Qor::UI {

// The result is never longer than the source, so one reserve is enough. A backslash at the very
// end has no follower and is kept. Two backslashes before an n give one backslash and a newline.
// No new pair can form in the output, so escaping twice equals escaping once; text() relies on
// that when the host text was already escaped.
std::string QorText::Escape(std::string_view source) {
    std::string out;
    out.reserve(source.size());
    for (std::size_t i = 0; i < source.size(); ++i) {
        if (source[i] == '\\' && i + 1 < source.size() && source[i + 1] == 'n') {
            out.push_back('\n');
            ++i;
        } else {
            out.push_back(source[i]);
        }
    }
    return out;
}

// The resolved text is dropped before the early returns, so setting the same key again still
// forces a new lookup on the next read, while the host text and the mesh stay as they are. m_Key
// has to be stored before QorText::text() runs, because that call resolves from it.
void QorText::SetKey(std::string_view value) {
    m_override_text.clear();
    if (value.empty()) {
        if (m_Key.empty()) return;
        m_Key.clear();
    } else {
        if (value == m_Key) return;
        m_Key = value;
        SetLayoutDirty();
    }
    // The host's text draws what it was last given (the localized text's own, not a subclass's);
    // it marks the mesh when that changes, and a new key that shows the same text marks it too.
    const std::string before = Host::Text::text();
    Host::Text::SetText(QorText::text());
    if (Host::Text::text() == before) SetVerticesDirty();
    ApplyRtlSupportFontIfNeeded(text());
}

void QorText::SetLanguageIndex(int index) {
    m_LanguageIndex = index;
    m_override_text.clear();
}

// An empty m_override_text means "not resolved yet", so a key whose text is empty is looked up
// again on each read. Without a key the host text is only escaped: SetText has already put it
// through the pipeline.
std::string QorText::text() {
    if (m_Key.empty()) return Escape(Host::Text::text());
    if (m_override_text.empty())
        m_override_text = Escape(Localization::LocalizationMgr::GetText(m_Key, m_LanguageIndex));
    return GetOutputText(m_override_text, false);
}

void QorText::SetText(std::string value) {
    m_override_text = std::move(value);
    if (Host::Application::IsPlaying()) m_Key.clear();
    std::string output = GetOutputText(m_override_text, false);
    Host::Text::SetText(output);
    ApplyRtlSupportFontIfNeeded(output);
}

// m_fontRemapped is set only after a remap, so a text that starts without Arabic can still switch
// later, and a font already exchanged is not remapped a second time.
void QorText::ApplyRtlSupportFontIfNeeded(std::string_view text) {
    if (m_fontRemapped || !Host::Application::IsPlaying()) return;
    if (!RTLSupport::IsActive() && !RTLSupport::HasArabic(text)) return;
    SetFont(RTLSupport::RemapFont(font()));
    m_fontRemapped = true;
}

std::string QorText::GetOutputText(std::string_view input, bool force) {
    // The earlier state is remembered because calls nest: measuring inside the pipeline can read
    // the text and come back here. The inner call then finds the flag on and leaves it on for the
    // outer one.
    const bool suppressed = disableFontTextureRebuiltCallback();
    SetDisableFontTextureRebuiltCallback(true);
    std::string output = GetOutputTextInternal(input, force);
    // Put back unless the pipeline switched it off itself.
    if (disableFontTextureRebuiltCallback()) SetDisableFontTextureRebuiltCallback(suppressed);
    return output;
}

std::string QorText::GetOutputTextInternal(std::string_view input, bool force) {
    // The measurement below asks this text for its preferred size, which reads the text again:
    // that read passes through and leaves the caches to the pipeline that measures.
    if (m_isGettingSize) return std::string(input);
    const bool hasArabic = RTLSupport::HasArabic(input);
    // Emptying the cache here also tells OnRectTransformDimensionsChange that there is nothing to
    // lay out again.
    if (input.empty() || (!hasArabic && !m_supportRTL)) {
        m_cachedInputText.clear();
        m_cachedOutputText.clear();
        if (m_supportRTL && RTLSupport::IsActive()) ApplyRtlTextAlignment();
        return std::string(input);
    }
    std::string output;
    if (horizontalOverflow() == Host::HorizontalWrapMode::Wrap && m_autoFixLines) {
        // During a graphics rebuild a repeated input is answered from the cache. Outside one, or
        // with force, it is laid out again, since the line breaks depend on a rectangle that may
        // have changed.
        if (!force && Host::CanvasUpdateRegistry::IsRebuildingGraphics() && input == m_cachedInputText)
            return m_cachedOutputText;
        Host::Vector2 size;
        // A new input is measured through the fitter, as the rectangle may still have the size of
        // the previous text; a repeated one takes the rectangle as it stands.
        if (input != m_cachedInputText) {
            m_cachedInputText = input;
            m_isGettingSize = true;
            size = GetPreferredSize(rectTransform(), m_contentSizeFitter);
            m_isGettingSize = false;
        } else {
            const Host::RectTransform* rt = rectTransform();
            size = rt ? Host::Vector2{rt->rect().width, rt->rect().height} : Host::Vector2{};
        }
        bool lineFlag = false;
        const auto fontSizeF = static_cast<float>(fontSize());
        // A box smaller than one font size on either axis gives no usable line width: at font size
        // 24, a 200 by 0 rectangle has the text fixed whole instead of line by line.
        if (size.x < fontSizeF || size.y < fontSizeF) {
            output = RTLSupport::Fix(input, false, true, true, true);
        } else {
            // Lines break at the largest width seen so far, which can exceed the size tested
            // above.
            const float width = rectSize().x;
            const RTLSupport::LineLayout layout = [this, width](std::string_view paragraph) {
                return LineStarts(paragraph, width);
            };
            RTLSupport::FixResult result = RTLSupport::Fix(input, layout, false, true, true);
            output = std::move(result.text);
            lineFlag = result.generateNewLines || result.serialOrder;
        }
        if (!m_lockTextAlignment && (lineFlag || m_supportRTL) && output != input) ApplyRtlTextAlignment();
    } else {
        if (input == m_cachedInputText) return m_cachedOutputText;
        m_cachedInputText = input;
        output = RTLSupport::Fix(input, false, true, true, true);
    }
    m_cachedOutputText = output;
    return output;
}

float QorText::preferredWidth() const {
    // Reading the text resolves the key and fills the pipeline's caches.
    const std::string shown = const_cast<QorText*>(this)->text();
    return cachedTextGeneratorForLayout().GetPreferredWidth(shown, GetGenerationSettings({})) / pixelsPerUnit();
}

float QorText::preferredHeight() const {
    const std::string shown = const_cast<QorText*>(this)->text();
    const Host::RectTransform* rt = rectTransform();
    const float width = rt ? rt->rect().width : 0.0f;
    return cachedTextGeneratorForLayout().GetPreferredHeight(shown, GetGenerationSettings({width, 0.0f})) /
           pixelsPerUnit();
}

Host::Vector2 QorText::rectSize() {
    const Host::RectTransform* rt = rectTransform();
    const Host::Vector2 current = rt ? Host::Vector2{rt->rect().width, rt->rect().height} : Host::Vector2{};
    if (!m_rectSize) m_rectSize = current;
    // Each axis grows on its own: 300 by 40 followed by 200 by 60 gives 300 by 60.
    m_rectSize = Host::Vector2{std::max(m_rectSize->x, current.x), std::max(m_rectSize->y, current.y)};
    return *m_rectSize;
}

Host::Vector2 QorText::GetPreferredSize(const Host::RectTransform* rect, const Host::ContentSizeFitter* fitter) {
    if (!rect) return {};
    if (!fitter) return {rect->rect().width, rect->rect().height};
    return {GetPreferredAlongAxis(*rect, *fitter, 0), GetPreferredAlongAxis(*rect, *fitter, 1)};
}

float QorText::GetPreferredAlongAxis(const Host::RectTransform& rect, const Host::ContentSizeFitter& fitter, int axis) {
    const auto mode = axis == 0 ? fitter.horizontalFit() : fitter.verticalFit();
    return mode == Host::ContentSizeFitter::FitMode::MinSize ? Host::ContentSizeFitter::MinSize(rect, axis)
                                                             : Host::ContentSizeFitter::PreferredSize(rect, axis);
}

void QorText::ApplyRtlTextAlignment() {
    ApplyRtlTextAlignmentAsync().Forget();
}

// The target is worked out before any wait and applied as computed then. An alignment that already
// equals its target ends the call early, so repeated calls cost little.
Host::Task<> QorText::ApplyRtlTextAlignmentAsync() {
    if (!Host::Application::IsPlaying()) co_return;
    const Host::TextAnchor target = RTLSupport::RemapToRtlAlignment(alignment());
    if (target == alignment()) co_return;
    if (!Host::CanvasUpdateRegistry::IsRebuildingGraphics()) {
        SetAlignment(target);
        co_return;
    }
    // One source serves all waits of this text, so a single Cancel in OnDestroy ends them
    // together.
    if (!m_Cts) m_Cts.emplace();
    // A cancellation (the text destroyed) ends the wait with nothing changed and nothing logged.
    co_await Host::WaitUntilAsync([] { return !Host::CanvasUpdateRegistry::IsRebuildingGraphics(); }, m_Cts->Token());
    SetAlignment(target);
}

void QorText::Awake() {
    Host::Text::Awake();
    if (!RTLSupport::IsActive()) return;
    ApplyRtlSupportFontIfNeeded(Host::Text::text());
    if (m_supportRTL) ApplyRtlTextAlignment();
    m_contentSizeFitter = GetComponentInParent<Host::ContentSizeFitter>();
}

// Only a text with a cached input has line breaks to redo. Force is needed because the input is
// unchanged and a resize during a graphics rebuild would otherwise get the old lines back.
void QorText::OnRectTransformDimensionsChange() {
    Host::Text::OnRectTransformDimensionsChange();
    if (m_cachedInputText.empty() || horizontalOverflow() == Host::HorizontalWrapMode::Overflow) return;
    const Host::RectTransform* rt = rectTransform();
    if (!rt) return;
    const auto fontSizeF = static_cast<float>(fontSize());
    if (rt->rect().width < fontSizeF || rt->rect().height < fontSizeF) return;
    // Copied first: the pipeline stores its input there.
    const std::string input = m_cachedInputText;
    Host::Text::SetText(GetOutputText(input, true));
}

void QorText::OnDestroy() {
    Host::Text::OnDestroy();
    if (m_Cts) {
        m_Cts->Cancel();
        m_Cts.reset();
    }
}

// The characters are requested first so that their metrics can be found. Decode advances pos,
// which is why the loop has no step of its own. A character the font has no info for adds nothing:
// advances of 10 and 12 plus one unknown character give 22.
int TextExtension::GetTextLength(const Host::Text& text, std::string_view s) {
    const auto font = text.font();
    font->RequestCharactersInTexture(s, text.fontSize(), text.fontStyle());
    int length = 0;
    Host::CharacterInfo info;
    for (std::size_t pos = 0; pos < s.size();)
        if (font->GetCharacterInfo(Host::Utf8::Decode(s, pos), info, text.fontSize(), text.fontStyle()))
            length += info.advance;
    return length;
}

}  // namespace Qor::UI
